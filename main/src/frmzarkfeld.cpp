// SPDX-License-Identifier: GPL-3.0-or-later
// The window's handlers and what they write, and the window's outer measures
// and closing, which the closing animation works with. Building the window:
// window_building.cpp; running a handler: handler_dispatch.cpp.
//
// A handler reads its fields, hands their texts to its calculator, writes
// each text the calculator gave (writeResult) and returns the failure that
// ended the calculation, if one did; the dispatch reports it.
#include "mervolt/main/frmzarkfeld.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QString>

#include <algorithm>
#include <optional>
#include <string>

#include "mervolt/calc/calculators.h"
#include "mervolt/calc/closing.h"
#include "mervolt/calc/failures.h"
#include "mervolt/main/accessibility.h"
#include "mervolt/main/decimal_separator.h"
#include "mervolt/main/looks.h"
#include "mervolt/main/pairs.h"
#include "mervolt/main/timers.h"

namespace mervolt::main {

TFRMzarkfeld* FRMzarkfeld = nullptr;

const QString TFRMzarkfeld::kTitle = QStringLiteral("Mervolt");

namespace {

const QString kFarewell = QStringLiteral("BYE BYE!");
// The title pushed to the right: 82 blanks, then the title.
const QString kShiftedTitle = QString(82, u' ') + TFRMzarkfeld::kTitle;

// The closing animation, in outer pixels (its steps: calc/closing.h).
constexpr int kHeightLimit = 28;  // shrink above it, narrow below it
constexpr int kWidthLimit = 113;  // slide down below it
constexpr std::int32_t kLastStep = 300;

std::string TextOf(const QLineEdit* field) { return field->text().toStdString(); }

std::string TextOf(const QComboBox* box) { return box->currentText().toStdString(); }

}  // namespace

// ---- Memory clock converter ---------------------------------------------------------

std::optional<calc::Failure> TFRMzarkfeld::BTNumrechnenClick(QObject*)
{
    const calc::MemoryClockResult result =
        calc::ConvertMemoryClock(TextOf(EDITns), COBram->currentIndex(), decimalSeparator());
    writeResult(EDITnsmhz, result.clock);
    writeResult(EDITmhz1, result.effective);
    return result.failure;
}

// ---- Processor clock, bus clocks and power --------------------------------------------

std::optional<calc::Failure> TFRMzarkfeld::BTNrechnenClick(QObject*)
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
                                                    decimalSeparator());
    writeResult(EDITmulti, result.multiplier);
    writeResult(EDITcpu, result.coreClock);
    writeResult(EDITagp, result.agpClock);
    writeResult(EDITpci, result.pciClock);
    if (result.coreVoltage)
        vcore = *result.coreVoltage;
    writeResult(EDITabwaerme, result.power);
    return result.failure;
}

// ---- Processor type presets -----------------------------------------------------------

// A type picked from the list applies its preset; the list closed without a
// pick (Escape, a click outside) changes nothing.
std::optional<calc::Failure> TFRMzarkfeld::COBcputypCloseUp(QObject*)
{
    if (COBcputyp->closedWithPick())
        applyCpuPreset();
    return std::nullopt;
}

// A type made current without the list (arrow keys, the wheel, type-ahead)
// applies its preset as a pick does.
std::optional<calc::Failure> TFRMzarkfeld::COBcputypSelect(QObject*)
{
    applyCpuPreset();
    return std::nullopt;
}

