// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/report_box.h"

#include <QLabel>
#include <QLayout>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

#include "mervolt/main/window_manager.h"

namespace mervolt::main {

ReportBox::ReportBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* owner)
    : QMessageBox(icon, title, text, buttons, owner)
{
}

bool ReportBox::event(QEvent* event)
{
    // Qt sizes the box to its text again on every layout request; once the
    // text scrolls, the box keeps the size that fits.
    if (event->type() == QEvent::LayoutRequest && scroller_)
        return QDialog::event(event);
    const bool handled = QMessageBox::event(event);
    // Fitted again when Qt has sized it anew, and once the window manager
    // has framed it (its frame can differ from the owner's).
    const bool resized = event->type() == QEvent::LayoutRequest;
    const bool framed = (event->type() == QEvent::Move || event->type() == QEvent::Resize) && frameMargins() != fitted_;
    if (isVisible() && !fitting_ && (resized || framed))
        fitOnScreen();
    return handled;
}

void ReportBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);  // sizes the box to its text
    if (!watching_) {
        watching_ = true;
        WatchDrawnFrame(*this, [this] {
            if (isVisible() && !fitting_ && frameMargins() != fitted_)
                fitOnScreen();
        });
    }
    fitOnScreen();
}

QMargins ReportBox::frameMargins() const
{
    // The box's own once it is framed, else its owner's window's.
    if (const QMargins own = DrawnFrameMargins(*this); !own.isNull())
        return own;
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
        if (const QMargins owners = DrawnFrameMargins(*owner); !owners.isNull())
            return owners;
    // Room for a title bar and a border.
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 2;
    return QMargins(border, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + border, border, border);
}

void ReportBox::fitOnScreen()
{
    const QScreen* where = screen();
    if (!where)
        return;
    const QScopedValueRollback<bool> busy(fitting_, true);
    const QMargins frame = frameMargins();
    fitted_ = frame;
    const QRect area = AreaToFitIn(*where).marginsRemoved(frame);
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || !layout() || area.isEmpty())
        return;

    const int width = std::min(this->width(), area.width());
    int height = this->height();
    if (width < this->width()) {
        label->setWordWrap(true);
        layout()->activate();
        if (layout()->hasHeightForWidth())
            height = layout()->totalHeightForWidth(width);
    }
    if (height > area.height() && !scroller_) {
        // The text into an area of its own that scrolls up and down; the
        // label wraps at the area's width.
        scroller_ = new QScrollArea(this);
        scroller_->setObjectName(QStringLiteral("ReportTextScroller"));
        scroller_->setFrameShape(QFrame::NoFrame);
        scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller_->setWidgetResizable(true);
        scroller_->viewport()->setAutoFillBackground(false);
        delete layout()->replaceWidget(label, scroller_, Qt::FindChildrenRecursively);
        label->setWordWrap(true);
        scroller_->setWidget(label);
        scroller_->setFocusPolicy(Qt::StrongFocus);  // Tab into it, then scroll with the keys
        scroller_->show();
    }
    if (scroller_)
        height = std::min(height, area.height());
    setFixedSize(width, height);

    // Centred over the owner's window, where it first opens; refitted, it
    // keeps that place. Either way inside the area, the frame included.
    if (!centred_) {
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        centre_ = owner && owner->isVisible() ? DrawnFrameGeometry(*owner).center() : area.center();
        centred_ = true;
    }
    const auto along = [](int wanted, int size, int start, int length) {
        return std::max(start, std::min(wanted, start + length - size));
    };
    const QSize outer = QSize(width, height).grownBy(frame);
    const QPoint inner(along(centre_.x() - outer.width() / 2 + frame.left(), width, area.x(), area.width()),
                       along(centre_.y() - outer.height() / 2 + frame.top(), height, area.y(), area.height()));
    // By the inner rectangle: Qt may not know the frame yet (the window
    // manager tells it later), and move() would then put the inner corner
    // where the frame's should go.
    setGeometry(QRect(inner, QSize(width, height)));
}

}  // namespace mervolt::main
