#!/usr/bin/python3
"""Looks at the display $DISPLAY for the end-to-end tests, in one process
that stays connected: a test polls the screen and the window system through
it, where starting a program for every look would cost far more than the
look. lib.sh starts it and speaks to it.

One request a line on standard input, its words apart by tabs, the first a
token that the answer repeats; one answer a line, "TOKEN ANSWER". A request
that cannot be met answers "TOKEN error WHY".

Shots are pictures of parts of the screen kept in memory by name. Regions
are "WxH+X+Y", cut to what the screen or the shot holds. Values read from a
shot are those ImageMagick gives for the same picture: grey is Rec. 709 luma
of the stored values, saturation HSL's (HSB's for board cells); a measure
answers int(SCALE * value), as `%[fx:int(SCALE*value)]` does."""
import re
import sys
import time
import zlib
from collections import Counter

from Xlib import X, display, error

REGION = re.compile(r"^(\d+)x(\d+)([+-]\d+)([+-]\d+)$")


class Shot:
    """A picture: width, height and 32-bit pixels 0xXXRRGGBB, row by row."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data
        self.pixels = memoryview(data).cast("I")

    def region(self, text=None):
        return clip(text, self.width, self.height)

    def rows(self, text=None):
        x, y, w, h = self.region(text)
        for row in range(y, y + h):
            start = row * self.width + x
            yield self.pixels[start:start + w]

    def lines(self, text=None):
        """The region's rows as bytes, for a quick comparison."""
        x, y, w, h = self.region(text)
        for row in range(y, y + h):
            start = 4 * (row * self.width + x)
            yield self.data[start:start + 4 * w]

    def crop(self, text):
        _, _, w, h = self.region(text)
        return Shot(w, h, b"".join(self.lines(text)))

    def counts(self, text=None):
        """How many pixels of each colour the region holds."""
        counts = Counter()
        for r in self.rows(text):
            counts.update(r)
        return counts


def clip(text, width, height):
    """The region named (all of it when none), cut to a picture of the size
    given: x, y, width, height."""
    if not text:
        return 0, 0, width, height
    # "+-5" is -5, as a window to the left of the screen gives it.
    m = REGION.match(text.replace("+-", "-"))
    if not m:
        raise ValueError("no region: %r" % text)
    w, h, x, y = (int(g) for g in m.groups())
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x + w, width), min(y + h, height)
    return x0, y0, max(x1 - x0, 0), max(y1 - y0, 0)


def channels(p):
    return (p >> 16) & 255, (p >> 8) & 255, p & 255


def grey(p):
    """Rec. 709 luma, 0 to 1, as a 16-bit quantum holds it."""
    r, g, b = channels(p)
    return round((0.212656 * r + 0.715158 * g + 0.072186 * b) * 257) / 65535


def hsl_saturation(p):
    r, g, b = (c / 255 for c in channels(p))
    most, least = max(r, g, b), min(r, g, b)
    c = most - least
    if c <= 0:
        return 0.0
    lightness = (most + least) / 2
    s = c / (2 * lightness) if lightness <= 0.5 else c / (2 - 2 * lightness)
    return round(s * 65535) / 65535


def hsb_saturation(p):
    most, least = max(channels(p)), min(channels(p))
    return (most - least) / most if most else 0.0


def measure(shot, region, stat, args):
    """A value of the region's pixels: a mean, least or most of their grey,
    its standard deviation, the mean HSL saturation, or the share of the
    pixels with saturation or grey above a per cent, grey between two, or
    one colour (hex RRGGBB)."""
    counts = shot.counts(region)
    total = sum(counts.values())
    if not total:
        raise ValueError("empty region")

    def mean(f):
        return sum(f(p) * n for p, n in counts.items()) / total

    if stat == "grey_mean":
        return mean(grey)
    if stat == "grey_min":
        return min(grey(p) for p in counts)
    if stat == "grey_max":
        return max(grey(p) for p in counts)
    if stat == "grey_std":
        m = mean(grey)
        return max(mean(lambda p: grey(p) ** 2) - m * m, 0) ** 0.5
    if stat == "sat_mean":
        return mean(hsl_saturation)
    if stat == "sat_above":
        t = float(args[0]) / 100
        return mean(lambda p: hsl_saturation(p) > t)
    if stat == "grey_above":
        t = float(args[0]) / 100
        return mean(lambda p: grey(p) > t)
    if stat == "grey_between":
        lo, hi = float(args[0]) / 100, float(args[1]) / 100
        return mean(lambda p: lo < grey(p) < hi)
    if stat == "colour":
        wanted = int(args[0], 16)
        return mean(lambda p: (p & 0xFFFFFF) == wanted)
    raise ValueError("no measure %r" % stat)


