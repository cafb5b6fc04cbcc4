// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/timers.h"

#include <QTimer>

#include <utility>

namespace mervolt::main {

namespace {

TimerStarter& timerStarter()
{
    static TimerStarter starter;
    return starter;
}

}  // namespace

bool EnableTimer(QTimer& timer)
{
    if (const TimerStarter& starter = timerStarter())
        return starter(timer);
    timer.start();
    return timer.isActive();
}

TimerStarter SetTimerStarter(TimerStarter starter) { return std::exchange(timerStarter(), std::move(starter)); }

}  // namespace mervolt::main
