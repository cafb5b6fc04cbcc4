// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/timers.h"

#include <QTimer>

#include <utility>

#include "mervolt/calc/failures.h"

namespace mervolt::main {

namespace {

TimerStarter& timerStarter()
{
    static TimerStarter starter;
    return starter;
}

}  // namespace

void EnableTimer(QTimer& timer)
{
    bool running = false;
    if (const TimerStarter& starter = timerStarter()) {
        running = starter(timer);
    } else {
        timer.start();
        running = timer.isActive();
    }
    if (!running)
        throw calc::EOutOfResources();
}

TimerStarter SetTimerStarter(TimerStarter starter)
{
    return std::exchange(timerStarter(), std::move(starter));
}

}  // namespace mervolt::main
