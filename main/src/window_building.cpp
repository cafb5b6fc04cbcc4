// SPDX-License-Identifier: GPL-3.0-or-later
// Building the window: its controls and timers from their tables, the tab
// order, the wiring of each control's events to its handler, and where the
// window goes on the screen.
#include "mervolt/main/frmzarkfeld.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <map>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "mervolt/main/about_box.h"
#include "mervolt/main/accessibility.h"
#include "mervolt/main/application.h"
#include "mervolt/main/decimal_separator.h"
#include "mervolt/main/layout.h"
#include "mervolt/main/looks.h"
#include "mervolt/main/pairs.h"
#include "mervolt/main/window_manager.h"

namespace mervolt::main {

// Builds the window from table rows and puts it back in place when its frame changes. The scale
// comes first, because the font, the client size and each control's rectangle go through it.
// createControls() turns the rows into widgets, stores them in the members and collects tab
// positions. From these arrangeTabOrder() makes both the Tab chain and the groups_ lists that
// stepFrom() walks. The preset numbers and the connections follow, since they need the finished
// controls. After that, event() calls placeOnScreen() again whenever the drawn frame's size
// differs from the one last measured.
TFRMzarkfeld::TFRMzarkfeld(QWidget* parent) : QWidget(parent, kWindowFlags)
{
    FRMzarkfeld = this;
    setObjectName(QStringLiteral("FRMzarkfeld"));
    setWindowTitle(kTitle);
    setWindowIcon(ApplicationIcon());
    const QScreen* where = screen();
    scale_ = LayoutScaleFor(where ? qRound(where->logicalDotsPerInchY()) : kLayoutDpi);
    setFont(FontOf(scale_(kWindowFont)));
    setFixedSize(scale_(kClientSize));
    placeOnScreen();
    // The watcher's calls pass false, so a changed separator rewrites the list items but leaves
    // what stands in the edit parts.
    localeWatcher_ = new DecimalSeparatorWatcher(this, [this] { writePresetNumbers(false); });

    createControls();
    writePresetNumbers(true);
    connectEvents();
    OfferAboutBox(*this, {Label9, Label20});
    SetUpAccessibility(*this);
    EDITns->setFocus();
}

TFRMzarkfeld::~TFRMzarkfeld()
{
    // The controls outlive this part of the window by a little: they report
    // no more events to it.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    // A window constructed later has already put itself in the global pointer; that one must
    // survive this destructor.
    if (FRMzarkfeld == this)
        FRMzarkfeld = nullptr;
}

namespace {

QWidget* CreateControl(const ControlSpec& row, QWidget* parent, LayoutScale scale)
{
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case Kind::Edit:
    case Kind::Output: {
        auto* field = new Edit(parent);
        field->setText(text);
        field->setTypingLimit(row.typingLimit);
        if (row.kind == Kind::Output) {
            field->setEnabled(false);
            field->setBackgroundColour(Colour::clBlack);
            field->setOffersCopy(true);
        }
        return field;
    }
    case Kind::ComboBox:
    case Kind::NumberComboBox: {
        auto* box = new ComboBox(parent);
        box->setItemHeight(scale(kComboItemHeight));
        for (const char* item : row.items)
            box->addItem(QString::fromUtf8(item));
        // Adding the first item to an empty box makes it current, so even an index of -1 has to be
        // set. The row's text may only follow after this, as changing the index rewrites the edit
        // part.
        box->setCurrentIndex(row.itemIndex);
        if (row.itemIndex < 0)
            box->setEditText(text);
        box->editor()->setTypingLimit(row.typingLimit);
        return box;
    }
    case Kind::Button: {
        auto* button = new Button(parent);
        button->setText(text);
        return button;
    }
    case Kind::Label: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setText(text);
        return label;
    }
    case Kind::GroupBox:
        return new QGroupBox(text, parent);
    }
    // Reached only by a kind without a case above. createControls() uses the result without a null
    // check, so a new kind needs its own case.
    return nullptr;
}

}  // namespace

