// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/frmzarkfeld.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mervolt/calc/calculators.h"
#include "mervolt/calc/closing.h"
#include "mervolt/calc/failures.h"
#include "mervolt/main/about_box.h"
#include "mervolt/main/accessibility.h"
#include "mervolt/main/layout.h"
#include "mervolt/main/pairs.h"
#include "mervolt/main/window_manager.h"

namespace mervolt::main {

TFRMzarkfeld* FRMzarkfeld = nullptr;
double vcore = 0;
double powerfactor = 0;
std::int32_t ticks = 0;

namespace {

const QString kTitle = QStringLiteral("Mervolt");
const QString kFarewell = QStringLiteral("BYE BYE!");
// The title pushed to the right: 82 blanks, then the title.
const QString kShiftedTitle = QString(82, u' ') + kTitle;

// The closing animation, in outer pixels (its steps: calc/closing.h).
constexpr int kHeightLimit = 28;  // shrink above it, narrow below it
constexpr int kWidthLimit = 113;  // slide down below it
constexpr std::int32_t kLastStep = 300;

std::string TextOf(const QLineEdit* field)
{
    return field->text().toStdString();
}

std::string TextOf(const QComboBox* box)
{
    return box->currentText().toStdString();
}

// While a handler runs, the window's writes are noted for its announcement.
// The window may be gone when the handler returns (the end of the closing
// animation deletes it); then there is nothing to restore.
class NotingWrites {
public:
    NotingWrites(QWidget& window, CalculationAnnouncement*& slot, CalculationAnnouncement& results)
        : window_(&window), slot_(slot), outer_(std::exchange(slot, &results))
    {
    }
    ~NotingWrites()
    {
        if (window_)
            slot_ = outer_;
    }
    NotingWrites(const NotingWrites&) = delete;
    NotingWrites& operator=(const NotingWrites&) = delete;

private:
    QPointer<QWidget> window_;
    CalculationAnnouncement*& slot_;
    CalculationAnnouncement* outer_;
};

}  // namespace

// A mouse press whose focus change ran a leave handler that failed: the
// press was spent on the error report, so the control it was meant for never
// sees it (nor its release), and no button is left pressed.
class TFRMzarkfeld::SpentPress : public QObject {
public:
    using QObject::QObject;

    // The press that is being delivered now moved the focus to this control.
    void spend(QWidget* control)
    {
        target_ = control;
        swallowing_ = nullptr;
        qApp->installEventFilter(this);
        // The press follows the focus change at once; nothing else is spent.
        QTimer::singleShot(0, this, [this] {
            target_ = nullptr;
            finish();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* widget = qobject_cast<QWidget*>(watched);
            const bool spent = target_ && widget &&
                               (widget == target_ || target_->isAncestorOf(widget) || widget->isAncestorOf(target_));
            target_ = nullptr;
            swallowing_ = spent ? widget : nullptr;
            if (!spent)
                finish();
            return spent;
        }
        case QEvent::MouseButtonRelease:
            if (watched != swallowing_)
                return false;
            swallowing_ = nullptr;
            finish();
            return true;
        case QEvent::MouseMove:
            return watched == swallowing_;
        default:
            return false;
        }
    }

private:
    void finish()
    {
        if (!target_ && !swallowing_)
            qApp->removeEventFilter(this);
    }

