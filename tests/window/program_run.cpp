// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the program as mervolt does and acts, once its window is shown, as
// the user or the window manager would; then tells how the program ended:
//
//   program_run close          clicks "Close" and lets the animation run
//   program_run wm             the window manager closes the window
//   program_run wm-animating   clicks "Close"; the window manager closes the
//                              window once the animation has taken 100 steps
//
// prints "steps=S destroyed-at=D closed-at=C": the animation steps taken at
// the end, those taken when the window was destroyed, and those taken when
// the window manager closed it (-1: it did not), then returns the program's
// exit status.
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <string_view>

#include "mervolt/window/frmzarkfeld.h"
#include "mervolt/window/program.h"

int main(int argc, char* argv[])
{
    using namespace mervolt::window;
    const std::string_view scenario = argc > 1 ? argv[1] : "";
    int destroyedAt = -1;
    int closedAt = -1;
    const auto closeByWindowManager = [&closedAt](TFRMzarkfeld& window) {
        closedAt = ticks;
        window.windowHandle()->close();
    };
    const int status = RunProgram(argc, argv, [&](TFRMzarkfeld& window) {
        QObject::connect(&window, &QObject::destroyed, [&destroyedAt] { destroyedAt = ticks; });
        if (!QTest::qWaitForWindowActive(&window))
            std::fputs("the window did not become active\n", stderr);
        if (scenario == "close") {
            QTest::mouseClick(window.BTNhalt, Qt::LeftButton);
        } else if (scenario == "wm") {
            QTimer::singleShot(0, &window, [&] { closeByWindowManager(window); });
        } else if (scenario == "wm-animating") {
            QTest::mouseClick(window.BTNhalt, Qt::LeftButton);
            auto* watch = new QTimer(&window);
            QObject::connect(watch, &QTimer::timeout, &window, [&, watch] {
                if (ticks < 100)
                    return;
                watch->stop();
                closeByWindowManager(window);
            });
            watch->start(0);
        }
    });
    std::printf("steps=%d destroyed-at=%d closed-at=%d\n", int{ticks}, destroyedAt, closedAt);
    return status;
}