void TFRMzarkfeld::createControls()
{
    struct Group {
        QWidget* box;
        int tab;
    };
    std::map<std::string_view, Group> groups;
    std::vector<TabPlace> places;
    for (const ControlSpec& row : FormControls()) {
        // at() throws for an unknown name, so a group box's row must stand in the table before the
        // rows of its children.
        const Group* group = row.parent ? &groups.at(row.parent) : nullptr;
        QWidget* control = CreateControl(row, group ? group->box : this, scale_);
        control->setObjectName(QString::fromUtf8(row.name));
        control->setGeometry(scale_(row.rect));
        control->setFont(FontOf(scale_(row.font)));
        if (row.accessibleName)
            control->setAccessibleName(QString::fromUtf8(row.accessibleName));
        // The cast is unchecked: only rows of kind Edit or Output may carry announcedAs.
        if (row.announcedAs)
            announced_.emplace(static_cast<QLineEdit*>(control),
                               AnnouncedField{QString::fromUtf8(row.announcedAs), row.kind == Kind::Output});
        switch (row.kind) {
        case Kind::GroupBox:
            groups.emplace(row.name, Group{control, row.tab});
            break;
        case Kind::Label:
            break;
        case Kind::NumberComboBox:
            // The row's address is kept for later separator changes, so the table must outlive the
            // window.
            numberBoxes_.push_back({static_cast<ComboBox*>(control), &row});
            [[fallthrough]];
        default:
            // Without a tab stop a control is skipped by Tab but still takes focus from a click,
            // and from stepFrom(), which rejects only Qt::NoFocus.
            control->setFocusPolicy(row.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
            break;
        }
        if (row.tab >= 0)
            places.push_back({control, row.tab, group ? group->tab : -1, row.kind == Kind::GroupBox});
        std::visit(
            [&](auto member) {
                // Casts to whatever pointer type the row's member has. Nothing checks it at run
                // time, so the row's kind and its member must agree.
                this->*member = static_cast<std::remove_reference_t<decltype(this->*member)>>(control);
            },
            row.member);
    }
    for (const TimerSpec& row : FormTimers()) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromUtf8(row.name));
        timer->setInterval(row.interval);
        // Starting before connectEvents() loses no tick: a timeout is delivered by the event loop,
        // not during construction.
        if (row.enabled)
            timer->start();
        this->*row.member = timer;
    }
    arrangeTabOrder(std::move(places));
}

void TFRMzarkfeld::arrangeTabOrder(std::vector<TabPlace> places)
{
    // The arrow keys: each parent's children by their tab positions, also
    // those without a tab stop.
    std::stable_sort(places.begin(), places.end(), [](const TabPlace& a, const TabPlace& b) { return a.tab < b.tab; });
    // Has to run before the group boxes are erased below, as they belong in their parent's list
    // too.
    for (const TabPlace& place : places)
        groups_[place.control->parentWidget()].push_back(place.control);

    // Tab: the window's children by their tab positions, each group box's
    // children likewise in its place.
    const auto key = [](const TabPlace& place) {
        // With a group box at tab 4, its children at 0 and 1 get (4, 0) and (4, 1), which sort
        // between window controls at (3, -1) and (5, -1).
        return place.groupTab < 0 ? std::pair(place.tab, -1) : std::pair(place.groupTab, place.tab);
    };
    std::erase_if(places, [](const TabPlace& place) { return place.groupBox; });
    std::sort(places.begin(), places.end(), [&](const TabPlace& a, const TabPlace& b) { return key(a) < key(b); });
    // Each call hangs one control behind its predecessor, so the chain must be linked from front
    // to back. An empty or single-entry list links nothing.
    for (std::size_t i = 1; i < places.size(); ++i)
        QWidget::setTabOrder(places[i - 1].control, places[i].control);
}

void TFRMzarkfeld::connectEvents()
{
    const auto onClick = [this](Button* button, Handler handler) {
        connect(button, &QPushButton::clicked, this, [this, button, handler] { run(handler, button); });
    };
    const auto onTimer = [this](QTimer* timer, Handler handler) {
        connect(timer, &QTimer::timeout, this, [this, timer, handler] { run(handler, timer); });
    };
    const auto onEditClick = [this](Edit* field, Handler handler) {
        connect(field, &Edit::clicked, this, [this, field, handler] { run(handler, field); });
    };
    const auto onExit = [this](Edit* field, Handler handler) {
        connect(field, &Edit::exited, this, [this, field, handler](Qt::FocusReason reason, QWidget* focus) {
            runExit(handler, field, reason, focus);
        });
    };

    // The search is recursive, so buttons inside group boxes are wired as well.
    for (Button* button : findChildren<Button*>())
        connect(button, &Button::stepped, this, [this, button](bool forward) { stepFrom(button, forward); });

    onClick(BTNumrechnen, &TFRMzarkfeld::BTNumrechnenClick);
    onClick(BTNrechnen, &TFRMzarkfeld::BTNrechnenClick);
    onTimer(Timer1, &TFRMzarkfeld::Timer1Timer);
    onClick(BTNhalt, &TFRMzarkfeld::BTNhaltClick);
    for (const PairField& pair : kPairFields) {
        onEditClick(this->*pair.field, pair.click);
        onExit(this->*pair.field, pair.exit);
    }
    onTimer(Timer2, &TFRMzarkfeld::Timer2Timer);
    connect(COBcputyp, &ComboBox::closedUp, this, [this] { run(&TFRMzarkfeld::COBcputypCloseUp, COBcputyp); });
    connect(COBcputyp, &ComboBox::chosen, this, [this] { run(&TFRMzarkfeld::COBcputypSelect, COBcputyp); });
}

