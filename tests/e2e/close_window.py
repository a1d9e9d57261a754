#!/usr/bin/python3
"""Asks the window titled argv[1] to close, as a window manager's close
button does (WM_DELETE_WINDOW)."""
import sys

from Xlib import X, protocol

# No compiled copy of the module beside the sources.
sys.dont_write_bytecode = True
from screen import Screen  # noqa: E402


def main():
    screen = Screen()
    found = screen.find(sys.argv[1])
    if not found:
        print("no window titled %r" % sys.argv[1])
        return 1
    target = screen.window(found)
    event = protocol.event.ClientMessage(window=target, client_type=screen.atom("WM_PROTOCOLS"),
                                         data=(32, [screen.atom("WM_DELETE_WINDOW"), X.CurrentTime,
                                                    0, 0, 0]))
    target.send_event(event)
    # A round trip, not a flush: the X server drops the requests of a client
    # that has hung up before it read them, which a loaded server often has.
    screen.d.sync()
    return 0


sys.exit(main())
