// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the program as mervolt does and acts, once its window is shown, as
// the user or the window manager would; then tells how the program ended:
//
//   program_run close          clicks "Close" and lets the animation run
//   program_run wm             the window manager closes the window
//   program_run wm-animating   clicks "Close"; the window manager closes the
//                              window once the animation has taken 100 steps
//   program_run place          prints "frame=X,Y,W,H available=X,Y,W,H": the
//                              window's outer rectangle and its screen's
//                              available area; then as wm
//   program_run texts          prints "fsb=TEXT items=A;B;C;D undo=TEXT": the
//                              FSB box's text and items and the first entry
//                              of a field's context menu; then as wm
//
// prints "steps=S destroyed-at=D closed-at=C": the animation steps taken at
// the end, those taken when the window was destroyed, and those taken when
// the window manager closed it (-1: it did not), then returns the program's
// exit status. A step is a tick of Timer2, which runs the animation: they are
// counted as they arrive, so that the count outlives the window.
#include <QEvent>
#include <QMenu>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <string_view>

#include "mervolt/main/frmzarkfeld.h"
#include "mervolt/main/program.h"

namespace {

// Counts the ticks of a running timer, each before the timer handles it.
class TickCounter : public QObject {
public:
    int ticks = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && static_cast<QTimer*>(watched)->isActive())
            ++ticks;
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    using namespace mervolt::main;
    const std::string_view scenario = argc > 1 ? argv[1] : "";
    TickCounter steps;
    int destroyedAt = -1;
    int closedAt = -1;
    const auto closeByWindowManager = [&](TFRMzarkfeld& window) {
        closedAt = steps.ticks;
        window.windowHandle()->close();
    };
    const int status = RunProgram(argc, argv, [&](TFRMzarkfeld& window) {
        window.Timer2->installEventFilter(&steps);
        QObject::connect(&window, &QObject::destroyed, [&] { destroyedAt = steps.ticks; });
        if (!QTest::qWaitForWindowActive(&window))
            std::fputs("the window did not become active\n", stderr);
        if (scenario == "close") {
            QTest::mouseClick(window.BTNhalt, Qt::LeftButton);
        } else if (scenario == "wm") {
            QTimer::singleShot(0, &window, [&] { closeByWindowManager(window); });
        } else if (scenario == "place") {
            const QRect frame = window.frameGeometry();
            const QRect available = window.screen()->availableGeometry();
            std::printf("frame=%d,%d,%d,%d available=%d,%d,%d,%d\n", frame.x(), frame.y(), frame.width(),
                        frame.height(), available.x(), available.y(), available.width(), available.height());
            QTimer::singleShot(0, &window, [&] { closeByWindowManager(window); });
        } else if (scenario == "texts") {
            QStringList items;
            for (int i = 0; i < window.COBfsb->count(); ++i)
                items << window.COBfsb->itemText(i);
            const std::unique_ptr<QMenu> menu(window.EDITns->createStandardContextMenu());
            std::printf("fsb=%s items=%s undo=%s\n", window.COBfsb->currentText().toUtf8().constData(),
                        items.join(u';').toUtf8().constData(), menu->actions().value(0)->text().toUtf8().constData());
            QTimer::singleShot(0, &window, [&] { closeByWindowManager(window); });
        } else if (scenario == "wm-animating") {
            QTest::mouseClick(window.BTNhalt, Qt::LeftButton);
            auto* watch = new QTimer(&window);
            QObject::connect(watch, &QTimer::timeout, &window, [&, watch] {
                if (steps.ticks < 100)
                    return;
                watch->stop();
                closeByWindowManager(window);
            });
            watch->start(0);
        }
    });
    std::printf("steps=%d destroyed-at=%d closed-at=%d\n", steps.ticks, destroyedAt, closedAt);
    return status;
}
