#!/usr/bin/python3
"""How long the game takes to look as its window is, from the moment the
window manager's state and the frame agree on full screen or windowed.

  look_lag.py FULL_RGB WINDOWED_RGB WIDTH HEIGHT [SECONDS]

FULL_RGB and WINDOWED_RGB are the game as it looks in each state, as raw
8-bit RGB: the whole screen in full screen, and the windowed frame (menu bar
and content, WIDTH x HEIGHT). Watches the window named "Fenwix" on $DISPLAY
and prints "<state> <milliseconds>" once the state is whole and the screen
shows the game as its reference does; a state that changes meanwhile starts
the count again. Exits 1 when that never happens within SECONDS (60)."""
import sys
import time

from Xlib import X, display

# A pixel differs where a channel is more than 1 % apart; the screen looks
# like the reference where few of the pixels read differ (every fourth in
# each direction): in full screen the title's glyph edges may come out a
# shade apart, a layout for another size differs in far more.
STEP = 4
FUZZ = 3


def main():
    full_ref = open(sys.argv[1], "rb").read()
    windowed_ref = open(sys.argv[2], "rb").read()
    width, height = int(sys.argv[3]), int(sys.argv[4])
    limit = float(sys.argv[5]) if len(sys.argv) > 5 else 60.0
    d = display.Display()
    root = d.screen().root
    geometry = root.get_geometry()
    screen_w, screen_h = geometry.width, geometry.height
    state_atom = d.intern_atom("_NET_WM_STATE")
    full_atom = d.intern_atom("_NET_WM_STATE_FULLSCREEN")

    def game_window():
        for w in root.query_tree().children:
            stack = [w]
            while stack:
                c = stack.pop()
                try:
                    if c.get_wm_name() == "Fenwix" and c.get_geometry().width > 100:
                        return c
                    stack.extend(c.query_tree().children)
                except Exception:
                    pass
        return None

    def state(win):
        g = win.get_geometry()
        t = win.translate_coords(root, 0, 0)
        p = win.get_full_property(state_atom, X.AnyPropertyType)
        marked = bool(p and full_atom in p.value)
        if marked and (g.width, g.height) == (screen_w, screen_h):
            return "full", (0, 0, screen_w, screen_h)
        if not marked and (g.width, g.height) == (width, height):
            return "windowed", (-t.x, -t.y, width, height)
        return "between", None

    def looks_like(box, ref):
        x, y, w, h = box
        if x < 0 or y < 0 or x + w > screen_w or y + h > screen_h or len(ref) != w * h * 3:
            return False
        data = root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data
        differ = 0
        for row in range(0, h, STEP):
            for col in range(0, w, STEP):
                i = (row * w + col) * 4  # B, G, R, unused
                j = (row * w + col) * 3
                if (abs(data[i + 2] - ref[j]) > FUZZ or abs(data[i + 1] - ref[j + 1]) > FUZZ
                        or abs(data[i] - ref[j + 2]) > FUZZ):
                    differ += 1
        read = ((h + STEP - 1) // STEP) * ((w + STEP - 1) // STEP)
        most = read // 100 if (w, h) == (screen_w, screen_h) else 3
        return differ <= most

    end = time.monotonic() + limit
    seen, since, win = None, 0.0, None
    while time.monotonic() < end:
        try:
            win = win or game_window()
            if win is None:
                time.sleep(0.05)
                continue
            now, box = state(win)
        except Exception:
            win = None
            continue
        if now != seen:
            seen, since = now, time.monotonic()
        if box and looks_like(box, full_ref if now == "full" else windowed_ref):
            # Still so once the screen was read: the count holds.
            if state(win)[0] == now:
                print("%s %d" % (now, (time.monotonic() - since) * 1000))
                return 0
        time.sleep(0.02)
    print("timeout")
    return 1


if __name__ == "__main__":
    sys.exit(main())
