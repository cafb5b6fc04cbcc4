// SPDX-License-Identifier: GPL-3.0-or-later
// How the window runs its handlers: what a handler writes is noted for the
// screen reader's announcement, and the failure a handler returns becomes the
// error report.
#include "mervolt/main/frmzarkfeld.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <optional>
#include <utility>

#include "mervolt/calc/failures.h"
#include "mervolt/main/accessibility.h"
#include "mervolt/main/error_report.h"

namespace mervolt::main {

namespace {

// While a handler runs, the window's writes are noted for its announcement.
// The window may be gone when the handler returns (the end of the closing
// animation deletes it); then there is nothing to restore.
class NotingWrites {
public:
    NotingWrites(QWidget& window, CalculationAnnouncement*& slot, CalculationAnnouncement& results)
        : window_(&window), slot_(slot), outer_(std::exchange(slot, &results))
    {
    }
    ~NotingWrites()
    {
        if (window_)
            slot_ = outer_;
    }
    NotingWrites(const NotingWrites&) = delete;
    NotingWrites& operator=(const NotingWrites&) = delete;

private:
    QPointer<QWidget> window_;
    CalculationAnnouncement*& slot_;
    CalculationAnnouncement* outer_;
};

}  // namespace

// A mouse press whose focus change ran a leave handler that failed: the
// press was spent on the error report, so the control it was meant for never
// sees it (nor its release), and no button is left pressed.
class TFRMzarkfeld::SpentPress : public QObject {
public:
    using QObject::QObject;

    // The press that is being delivered now moved the focus to this control.
    void spend(QWidget* control)
    {
        target_ = control;
        swallowing_ = nullptr;
        qApp->installEventFilter(this);
        // The press follows the focus change at once; nothing else is spent.
        QTimer::singleShot(0, this, [this] {
            target_ = nullptr;
            finish();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* widget = qobject_cast<QWidget*>(watched);
            const bool spent = target_ && widget &&
                               (widget == target_ || target_->isAncestorOf(widget) || widget->isAncestorOf(target_));
            target_ = nullptr;
            swallowing_ = spent ? widget : nullptr;
            if (!spent)
                finish();
            return spent;
        }
        case QEvent::MouseButtonRelease:
            if (watched != swallowing_)
                return false;
            swallowing_ = nullptr;
            finish();
            return true;
        case QEvent::MouseMove:
            return watched == swallowing_;
        default:
            return false;
        }
    }

private:
    void finish()
    {
        if (!target_ && !swallowing_)
            qApp->removeEventFilter(this);
    }

    QPointer<QWidget> target_;
    QPointer<QWidget> swallowing_;
};

// ---- Running a handler ------------------------------------------------------

bool TFRMzarkfeld::run(Handler handler, QObject* sender)
{
    const QPointer<TFRMzarkfeld> window(this);
    CalculationAnnouncement results(*this);
    std::optional<calc::Failure> failure;
    {
        const NotingWrites noting(*this, results_, results);
        failure = (this->*handler)(sender);
    }
    // The end of the closing animation deletes the window; it fails never.
    if (!window || !failure) {
        results.announce();
        return true;
    }
    // A disabled window would disable the box it owns.
    ShowErrorReport(isEnabled() ? this : nullptr, calc::MessageOf(*failure));
    return false;
}

void TFRMzarkfeld::runExit(Handler handler, QObject* sender, Qt::FocusReason reason, QWidget* focus)
{
    HoldTextEventsUntilFocused(focus);
    if (!run(handler, sender) && reason == Qt::MouseFocusReason) {
        if (!spentPress_)
            spentPress_ = new SpentPress(this);
        spentPress_->spend(focus);
    }
}

}  // namespace mervolt::main