def differ(a, b, fuzz=0.0, limit=None):
    """How many pixels differ between two shots of one size: where a channel
    is at least FUZZ per cent of its range apart (any difference at 0), as
    ImageMagick's `compare -fuzz FUZZ% -metric AE` counts. With a limit, the
    count stops once past it. Shots of two sizes differ in every pixel."""
    if (a.width, a.height) != (b.width, b.height):
        return max(a.width * a.height, b.width * b.height)
    # The 8-bit levels apart that count: 257 d >= fuzz % of 65535.
    least = 1
    while 257 * 100 * least < fuzz * 65535:
        least += 1
    count = 0
    for la, lb, ra, rb in zip(a.lines(), b.lines(), a.rows(), b.rows()):
        if la == lb:
            continue
        for p, q in zip(ra, rb):
            if p != q:
                pr, pg, pb = channels(p)
                qr, qg, qb = channels(q)
                if abs(pr - qr) >= least or abs(pg - qg) >= least or abs(pb - qb) >= least:
                    count += 1
        if limit is not None and count > limit:
            break
    return count


def changed_box(a, b, region, threshold):
    """The box around the pixels of a region where two shots differ by more
    than THRESHOLD per cent in the grey of their difference, "W H X Y" with
    X and Y in the region; "0 0 0 0" where none does."""
    t = float(threshold) / 100
    x0, y0, w, h = a.region(region)
    left = top = None
    right = bottom = -1
    rows = zip(a.lines(region), b.lines(region), a.rows(region), b.rows(region))
    for dy, (la, lb, ra, rb) in enumerate(rows):
        if la == lb:
            continue
        for dx, (p, q) in enumerate(zip(ra, rb)):
            if p == q:
                continue
            d = [abs(u - v) for u, v in zip(channels(p), channels(q))]
            if grey((d[0] << 16) | (d[1] << 8) | d[2]) > t:
                left = dx if left is None else min(left, dx)
                top = dy if top is None else top
                right, bottom = max(right, dx), dy
    if left is None:
        return "0 0 0 0"
    return "%d %d %d %d" % (right - left + 1, bottom - top + 1, left, top)


def board_cells(shot):
    """The cells of a 20 x 20 board in a shot of the window's content area
    (the board's picture at (25, 35), cells of 15 pixels), one word per row
    from the top: "#" a block, "+" the pale drop guide, "." empty. A cell is
    read at the pixel that `-sample` takes, by its HSB saturation."""
    rows = []
    for r in range(20):
        line = ""
        for c in range(20):
            x, y = 25 + 15 * c + 7, 35 + 15 * r + 7
            s = round(255 * hsb_saturation(shot.pixels[y * shot.width + x]))
            line += "#" if s > 115 else ("+" if s > 25 else ".")
        rows.append(line)
    return " ".join(rows)


def png(shot):
    """The shot as a PNG file's bytes, 8-bit RGB."""
    raw = bytearray()
    for r in shot.rows():
        data = bytes(r)
        line = bytearray(3 * shot.width)
        line[0::3], line[1::3], line[2::3] = data[2::4], data[1::4], data[0::4]
        raw += b"\0" + line

    def chunk(kind, body):
        return (len(body).to_bytes(4, "big") + kind + body
                + zlib.crc32(kind + body).to_bytes(4, "big"))

    header = shot.width.to_bytes(4, "big") + shot.height.to_bytes(4, "big") + b"\x08\x02\0\0\0"
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 3))
            + chunk(b"IEND", b""))


