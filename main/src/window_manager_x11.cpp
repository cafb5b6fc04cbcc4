// SPDX-License-Identifier: GPL-3.0-or-later
// On X11: the window's Motif window manager hints. Qt derives them from the
// window flags, and a window with no caption buttons gets no close function
// there: IceWM, Metacity and Mutter then refuse to close it (Alt+F4, a task
// bar's Close). The functions are set here by hand; the decorations stay as
// Qt set them (a title and a border, no buttons, no menu). And the frame the
// window manager announces, which can come after the window is shown.
#include "mervolt/main/window_manager.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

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

xcb_connection_t* Connection()
{
    // Only on xcb: the offscreen platform answers for X11 too, without a
    // connection of its own.
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Sees the window manager set _NET_FRAME_EXTENTS on the window. It lives as
// long as the window, whose child it is.
class FrameWatcher : public QObject, public QAbstractNativeEventFilter {
public:
    FrameWatcher(QWidget& window, xcb_atom_t extents, std::function<void()> changed)
        : QObject(&window), window_(&window), extents_(extents), changed_(std::move(changed))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FrameWatcher() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    FrameWatcher(const FrameWatcher&) = delete;
    FrameWatcher& operator=(const FrameWatcher&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !window_)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        // Qt reads the new extents when it handles the event, after this.
        if (property->atom == extents_ && property->window == static_cast<xcb_window_t>(window_->internalWinId()))
            QMetaObject::invokeMethod(this, changed_, Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWidget> window_;
    xcb_atom_t extents_;
    std::function<void()> changed_;
};

}  // namespace

void OfferCloseAndMinimise(QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (!connection || !window.windowHandle())
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;

    std::array<std::uint32_t, 5> hints{};
    const ReplyPtr<xcb_get_property_reply_t> current(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, atom, atom, 0, hints.size()), nullptr));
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
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, atom, 32, hints.size(), hints.data());
    xcb_flush(connection);
}

void WatchDrawnFrame(QWidget& window, std::function<void()> changed)
{
    xcb_connection_t* connection = Connection();
    if (!connection || !window.windowHandle())
        return;
    if (const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS"); extents != XCB_ATOM_NONE)
        new FrameWatcher(window, extents, std::move(changed));
}

QRect DrawnFrameGeometry(const QWidget& window) { return window.frameGeometry(); }

QMargins DrawnFrameMargins(const QWidget& window)
{
    // Qt's window reads the extents again each time the window manager
    // announces them; the widget keeps those it saw at its last move or
    // resize, which can be from before the window was framed.
    const QWindow* handle = window.windowHandle();
    return handle && window.isVisible() ? handle->frameMargins() : QMargins();
}

}  // namespace mervolt::main
