// SPDX-License-Identifier: GPL-3.0-or-later
// The window's handlers, the values they share, and the window's outer
// measures and closing, which the closing animation works with. Building the
// window: window_building.cpp; running a handler: handler_dispatch.cpp.
#include "mervolt/main/frmzarkfeld.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <string>

#include "mervolt/calc/calculators.h"
#include "mervolt/calc/closing.h"
#include "mervolt/calc/failures.h"
#include "mervolt/main/decimal_separator.h"
#include "mervolt/main/looks.h"
#include "mervolt/main/pairs.h"
#include "mervolt/main/timers.h"

namespace mervolt::main {

TFRMzarkfeld* FRMzarkfeld = nullptr;
double vcore = 0;
double powerfactor = 0;
std::int32_t ticks = 0;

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

void TFRMzarkfeld::BTNumrechnenClick(QObject*)
{
    const calc::MemoryClockResult result =
        calc::ConvertMemoryClock(TextOf(EDITns), COBram->currentIndex(), DecimalSeparator());
    writeResult(EDITnsmhz, result.clock);
    writeResult(EDITmhz1, result.effective);
    fail(result.failure);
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
    fail(result.failure);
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
void TFRMzarkfeld::COBcputypSelect(QObject*) { applyCpuPreset(); }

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
    fail(result.failure);
}

void TFRMzarkfeld::EDITcfmClick(QObject*) { activatePair(PairFieldOf(&TFRMzarkfeld::EDITcfm)); }

void TFRMzarkfeld::EDITmmmhClick(QObject*) { activatePair(PairFieldOf(&TFRMzarkfeld::EDITmmmh)); }

void TFRMzarkfeld::EDITmhzClick(QObject*) { activatePair(PairFieldOf(&TFRMzarkfeld::EDITmhz)); }

void TFRMzarkfeld::EDITratingClick(QObject*) { activatePair(PairFieldOf(&TFRMzarkfeld::EDITrating)); }

void TFRMzarkfeld::EDITcfmExit(QObject*) { convertPair(PairFieldOf(&TFRMzarkfeld::EDITcfm)); }

void TFRMzarkfeld::EDITmmmhExit(QObject*) { convertPair(PairFieldOf(&TFRMzarkfeld::EDITmmmh)); }

void TFRMzarkfeld::EDITmhzExit(QObject*) { convertPair(PairFieldOf(&TFRMzarkfeld::EDITmhz)); }

void TFRMzarkfeld::EDITratingExit(QObject*) { convertPair(PairFieldOf(&TFRMzarkfeld::EDITrating)); }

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
    if (!EnableTimer(*FRMzarkfeld->Timer2))
        fail(calc::EOutOfResources());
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
