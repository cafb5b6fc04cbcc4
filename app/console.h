// SPDX-License-Identifier: GPL-3.0-or-later
// Where the command line's answers go, one file per platform:
// console_linux.cpp and console_windows.cpp.
#pragma once

#include <QByteArray>

namespace mervolt::app {

enum class Channel { Output, Error };

// Shows text, in the local 8-bit encoding, to whoever started the program.
//   Linux    standard output or standard error
//   Windows  the same where the program has them (a pipe, a file, or the
//            console of the command prompt it was started from); a program
//            started from Explorer or a link has none, and shows the text in
//            a message box instead, with the error icon for Channel::Error
void Show(Channel channel, const QByteArray& text);

}  // namespace mervolt::app
