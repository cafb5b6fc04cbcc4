// SPDX-License-Identifier: GPL-3.0-or-later
// A monkey at the real window: a seeded random stream of mouse clicks,
// typing, Tab, Backspace, list picks and "=" presses, now and then a change
// of the decimal separator or a while in another program, each followed by
// the checks that must hold whatever came before.
//
// What it checks, besides not crashing and not hanging (see the test):
//   - every output field shows a written number (the power with its "W"),
//     or nothing; each new text under the separator of the moment; the FSB
//     offers are written with it;
//   - right after a leave, the partner field shows what calc gives for the
//     text left (a written number or "-"); a text that fails gave its
//     report instead;
//   - right after a close-up of the processor types: with a pick, the type's
//     preset in vcore, powerfactor and EDITvcore; without one, all three as
//     they were;
//   - after an action that made a processor type current by any other way
//     (arrow keys, type-ahead), that type's preset likewise;
//   - right after a click on a calculating "=", the fields show what calc
//     gives for the inputs, up to the step that failed, and a failure gave
//     its report;
//   - after every report, a calculation with known digits gives exactly
//     those digits;
//   - the window stays enabled, no box stays open, and output fields stay
//     out of the user's reach.
#pragma once

#include <QElapsedTimer>
#include <QLocale>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "mervolt/calc/calculators.h"
#include "mervolt/calc/failures.h"
#include "mervolt/main/frmzarkfeld.h"
#include "mervolt/main/pairs.h"

namespace mervolt::main::testing {

class Monkey {
public:
    explicit Monkey(std::uint64_t seed);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // One random action, then the checks after it.
    void act();

    // The last actions, oldest first, for a failure's story.
    std::vector<std::string> recentActions() const;
    // The action under way; safe to ask from another thread.
    std::string currentAction() const;

    struct Tally {
        long actions = 0;
        long reports = 0;
        long calculations = 0;  // handler runs that wrote their results
        long exactnessChecks = 0;
        long closeUps = 0;
        long choices = 0;  // processor types made current other than by a pick
        long separatorChanges = 0;
    };
    const Tally& tally() const { return tally_; }

private:
    // ---- Actions.
    void begin(std::string description);
    void clickSomewhere();
    void clickAt(QPoint inForm);
    void pressEquals();
    void typeSomething();
    void pressTab();
    void pressShiftTab();
    void pressBackspace();
    void clearText();
    void moveCursor();
    void pressSpaceOrEnter();
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void openList();
    void workOpenList(ComboBox* box);
    void changeSeparator();
    void switchAwayAndBack();

    // ---- Checks.
    void checkLeave(const PairField& side);
    void checkMemoryClock();
    void checkCpu();
    void checkCloseUp();
    void checkChosenType();
    void checkPreset(int type, const std::string& how);
    void checkOutputs();
    void checkExactAfterReport();
    void expectReported(const calc::Failure& failure, const std::string& what);

    void closeReportBoxes();
    void ensureActive();
    ComboBox* openCombo() const;
    QString local(const char* text) const;  // '.' as the current separator

    int below(int bound);  // 0 .. bound-1
    bool chance(int percent) { return below(100) < percent; }

    std::mt19937_64 random_;
    bool verbose_;  // every action to the standard output
    std::unique_ptr<TFRMzarkfeld> form_;
    std::unique_ptr<QWidget> elsewhere_;  // another program's window
    QTimer boxCloser_;
    char separator_ = '.';
    std::vector<Edit*> outputs_;
    std::map<Edit*, std::string> verified_;  // each output's text when last judged

    // The voltage and the values kept as the action began, and what the
    // action does to the processor type.
    struct Kept {
        std::string shown;
        double vcore = 0;
        double powerfactor = 0;
    };
    Kept keptAtStart_;
    bool picking_ = false;  // the action picks from the open list
    int madeCurrent_ = -1;  // the last type the action made current, or -1
    bool pickedThisAction_ = false;

    QElapsedTimer listOpened_;  // since the open list opened
    long reportsAtStart_ = 0;
    std::string lastReport_;
    long leaves_ = 0;
    Tally tally_;

    std::deque<std::string> recent_;
    mutable std::mutex nowLock_;
    std::string now_;
};

}  // namespace mervolt::main::testing
