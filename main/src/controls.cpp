// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/controls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace mervolt::main {

// ---- LineEdit ---------------------------------------------------------------

namespace {

// The characters of a text: code points, a surrogate pair counting once.
qsizetype CharactersIn(QStringView text)
{
    qsizetype count = text.size();
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate())
            --count;
    return count;
}

// A text put in whole (a paste, a drop) is one line: the line break it ends
// with, as a text copied from a terminal or a list does, is dropped; one with
// a line break within is refused. The field holds no line break of its own,
// so any line break in it comes with what was put in, which ends at the
// cursor.
bool TakeOneLine(QString& input, int& pos)
{
    const QStringView head = QStringView(input).left(pos);
    const int lineBreak = head.endsWith(u"\r\n") ? 2 : head.endsWith(u'\n') ? 1 : 0;
    input.remove(pos - lineBreak, lineBreak);
    pos -= lineBreak;
    return !input.contains(u'\n') && !input.contains(u'\r');
}

}  // namespace

// Holds what the user puts in to the typing limit. Every change of a line
// edit's text passes its validator; only while the user's own input is being
// processed does this one refuse anything, so texts set by the program stand.
class LineEdit::Limiter : public QValidator {
public:
    explicit Limiter(LineEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int& pos) const override
    {
        if (!edit_->userEditing_)
            return Acceptable;
        if (!edit_->typing_ && !TakeOneLine(input, pos)) {
            edit_->refused_ = true;
            return Invalid;
        }
        const int limit = edit_->typingLimit_;
        if (limit < 0 || CharactersIn(input) <= limit)
            return Acceptable;
        // The change replaced some stretch of the old text by the characters
        // before the cursor: old = head + removed + tail, new = head + inserted + tail.
        const QString& before = edit_->textBeforeEdit_;
        const qsizetype tail = input.size() - pos;
        const qsizetype headMax = std::max<qsizetype>(0, std::min<qsizetype>(pos, before.size() - tail));
        qsizetype head = 0;
        while (head < headMax && input.at(head) == before.at(head))
            ++head;
        if (head > 0 && input.at(head - 1).isHighSurrogate())
            --head;  // the insertion starts with that character, not within it
        const qsizetype inserted = pos - head;
        if (inserted <= 0)
            return Acceptable;  // nothing put in: shortening a long text
        // A paste or a drop goes in whole or not at all: a number cut short
        // is another number.
        edit_->refused_ = true;
        if (!edit_->typing_)
            return Invalid;
        const QString insertion = input.mid(head, inserted);
        const qsizetype room = limit - (CharactersIn(input) - CharactersIn(insertion));
        // The longest beginning of the insertion that fits and ends where a
        // character, with its combining marks, ends.
        qsizetype fits = 0;
        QTextBoundaryFinder ends(QTextBoundaryFinder::Grapheme, insertion);
        for (qsizetype at = ends.toNextBoundary(); at > 0; at = ends.toNextBoundary()) {
            if (CharactersIn(QStringView(insertion).left(at)) > room)
                break;
            fits = at;
        }
        if (fits == 0)
            return Invalid;  // the whole insertion is refused
        input.remove(head + fits, inserted - fits);
        pos = static_cast<int>(head + fits);
        return Acceptable;
    }

private:
    LineEdit* edit_;
};

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent) { setValidator(new Limiter(this)); }

namespace {

// The events through which the user puts text into a line edit.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease:  // pasting the selection with the middle button
        return true;
    default:
        return false;
    }
}

bool IsTyping(const QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Shortcuts such as Ctrl+V may carry the letter of their key.
        const auto* key = static_cast<const QKeyEvent*>(event);
        const QString text = key->text();
        return !text.isEmpty() && QChar::isPrint(text.toUcs4().front()) &&
               !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    }
    if (event->type() == QEvent::InputMethod)
        return !static_cast<const QInputMethodEvent*>(event)->commitString().isEmpty();
    return false;
}

}  // namespace

