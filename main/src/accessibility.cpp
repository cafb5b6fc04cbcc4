// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "mervolt/main/controls.h"

namespace mervolt::main {

namespace {

const QString kAnnouncerName = QStringLiteral("mervolt_announcer");

// Drops the interface Qt keeps for the object, which it may have made while
// the object was being built (asking for it makes one if there was none,
// which goes too), so that the object can be given another.
void DropAccessibleInterface(QObject* object)
{
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

}  // namespace

// ---- The announcer ---------------------------------------------------------------------

// One announcement: an object of the window with the role of a notification
// that shows up once, carrying the text as its name. Each announcement is a
// new object, so that no client holds a stale name for it.
class Announcement : public QObject {
    Q_OBJECT

public:
    Announcement(const QString& text, QObject* parent) : QObject(parent), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Holds the latest announcement, as a child of the window.
class Announcer : public QObject {
    Q_OBJECT

public:
    explicit Announcer(QWidget& window) : QObject(&window), window_(&window) { setObjectName(kAnnouncerName); }

    QWidget* window() const { return window_; }
    Announcement* current() const { return current_; }

    void announce(const QString& text)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessibleAnnouncementEvent event(window_, text);
        event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
        QAccessible::updateAccessibility(&event);
#else
        // Qt's AT-SPI bridge before 6.8 has no announcement. A screen reader
        // presents a notification that starts showing, wherever the focus
        // is; a changed name or description reaches it with the object in
        // place of the new text, which it cannot speak.
        if (current_)
            current_->deleteLater();
        current_ = new Announcement(text, this);
        QAccessibleEvent shown(current_, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
#endif
    }

private:
    QWidget* window_;
    QPointer<Announcement> current_;
};

namespace {

Announcer* AnnouncerOf(QWidget& window)
{
    return window.findChild<Announcer*>(kAnnouncerName, Qt::FindDirectChildrenOnly);
}

// Made with the first announcement.
Announcer& AnnouncerFor(QWidget& window)
{
    Announcer* announcer = AnnouncerOf(window);
    return announcer ? *announcer : *new Announcer(window);
}

}  // namespace

// ---- Accessible interfaces -------------------------------------------------------------

namespace {

// The window: a frame, named by its accessible name (its title when it was
// built) rather than by the caption, which jumps; its last child is the
// current announcement.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return QAccessibleWidget::childCount() + (announcement() ? 1 : 0); }

    QAccessibleInterface* child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index == own && announcement())
            return QAccessible::queryAccessibleInterface(announcement());
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child && announcement() && child->object() == announcement())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    Announcement* announcement() const
    {
        const Announcer* announcer = AnnouncerOf(*widget());
        return announcer ? announcer->current() : nullptr;
    }
};

class AnnouncementAccessible : public QAccessibleInterface {
public:
    explicit AnnouncementAccessible(Announcement* announcement) : announcement_(announcement) {}

    bool isValid() const override { return announcement_ && windowWidget(); }
    QObject* object() const override { return announcement_; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(windowWidget()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && announcement_ ? announcement_->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

private:
    QWidget* windowWidget() const
    {
        auto* announcer = announcement_ ? qobject_cast<Announcer*>(announcement_->parent()) : nullptr;
        return announcer ? announcer->window() : nullptr;
    }

    QPointer<Announcement> announcement_;
};

// An edit field. Its text attributes span the whole text, so that a client
// that joins equal ranges reads every character (Qt's own interface gives
// each character an empty range, and a screen reader joining them loses the
// last character). An output field reads as read-only text that takes no
// focus, enabled although the field is disabled to look like a result.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind == QAccessible::Value && editable())
            field()->setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (output()) {
            state.disabled = false;
            state.readOnly = true;
            state.focusable = false;
            state.focused = false;
        } else if (field()->isReadOnly()) {
            state.readOnly = true;
        } else {
            state.editable = true;
        }
        state.selectableText = !output();
        return state;
    }

