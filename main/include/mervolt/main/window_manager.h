// SPDX-License-Identifier: GPL-3.0-or-later
// What the window manager may do with the main window, beyond what Qt's
// window flags can say: one file per platform.
#pragma once

class QWidget;

namespace mervolt::main {

// Lets the window manager close the window (its keyboard shortcut, the close
// command of a task bar or pager) and minimise it, while the caption shows
// no buttons and no system menu and the window stays one that the user can
// neither resize nor maximise. Call it when the window is about to be shown
// (its native window exists, not yet mapped); elsewhere a no-op.
void OfferCloseAndMinimise(QWidget& window);

}  // namespace mervolt::main