class Screen:
    def __init__(self):
        self.d = display.Display()
        self.root = self.d.screen().root
        g = self.root.get_geometry()
        self.width, self.height = g.width, g.height
        self.shots = {}
        self.named = {}
        self.gone = set()
        self.atoms = {}

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.d.intern_atom(name)
        return self.atoms[name]

    def window(self, wid):
        return self.d.create_resource_object("window", int(wid))

    def prop(self, win, name):
        p = win.get_full_property(self.atom(name), X.AnyPropertyType)
        return list(p.value) if p else []

    def tree(self, win=None):
        """Every window below the root, each before its children."""
        stack = [win or self.root]
        while stack:
            w = stack.pop()
            yield w
            try:
                stack.extend(reversed(w.query_tree().children))
            except error.XError:
                pass

    def name(self, win):
        try:
            return win.get_wm_name()
        except error.XError:
            return None

    # The window system.

    def find(self, title):
        """The first window titled so, as `xwininfo -name` finds it; the one
        found before while it keeps the title."""
        known = self.named.get(title)
        if known is not None and self.name(known) == title:
            return known.id
        for w in self.tree():
            if w.id != self.root.id and self.name(w) == title:
                self.named[title] = w
                return w.id
        return ""

    def frame(self, wid):
        """x y width height of a window on the screen, and its map state: 2
        shown, 1 in a hidden parent, 0 not mapped."""
        try:
            w = self.window(wid)
            g = w.get_geometry()
            t = self.root.translate_coords(w, 0, 0)
            state = w.get_attributes().map_state
        except error.XError:
            return ""
        return "%d %d %d %d %d" % (t.x, t.y, g.width, g.height, state)

    def marks(self, wid):
        try:
            return " ".join(self.d.get_atom_name(a) for a in self.prop(self.window(wid), "_NET_WM_STATE"))
        except error.XError:
            return ""

    def types(self, wid):
        try:
            return " ".join(self.d.get_atom_name(a)
                            for a in self.prop(self.window(wid), "_NET_WM_WINDOW_TYPE"))
        except error.XError:
            return ""

    def numbers(self, wid, name):
        """A property's values: "root" for the root window."""
        try:
            win = self.root if wid == "root" else self.window(wid)
            return " ".join(str(v) for v in self.prop(win, name))
        except error.XError:
            return ""

    def parent(self, wid):
        try:
            return str(self.window(wid).query_tree().parent.id)
        except error.XError:
            return ""

    def windows(self, pid):
        """The shown windows of the process, as `xdotool search --onlyvisible
        --pid` finds them."""
        found = []
        for w in self.tree():
            try:
                if (self.prop(w, "_NET_WM_PID") == [int(pid)]
                        and w.get_attributes().map_state == X.IsViewable):
                    found.append(str(w.id))
            except error.XError:
                pass
        return " ".join(found)

    def focus(self):
        """The window with the keyboard, or the first of its ancestors that
        a window manager has taken in, as `xdotool getwindowfocus` says."""
        w = self.d.get_input_focus().focus
        if isinstance(w, int):
            return "0"
        try:
            while w.id != self.root.id:
                if self.prop(w, "WM_STATE"):
                    return str(w.id)
                w = w.query_tree().parent
        except error.XError:
            pass
        return "0"

    def give_focus(self, wid):
        """Gives the keyboard to the window, as `xdotool windowfocus` does."""
        catch = error.CatchError()
        self.window(wid).set_input_focus(X.RevertToParent, X.CurrentTime, onerror=catch)
        self.d.sync()
        return self.focus()

    def manager(self):
        """The check window of the window manager that runs: the root names
        it, and it names itself. A window manager gone leaves the root's mark
        behind, naming a window that is no more."""
        for wid in self.prop(self.root, "_NET_SUPPORTING_WM_CHECK")[:1]:
            try:
                if self.prop(self.window(wid), "_NET_SUPPORTING_WM_CHECK")[:1] == [wid]:
                    return str(wid)
            except error.XError:
                pass
        return ""

    def watch_manager(self):
        """The check window of the window manager that runs, watched from now
        on: its end is seen however soon another takes its number."""
        wid = self.manager()
        if wid:
            try:
                self.window(wid).change_attributes(event_mask=X.StructureNotifyMask)
                self.d.sync()
            except error.XError:
                self.gone.add(int(wid))
        return wid

    def manager_gone(self, wid):
        while self.d.pending_events():
            e = self.d.next_event()
            if e.type == X.DestroyNotify:
                self.gone.add(e.window.id)
        return "1" if int(wid) in self.gone else "0"

    # Shots.

    def grab(self, name, region=None):
        """A shot of the screen or of a region of it, kept as NAME."""
        x, y, w, h = clip(region, self.width, self.height)
        if w <= 0 or h <= 0:
            raise ValueError("region off the screen: %s" % region)
        data = self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data
        if len(data) != 4 * w * h:
            raise ValueError("not a 32-bit screen")
        self.shots[name] = Shot(w, h, data)
        return "%d %d" % (w, h)

    def shot(self, name):
        if name not in self.shots:
            raise ValueError("no shot %r" % name)
        return self.shots[name]

    def look_lag(self, full, windowed, width, height, limit, pid=None):
        """How long the game takes to look as its window is, from the moment
        the window manager's state and the frame agree on full screen or
        windowed: "STATE MILLISECONDS WAITED" once the state is whole and the
        screen shows the game as its reference shot does, FULL (the whole
        screen) or WINDOWED (the frame, WIDTH x HEIGHT); a state that changes
        meanwhile starts the count again. WAITED is how many of those
        milliseconds the main thread of process PID spent ready to run but
        waiting for a processor (0 without a PID). "timeout" when that never
        happens within LIMIT seconds."""
        refs = {"full": self.shot(full), "windowed": self.shot(windowed)}
        width, height = int(width), int(height)
        # A pixel differs where a channel is more than 1 % apart; the screen
        # looks like the reference where few of the pixels read differ
        # (every fourth in each direction): in full screen the title's glyph
        # edges may come out a shade apart, a layout for another size
        # differs in far more.
        step, fuzz = 4, 3

        def state(wid):
            x, y, w, h, _ = (int(v) for v in self.frame(wid).split())
            marked = "_NET_WM_STATE_FULLSCREEN" in self.marks(wid).split()
            if marked and (w, h) == (self.width, self.height):
                return "full", (0, 0, w, h)
            if not marked and (w, h) == (width, height):
                return "windowed", (x, y, w, h)
            return "between", None

        def looks_like(box, ref):
            x, y, w, h = box
            if (x < 0 or y < 0 or x + w > self.width or y + h > self.height
                    or (w, h) != (ref.width, ref.height)):
                return False
            now = memoryview(self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data).cast("I")
            differ = 0
            for row in range(0, h, step):
                for col in range(0, w, step):
                    p, q = now[row * w + col], ref.pixels[row * w + col]
                    if p != q and any(abs(u - v) > fuzz for u, v in zip(channels(p), channels(q))):
                        differ += 1
            read = ((h + step - 1) // step) * ((w + step - 1) // step)
            return differ <= (read // 100 if (w, h) == (self.width, self.height) else 3)

        def waited_ms():
            # The scheduler's count of the thread's time runnable, not running.
            try:
                with open("/proc/%s/task/%s/schedstat" % (pid, pid)) as f:
                    return int(f.read().split()[1]) / 1e6
            except (OSError, IndexError, ValueError, TypeError):
                return 0.0

        end = time.monotonic() + float(limit)
        seen, since, waited_since = None, 0.0, 0.0
        while time.monotonic() < end:
            try:
                wid = self.find("Fenwix")
                if not wid:
                    time.sleep(0.05)
                    continue
                now, box = state(wid)
            except (error.XError, ValueError):
                time.sleep(0.02)
                continue
            if now != seen:
                seen, since, waited_since = now, time.monotonic(), waited_ms()
            if box and looks_like(box, refs[now]):
                # Still so once the screen was read: the count holds.
                if state(wid)[0] == now:
                    return "%s %d %d" % (now, (time.monotonic() - since) * 1000,
                                         waited_ms() - waited_since)
            time.sleep(0.02)
        return "timeout"

    def answer(self, words):
        command, args = words[0], words[1:]
        if command == "find":
            return self.find(args[0])
        if command == "frame":
            return self.frame(args[0])
        if command == "marks":
            return self.marks(args[0])
        if command == "types":
            return self.types(args[0])
        if command == "numbers":
            return self.numbers(args[0], args[1])
        if command == "parent":
            return self.parent(args[0])
        if command == "root":
            return str(self.root.id)
        if command == "size":
            return "%d %d" % (self.width, self.height)
        if command == "windows":
            return self.windows(args[0])
        if command == "focus":
            return self.focus()
        if command == "give_focus":
            return self.give_focus(args[0])
        if command == "manager":
            return self.manager()
        if command == "watch_manager":
            return self.watch_manager()
        if command == "manager_gone":
            return self.manager_gone(args[0])
        if command == "grab":
            return self.grab(args[0], args[1] if len(args) > 1 else None)
        if command == "shot_size":
            shot = self.shot(args[0])
            return "%d %d" % (shot.width, shot.height)
        if command == "save":
            with open(args[1], "wb") as f:
                f.write(png(self.shot(args[0])))
            return ""
        if command == "copy":
            self.shots[args[1]] = self.shot(args[0])
            return ""
        if command == "crop":
            self.shots[args[1]] = self.shot(args[0]).crop(args[2])
            return ""
        if command == "measure":
            shot, region, scale, stat = self.shot(args[0]), args[1], float(args[2]), args[3]
            return str(int(scale * measure(shot, region, stat, args[4:])))
        if command == "differ":
            fuzz = float(args[2]) if len(args) > 2 else 0.0
            limit = int(args[3]) if len(args) > 3 else None
            return str(differ(self.shot(args[0]), self.shot(args[1]), fuzz, limit))
        if command == "changed_box":
            return changed_box(self.shot(args[0]), self.shot(args[1]), args[2], args[3])
        if command == "cells":
            return board_cells(self.shot(args[0]))
        if command == "look_lag":
            return self.look_lag(*args)
        raise ValueError("no request %r" % command)


def main():
    screen = Screen()
    for line in sys.stdin:
        words = line.rstrip("\n").split("\t")
        token, words = words[0], words[1:]
        try:
            reply = screen.answer(words)
        except (ValueError, IndexError, KeyError, error.XError) as e:
            reply = "error " + str(e).replace("\n", " ")
        sys.stdout.write("%s %s\n" % (token, reply))
        sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