bool LineEdit::event(QEvent* event)
{
    if (event->type() == QEvent::FocusOut && hint_)
        hint_->hide();
    if (!IsUserInput(event->type()))
        return QLineEdit::event(event);
    QPointer<LineEdit> self(this);
    const QString before = text();
    const bool typed = IsTyping(event);
    const bool handled = runUserEdit(event, typed);
    if (!self)
        return handled;
    if (text() != before)
        Q_EMIT userEdited(typed);
    if (std::exchange(refused_, false))
        refuseInput();
    return handled;
}

bool LineEdit::runUserEdit(QEvent* event, bool typing)
{
    QPointer<LineEdit> self(this);
    const bool outerEditing = userEditing_;
    const bool outerTyping = typing_;
    const QString outerBefore = textBeforeEdit_;
    userEditing_ = true;
    typing_ = typing;
    textBeforeEdit_ = text();
    const bool handled = QLineEdit::event(event);
    if (self) {
        userEditing_ = outerEditing;
        typing_ = outerTyping;
        textBeforeEdit_ = outerBefore;
    }
    return handled;
}

void LineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu runs to its end here, so that a paste from it counts as the
    // user's own input.
    QPointer<QMenu> menu = createStandardContextMenu();
    QPointer<LineEdit> self(this);
    const QString before = text();
    const bool outerEditing = userEditing_;
    const bool outerTyping = typing_;
    const QString outerBefore = textBeforeEdit_;
    userEditing_ = true;
    typing_ = false;
    textBeforeEdit_ = before;
    menu->exec(event->globalPos());
    delete menu;
    if (!self)
        return;
    userEditing_ = outerEditing;
    typing_ = outerTyping;
    textBeforeEdit_ = outerBefore;
    if (text() != before)
        Q_EMIT userEdited(false);
    if (std::exchange(refused_, false))
        refuseInput();
}

QString LineEdit::limitHintFor(int limit)
{
    // Without a limit, only a text of more than one line is refused.
    if (limit < 0)
        return QStringLiteral("This field takes one line of text.");
    return QStringLiteral("This field takes up to %1 characters.").arg(limit);
}

void LineEdit::refuseInput()
{
    QApplication::beep();
    // A note of the field's own rather than a tooltip, which the release of
    // the refused key would hide at once. Just below the field, where the eye
    // is, for a few seconds or until the field loses the focus.
    if (!hint_) {
        hint_ = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        hint_->setObjectName(QStringLiteral("LimitHint"));
        hint_->setForegroundRole(QPalette::ToolTipText);
        hint_->setBackgroundRole(QPalette::ToolTipBase);
        hint_->setAutoFillBackground(true);
        hint_->setFrameStyle(QFrame::Box | QFrame::Plain);
        hint_->setMargin(2);
        hint_->setTextFormat(Qt::PlainText);
        hintTimer_ = new QTimer(this);
        hintTimer_->setSingleShot(true);
        hintTimer_->setInterval(4000);
        connect(hintTimer_, &QTimer::timeout, hint_, &QWidget::hide);
    }
    hint_->setText(limitHintFor(typingLimit_));
    hint_->adjustSize();
    hint_->move(mapToGlobal(QPoint(0, height())));
    hint_->show();
    hintTimer_->start();
    Q_EMIT inputRefused();
}

// ---- Edit -------------------------------------------------------------------

Edit::Edit(QWidget* parent) : LineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (userEditing())
            written_ = false;
        else
            textWritten();
        updateToolTip();
    });
}

void Edit::textWritten()
{
    // As a fixed field shows it: a result too long for the field shows its
    // first digits, not its last. A field the user works in keeps its cursor.
    written_ = true;
    if (!hasFocus())
        setCursorPosition(0);
}

void Edit::focusInEvent(QFocusEvent* event)
{
    LineEdit::focusInEvent(event);
    // Reached by Tab, the field selects its whole text: a written one still
    // shows its beginning.
    if (written_ && hasSelectedText() && selectedText() == text())
        setSelection(static_cast<int>(text().size()), -static_cast<int>(text().size()));
}