void TFRMzarkfeld::applyCpuPreset()
{
    if (const auto preset = calc::CpuPresetFor(COBcputyp->currentIndex())) {
        vcore = preset->coreVoltage;
        powerfactor = preset->powerFactor;
        writeResult(EDITvcore, calc::VoltageText(vcore, decimalSeparator()));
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
std::optional<calc::Failure> TFRMzarkfeld::convertPair(const PairField& pair)
{
    const calc::PairResult result = calc::ConvertPair(pair.conversion, TextOf(this->*pair.field), decimalSeparator());
    writeResult(this->*pair.partner, result.partner);
    return result.failure;
}

std::optional<calc::Failure> TFRMzarkfeld::EDITcfmClick(QObject*)
{
    activatePair(PairFieldOf(&TFRMzarkfeld::EDITcfm));
    return std::nullopt;
}

std::optional<calc::Failure> TFRMzarkfeld::EDITmmmhClick(QObject*)
{
    activatePair(PairFieldOf(&TFRMzarkfeld::EDITmmmh));
    return std::nullopt;
}

std::optional<calc::Failure> TFRMzarkfeld::EDITmhzClick(QObject*)
{
    activatePair(PairFieldOf(&TFRMzarkfeld::EDITmhz));
    return std::nullopt;
}

std::optional<calc::Failure> TFRMzarkfeld::EDITratingClick(QObject*)
{
    activatePair(PairFieldOf(&TFRMzarkfeld::EDITrating));
    return std::nullopt;
}

std::optional<calc::Failure> TFRMzarkfeld::EDITcfmExit(QObject*)
{
    return convertPair(PairFieldOf(&TFRMzarkfeld::EDITcfm));
}

std::optional<calc::Failure> TFRMzarkfeld::EDITmmmhExit(QObject*)
{
    return convertPair(PairFieldOf(&TFRMzarkfeld::EDITmmmh));
}

std::optional<calc::Failure> TFRMzarkfeld::EDITmhzExit(QObject*)
{
    return convertPair(PairFieldOf(&TFRMzarkfeld::EDITmhz));
}

std::optional<calc::Failure> TFRMzarkfeld::EDITratingExit(QObject*)
{
    return convertPair(PairFieldOf(&TFRMzarkfeld::EDITrating));
}

// ---- Title blinker and closing ----------------------------------------------------------

std::optional<calc::Failure> TFRMzarkfeld::Timer1Timer(QObject*)
{
    setWindowTitle(windowTitle() != kTitle ? kTitle : kShiftedTitle);
    return std::nullopt;
}

std::optional<calc::Failure> TFRMzarkfeld::BTNhaltClick(QObject*)
{
    placing_ = false;  // the animation moves the window from here on
    ticks = 0;
    setEnabled(false);
    Timer1->stop();
    setWindowTitle(kFarewell);
    if (!EnableTimer(*Timer2, timerStarter))
        return calc::EOutOfResources();
    return std::nullopt;
}

// One step of the closing animation: squash the window while it is taller
// than the height limit, narrow it once it is lower, and let it slide down
// once it is narrower than the width limit; each test reads the window's
// real outer measures afresh. The steps grow with the square of the count.
std::optional<calc::Failure> TFRMzarkfeld::Timer2Timer(QObject*)
{
    const calc::ClosingSteps step = calc::ClosingStepsAt(++ticks);  // never past the last step
    if (outerHeight() > kHeightLimit)
        setOuterHeight(outerHeight() - step.height);
    if (outerHeight() < kHeightLimit)
        setOuterWidth(outerWidth() - step.width);
    if (outerWidth() < kWidthLimit)
        setOuterTop(outerTop() + step.height);
    if (ticks == kLastStep)
        endProgram();  // the window is gone: nothing of it may be touched after this
    return std::nullopt;
}

// ---- What a handler writes ------------------------------------------------------

// Writes a calculator's text into its field, where there is one.
void TFRMzarkfeld::writeResult(QLineEdit* field, const calc::Text& text)
{
    if (text)
        writeResult(field, QString::fromStdString(*text));
}

// Notes the text for the running calculation's announcement, if the field's
// row gives it words (handler_dispatch.cpp announces them once it returns).
void TFRMzarkfeld::writeResult(QLineEdit* field, const QString& text)
{
    if (const auto announced = announced_.find(field); results_ && announced != announced_.end())
        results_->writing(*field, announced->second);
    field->setText(text);
}

// ---- Outer measures -------------------------------------------------------------

int TFRMzarkfeld::outerHeight() const { return frameGeometry().height(); }

int TFRMzarkfeld::outerWidth() const { return frameGeometry().width(); }

int TFRMzarkfeld::outerTop() const { return frameGeometry().top(); }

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

void TFRMzarkfeld::setOuterTop(int top) { move(frameGeometry().left(), top); }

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

}  // namespace mervolt::main