    QPointer<QWidget> target_;
    QPointer<QWidget> swallowing_;
};

// ---- Construction -------------------------------------------------------------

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
    TakeDecimalSeparator();
    localeWatcher_ = new DecimalSeparatorWatcher(this, [this] { writePresetNumbers(false); });
    spentPress_ = new SpentPress(this);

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
        const Group* group = row.parent ? &groups.at(row.parent) : nullptr;
        QWidget* control = CreateControl(row, group ? group->box : this, scale_);
        control->setObjectName(QString::fromUtf8(row.name));
        control->setGeometry(scale_(row.rect));
        control->setFont(FontOf(scale_(row.font)));
        if (row.accessibleName)
            control->setAccessibleName(QString::fromUtf8(row.accessibleName));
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
            numberBoxes_.push_back({static_cast<ComboBox*>(control), &row});
            [[fallthrough]];
        default:
            control->setFocusPolicy(row.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
            break;
        }
        if (row.tab >= 0)
            places.push_back({control, row.tab, group ? group->tab : -1, row.kind == Kind::GroupBox});
        row.bind(*this, control);
    }
    for (const TimerSpec& row : FormTimers()) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromUtf8(row.name));
        timer->setInterval(row.interval);
        if (row.enabled)
            timer->start();
        row.bind(*this, timer);
    }
    arrangeTabOrder(std::move(places));
}

void TFRMzarkfeld::arrangeTabOrder(std::vector<TabPlace> places)
{
    // The arrow keys: each parent's children by their tab positions, also
    // those without a tab stop.
    std::stable_sort(places.begin(), places.end(), [](const TabPlace& a, const TabPlace& b) { return a.tab < b.tab; });
    for (const TabPlace& place : places)
        groups_[place.control->parentWidget()].push_back(place.control);

    // Tab: the window's children by their tab positions, each group box's
    // children likewise in its place.
    const auto key = [](const TabPlace& place) {
        return place.groupTab < 0 ? std::pair(place.tab, -1) : std::pair(place.groupTab, place.tab);
    };
    std::erase_if(places, [](const TabPlace& place) { return place.groupBox; });
    std::sort(places.begin(), places.end(), [&](const TabPlace& a, const TabPlace& b) { return key(a) < key(b); });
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
        for (int index = 0; index < static_cast<int>(row->items.size()); ++index)
            box->setItemText(index, PresetNumberText(row->items[static_cast<std::size_t>(index)]));
        if (atStart) {
            if (row->itemIndex < 0)
                box->setEditText(PresetNumberText(row->text));
        } else if (edit->text() != text) {
            // Rewriting the current item rewrote the edit part too.
            edit->setText(text);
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
    placedFrame_ = frameGeometry().size();
    move(WindowPlaceIn(placedFrame_, where->availableGeometry()));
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
        if (placing_ && isVisible() && size() == scale_(kClientSize) && frameGeometry().size() != placedFrame_)
            placeOnScreen();
        break;
    default:
        break;
    }
    return handled;
}

