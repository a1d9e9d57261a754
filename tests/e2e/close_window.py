#!/usr/bin/python3
"""Asks the window titled argv[1] to close, as a window manager's close
button does (WM_DELETE_WINDOW)."""
import sys

from Xlib import X, display, protocol


def find(window, title):
    if window.get_wm_name() == title:
        return window
    for child in window.query_tree().children:
        found = find(child, title)
        if found:
            return found
    return None


def main():
    d = display.Display()
    target = find(d.screen().root, sys.argv[1])
    if not target:
        print("no window titled %r" % sys.argv[1])
        return 1
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=target, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    target.send_event(event)
    # A round trip, not a flush: the X server drops the requests of a client
    # that has hung up before it read them, which a loaded server often has.
    d.sync()
    return 0


sys.exit(main())
