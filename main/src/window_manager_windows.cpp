// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows: a window without caption buttons and system menu is still
// closed by Alt+F4 and by its task-bar entry's Close, and minimised from the
// task bar; nothing to add. Its frame is the one Windows draws.
#include "mervolt/main/window_manager.h"

#include <QPointF>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <dwmapi.h>
#include <windows.h>

#include <cmath>

namespace mervolt::main {

void OfferCloseAndMinimise(QWidget&) {}

void WatchDrawnFrame(QWidget&, std::function<void()>) {}

QRect DrawnFrameGeometry(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    const QScreen* screen = window.screen();
    if (!handle || !screen || !window.testAttribute(Qt::WA_WState_Created) || !window.isVisible())
        return window.frameGeometry();
    const auto hwnd = reinterpret_cast<HWND>(handle->winId());
    RECT drawn{};
    if (FAILED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &drawn, sizeof drawn)) &&
        !GetWindowRect(hwnd, &drawn))
        return window.frameGeometry();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor))
        return window.frameGeometry();
    // From the monitor's pixels to Qt's, outwards to whole pixels.
    const double scale = handle->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    const auto logical = [&](LONG value, LONG start, bool outwards) {
        const double at = (value - start) / scale;
        return int(outwards ? std::ceil(at - 1e-9) : std::floor(at + 1e-9));
    };
    const QPoint topLeft(logical(drawn.left, monitor.rcMonitor.left, false),
                         logical(drawn.top, monitor.rcMonitor.top, false));
    const QPoint bottomRight(logical(drawn.right, monitor.rcMonitor.left, true),
                             logical(drawn.bottom, monitor.rcMonitor.top, true));
    return QRect(origin + topLeft, origin + bottomRight - QPoint(1, 1));
}

QMargins DrawnFrameMargins(const QWidget& window)
{
    if (!window.isVisible())
        return {};
    const QRect outer = DrawnFrameGeometry(window);
    const QRect inner = window.geometry();
    // Not yet the frame of the window's size: Windows follows a resize later.
    if (outer == inner || !outer.contains(inner))
        return {};
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

}  // namespace mervolt::main
