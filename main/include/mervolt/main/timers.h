// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the window's timers, with a seam for tests to make it fail.
#pragma once

#include <functional>

class QTimer;

namespace mervolt::main {

// What starts a timer: it returns whether the timer runs. Timers hardly ever
// fail on Linux, so tests give the window one that fails to see what it does
// then.
using TimerStarter = std::function<bool(QTimer& timer)>;

// Enables a timer, its interval starting afresh, with the starter given (an
// empty one: QTimer::start). Returns false when the system gives it no timer:
// the caller fails with calc::EOutOfResources ("Nicht genügend Timer
// verfügbar").
[[nodiscard]] bool EnableTimer(QTimer& timer, const TimerStarter& starter = {});

}  // namespace mervolt::main
