// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/timers.h"

#include <QTimer>

namespace mervolt::main {

bool EnableTimer(QTimer& timer, const TimerStarter& starter)
{
    // With a starter set, the timer is left to it and its answer is passed on.
    if (starter)
        return starter(timer);
    timer.start();
    return timer.isActive();
}

}  // namespace mervolt::main
