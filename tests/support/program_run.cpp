// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the program as mervolt does and acts, once its window is shown, as
// the user or the window manager would; then tells how the program ended:
//
//   program_run close          clicks "Close" and lets the animation run
//   program_run wm             the window manager closes the window
//   program_run wm-animating   clicks "Close"; the window manager closes the
//                              window once the animation has taken 100 steps
//   program_run place          prints "frame=X,Y,W,H available=X,Y,W,H
//                              scale=S drawn=X,Y,W,H": the window's outer
//                              rectangle, its screen's available area, the
//                              scale it is shown at and the outer rectangle
//                              as the window manager draws it; then as wm
//   program_run about          opens the About box with F1 and prints
//                              "box=X,Y,W,H available=X,Y,W,H ok=X,Y,W,H
//                              scroll=M end=E": the box's outer rectangle,
//                              its screen's available area, its OK button's
//                              rectangle on the screen, how far its text
//                              scrolls (0: not at all) and whether the
//                              text's end shows once scrolled there (1);
//                              closes it with OK, then as wm
//   program_run texts          prints "fsb=TEXT items=A;B;C;D undo=TEXT": the
//                              FSB box's text and items and the first entry
//                              of a field's context menu; then as wm
//
// prints "steps=S destroyed-at=D closed-at=C": the animation steps taken at
// the end, those taken when the window was destroyed, and those taken when
// the window manager closed it (-1: it did not), then returns the program's
// exit status. A step is a tick of Timer2, which runs the animation: they are
// counted as they arrive, so that the count outlives the window.
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <string_view>

#include "mervolt/main/frmzarkfeld.h"
#include "mervolt/main/program.h"
#include "mervolt/main/report_box.h"
#include "mervolt/main/window_manager.h"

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
            const QRect drawn = DrawnFrameGeometry(window);
            std::printf("frame=%d,%d,%d,%d available=%d,%d,%d,%d scale=%g drawn=%d,%d,%d,%d\n", frame.x(), frame.y(),
                        frame.width(), frame.height(), available.x(), available.y(), available.width(),
                        available.height(), window.devicePixelRatioF(), drawn.x(), drawn.y(), drawn.width(),
                        drawn.height());
            QTimer::singleShot(0, &window, [&] { closeByWindowManager(window); });
        } else if (scenario == "about") {
            QTimer::singleShot(0, &window, [&] {
                QTimer::singleShot(0, &window, [&] {
                    auto* box = qobject_cast<ReportBox*>(QApplication::activeModalWidget());
                    if (!box) {
                        std::puts("no About box");
                        return;
                    }
                    const QRect outer = box->frameGeometry();
                    const QRect available = box->screen()->availableGeometry();
                    QAbstractButton* ok = box->button(QMessageBox::Ok);
                    const QRect button(ok->mapToGlobal(QPoint(0, 0)), ok->size());
                    int scroll = 0;
                    bool end = true;
                    if (QScrollArea* text = box->textScroller()) {
                        QScrollBar* bar = text->verticalScrollBar();
                        scroll = bar->maximum();
                        bar->setValue(bar->maximum());
                        const QWidget* label = text->widget();
                        const QRect shown(label->mapTo(text->viewport(), QPoint(0, 0)), label->size());
                        end = text->viewport()->rect().contains(QPoint(0, shown.bottom()));
                    }
                    std::printf("box=%d,%d,%d,%d available=%d,%d,%d,%d ok=%d,%d,%d,%d scroll=%d end=%d\n", outer.x(),
                                outer.y(), outer.width(), outer.height(), available.x(), available.y(),
                                available.width(), available.height(), button.x(), button.y(), button.width(),
                                button.height(), scroll, end ? 1 : 0);
                    QTest::mouseClick(ok, Qt::LeftButton);
                });
                QTest::keyClick(&window, Qt::Key_F1);
                closeByWindowManager(window);
            });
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