    QStringList actionNames() const override { return output() ? QStringList() : QAccessibleWidget::actionNames(); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface && !output())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Text.
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && field()->hasSelectedText()) {
            *start = field()->selectionStart();
            *end = *start + int(field()->selectedText().size());
        }
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            field()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0 && !output())
            field()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override
    {
        if (!output())
            field()->setCursorPosition(position);
    }
    QString text(int start, int end) const override
    {
        const QString all = field()->text();
        start = std::clamp(start, 0, int(all.size()));
        end = end < 0 ? int(all.size()) : std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QString all = field()->text();
        if (offset < 0 || offset >= all.size())
            return {};
        const QFontMetrics metrics = field()->fontMetrics();
        const QRect box = field()->contentsRect();
        const int left = box.left() + metrics.horizontalAdvance(all.left(offset));
        const QRect glyph(left, box.top(), metrics.horizontalAdvance(all.at(offset)), box.height());
        return QRect(field()->mapToGlobal(glyph.topLeft()), glyph.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *start = *end = -1;
            return {};
        }
        *start = 0;
        *end = count;
        return {};
    }

    // Editable text.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        if (!editable())
            return;
        QString all = field()->text();
        start = std::clamp(start, 0, int(all.size()));
        end = std::clamp(end, start, int(all.size()));
        field()->setText(all.replace(start, end - start, text));
    }

private:
    QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }
    bool output() const { return !field()->isEnabled(); }
    bool editable() const { return !output() && !field()->isReadOnly(); }
};

// Read-only text for a client: the whole text in one run of attributes, no
// caret, no selection.
class ReadOnlyText : public QAccessibleTextInterface {
public:
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        const QString all = wholeText();
        start = std::clamp(start, 0, int(all.size()));
        end = end < 0 ? int(all.size()) : std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(wholeText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        if (offset < 0 || offset > *end)
            *start = *end = -1;
        return textAttributes();
    }

protected:
    virtual QString wholeText() const = 0;
    virtual QString textAttributes() const { return {}; }
};

// A label in a language of its own: it says so through its text's
// attributes ("language:de"), as Qt's own interface cannot.
class LanguageLabelAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit LanguageLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    using ReadOnlyText::text;

