#!/usr/bin/env python3
"""Board turns in the real program, measured from outside it.

Runs the program under Xvfb at a window size given in device pixels and a
backing scale, starts a game from the keyboard and turns the board with "t"
again and again, then reports per turn what a player sees and what it
costs: frames that reached the screen, the main thread's processor time per
frame shown, page faults a second, and a second's wake-ups (the times a
thread went to sleep and was woken: voluntary switches) and all switches,
of the main thread and of all threads, while turning. With two programs it
runs them in turn, A B then B A, at every size of every round, and prints
the medians side by side.

With --fresh N it measures the first N turns of every start one by one,
with no warm-up turns, over --rounds fresh starts of each program: per turn
the frames, the longest gap between frames, the page faults and the main
thread's processor time, and per start what starting cost (the time from
the key to the game's first frame, the main thread's processor time and
page faults over the second after it) and the resident memory before the
start (on the start screen or the paused kept game), a second after it and
at its peak.

With --keys it turns nothing: from the first frame of a game started from
the keyboard, and of a kept game resumed, it presses Left and Right 25
times a second and reads the longest time with no frame over the next two
seconds, when that gap began, the frames and the main thread's processor
time. --load N runs N busy processes beside the program.

    bench/turn_in_program.py --program A=build/bench/Fenwix/bin/fenwix \\
        [--program B=/other/build/Fenwix/bin/fenwix] \\
        [--sizes 3200x2400@2,1600x1200@2,3200x2400@1,1600x1200@1] \\
        [--turns 12] [--rounds 3] [--screen running|filled|start] [--fresh 4] \\
        [--keys] [--load 8]

Frames are counted where they reach the screen: a small library preloaded
into the program (bench/support/flush_log.c, built here with cc) writes a
line for every image the program puts on the X server, and marks where each
flush of the window begins and ends; one flush is one frame, however late
its rectangles go out. A turn starts with a frame as wide as the window
(the widened canvas); its frames are the frames after it that span most of
the window's height, up to the last one in its twentieth tick, or up to the
moving piece's first frame after that (smaller frames before it, such as
the clock's, are not the turn's). Processor
time and switches come from /proc/<pid>/task/*/sched, page faults from
/proc/<pid>/stat. The sound device is SDL's dummy one, as in the end-to-end
tests. --screen running (the default) turns the board in a game just
started, as bench_frame's "Turn (new)" rows do; --screen filled in a kept
game brought back and resumed, whose lower half is filled as the board of
bench_frame's "Turn" rows; --screen start on the start screen. Needs Xvfb,
xdotool, xwininfo and cc (scripts/deps bench).
"""

import argparse
import mmap
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "e2e"))
import write_prefs  # noqa: E402

PREFS_FILE = "data/org.fenwix.Fenwix/org.fenwix.Fenwix"
# How long after a start's first frame its cost is counted: the falling
# piece's first steps and whatever the game makes meanwhile.
START_SPAN = 1.0
LOG_BYTES = 64 << 20  # the size of the preloaded library's mapped log


def filled_game(side=16):
    """A kept game of a board whose lower half is filled as bench_frame
    fills its own: three cells of every four, no row full, so none clears."""
    cells = bytearray(side * side)
    for r in range((side - 1) // 2, side):
        for c in range(side):
            if (c + 3 * r) % 4 != 0:
                cells[r * side + c] = 1 + (2 * c + r) % 6
    items = {"lv": b"1", "sc": b"0", "tm": b"0", "ln": b"0", "rtr": b"True", "rt": b"False",
             "cm": b"False", "bd": bytes(cells), "np": b"\x01\x01\x01\x01\x01\x00",
             "npt": b"2", "cp": b"\x00\x02\x01\x01\x01", "cpt": b"1", "px": b"9",
             "py": b"2", "fw": str(side).encode(), "fh": str(side).encode()}
    return write_prefs.keyed([(k.encode(), v) for k, v in items.items()])


def build_shim(folder):
    out = os.path.join(folder, "flush_log.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", out,
                    os.path.join(HERE, "support", "flush_log.c"), "-ldl"], check=True)
    return out


