// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace mervolt::bench {

// Shows the bare window and runs the event loop until it is closed.
int RunBareWindow(int argc, char* argv[]);

}  // namespace mervolt::bench