protected:
    QString wholeText() const override { return label()->text(); }
    QString textAttributes() const override
    {
        return QStringLiteral("language:%1;").arg(label()->locale().bcp47Name());
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

// A combo box names itself, also on Linux, where Qt's own interface reports
// the text as the Name and a screen reader would only ever say "DDR" or
// "133.33". Otherwise as Qt's own: the list is child 0,
// the edit part child 1, the text the Value, and "show menu" or "press"
// opens or closes the list.
//
// From Qt 6.8 on it also carries its text as the object attribute
// "valuetext": Orca 48 takes a combo box's value from there, else from a
// single-line edit child (Qt's line edits do not say they are single-line)
// or the selected entry of the list, and where there is none (a typed FSB
// clock) says the box's name a second time.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
class ComboBoxAccessible : public QAccessibleWidget, public QAccessibleAttributesInterface {
#else
class ComboBoxAccessible : public QAccessibleWidget {
#endif
public:
    explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::AttributesInterface)
            return static_cast<QAccessibleAttributesInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QList<QAccessible::Attribute> attributeKeys() const override { return {QAccessible::Attribute::Custom}; }

    QVariant attributeValue(QAccessible::Attribute key) const override
    {
        if (key != QAccessible::Attribute::Custom)
            return {};
        return QVariant::fromValue(QHash<QString, QString>{{ QStringLiteral("valuetext"), box()->currentText() }});
    }
#endif

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            if (!box()->accessibleName().isEmpty())
                return box()->accessibleName();
            return box()->currentText();
        case QAccessible::Value:
            return box()->currentText();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    int childCount() const override { return box()->lineEdit() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (box()->lineEdit() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        QLineEdit* edit = box()->lineEdit();
        if (edit && edit->rect().contains(edit->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
    }

    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* WindowInterfaces(const QString& className, QObject* object)
{
    if (className == QLatin1String("mervolt::main::TFRMzarkfeld")) {
        if (auto* window = qobject_cast<QWidget*>(object); window && window->isWindow())
            return new WindowAccessible(window);
    } else if (className == QLatin1String(Edit::staticMetaObject.className())) {
        if (auto* field = qobject_cast<Edit*>(object))
            return new EditAccessible(field);
    } else if (className == QLatin1String(ComboBox::staticMetaObject.className())) {
        if (auto* box = qobject_cast<ComboBox*>(object))
            return new ComboBoxAccessible(box);
    } else if (className == QLatin1String(Announcement::staticMetaObject.className())) {
        return new AnnouncementAccessible(static_cast<Announcement*>(object));
    }
    return nullptr;
}

// Installed with the application object, before any window exists.
void InstallWindowInterfaces() { QAccessible::installFactory(WindowInterfaces); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWindowInterfaces)

// ---- Set-up ----------------------------------------------------------------------------

void SetUpAccessibility(QWidget& window) { window.setAccessibleName(window.windowTitle()); }

void ExposeReportLanguage(QWidget& box)
{
    box.setLocale(QLocale(QLocale::German));
    // Qt's own interface for a label comes first for every QLabel, so the
    // box's text labels get theirs here, in place of any made before (the
    // icon is a label too, without text).
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        DropAccessibleInterface(label);
        QAccessible::registerAccessibleInterface(new LanguageLabelAccessible(label));
    }
}

// ---- Announcing a calculation ------------------------------------------------------------

CalculationAnnouncement::CalculationAnnouncement(QWidget& window)
{
    if (QAccessible::isActive())
        window_ = &window;
}

void CalculationAnnouncement::writing(const QLineEdit& field, const AnnouncedField& how)
{
    if (!window_)
        return;
    const bool noted = std::any_of(written_.begin(), written_.end(),
                                   [&field](const Written& written) { return written.field == &field; });
    if (!noted)
        written_.push_back({&field, &how, field.text()});
}

void CalculationAnnouncement::announce()
{
    if (!window_ || !QAccessible::isActive())
        return;
    QStringList parts;
    const QWidget* focus = QApplication::focusWidget();
    for (const Written& written : written_) {
        const QLineEdit* field = written.field;
        if (!field || field == focus || field->text().isEmpty())
            continue;
        if (written.how->result || field->text() != written.before)
            parts << written.how->phrase.arg(field->text());
    }
    if (parts.isEmpty())
        return;
    QString sentence = parts.join(QStringLiteral(", "));
    sentence[0] = sentence[0].toUpper();
    AnnouncerFor(*window_).announce(sentence);
}

// ---- Holding back the text events of a control that receives the focus ---------------------

// Needed before Qt 6.8 only: without it, Qt 6.4 and Orca 43 say "170
// selected" for a partner written while it receives the focus, never its
// name; Qt 6.8 and Orca 48 say the name and the new text without it.
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)

namespace {

bool holding = false;
QPointer<QObject> quietControl;
QAccessible::UpdateHandler handlerBefore = nullptr;

// Passes an event on as if no handler of ours were installed.
void Deliver(QAccessibleEvent* event)
{
    if (handlerBefore) {
        handlerBefore(event);
        return;
    }
    const QAccessible::UpdateHandler ours = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(ours);
}

void Release()
{
    if (!holding)
        return;
    holding = false;
    quietControl = nullptr;
    QAccessible::installUpdateHandler(handlerBefore);
}

void HoldBack(QAccessibleEvent* event)
{
    if (quietControl && event->object() == quietControl) {
        switch (event->type()) {
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
        case QAccessible::ValueChanged:
            return;
        default:
            break;
        }
    }
    Deliver(event);
    if (event->type() == QAccessible::Focus)
        Release();
}

}  // namespace

void HoldTextEventsUntilFocused(QWidget* focus)
{
    if (!focus || !QAccessible::isActive() || holding)
        return;
    holding = true;
    quietControl = focus;
    handlerBefore = QAccessible::installUpdateHandler(HoldBack);
    // The focus event follows within the same focus change; should it not
    // come (a report opened instead), the control speaks again from the
    // next turn of the event loop.
    QTimer::singleShot(0, qApp, Release);
}
#else
void HoldTextEventsUntilFocused(QWidget*) {}
#endif

}  // namespace mervolt::main

#include "accessibility.moc"
