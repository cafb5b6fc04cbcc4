// SPDX-License-Identifier: GPL-3.0-or-later
// On X11: the window's Motif window manager hints. Qt derives them from the
// window flags, and a window with no caption buttons gets no close function
// there: IceWM, Metacity and Mutter then refuse to close it (Alt+F4, a task
// bar's Close). The functions are set here by hand; the decorations stay as
// Qt set them (a title and a border, no buttons, no menu).
#include "mervolt/main/window_manager.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace mervolt::main {

namespace {

// The property's five 32-bit fields: flags, functions, decorations,
// input mode, status.
constexpr std::uint32_t kHintsFunctions = 1U << 0;
constexpr std::uint32_t kHintsDecorations = 1U << 1;
constexpr std::uint32_t kDecorationBorder = 1U << 1;
constexpr std::uint32_t kDecorationTitle = 1U << 3;
constexpr std::uint32_t kFunctionAll = 1U << 0;  // all but those listed
constexpr std::uint32_t kFunctionResize = 1U << 1;
constexpr std::uint32_t kFunctionMove = 1U << 2;
constexpr std::uint32_t kFunctionMinimise = 1U << 3;
constexpr std::uint32_t kFunctionMaximise = 1U << 4;
constexpr std::uint32_t kFunctionClose = 1U << 5;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

}  // namespace

void OfferCloseAndMinimise(QWidget& window)
{
    // Only on xcb: the offscreen platform answers for X11 too, without a
    // connection of its own.
    if (QGuiApplication::platformName() != u"xcb" || !window.windowHandle())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());

    constexpr char kName[] = "_MOTIF_WM_HINTS";
    const ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr));
    if (!atom)
        return;

    std::array<std::uint32_t, 5> hints{};
    const ReplyPtr<xcb_get_property_reply_t> current(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, atom->atom, atom->atom, 0, hints.size()), nullptr));
    if (current && current->format == 32) {
        const auto length =
            std::min(static_cast<std::size_t>(std::max(0, xcb_get_property_value_length(current.get()))), sizeof hints);
        std::memcpy(hints.data(), xcb_get_property_value(current.get()), length);
    }

    // What Qt offered (moving, and resizing, which the fixed size hints
    // forbid the user anyway), never maximising, now also minimising and
    // closing.
    std::uint32_t functions = kFunctionMove;
    if ((hints[0] & kHintsFunctions) && !(hints[1] & kFunctionAll))
        functions |= hints[1] & kFunctionResize;
    hints[0] |= kHintsFunctions;
    hints[1] = (functions | kFunctionMinimise | kFunctionClose) & ~kFunctionMaximise;
    // A border and a title; no menu, no minimise or maximise button.
    hints[0] |= kHintsDecorations;
    hints[2] = kDecorationBorder | kDecorationTitle;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom->atom, atom->atom, 32, hints.size(), hints.data());
    xcb_flush(connection);
}

QRect DrawnFrameGeometry(const QWidget& window) { return window.frameGeometry(); }

}  // namespace mervolt::main