void Edit::updateToolTip()
{
    // The room the field gives its text, as QLineEdit lays it out.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this) - textMargins();
    constexpr int kHorizontalMargin = 2;
    const int room = contents.width() - 2 * kHorizontalMargin;
    const int needed = qRound(QFontMetricsF(font()).horizontalAdvance(text())) + 1;
    const QString tip = needed > room ? text() : QString();
    if (toolTip() != tip)
        setToolTip(tip);
}

void Edit::setBackgroundColour(Colour colour)
{
    background_ = colour;
    applyColours();
}

void Edit::setFontColour(Colour colour)
{
    fontColour_ = colour;
    applyColours();
}

void Edit::applyColours()
{
    const FieldColours colours = FieldColoursOf(background_, fontColour_);
    QPalette shown = palette();
    shown.setColor(QPalette::Base, colours.base);
    shown.setColor(QPalette::Active, QPalette::Text, colours.text);
    shown.setColor(QPalette::Inactive, QPalette::Text, colours.text);
    shown.setColor(QPalette::Disabled, QPalette::Text, colours.disabledText);
    applyingColours_ = true;
    setPalette(shown);
    applyingColours_ = false;
}

bool Edit::event(QEvent* event)
{
    // A disabled field gets the context menu event from the window, but
    // would pass it on to its group.
    if (event->type() == QEvent::ContextMenu && offersCopy_ && window()->isEnabled()) {
        showCopyMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        event->accept();
        return true;
    }
    // The desktop's theme changed (it reaches the field as a change of its
    // palette): the named colours look different now.
    if (event->type() == QEvent::PaletteChange && !applyingColours_ && (background_ || fontColour_))
        applyColours();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Resize)
        updateToolTip();
    QPointer<Edit> self(this);
    // A middle click is a click into the field as well; the selection it
    // pastes goes into the field as the click leaves it.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<const QMouseEvent*>(event);
        if (release->button() == Qt::MiddleButton && std::exchange(middlePressed_, false) &&
            rect().contains(release->position().toPoint())) {
            Q_EMIT clicked();
            if (!self)
                return true;
        }
    }
    const bool handled = LineEdit::event(event);
    if (self && clickPending_) {
        clickPending_ = false;
        Q_EMIT clicked();
    }
    return handled;
}

void Edit::showCopyMenu(QPoint at)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own entry of a line edit's menu, so that its translation applies.
    QAction* copy = menu->addAction(QLineEdit::tr("&Copy"));
    copy->setEnabled(!text().isEmpty());
    connect(copy, &QAction::triggered, this, [this] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(text(), QClipboard::Clipboard);
        if (clipboard->supportsSelection())
            clipboard->setText(text(), QClipboard::Selection);
    });
    menu->popup(at);
}

void Edit::mousePressEvent(QMouseEvent* event)
{
    leftPressed_ = event->button() == Qt::LeftButton;
    middlePressed_ = event->button() == Qt::MiddleButton;
    LineEdit::mousePressEvent(event);
}

void Edit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click: its click was counted already.
    // A double click that arrives without a click before it counts once.
    // Each middle click pastes, and each starts afresh.
    if (event->button() == Qt::LeftButton) {
        const auto interval = static_cast<quint64>(QApplication::doubleClickInterval());
        leftPressed_ = !lastClickAt_ || event->timestamp() - *lastClickAt_ > interval;
    }
    middlePressed_ = event->button() == Qt::MiddleButton;
    LineEdit::mouseDoubleClickEvent(event);
}

void Edit::mouseReleaseEvent(QMouseEvent* event)
{
    LineEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (leftPressed_ && rect().contains(event->position().toPoint())) {
        clickPending_ = true;
        lastClickAt_ = event->timestamp();
    }
    leftPressed_ = false;
}

void Edit::focusOutEvent(QFocusEvent* event)
{
    LineEdit::focusOutEvent(event);
    leftPressed_ = false;
    middlePressed_ = false;
    // The window losing activation (to another program, to a report box) and
    // a popup opening (a menu, a list) leave the focus where it was.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == this || focus->window() != window())
        return;
    Q_EMIT exited(event->reason(), focus);
}

