#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Types keys into a Mutter that runs as a Wayland compositor, through its
# remote desktop interface on the session bus: the keys go through Mutter's
# own input and key bindings, as a keyboard's would. (XTest events from an
# X client stay inside XWayland, where Mutter's key bindings never see them.)
# A remote desktop session lives as long as the connection that made it, so
# the whole chord is sent from this one process.
#
#   mutter_keys.py KEYSYM...   each keysym (hex, e.g. ffe9 for Alt_L) pressed
#                              in order, then all released in reverse order
import sys
import time

from gi.repository import Gio, GLib

SERVICE = "org.gnome.Mutter.RemoteDesktop"
SESSION = SERVICE + ".Session"


def main() -> int:
    keysyms = [int(k, 16) for k in sys.argv[1:]]
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(path, interface, method, arguments=None):
        return bus.call_sync(SERVICE, path, interface, method, arguments, None, Gio.DBusCallFlags.NONE, 5000, None)

    path = call("/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession").unpack()[0]
    call(path, SESSION, "Start")
    for keysym, pressed in [(k, True) for k in keysyms] + [(k, False) for k in reversed(keysyms)]:
        call(path, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, pressed)))
        time.sleep(0.05)
    call(path, SESSION, "Stop")
    return 0


if __name__ == "__main__":
    sys.exit(main())
