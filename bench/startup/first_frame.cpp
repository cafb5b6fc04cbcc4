// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a Qt Widgets program (LD_PRELOAD), ends it right after its
// first window has painted its first frame: the paint event of a top-level
// widget, then one turn of the event loop, in which the backing store is
// flushed to the display, then _exit(0). profile.sh runs the start-up so,
// under callgrind, to count the instructions up to the first frame.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include <unistd.h>

namespace {

class FirstFrame : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow()) {
                painted_ = true;
                QTimer::singleShot(0, [] {
                    std::fflush(nullptr);
                    _exit(0);
                });
            }
        }
        return false;
    }

private:
    bool painted_ = false;
};

void Watch() { QCoreApplication::instance()->installEventFilter(new FirstFrame); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Watch)