def poll(what, limit, step=0.005):
    end = time.monotonic() + limit
    while True:
        value = what()
        if value:
            return value
        if time.monotonic() > end:
            return None
        time.sleep(step)


class Display:
    """An Xvfb of its own, large enough for every size measured."""

    def __init__(self, width, height):
        read, write = os.pipe()
        self.log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdout=self.log, stderr=self.log)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait()


class FlushLog:
    """The preloaded library's lines, grouped into frames: every rectangle
    the toolkit puts between the start and the end of one flush of the
    window is one frame, however far apart they go out. A frame is kept as
    its time (its first rectangle's), the width and height of the area its
    rectangles span, and how many there are. A frame is taken once its
    flush has ended, so one still going out never looks smaller than it
    is."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.events = []  # [time, width, height, rectangles] of each whole frame
        self.open = None  # the frame whose flush has begun: [box, event]
        self.map = None

    def read(self):
        if self.map is None:
            try:
                with open(self.path, "rb") as f:
                    if os.fstat(f.fileno()).st_size < LOG_BYTES:
                        return  # not yet of its size
                    self.map = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
            except FileNotFoundError:
                return
        end = self.map.find(b"\0", self.offset)
        data = self.map[self.offset:end if end >= 0 else len(self.map)]
        cut = data.rfind(b"\n") + 1
        self.offset += cut
        for line in data[:cut].decode().splitlines():
            parts = line.split()
            if len(parts) != 6:
                continue
            t = float(parts[0])
            call = parts[1]
            if call == "flush":
                self.open = [None, None]
                continue
            if call == "flushed":
                if self.open and self.open[1]:
                    self.events.append(self.open[1])
                self.open = None
                continue
            x, y, w, h = (int(v) for v in parts[2:6])
            if self.open is None:
                # Put outside a flush of the window: a frame of its own.
                self.events.append([t, w, h, 1])
                continue
            box, event = self.open
            if event is None:
                self.open = [[x, y, x + w, y + h], [t, w, h, 1]]
                continue
            box[:] = [min(box[0], x), min(box[1], y), max(box[2], x + w), max(box[3], y + h)]
            event[1:4] = [box[2] - box[0], box[3] - box[1], event[3] + 1]

    def done(self):
        """The frames whose flush has ended."""
        return self.events


def counters(pid):
    """Processor time (ms) and switches of every thread, page faults of the
    whole process."""
    threads = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/sched") as f:
                text = f.read()
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                comm = f.read().strip()
        except OSError:
            continue
        value = lambda key: float(re.search(rf"^{key}\s*:\s*([\d.]+)", text, re.M).group(1))
        threads[int(tid)] = (comm, value(r"se\.sum_exec_runtime"),
                             value("nr_voluntary_switches"), value("nr_involuntary_switches"))
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    faults = int(fields[7]) + int(fields[9])  # minflt, majflt
    return {"time": time.monotonic(), "threads": threads, "faults": faults}


def resident(pid):
    """Resident memory and its peak, in MB."""
    with open(f"/proc/{pid}/status") as f:
        text = f.read()
    kb = lambda key: int(re.search(rf"^{key}:\s*(\d+) kB", text, re.M).group(1))
    return kb("VmRSS") / 1024, kb("VmHWM") / 1024


def difference(a, b):
    """Per thread: ms of processor time, voluntary and involuntary switches
    between two samples; a thread born since counts from 0."""
    out = {}
    for tid, (comm, cpu, vol, invol) in b["threads"].items():
        _, cpu0, vol0, invol0 = a["threads"].get(tid, (comm, 0, 0, 0))
        out[tid] = (comm, cpu - cpu0, vol - vol0, invol - invol0)
    lost = [tid for tid in a["threads"] if tid not in b["threads"]]
    return out, lost


class Session:
    """One start of the program at a size under an Xvfb of its own, with
    the flush log read and keys typed into it."""

    def __init__(self, program, width, height, scale, screen, shim, folder):
        self.width, self.height = width, height
        points_w, points_h = width // scale, height // scale
        self.display = Display(max(3600, width + 400), max(2800, height + 400))
        self.home = tempfile.mkdtemp(dir=folder)
        prefs = [("SoftwareUpdateCheckURL", "http://127.0.0.1:9/fenwix_update.txt"),
                 ("SoftwareUpdateCheckOnStartup", "false"), ("ShowRulesAtStartup", "false"),
                 ("windowList", f"gameWindow 0 22 {points_w} {points_h}")]
        prefs = [(k.encode(), v.encode()) for k, v in prefs]
        if screen == "filled":
            prefs.append((b"GameState", filled_game()))
        write_prefs.write(os.path.join(self.home, PREFS_FILE), prefs)
        # In memory where there is such a folder: writing it back to a disk
        # would make the program fault on its pages again.
        self.log_path = os.path.join("/dev/shm" if os.path.isdir("/dev/shm") else self.home,
                                     f"fenwix-flush-{os.getpid()}-{os.path.basename(self.home)}.log")
        env = dict(os.environ, DISPLAY=self.display.name, HOME=self.home,
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"), QT_QPA_PLATFORM="xcb",
                   SDL_AUDIODRIVER="dummy", LD_PRELOAD=shim, FLUSH_LOG=self.log_path,
                   # No session bus: none started on demand for the program,
                   # which its menu bar would wait for at start.
                   DBUS_SESSION_BUS_ADDRESS="disabled:")
        env.pop("QT_SCALE_FACTOR", None)
        # The allocator as the game ships: no settings of the caller's.
        for name in [n for n in env if n == "GLIBC_TUNABLES" or n.startswith("MALLOC_")]:
            env.pop(name)
        if scale != 1:
            env["QT_SCALE_FACTOR"] = str(scale)
        self.app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        self.pid = self.app.pid
        self.flushes = FlushLog(self.log_path)
        self.key_env = dict(os.environ, DISPLAY=self.display.name)

    def key(self, *names, delay=None):
        options = ["--delay", str(delay)] if delay is not None else []
        subprocess.run(["xdotool", "key", *options, *names], env=self.key_env, check=True)

    def keys_in_background(self, names, delay):
        return subprocess.Popen(["xdotool", "key", "--delay", str(delay), *names],
                                env=self.key_env)

    # The widened canvas of a turn's start spans the window; every frame of
    # a turn spans most of the window's height (the moving piece's frames
    # are a few rows of cells).
    def wide(self, e):
        return e[1] >= 0.9 * self.width

    def big(self, e):
        return e[2] >= 0.5 * self.height

    def first_after(self, t, wide_only):
        def find():
            self.flushes.read()
            for e in self.flushes.done():
                if e[0] > t and (not wide_only or self.wide(e)):
                    return e
            return None
        return find

    def wait_shown(self):
        if not poll(self.first_after(0, True), 90):
            raise RuntimeError("the window never showed")
        info = subprocess.run(["xwininfo", "-name", "Fenwix"], env=self.key_env,
                              capture_output=True, text=True).stdout
        shown_w = int(re.search(r"Width: (\d+)", info).group(1))
        if shown_w != self.width:
            raise RuntimeError(f"the window is {shown_w} device pixels wide, not {self.width}")

    def close(self):
        self.app.send_signal(signal.SIGTERM)
        try:
            self.app.wait(20)
        except subprocess.TimeoutExpired:
            self.app.kill()
            self.app.wait()
        self.display.close()
        shutil.rmtree(self.home, ignore_errors=True)
        if os.path.exists(self.log_path):
            os.unlink(self.log_path)


def run_once(program, width, height, scale, turns, warmup, screen, shim, folder):
    """One start of the program; the figures of its measured turns."""
    session = Session(program, width, height, scale, screen, shim, folder)
    app, flushes, key = session.app, session.flushes, session.key
    big, first_after = session.big, session.first_after
    try:
        session.wait_shown()
        fell = lambda: [e for e in (flushes.read() or flushes.done())
                        if e[0] > t + 0.3 and not big(e)]
        start_figures = {}
        if screen in ("running", "filled"):
            start_figures["rss idle MB"] = resident(app.pid)[0]
        if screen == "running":
            # Any key opens the new-game page, Return starts the game; the
            # falling piece then flushes small areas.
            t = time.monotonic()
            key("space")
            if not poll(first_after(t, False), 30):
                raise RuntimeError("no new-game page")
            before_start = counters(app.pid)
            t = time.monotonic()
            key("Return")
            shown = poll(first_after(t, False), 30)
            if not shown or not poll(fell, 30):
                raise RuntimeError("the game did not start")
        elif screen == "filled":
            # The kept game comes back paused; Ctrl+P resumes it.
            for _ in range(3):
                before_start = counters(app.pid)
                t = time.monotonic()
                key("ctrl+p")
                shown = poll(first_after(t, False), 10)
                if shown and poll(fell, 10):
                    break
            else:
                raise RuntimeError("the kept game did not resume")
        if start_figures:
            # What starting costs the main thread, whatever the game makes
            # meanwhile, and what the program then holds while it plays.
            poll(lambda: time.monotonic() > shown[0] + START_SPAN, START_SPAN + 1, 0.02)
            after_start = counters(app.pid)
            main = lambda c: c["threads"][app.pid][1]
            start_figures["shown ms"] = 1000 * (shown[0] - t)
            start_figures["start main ms"] = main(after_start) - main(before_start)
            start_figures["start faults"] = after_start["faults"] - before_start["faults"]
            start_figures["rss MB"] = resident(app.pid)[0]
        results = []
        warm = []
        def settled(seconds):
            def check():
                flushes.read()
                shown = [e[0] for e in flushes.done() if big(e)]
                return time.monotonic() - (shown[-1] if shown else 0) > seconds
            return check

        for n in range(warmup + turns):
            # The last turn's closing flush (the narrow canvas) is out
            # before the next starts, so it is not taken for the next one's.
            poll(settled(0.2), 30, 0.02)
            before = counters(app.pid)
            sent = time.monotonic()
            start = None
            for _ in range(3):
                key("t")
                start = poll(first_after(sent, True), 5)
                if start:
                    break
            if not start:
                raise RuntimeError("the board did not turn")
            start_t = start[0]

            def ended():
                flushes.read()
                now = time.monotonic()
                after_start = [e for e in flushes.done() if e[0] > start_t]
                # The game moving again ends the turn: a small frame once
                # the turn could have ended, its last frame falling in its
                # twentieth tick, past 19/60 s from its start. A small one
                # before (the clock's second, say) is no frame of the turn.
                late = start_t + 19 / 60
                moved = [e[0] for e in after_start if not big(e) and e[0] > late]
                frames = [e[0] for e in after_start
                          if big(e) and (not moved or e[0] < moved[0])]
                last = frames[-1] if frames else start_t
                # Else a frame that late with none after it for 50 ms, or
                # nothing at all for a second.
                if moved:
                    return last
                if last > late and now - last > 0.05:
                    return last
                if now - last > 1.0:
                    return last
                return None

            end_t = poll(ended, 60)
            if end_t is None:
                raise RuntimeError("the turn did not end")
            after = counters(app.pid)
            frames = [e[0] for e in flushes.done() if start_t < e[0] <= end_t and big(e)]
            gaps = [b - a for a, b in zip([start_t] + frames, frames)]
            threads, lost = difference(before, after)
            if n < warmup:
                warm.append((len(frames), after["faults"] - before["faults"]))
                if n == warmup - 1:
                    # The first turns make what every turn uses; the
                    # measured ones start once they are over.
                    poll(settled(1.5), 120, 0.05)
            else:
                results.append({
                    "frames": len(frames),
                    "seconds": after["time"] - before["time"],
                    "turn_seconds": end_t - start_t,
                    "longest_gap": max(gaps) if gaps else 0,
                    "faults": after["faults"] - before["faults"],
                    "threads": threads,
                    "main": threads.get(app.pid),
                    "main_ms": threads.get(app.pid, ("", 0))[1],
                    "lost_threads": len(lost),
                })
        results[0]["warm-up"] = warm
        start_figures["peak rss MB"] = resident(app.pid)[1]
        results[0]["start"] = start_figures
        return results
    finally:
        session.close()


KEYS_SPAN = 2.0  # how long after a game's first frame keys are pressed and gaps read
KEYS_PER_SECOND = 25


def run_keys(program, width, height, scale, screen, shim, folder):
    """One start of the program: Left and Right pressed 25 times a second
    from a game's first frame, a game started from the keyboard (--screen
    running) or a kept game resumed (filled). The longest time with no frame
    over the two seconds after that first frame, when it began, the frames
    and the main thread's processor time in them."""
    session = Session(program, width, height, scale, screen, shim, folder)
    flushes, key, first_after = session.flushes, session.key, session.first_after
    try:
        session.wait_shown()
        # Settled on the start screen (or the paused kept game) first.
        poll(lambda: not first_after(time.monotonic() - 0.5, False)(), 30, 0.05)
        if screen == "running":
            t = time.monotonic()
            key("space")
            if not poll(first_after(t, False), 30):
                raise RuntimeError("no new-game page")
            poll(lambda: not first_after(time.monotonic() - 0.3, False)(), 30, 0.02)
            t = time.monotonic()
            key("Return")
            # The page goes as the game comes: the first frame as wide as
            # the window is the game's, and keys from here reach the game.
            shown = poll(first_after(t, True), 30, 0.001)
        else:
            t = time.monotonic()
            key("ctrl+p")
            shown = poll(first_after(t, False), 30, 0.001)
        if not shown:
            raise RuntimeError("the game did not start")
        before = counters(session.pid)
        presses = int(KEYS_SPAN * KEYS_PER_SECOND)
        typing = session.keys_in_background(["Left", "Right"] * (presses // 2),
                                            1000 // KEYS_PER_SECOND)
        first = shown[0]
        poll(lambda: time.monotonic() > first + KEYS_SPAN, KEYS_SPAN + 5, 0.01)
        after = counters(session.pid)
        typing.wait()
        typed = time.monotonic() - first
        flushes.read()
        times = [e[0] for e in flushes.done() if first <= e[0] <= first + KEYS_SPAN]
        gaps = [(b - a, a - first) for a, b in zip(times, times[1:] + [first + KEYS_SPAN])]
        gap, at = max(gaps)
        return {"longest gap ms": 1000 * gap, "gap at ms": 1000 * at, "frames": len(times),
                "main ms": after["threads"][session.pid][1] - before["threads"][session.pid][1],
                "typed s": typed}
    finally:
        session.close()


KEYS_COLUMNS = ["longest gap ms", "gap at ms", "frames", "main ms"]


def keys_report(runs, programs, sizes, screens):
    """The median and range of each figure, per size, case and program."""
    print(f"\nLeft and Right {KEYS_PER_SECOND} times a second from a game's first frame, "
          f"over the {KEYS_SPAN:.0f} s after it: median (range) of {len(next(iter(runs.values())))} "
          "starts")
    for size in sizes:
        for screen in screens:
            case = "after a start" if screen == "running" else "after a resume"
            print(f"  {size[0]}x{size[1]}@{size[2]}, {case}")
            for name, _ in programs:
                rows = runs[(name, size, screen)]
                cells = []
                for c in KEYS_COLUMNS:
                    values = [r[c] for r in rows]
                    cells.append(f"{c} {statistics.median(values):.0f} "
                                 f"({min(values):.0f}-{max(values):.0f})")
                print(f"    {name:>8}: " + ", ".join(cells))


class Load:
    """Busy processes beside the program, one a core asked for, at the
    program's own priority."""

    def __init__(self, count):
        self.procs = [subprocess.Popen(["sh", "-c", "while :; do :; done"])
                      for _ in range(count)]

    def close(self):
        for p in self.procs:
            p.kill()
            p.wait()


def summary(results):
    """One run's figures over its measured turns."""
    frames = sum(r["frames"] for r in results)
    seconds = sum(r["seconds"] for r in results)
    main_cpu = sum(r["main"][1] for r in results)
    main_vol = sum(r["main"][2] for r in results)
    main_invol = sum(r["main"][3] for r in results)
    all_cpu = sum(t[1] for r in results for t in r["threads"].values())
    all_vol = sum(t[2] for r in results for t in r["threads"].values())
    all_switches = sum(t[2] + t[3] for r in results for t in r["threads"].values())
    by_name = {}
    for r in results:
        for comm, cpu, vol, invol in r["threads"].values():
            entry = by_name.setdefault(comm, [0.0, 0.0])
            entry[0] += cpu
            entry[1] += vol + invol
    return {
        "frames per turn": frames / len(results),
        "main ms per frame": main_cpu / max(frames, 1),
        "all ms per frame": all_cpu / max(frames, 1),
        "faults/s": sum(r["faults"] for r in results) / seconds,
        "main wake-ups/s": main_vol / seconds,
        "main switches/s": (main_vol + main_invol) / seconds,
        "all wake-ups/s": all_vol / seconds,
        "all switches/s": all_switches / seconds,
        "longest gap ms": 1000 * max(r["longest_gap"] for r in results),
        "turn ms": 1000 * statistics.median(r["turn_seconds"] for r in results),
        "lost threads": sum(r["lost_threads"] for r in results),
        "threads": {k: (v[0] / seconds, v[1] / seconds) for k, v in by_name.items()},
        "frames": [r["frames"] for r in results],
        "faults": [r["faults"] for r in results],
        "warm-up": results[0].get("warm-up", []),
    }


COLUMNS = ["frames per turn", "main ms per frame", "all ms per frame", "faults/s",
           "main wake-ups/s", "main switches/s", "all wake-ups/s", "all switches/s",
           "longest gap ms", "turn ms"]


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


FRESH = [("frames", "frames", 1), ("longest gap ms", "longest_gap", 1000),
         ("page faults", "faults", 1), ("main ms", "main_ms", 1)]
STARTS = ["shown ms", "start main ms", "start faults", "rss idle MB", "rss MB", "peak rss MB"]


def fresh_report(runs, programs, sizes, turns):
    """Turn by turn after a fresh start: every start's figure, then the
    median (and the worst, for frames and gaps) of each program."""
    for size in sizes:
        print(f"\n{size[0]}x{size[1]}@{size[2]}, turns 1-{turns} after a fresh start")
        for n in range(turns):
            for label, key, factor in FRESH:
                cells = []
                for name, _ in programs:
                    values = [factor * r[n][key] for r in runs[(name, size)]]
                    worst = min(values) if key == "frames" else max(values)
                    cells.append(f"{name}: {' '.join(f'{v:.0f}' for v in values)} "
                                 f"(median {statistics.median(values):.0f}, worst {worst:.0f})")
                print(f"  turn {n + 1} {label:>15}: " + "   ".join(cells))
        for label in STARTS:
            cells = []
            for name, _ in programs:
                values = [r[0]["start"][label] for r in runs[(name, size)]
                          if label in r[0]["start"]]
                if not values:
                    continue
                cells.append(f"{name}: {' '.join(f'{v:.0f}' for v in values)} "
                             f"(median {statistics.median(values):.0f})")
            print(f"  start {label:>15}: " + "   ".join(cells))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", action="append", required=True,
                        help="NAME=PATH of a built program; two are run in turn")
    parser.add_argument("--sizes", default="3200x2400@2,1600x1200@2,3200x2400@1,1600x1200@1",
                        help="window sizes in device pixels @ backing scale")
    parser.add_argument("--turns", type=int, default=12)
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--screen", choices=["running", "filled", "start"], default="running")
    parser.add_argument("--fresh", type=int, metavar="N",
                        help="measure turns 1 to N of every start one by one, with no warm-up; "
                             "--rounds is then the number of fresh starts of each program")
    parser.add_argument("--keys", action="store_true",
                        help="no turns: press Left and Right 25 times a second from the first "
                             "frame of a game started and of a kept game resumed, and read the "
                             "longest gap between frames; --rounds starts of each")
    parser.add_argument("--load", type=int, default=0, metavar="N",
                        help="N busy processes beside the program while it runs")
    args = parser.parse_args()
    if args.fresh:
        args.turns, args.warmup = args.fresh, 0
    programs = [p.split("=", 1) for p in args.program]
    sizes = []
    for s in args.sizes.split(","):
        m = re.fullmatch(r"(\d+)x(\d+)@(\d)", s)
        sizes.append((int(m.group(1)), int(m.group(2)), int(m.group(3))))
    folder = tempfile.mkdtemp(prefix="fenwix-turns-")
    shim = build_shim(folder)
    runs = {}
    busy = Load(args.load)
    try:
        if args.keys:
            keys_rounds(args, programs, sizes, shim, folder, runs)
        else:
            turn_rounds(args, programs, sizes, shim, folder, runs)
    finally:
        busy.close()
        shutil.rmtree(folder, ignore_errors=True)


def keys_rounds(args, programs, sizes, shim, folder, runs):
    print(f"load at start: {load()}", flush=True)
    screens = ["running", "filled"]
    for r in range(args.rounds):
        for size in sizes:
            for screen in screens:
                order = programs if r % 2 == 0 else list(reversed(programs))
                for name, path in order:
                    result = run_keys(os.path.abspath(path), *size, screen, shim, folder)
                    runs.setdefault((name, size, screen), []).append(result)
                    print(f"round {r + 1} {size[0]}x{size[1]}@{size[2]} {screen} {name}: " +
                          ", ".join(f"{k} {v:.1f}" for k, v in result.items()) +
                          f" (load {load()})", flush=True)
    print(f"\nload at end: {load()}")
    keys_report(runs, programs, sizes, screens)


def turn_rounds(args, programs, sizes, shim, folder, runs):
    print(f"load at start: {load()}", flush=True)
    for r in range(args.rounds):
        for size in sizes:
            order = programs if r % 2 == 0 else list(reversed(programs))
            for name, path in order:
                turns = run_once(os.path.abspath(path), *size, args.turns, args.warmup,
                                 args.screen, shim, folder)
                result = summary(turns)
                if args.fresh:
                    runs.setdefault((name, size), []).append(turns)
                    start = turns[0]["start"]
                    print(f"round {r + 1} {size[0]}x{size[1]}@{size[2]} {name}: " +
                          "; ".join(f"turn {i + 1}: {t['frames']} frames, gap "
                                    f"{1000 * t['longest_gap']:.0f} ms, {t['faults']} faults, "
                                    f"main {t['main_ms']:.0f} ms" for i, t in enumerate(turns)) +
                          "; start: " + ", ".join(f"{k} {start[k]:.0f}" for k in STARTS if k in start) +
                          f" (load {load()})", flush=True)
                    continue
                runs.setdefault((name, size), []).append(result)
                print(f"round {r + 1} {size[0]}x{size[1]}@{size[2]} {name}: " +
                      ", ".join(f"{c} {result[c]:.1f}" for c in COLUMNS) +
                      f" (load {load()})", flush=True)
                print("    per turn: frames " + " ".join(str(f) for f in result["frames"]) +
                      ", page faults " + " ".join(str(f) for f in result["faults"]) +
                      "; warm-up turns (frames, faults): " +
                      " ".join(f"{f}/{p}" for f, p in result["warm-up"]), flush=True)
                busy = sorted(result["threads"].items(), key=lambda kv: -kv[1][1])[:5]
                print("    switches/s by thread: " +
                      ", ".join(f"{k} {v[1]:.0f} ({v[0]:.0f} ms/s)" for k, v in busy), flush=True)
    print(f"\nload at end: {load()}")
    if args.fresh:
        fresh_report(runs, programs, sizes, args.fresh)
        return
    print(f"\nmedians of {args.rounds} runs of {args.turns} turns each ({args.screen} game)")
    print(f"{'size':>14} {'program':>8} " + " ".join(f"{c:>17}" for c in COLUMNS))
    for size in sizes:
        for name, _ in programs:
            rows = runs[(name, size)]
            cells = [statistics.median(row[c] for row in rows) for c in COLUMNS]
            print(f"{size[0]:>6}x{size[1]:<5}@{size[2]} {name:>8} " +
                  " ".join(f"{v:>17.1f}" for v in cells))


if __name__ == "__main__":
    main()
