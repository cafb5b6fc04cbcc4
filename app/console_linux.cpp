// SPDX-License-Identifier: GPL-3.0-or-later
#include "console.h"

#include <cstdio>

namespace mervolt::app {

// Sends the bytes unconverted to the chosen stream and flushes them before returning.
void Show(Channel channel, const QByteArray& text)
{
    std::FILE* stream = channel == Channel::Error ? stderr : stdout;
    // Written by length, so a zero byte would not cut the text short.
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stream);
    std::fflush(stream);
}

}  // namespace mervolt::app
