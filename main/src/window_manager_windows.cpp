// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows: a window without caption buttons and system menu is still
// closed by Alt+F4 and by its task-bar entry's Close, and minimised from the
// task bar; nothing to add.
#include "mervolt/main/window_manager.h"

namespace mervolt::main {

void OfferCloseAndMinimise(QWidget&) {}

}  // namespace mervolt::main
