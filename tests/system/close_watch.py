#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Watches, through the X server's RECORD extension, what the server delivers
# to the client that owns a window, and says when a window manager's close
# (WM_PROTOCOLS with WM_DELETE_WINDOW) has been handed to it. The server
# records an event as it writes it to the client, so this works while the
# client itself is stopped and reads nothing.
#
#   close_watch.py WINDOW   prints "ready" once recording runs, "message
#                           NAME" for each other client message, and "close"
#                           when the close has been delivered, then exits
import sys

from Xlib import X, display
from Xlib.ext import record
from Xlib.protocol import rq


def main() -> int:
    window = int(sys.argv[1], 0)
    control = display.Display()
    data = display.Display()
    if not control.has_extension("RECORD"):
        print("no RECORD extension", flush=True)
        return 2
    protocols = control.intern_atom("WM_PROTOCOLS")
    delete = control.intern_atom("WM_DELETE_WINDOW")
    context = control.record_create_context(
        0,
        [window],
        [
            {
                "core_requests": (0, 0),
                "core_replies": (0, 0),
                "ext_requests": (0, 0, 0, 0),
                "ext_replies": (0, 0, 0, 0),
                "delivered_events": (X.ClientMessage, X.ClientMessage),
                "device_events": (0, 0),
                "errors": (0, 0),
                "client_started": False,
                "client_died": False,
            }
        ],
    )
    control.sync()

    def seen(reply):
        if reply.category == record.StartOfData:
            print("ready", flush=True)
            return
        if reply.category != record.FromServer:
            return
        rest = reply.data
        while len(rest) >= 32:
            event, rest = rq.EventField(None).parse_binary_value(rest, data.display, None, None)
            if event.type != X.ClientMessage:
                continue
            if event.client_type == protocols and event.data[1][0] == delete:
                print("close", flush=True)
                control.record_disable_context(context)
                control.flush()
            else:
                # Anything else the window manager sends, for the log.
                kind = control.get_atom_name(event.client_type)
                if event.client_type == protocols:
                    kind += " " + control.get_atom_name(event.data[1][0])
                print("message " + kind, flush=True)

    data.record_enable_context(context, seen)
    control.record_free_context(context)
    control.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
