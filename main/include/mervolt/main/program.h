// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up and end: the application object, the one main
// window, the event loop.
#pragma once

#include <functional>

namespace mervolt::main {

class TFRMzarkfeld;

// Runs the program with its command line: chooses the display platform for
// the session (SessionPlatform), makes the application object with the
// layout's style, the icon and the title taken from the executable's name,
// creates the main window (FRMzarkfeld) and shows it, then runs the event
// loop until the program ends: at the last step of the closing animation,
// or when the window manager closes the window. Returns the exit status, 0.
//
// shown, when given, runs once the window is shown and before the event
// loop starts; tests use it to act as the user would.
int RunProgram(int& argc, char** argv, const std::function<void(TFRMzarkfeld& window)>& shown = {});

}  // namespace mervolt::main
