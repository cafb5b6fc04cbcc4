// SPDX-License-Identifier: GPL-3.0-or-later
// The bare window's main() stands apart from every Qt header, as the
// program's does: in an executable built with MinGW, Qt's headers rename
// main() to qMain(), and with it every later "main", the namespace
// mervolt::main too. The window itself is in a library (CMakeLists.txt).
#include "bare_window.h"

int main(int argc, char* argv[]) { return mervolt::bench::RunBareWindow(argc, argv); }
