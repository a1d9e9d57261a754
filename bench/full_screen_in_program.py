#!/usr/bin/env python3
"""Entries into full screen in the real program, measured from outside it.

Runs the program under Xvfb with openbox, with a kept game shown paused,
waits --after seconds, then presses F11 to enter full screen and again to
leave, --entries times. For every entry it reads when the window manager
has shown full screen (the frame the screen's size, its state property
marked) and when the program has put a frame as large as the screen on the
X server, and what its main thread did in between: processor time, time
waiting for a processor (runnable, others running), and time asleep (the
rest: waiting on a timer, the X server or anything else). A program that
follows the window system at once is busy or runnable in between, hardly
asleep, and its first entry costs what the later ones do. With two programs
it runs them in turn, A B then B A, and prints the medians of each entry
side by side.

    bench/full_screen_in_program.py --program A=build/Fenwix/bin/fenwix \\
        [--program B=/other/build/Fenwix/bin/fenwix] [--screen 1280x900] \\
        [--entries 4] [--rounds 3] [--after 3] [--load 8]

Frames are counted where they reach the screen, by the library that
turn_in_program.py preloads (bench/support/flush_log.c). Processor and
waiting time come from /proc/<pid>/task/<pid>/schedstat, page faults from
/proc/<pid>/stat. The times are read a few milliseconds late on a loaded
machine, as this script itself waits for a processor. A sanitizer build
starts only with ASAN_OPTIONS=verify_asan_link_order=0 set, as the
preloaded library comes before the sanitizer's. Needs Xvfb, openbox,
xdotool, python3-xlib and cc (scripts/deps bench test).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, error

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import turn_in_program as tip  # noqa: E402


def schedstat(pid):
    """The main thread's processor time and time runnable, in seconds, and
    the process's page faults."""
    with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
        cpu, wait, _ = (int(v) for v in f.read().split())
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return cpu / 1e9, wait / 1e9, int(fields[7]) + int(fields[9])


class Watch:
    """The program's managed window, as the window manager shows it."""

    def __init__(self, name, pid):
        self.d = display.Display(name)
        self.root = self.d.screen().root
        geometry = self.root.get_geometry()
        self.screen = (geometry.width, geometry.height)
        self.pid = pid
        self.state = self.d.intern_atom("_NET_WM_STATE")
        self.full = self.d.intern_atom("_NET_WM_STATE_FULLSCREEN")
        self.pid_atom = self.d.intern_atom("_NET_WM_PID")
        self.window = None

    def find(self):
        for w in self.root.query_tree().children:
            stack = [w]
            while stack:
                c = stack.pop()
                try:
                    p = c.get_full_property(self.pid_atom, X.AnyPropertyType)
                    if p and p.value[0] == self.pid and c.get_geometry().width > 100:
                        return c
                    stack.extend(c.query_tree().children)
                except error.XError:
                    pass
        return None

    def shown(self):
        """"full", "windowed" or None, as the frame and the mark agree."""
        try:
            self.window = self.window or self.find()
            if not self.window:
                return None
            g = self.window.get_geometry()
            p = self.window.get_full_property(self.state, X.AnyPropertyType)
        except error.XError:
            self.window = None
            return None
        marked = bool(p and self.full in p.value)
        screen_sized = (g.width, g.height) == self.screen
        if marked and screen_sized:
            return "full"
        if not marked and not screen_sized:
            return "windowed"
        return None


def entry(session, watch):
    """One F11 and what followed: None where it never showed."""
    width, height = watch.screen
    session.key("F11")
    shown = tip.poll(lambda: watch.shown() == "full" and time.monotonic(), 60, 0.002)
    if not shown:
        return None
    cpu0, wait0, faults0 = schedstat(session.pid)
    painted = tip.poll(lambda: next((e for e in (session.flushes.read() or session.flushes.done())
                                     if e[0] > shown and e[1] >= width and e[2] >= 0.9 * height),
                                    None), 60, 0.002)
    if not painted:
        return None
    now = time.monotonic()
    cpu1, wait1, faults1 = schedstat(session.pid)
    wall = now - shown
    cpu, wait = cpu1 - cpu0, wait1 - wait0
    # Out again, and settled, before the next.
    session.key("F11")
    tip.poll(lambda: watch.shown() == "windowed", 60, 0.01)
    time.sleep(1)
    return {"lag ms": 1000 * (painted[0] - shown), "main busy ms": 1000 * cpu,
            "main runnable ms": 1000 * wait, "main asleep ms": 1000 * max(0.0, wall - cpu - wait),
            "page faults": faults1 - faults0}