void TFRMzarkfeld::writePresetNumbers(bool atStart)
{
    for (const auto& [box, row] : numberBoxes_) {
        QLineEdit* edit = box->lineEdit();
        const QString text = edit->text();
        const int cursor = edit->cursorPosition();
        // Items are made afresh from the table's text, not from what is displayed, so repeated
        // separator changes do not build on each other.
        for (int index = 0; index < static_cast<int>(row->items.size()); ++index)
            box->setItemText(index, PresetNumberText(row->items[static_cast<std::size_t>(index)], decimalSeparator()));
        if (atStart) {
            if (row->itemIndex < 0)
                box->setEditText(PresetNumberText(row->text, decimalSeparator()));
        } else if (edit->text() != text) {
            // Rewriting the current item rewrote the edit part too.
            edit->setText(text);
            // Must follow setText(), which moves the cursor to the end.
            edit->setCursorPosition(cursor);
        }
    }
}

// ---- Placement ----------------------------------------------------------------------

void TFRMzarkfeld::placeOnScreen()
{
    QScreen* where = QGuiApplication::screenAt(kWindowPosition);
    if (!where)
        where = screen();
    if (!where)
        return;
    // move() places Qt's idea of the frame, which can lie off the frame as
    // drawn (Wine draws no invisible resize border). The window goes to its
    // place by Qt's frame, as anywhere else; only where the drawn frame would
    // then not fit is it the drawn frame that is fitted into the area.
    const QRect area = AreaToFitIn(*where);
    const QRect drawn = DrawnFrameGeometry(*this);
    // If Qt's frame starts at x = 100 and the drawn one at 107, the offset is 7. To get the drawn
    // frame to 0, the window must then be moved to -7, hence the subtraction in the last branch.
    const QPoint drawnOffset = drawn.topLeft() - frameGeometry().topLeft();
    // Stored before move(), whose Move event can lead back here through event(); the equal size
    // then ends the repetition.
    placedFrame_ = drawn.size();
    const QPoint place = WindowPlaceIn(frameGeometry().size(), area);
    if (area.contains(QRect(place + drawnOffset, drawn.size())))
        move(place);
    else
        move(WindowPlaceIn(drawn.size(), area) - drawnOffset);
}

bool TFRMzarkfeld::event(QEvent* event)
{
    // Before the window is mapped: the window manager reads what it may do
    // with the window as it maps it.
    if (event->type() == QEvent::Show)
        OfferCloseAndMinimise(*this);
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        // The frame is known once the window is shown, on some platforms only
        // once the window manager has framed it.
        if (placing_ && isVisible() && size() == scale_(kClientSize) &&
            DrawnFrameGeometry(*this).size() != placedFrame_)
            placeOnScreen();
        break;
    default:
        break;
    }
    return handled;
}

void TFRMzarkfeld::stepFrom(Button* button, bool forward)
{
    // at() relies on the button's parent having a list, which any child with a tab position of 0
    // or more gives it.
    const std::vector<QWidget*>& group = groups_.at(button->parentWidget());
    const auto size = static_cast<std::ptrdiff_t>(group.size());
    const std::ptrdiff_t at = std::find(group.begin(), group.end(), button) - group.begin();
    // Stops short of a full round, so the button itself is not tried; if no other control
    // qualifies, the focus stays.
    for (std::ptrdiff_t step = 1; step < size; ++step) {
        // In C++ the remainder keeps the sign. Going back from position 0 of 5 gives -1 % 5 = -1,
        // then -1 + 5 = 4, the last control.
        QWidget* next = group[static_cast<std::size_t>(((at + (forward ? step : -step)) % size + size) % size)];
        if (next->isEnabled() && next->isVisible() && next->focusPolicy() != Qt::NoFocus) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

}  // namespace mervolt::main
