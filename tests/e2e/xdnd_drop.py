#!/usr/bin/python3
"""Drops files on a window as a file manager does, by the XDND protocol: text/uri-list offered
from a window of its own, the drop answered by the target's XdndFinished.

Usage: xdnd_drop.py WINDOW X Y FILE...   (X, Y on the screen; WINDOW the target's client window)
Prints "finished accepted" or "finished refused" once the target has answered, and exits 1
when no answer comes within the timeout (10 s, or $XDND_TIMEOUT), as a file manager that the
target holds up would wait.
"""
import os
import sys
import time
import urllib.parse

from Xlib import X, display
from Xlib.protocol import event

XDND_VERSION = 5


def main():
    target_id, x, y = int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3])
    files = [os.path.abspath(f) for f in sys.argv[4:]]
    data = "".join("file://" + urllib.parse.quote(f) + "\r\n" for f in files).encode()
    timeout = float(os.environ.get("XDND_TIMEOUT", "10"))

    d = display.Display()
    atom = lambda name: d.intern_atom(name)
    screen = d.screen()
    source = screen.root.create_window(0, 0, 1, 1, 0, screen.root_depth)
    target = d.create_resource_object("window", target_id)
    uri_list = atom("text/uri-list")
    selection = atom("XdndSelection")
    copy = atom("XdndActionCopy")
    source.set_selection_owner(selection, X.CurrentTime)

    def send(name, values):
        values = (values + [0] * 5)[:5]
        message = event.ClientMessage(
            window=target, client_type=atom(name), data=(32, values))
        target.send_event(message, event_mask=0)
        d.flush()

    send("XdndEnter", [source.id, XDND_VERSION << 24, uri_list])
    send("XdndPosition", [source.id, 0, (x << 16) | y, X.CurrentTime, copy])

    dropped = False
    accepted = False
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if not d.pending_events():
            time.sleep(0.01)
            continue
        e = d.next_event()
        if e.type == X.SelectionRequest:
            ok = e.target == uri_list
            if ok:
                e.requestor.change_property(e.property, uri_list, 8, data)
            reply = event.SelectionNotify(
                time=e.time, requestor=e.requestor, selection=e.selection, target=e.target,
                property=e.property if ok else X.NONE)
            e.requestor.send_event(reply, event_mask=0)
            d.flush()
        elif e.type == X.ClientMessage and e.client_type == atom("XdndStatus"):
            accepted = bool(e.data[1][1] & 1)
            if not dropped:
                dropped = True
                if accepted:
                    send("XdndDrop", [source.id, 0, X.CurrentTime])
                else:
                    send("XdndLeave", [source.id])
                    print("finished refused")
                    return 0
        elif e.type == X.ClientMessage and e.client_type == atom("XdndFinished"):
            print("finished accepted" if e.data[1][1] & 1 else "finished refused")
            return 0
    print("no answer from the drop target", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