class Session(tip.Session):
    """One start of the program under openbox on an Xvfb of the screen's
    size, a kept game shown paused, with the flush log read and keys typed
    into it."""

    def __init__(self, program, screen, shim, folder):
        self.display = tip.Display(*screen)
        self.key_env = dict(os.environ, DISPLAY=self.display.name)
        self.wm = subprocess.Popen(
            ["openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml"],
            env=self.key_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.home = tempfile.mkdtemp(dir=folder)
        prefs = [(b"SoftwareUpdateCheckURL", b"http://127.0.0.1:9/fenwix_update.txt"),
                 (b"SoftwareUpdateCheckOnStartup", b"false"), (b"ShowRulesAtStartup", b"false"),
                 (b"GameState", tip.filled_game())]
        tip.write_prefs.write(os.path.join(self.home, tip.PREFS_FILE), prefs)
        self.log_path = os.path.join("/dev/shm" if os.path.isdir("/dev/shm") else self.home,
                                     f"fenwix-flush-{os.getpid()}-{os.path.basename(self.home)}.log")
        env = dict(self.key_env, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"), QT_QPA_PLATFORM="xcb",
                   SDL_AUDIODRIVER="dummy", LD_PRELOAD=shim, FLUSH_LOG=self.log_path,
                   DBUS_SESSION_BUS_ADDRESS="disabled:")
        # The program as it ships: no allocator settings or scale of the caller's.
        for name in [n for n in env if n == "GLIBC_TUNABLES" or n.startswith("MALLOC_")
                     or n.startswith("QT_SCALE")]:
            env.pop(name)
        self.app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        self.pid = self.app.pid
        self.flushes = tip.FlushLog(self.log_path)

    def key(self, *names):
        subprocess.run(["xdotool", "key", *names], env=self.key_env, check=True)

    def close(self):
        super().close()
        self.wm.terminate()
        self.wm.wait()


def run_once(program, screen, entries, after, shim, folder):
    session = Session(program, screen, shim, folder)
    results = []
    try:
        watch = Watch(session.display.name, session.pid)
        if not tip.poll(lambda: watch.shown() == "windowed", 90, 0.05):
            raise RuntimeError("the window never showed under openbox")
        # Taken in by openbox and given the keyboard, as a click would.
        subprocess.run(["xdotool", "windowactivate", "--sync", str(watch.window.id)],
                       env=session.key_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=60)
        time.sleep(after)
        for _ in range(entries):
            results.append(entry(session, watch))
    finally:
        session.close()
    return results


COLUMNS = ["lag ms", "main busy ms", "main runnable ms", "main asleep ms", "page faults"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", action="append", required=True, metavar="NAME=PATH")
    parser.add_argument("--screen", default="1280x900")
    parser.add_argument("--entries", type=int, default=4)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--after", type=float, default=3.0,
                        help="seconds from the window's showing to the first F11")
    parser.add_argument("--load", type=int, default=0, metavar="N")
    args = parser.parse_args()
    programs = [p.split("=", 1) for p in args.program]
    screen = tuple(int(v) for v in args.screen.split("x"))
    folder = tempfile.mkdtemp()
    busy = tip.Load(args.load)
    try:
        shim = tip.build_shim(folder)
        print(f"load at start: {tip.load()}", flush=True)
        runs = {name: [] for name, _ in programs}
        for r in range(args.rounds):
            order = programs if r % 2 == 0 else list(reversed(programs))
            for name, path in order:
                result = run_once(path, screen, args.entries, args.after, shim, folder)
                runs[name].append(result)
                print(f"round {r + 1} {name}: " + "; ".join(
                    "missed" if e is None else
                    " ".join(f"{e[c]:.0f}" for c in COLUMNS) for e in result) +
                    f" (load {tip.load()})", flush=True)
        print(f"\nload at end: {tip.load()}")
        print(f"\nmedians per entry ({', '.join(COLUMNS)}):")
        for n in range(args.entries):
            cells = []
            for name, _ in programs:
                got = [run[n] for run in runs[name] if run[n] is not None]
                if not got:
                    cells.append(f"{name}: missed")
                    continue
                cells.append(f"{name}: " + " ".join(
                    f"{statistics.median(e[c] for e in got):.0f}" for c in COLUMNS))
            print(f"  entry {n + 1}: " + "   ".join(cells))
    finally:
        busy.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