// ---- ComboBox ---------------------------------------------------------------

namespace {

class ItemHeightDelegate : public QStyledItemDelegate {
public:
    ItemHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(height_);
        return size;
    }

private:
    int height_;
};

// Input that follows the closing of a list: the close-up is reported before
// it is handled.
bool IsInputAfterClose(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

}  // namespace

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    auto* editor = new LineEdit(this);
    setLineEdit(editor);
    // Completion and matching are ours: the list's own completer keeps the
    // user's case and leaves the index alone, and on leaving the field the
    // box would pick an item whose text matches.
    setCompleter(nullptr);
    disconnect(editor, &QLineEdit::editingFinished, this, nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    // Only a click or Tab brings the focus here, as with every other control.
    setFocusPolicy(Qt::StrongFocus);
    connect(editor, &LineEdit::userEdited, this, &ComboBox::typeAhead);
    // A picked item becomes current right after the list has closed; an
    // arrow key or the wheel on the closed box makes an item current too.
    connect(this, &QComboBox::activated, this, [this] {
        if (closeUpPending_) {
            picked_ = true;
            finishCloseUp();
        } else if (!listOpen_) {
            Q_EMIT chosen();
        }
    });
}

LineEdit* ComboBox::editor() const { return static_cast<LineEdit*>(lineEdit()); }

void ComboBox::setItemHeight(int height) { setItemDelegate(new ItemHeightDelegate(height, this)); }

void ComboBox::typeAhead(bool typed)
{
    const QString typedText = lineEdit()->text();
    if (typed && !typedText.isEmpty()) {
        for (int index = 0; index < count(); ++index) {
            const QString item = itemText(index);
            if (!item.startsWith(typedText, Qt::CaseInsensitive))
                continue;
            const bool newlyCurrent = currentIndex() != index;
            if (newlyCurrent)
                setCurrentIndex(index);
            const QString shown = typedText + item.mid(typedText.size());
            if (lineEdit()->text() != shown)
                lineEdit()->setText(shown);
            lineEdit()->setSelection(static_cast<int>(typedText.size()),
                                     static_cast<int>(shown.size() - typedText.size()));
            if (newlyCurrent)
                Q_EMIT chosen();
            return;
        }
    }
    selectKeepingText(-1);
}

void ComboBox::selectKeepingText(int index)
{
    if (currentIndex() == index)
        return;
    const QString text = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    setCurrentIndex(index);
    if (lineEdit()->text() != text) {
        lineEdit()->setText(text);
        lineEdit()->setCursorPosition(cursor);
    }
}

void ComboBox::showPopup()
{
    listOpen_ = true;
    QComboBox::showPopup();
    // The list also closes without hidePopup, when the window loses
    // activation: then only its frame's hiding tells.
    if (QWidget* frame = view()->parentWidget())
        frame->installEventFilter(this);
}

void ComboBox::hidePopup()
{
    QComboBox::hidePopup();
    listClosed();
}

void ComboBox::listClosed()
{
    if (!listOpen_)
        return;
    listOpen_ = false;
    picked_ = false;
    // The item picked (if any) becomes current after hidePopup returns; the
    // close-up is reported then (activated), or before the next input, or
    // once the event loop runs again, whichever comes first.
    closeUpPending_ = true;
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, &ComboBox::finishCloseUp);
}

void ComboBox::finishCloseUp()
{
    if (!closeUpPending_)
        return;
    closeUpPending_ = false;
    qApp->removeEventFilter(this);
    closedWithPick_ = picked_;
    picked_ = false;
    Q_EMIT closedUp();
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched == view()->parentWidget())
        listClosed();
    else if (closeUpPending_ && IsInputAfterClose(event->type()))
        finishCloseUp();
    return QObject::eventFilter(watched, event);
}

// ---- Button -----------------------------------------------------------------

Button::Button(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
}

void Button::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        click();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        Q_EMIT stepped(true);
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        Q_EMIT stepped(false);
        return;
    default:
        QPushButton::keyPressEvent(event);
    }
}

}  // namespace mervolt::main
