// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the window's timers, and a seam for tests to make it fail.
#pragma once

#include <functional>

class QTimer;

namespace mervolt::main {

// Enables a timer, its interval starting afresh. Returns false when the
// system gives it no timer: the caller fails with calc::EOutOfResources
// ("Nicht genügend Timer verfügbar").
[[nodiscard]] bool EnableTimer(QTimer& timer);

// What EnableTimer starts a timer with: it returns whether the timer runs.
// The default starts it with QTimer::start. Timers hardly ever fail on
// Linux, so tests put in one that fails to see what the window does then.
using TimerStarter = std::function<bool(QTimer& timer)>;
// Puts in a starter (an empty one: the default) and returns the one before.
TimerStarter SetTimerStarter(TimerStarter starter);

}  // namespace mervolt::main
