// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit layer's platform answers on Linux (platform.h).
#include <QByteArray>
#include <QLibraryInfo>
#include <QList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "platform.h"

namespace mervolt::main::platform {

// Without a slash lastIndexOf gives -1, so the whole path is kept. In "/usr/bin/mervolt" the last
// slash is at 8 and the name starts at 9; a path ending in a slash gives an empty name. The view
// points into the caller's characters.
QStringView FileNameOf(QStringView path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QString FamilyOf(Face face)
{
    switch (face) {
    case Face::Window:
        return QStringLiteral("Carlito");
    case Face::Small:
        return QStringLiteral("Liberation Sans");
    }
    return {};
}

QStringList StyleNames() { return {QStringLiteral("Windows")}; }

void PrepareStyle() {}

void ForwardLocaleChanges() {}

namespace {

// xcb_connect hands back an object even when connecting fails, and that one has to be disconnected
// too; the deleter covers the early returns.
struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
// xcb allocates replies with malloc, so they need free rather than delete. Taking void* lets one
// deleter serve each reply type.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeReply>;

// Reads a property of the root window in two round trips, first the atom for its name, then the
// value. longs limits the value in units of four bytes. Null means the property could not be read
// or is not set.
PropertyReply RootProperty(xcb_connection_t* connection, xcb_window_t root, const char* name, xcb_atom_t type,
                           std::uint32_t longs)
{
    // The 1 asks only for an atom that already exists, so looking up a name nobody has used does
    // not create it on the server.
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(qstrlen(name)), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return nullptr;
    PropertyReply reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, root, atom->atom, type, 0, longs), nullptr));
    // A property of another type than asked for passes this test, but arrives without its value.
    // Callers therefore have to check format and length before they read.
    if (!reply || reply->type == XCB_ATOM_NONE)
        return nullptr;
    return reply;
}

// Xft.dpi from the X resources (RESOURCE_MANAGER), as Qt reads it; 0 where
// it is not set.
int XftDpi(xcb_connection_t* connection, xcb_window_t root)
{
    // 16384 units are 65536 bytes; resources beyond that are cut off and a setting there is not
    // seen.
    const PropertyReply resources = RootProperty(connection, root, "RESOURCE_MANAGER", XCB_ATOM_STRING, 16384);
    if (!resources || resources->format != 8)
        return 0;
    // The value carries no terminating zero, so its length has to be passed along.
    const QByteArray text(static_cast<const char*>(xcb_get_property_value(resources.get())),
                          xcb_get_property_value_length(resources.get()));
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith("Xft.dpi:"))
            continue;
        bool ok = false;
        // The prefix is 8 characters long, so "Xft.dpi:" followed by a tab and 144 gives 144. The
        // first matching line decides: a fraction such as 96.5 fails toInt and counts as not set.
        const int dpi = line.mid(8).trimmed().toInt(&ok);
        return ok && dpi > 0 ? dpi : 0;
    }
    return 0;
}

}  // namespace

std::optional<ScreenBeforeStart> SystemScreenBeforeStart(QStringView name)
{
    if (!name.isEmpty() && name != u"xcb")
        return std::nullopt;
    int number = 0;
    // The null name makes xcb take the display from DISPLAY, and number receives the screen named
    // there.
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, &number));
    if (!connection || xcb_connection_has_error(connection.get()))
        return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    // xcb offers no access by index, so the iterator is stepped: ":0.1" moves it once. Running out
    // of screens leaves rem at 0, which is caught below.
    for (int i = 0; i < number && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return std::nullopt;
    const xcb_screen_t& screen = *screens.data;
    const QRect whole(0, 0, screen.width_in_pixels, screen.height_in_pixels);

    ScreenBeforeStart found;
    found.workArea = whole;
    // The first desktop's work area, as Qt takes it for the available geometry.
    if (const PropertyReply area = RootProperty(connection.get(), screen.root, "_NET_WORKAREA", XCB_ATOM_CARDINAL, 4);
        area && area->format == 32 && xcb_get_property_value_length(area.get()) >= 16) {
        // Each desktop has x, y, width and height, 16 bytes in all, which the length test above
        // guarantees. xcb packs them as 32-bit values, also on 64-bit systems.
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(area.get()));
        const QRect announced(static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                              static_cast<int>(values[3]));
        // The announced area may span several monitors or exceed this screen: 3840×1050 on a
        // 1920×1080 screen becomes 1920×1050. With no overlap the whole screen stays.
        if (const QRect within = announced & whole; !within.isEmpty())
            found.workArea = within;
    }
    const int dpi =
        qEnvironmentVariable("QT_ENABLE_HIGHDPI_SCALING") == u"0" ? 0 : XftDpi(connection.get(), screen.root);
    // 144 dpi gives 1.5; dividing by 96.0 keeps the fraction. A dpi of 0, from either branch
    // above, means scale 1.
    found.platformScale = dpi > 0 ? dpi / 96.0 : 1.0;
    // The window manager frames the window only once it maps it; this is room
    // for the title bar and border of IceWM, Metacity, Mutter, KWin, Openbox
    // and Xfwm4 at their usual sizes.
    found.frame = QMargins(6, 40, 6, 6);
    return found;
}

QString LicenceCopyNote() { return QStringLiteral(" (on Debian: /usr/share/common-licenses/GPL-3)"); }

QString ReadMoreLine() { return QStringLiteral("Manual page: man mervolt"); }

QString HelpReadMoreLine() { return QStringLiteral("See mervolt(1) for more."); }

}  // namespace mervolt::main::platform
