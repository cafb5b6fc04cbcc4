// SPDX-License-Identifier: GPL-3.0-or-later
// What the window manager may do with the main window, beyond what Qt's
// window flags can say: one file per platform.
#pragma once

#include <QMargins>
#include <QRect>
#include <QScreen>

#include <cmath>
#include <functional>

class QWidget;

namespace mervolt::main {

// Lets the window manager close the window (its keyboard shortcut, the close
// command of a task bar or pager) and minimise it, while the caption shows
// no buttons and no system menu and the window stays one that the user can
// neither resize nor maximise. Call it when the window is about to be shown
// (its native window exists, not yet mapped); elsewhere a no-op.
void OfferCloseAndMinimise(QWidget& window);

// The window's outer rectangle as the window manager draws it, frame
// included, in Qt's coordinates: what has to fit on the screen. Before the
// window is shown, Qt's frame geometry.
//   X11      Qt's frame geometry (the frame extents the window manager
//            announces)
//   Windows  the frame Windows draws (DWM's frame bounds, else the window
//            rectangle): Qt's frame geometry leaves out the invisible resize
//            border of Windows 10 and 11, which Wine does not have
QRect DrawnFrameGeometry(const QWidget& window);

// The margins of that frame around the window's own area, as the window
// manager last announced them; null while the window is not shown or not
// framed yet.
QMargins DrawnFrameMargins(const QWidget& window);

// Calls `changed` (later, from the event loop) each time the window manager
// announces a new frame around `window`: X11 window managers frame a window
// some time after it is mapped, and Qt sends no event for it unless the
// window moves. Call it once the native window exists. Elsewhere a no-op:
// on Windows the frame is known as soon as the window exists.
void WatchDrawnFrame(QWidget& window, std::function<void()> changed);

// The part of the screen's available area in which an outer rectangle, in
// Qt's coordinates, lies wholly inside the real one. At a scale such as 1.25
// or 1.5 Qt rounds the area, the frame and the place to whole pixels of the
// window each on its own, which can put a far edge up to two of them beyond
// the area: the area is taken that much smaller there.
inline QRect AreaToFitIn(const QScreen& screen)
{
    QRect available = screen.availableGeometry();
    if (const qreal scale = screen.devicePixelRatio(); scale != std::floor(scale))
        available.adjust(1, 1, -2, -2);
    return available;
}

}  // namespace mervolt::main
