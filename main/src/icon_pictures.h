// SPDX-License-Identifier: GPL-3.0-or-later
// The application icon's pictures as pixels, written at build time from
// packaging/icons/mervolt-<size>.png by main/tools/embed_icon.cpp.
#pragma once

#include <cstdint>
#include <span>

namespace mervolt::main {

struct IconPicture {
    int size;                   // width and height in pixels
    const std::uint32_t* argb;  // size × size values, QImage::Format_ARGB32, row by row
};

// Smallest first.
std::span<const IconPicture> IconPictures();

}  // namespace mervolt::main