void TFRMzarkfeld::stepFrom(Button* button, bool forward)
{
    const std::vector<QWidget*>& group = groups_.at(button->parentWidget());
    const auto size = static_cast<std::ptrdiff_t>(group.size());
    const std::ptrdiff_t at = std::find(group.begin(), group.end(), button) - group.begin();
    for (std::ptrdiff_t step = 1; step < size; ++step) {
        QWidget* next = group[static_cast<std::size_t>(((at + (forward ? step : -step)) % size + size) % size)];
        if (next->isEnabled() && next->isVisible() && next->focusPolicy() != Qt::NoFocus) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// ---- Outer measures -------------------------------------------------------------

int TFRMzarkfeld::outerHeight() const
{
    return frameGeometry().height();
}

int TFRMzarkfeld::outerWidth() const
{
    return frameGeometry().width();
}

int TFRMzarkfeld::outerTop() const
{
    return frameGeometry().top();
}

void TFRMzarkfeld::setOuterHeight(int height)
{
    const int frame = frameGeometry().height() - this->height();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(width(), std::max(0, height - frame));
}

void TFRMzarkfeld::setOuterWidth(int width)
{
    const int frame = frameGeometry().width() - this->width();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(std::max(0, width - frame), height());
}

void TFRMzarkfeld::setOuterTop(int top)
{
    move(frameGeometry().left(), top);
}

// ---- Closing ----------------------------------------------------------------------

void TFRMzarkfeld::closeEvent(QCloseEvent* event)
{
    // Closed by the window manager: the program ends now, without the
    // animation, or in the middle of it.
    Timer1->stop();
    Timer2->stop();
    event->accept();
    QCoreApplication::exit(0);
}

void TFRMzarkfeld::endProgram()
{
    // Deleting the window takes its timers and every connection to its
    // handlers with it, so no handler runs again while the event loop winds
    // down; main then returns and the application object is destroyed as at
    // any normal end.
    delete this;
    QCoreApplication::exit(0);
}

// ---- Dispatch -------------------------------------------------------------------

bool TFRMzarkfeld::run(Handler handler, QObject* sender)
{
    std::string message;
    CalculationAnnouncement results(*this);
    try {
        {
            const NotingWrites noting(*this, results_, results);
            (this->*handler)(sender);
        }
        results.announce();
        return true;
    } catch (const calc::Exception& failure) {
        message = failure.message();
    }
    // A disabled window would disable the box it owns.
    ShowErrorReport(isEnabled() ? this : nullptr, message);
    return false;
}

void TFRMzarkfeld::runExit(Handler handler, QObject* sender, Qt::FocusReason reason, QWidget* focus)
{
    HoldTextEventsUntilFocused(focus);
    if (!run(handler, sender) && reason == Qt::MouseFocusReason)
        spentPress_->spend(focus);
}

// Writes a calculator's text into its field, where there is one.
void TFRMzarkfeld::writeResult(QLineEdit* field, const calc::Text& text)
{
    if (text)
        writeResult(field, QString::fromStdString(*text));
}

void TFRMzarkfeld::writeResult(QLineEdit* field, const QString& text)
{
    if (const auto announced = announced_.find(field); results_ && announced != announced_.end())
        results_->writing(*field, announced->second);
    field->setText(text);
}

// ---- Memory clock converter ---------------------------------------------------------

void TFRMzarkfeld::BTNumrechnenClick(QObject*)
{
    const calc::MemoryClockResult result =
        calc::ConvertMemoryClock(TextOf(EDITns), COBram->currentIndex(), DecimalSeparator());
    writeResult(EDITnsmhz, result.clock);
    writeResult(EDITmhz1, result.effective);
    calc::Raise(result.failure);
}

// ---- Processor clock, bus clocks and power --------------------------------------------

void TFRMzarkfeld::BTNrechnenClick(QObject*)
{
    const std::string multiplier = TextOf(EDITmulti);
    const std::string fsb = TextOf(COBfsb);
    const std::string cpuClock = TextOf(EDITmhz);
    const std::string coreVoltage = TextOf(EDITvcore);
    const calc::CpuResult result = calc::ComputeCpu({.multiplier = multiplier,
                                                     .fsb = fsb,
                                                     .cpuClock = cpuClock,
                                                     .coreVoltage = coreVoltage,
                                                     .powerFactor = powerfactor},
                                                    DecimalSeparator());
    writeResult(EDITmulti, result.multiplier);
    writeResult(EDITcpu, result.coreClock);
    writeResult(EDITagp, result.agpClock);
    writeResult(EDITpci, result.pciClock);
    if (result.coreVoltage)
        vcore = *result.coreVoltage;
    writeResult(EDITabwaerme, result.power);
    calc::Raise(result.failure);
}

// ---- Processor type presets -----------------------------------------------------------

// A type picked from the list applies its preset; the list closed without a
// pick (Escape, a click outside) changes nothing.
void TFRMzarkfeld::COBcputypCloseUp(QObject*)
{
    if (COBcputyp->closedWithPick())
        applyCpuPreset();
}

// A type made current without the list (arrow keys, the wheel, type-ahead)
// applies its preset as a pick does.
void TFRMzarkfeld::COBcputypSelect(QObject*)
{
    applyCpuPreset();
}

void TFRMzarkfeld::applyCpuPreset()
{
    if (const auto preset = calc::CpuPresetFor(COBcputyp->currentIndex())) {
        vcore = preset->coreVoltage;
        powerfactor = preset->powerFactor;
        writeResult(EDITvcore, calc::VoltageText(vcore, DecimalSeparator()));
    }
}

// ---- Paired converters ----------------------------------------------------------------

// A click makes a field the active one: white with black text, its partner
// black with grey text and no typing limit, both emptied.
void TFRMzarkfeld::activatePair(const PairField& pair)
{
    Edit* const active = this->*pair.field;
    Edit* const partner = this->*pair.partner;
    active->setBackgroundColour(Colour::clWindow);
    partner->setBackgroundColour(Colour::clBlack);
    partner->setTypingLimit(-1);
    partner->setFontColour(Colour::clGray);
    active->setFontColour(Colour::clBlack);
    active->clear();
    partner->clear();
}

// Leaving a field converts its text into the partner; an empty one changes
// nothing.
void TFRMzarkfeld::convertPair(const PairField& pair)
{
    const calc::PairResult result = calc::ConvertPair(pair.conversion, TextOf(this->*pair.field), DecimalSeparator());
    writeResult(this->*pair.partner, result.partner);
    calc::Raise(result.failure);
}

void TFRMzarkfeld::EDITcfmClick(QObject*)
{
    activatePair(PairFieldOf(&TFRMzarkfeld::EDITcfm));
}

void TFRMzarkfeld::EDITmmmhClick(QObject*)
{
    activatePair(PairFieldOf(&TFRMzarkfeld::EDITmmmh));
}

void TFRMzarkfeld::EDITmhzClick(QObject*)
{
    activatePair(PairFieldOf(&TFRMzarkfeld::EDITmhz));
}

void TFRMzarkfeld::EDITratingClick(QObject*)
{
    activatePair(PairFieldOf(&TFRMzarkfeld::EDITrating));
}

void TFRMzarkfeld::EDITcfmExit(QObject*)
{
    convertPair(PairFieldOf(&TFRMzarkfeld::EDITcfm));
}

void TFRMzarkfeld::EDITmmmhExit(QObject*)
{
    convertPair(PairFieldOf(&TFRMzarkfeld::EDITmmmh));
}

void TFRMzarkfeld::EDITmhzExit(QObject*)
{
    convertPair(PairFieldOf(&TFRMzarkfeld::EDITmhz));
}

void TFRMzarkfeld::EDITratingExit(QObject*)
{
    convertPair(PairFieldOf(&TFRMzarkfeld::EDITrating));
}

// ---- Title blinker and closing ----------------------------------------------------------
// These act on the window through FRMzarkfeld.

void TFRMzarkfeld::Timer1Timer(QObject*)
{
    FRMzarkfeld->setWindowTitle(FRMzarkfeld->windowTitle() != kTitle ? kTitle : kShiftedTitle);
}

void TFRMzarkfeld::BTNhaltClick(QObject*)
{
    placing_ = false;  // the animation moves the window from here on
    ticks = 0;
    FRMzarkfeld->setEnabled(false);
    FRMzarkfeld->Timer1->stop();
    FRMzarkfeld->setWindowTitle(kFarewell);
    EnableTimer(*FRMzarkfeld->Timer2);
}

// One step of the closing animation: squash the window while it is taller
// than the height limit, narrow it once it is lower, and let it slide down
// once it is narrower than the width limit; each test reads the window's
// real outer measures afresh. The steps grow with the square of the count.
void TFRMzarkfeld::Timer2Timer(QObject*)
{
    TFRMzarkfeld& form = *FRMzarkfeld;
    const calc::ClosingSteps step = calc::ClosingStepsAt(++ticks);  // never past the last step
    if (form.outerHeight() > kHeightLimit)
        form.setOuterHeight(form.outerHeight() - step.height);
    if (form.outerHeight() < kHeightLimit)
        form.setOuterWidth(form.outerWidth() - step.width);
    if (form.outerWidth() < kWidthLimit)
        form.setOuterTop(form.outerTop() + step.height);
    if (ticks == kLastStep)
        form.endProgram();
}

}  // namespace mervolt::main
