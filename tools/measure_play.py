#!/usr/bin/python3
"""Measures the game's CPU and the pace of its frames while level 0 is played
in the real window (on a virtual X display of its own unless --display names
one), by real key presses (xdotool) that walk, push, jump and stand, or with
--player demo by the automatic player.

    /usr/bin/python3 tools/measure_play.py [--game build/release/quillo] [--seconds 20]

Prints the game's CPU as a percentage of one core while level 0 is played,
how many frames came later than their period by more than 5 ms and the
worst lateness, and how busy the rest of the machine was meanwhile (the
numbers mean most on an idle machine). Sound goes to SDL's dummy device,
which takes the mix at the real rate, so the synthesiser's work counts too;
--sound real uses the machine's sound device instead.

The game writes the pace of play when QUILLO_FRAME_TIMES names a file: a line
per frame of play with the steady clock in microseconds and the period its
drawing waits for (0: the crab's still frame, paced by a 60 ms sleep).
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from virtual_display import start_display

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STILL_FRAME_MS = 60  # the pause the crab's still frame waits
LATE_MS = 5.0


def cpu_seconds(pid):
    """User and system CPU of a process and all its threads, in seconds."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def thread_seconds(pid):
    """{(thread name, id): CPU seconds} of a process's threads; the main thread
    (the window's) is named "window", the others keep the program's name but
    for the game thread, the busiest of them while the game plays ("game")."""
    ticks = os.sysconf("SC_CLK_TCK")
    out = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/stat" % (pid, tid)) as f:
                head, rest = f.read().rsplit(")", 1)
        except OSError:
            continue  # the thread ended meanwhile
        fields = rest.split()
        name = "window" if int(tid) == pid else head.split("(", 1)[1]
        out[(name, int(tid))] = (int(fields[11]) + int(fields[12])) / ticks
    return out


def per_thread(before, after, wall):
    """[(name, percent of one core)] of the threads, busiest first; threads of
    one name are added up; a thread that ended meanwhile is left out."""
    spent = {key: seconds - before.get(key, 0.0) for key, seconds in after.items()}
    ours = [key for key in spent if key[0] == "quillo"]
    game = max(ours, key=lambda key: spent[key]) if ours else None
    used = {}
    for key, seconds in spent.items():
        name = "game" if key == game else key[0]
        used[name] = used.get(name, 0.0) + 100.0 * seconds / wall
    return sorted(used.items(), key=lambda kv: -kv[1])


def machine_busy():
    """(busy, total) jiffies of all cores since boot."""
    with open("/proc/stat") as f:
        v = [int(x) for x in f.readline().split()[1:]]
    idle = v[3] + v[4]
    return sum(v) - idle, sum(v)


def read_pace(path):
    try:
        with open(path) as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def level_zero_frames(lines):
    """The (microseconds, period) of the frames of level 0, in runs broken by
    every screen that came between (pause, caught, ...)."""
    runs, run, in_level = [], [], False
    for line in lines:
        words = line.split()
        if not words:
            continue
        if words[0] == "level":
            in_level = words[1] == "0"
        elif words[0] == "screen" and run:
            runs.append(run)
            run = []
        elif words[0] == "frame" and in_level and len(words) == 3:
            run.append((int(words[1]), int(words[2])))
        elif words[0] == "result":
            in_level = False
    if run:
        runs.append(run)
    return runs


def level_zero_over(lines):
    """Level 0 won, lost or left: the play screen has gone or the next level is loaded."""
    return any(line == "screen play 0" or line.startswith("result") or
               (line.startswith("level ") and line != "level 0") for line in lines)


def lateness(runs):
    """Each frame's (period, lateness in ms): the time to the next frame
    beyond the period the frame waited for."""
    late = []
    for run in runs:
        for (t0, period), (t1, _) in zip(run, run[1:]):
            late.append((period, (t1 - t0) / 1000.0 - (period or STILL_FRAME_MS)))
    return late


def summary(late):
    ordered = sorted(late)
    over = [x for x in ordered if x > LATE_MS]
    return "%d of %d later by more than %g ms; worst %.1f ms, median %.1f ms, 99th percentile %.1f ms" % (
        len(over), len(ordered), LATE_MS, ordered[-1], ordered[len(ordered) // 2],
        ordered[min(len(ordered) - 1, int(len(ordered) * 0.99))])


# The player's part: keys held for a while (seconds), over and over: walk
# right (pushing whatever is in the way), jump, walk left, up and down, and
# stand still.
KEY_ROUND = [("Right", 2.5), (None, 0.1), ("space", 0.1), (None, 1.0), ("Left", 1.8), ("Up", 0.6),
             ("Down", 0.6), (None, 1.2)]


def play_keys(env, stop, started):
    """Real key presses into the window (xdotool, through the X server) until
    `stop` is set: Enter starts the game in the menu (pressed again every two
    seconds until `started()` says level 0 is on, since on a busy machine the
    window may not be there for the first one), then KEY_ROUND."""
    def xdo(*words):
        subprocess.run(["xdotool"] + list(words), env=env, check=False)
    time.sleep(1.5)
    while not started():
        xdo("key", "Return")
        if stop.wait(2.0):
            return
    while not stop.wait(0.5):
        for key, hold in KEY_ROUND:
            if stop.is_set():
                return
            if key:
                xdo("keydown", key)
            time.sleep(hold)
            if key:
                xdo("keyup", key)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "quillo"))
    ap.add_argument("--seconds", type=float, default=20.0, help="how long to measure level 0 at most")
    ap.add_argument("--display", help="an X display to use instead of a virtual one of its own")
    ap.add_argument("--sound", choices=("dummy", "real"), default="dummy")
    ap.add_argument("--player", choices=("keys", "demo"), default="keys",
                    help="who plays: real key presses that walk, push, jump and stand (default), or "
                         "the automatic player, whose planning runs on the game thread too")
    ap.add_argument("--renderer", help="SDL's render driver (e.g. software; default: SDL's choice)")
    args = ap.parse_args()
    if not os.access(args.game, os.X_OK):
        sys.exit("measure_play: no game at %s (build it with scripts/play.sh or scripts/build.sh)" % args.game)

    tmp = tempfile.mkdtemp(prefix="quillo-measure-")
    pace = os.path.join(tmp, "pace.txt")
    xvfb = None
    game = None
    keys = None
    stop = threading.Event()
    try:
        env = dict(os.environ, QUILLO_FRAME_TIMES=pace, XDG_CONFIG_HOME=os.path.join(tmp, "config"))
        if args.display:
            env["DISPLAY"] = args.display
        else:
            xvfb, env["DISPLAY"] = start_display("measure_play")
        if args.sound == "dummy":
            env["SDL_AUDIODRIVER"] = "dummy"
        if args.renderer:
            env["SDL_RENDER_DRIVER"] = args.renderer
        game = subprocess.Popen([args.game, "--window"] + (["--demo"] if args.player == "demo" else []),
                                env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True)

        if args.player == "keys":
            if not shutil.which("xdotool"):
                sys.exit("measure_play: xdotool is needed to press the keys (Debian package xdotool)")
            started = lambda: "level 0" in read_pace(pace)
            keys = threading.Thread(target=play_keys, args=(env, stop, started), daemon=True)
            keys.start()
        # Wait for level 0's first frames (the player starts it from the menu).
        deadline = time.monotonic() + 60
        while not level_zero_frames(read_pace(pace)):
            if game.poll() is not None or time.monotonic() > deadline:
                sys.exit("measure_play: level 0 never started\n" + (game.stderr.read() if game.poll() is not None else ""))
            time.sleep(0.05)
        with open("/proc/loadavg") as f:
            load_before = f.read().split()[:3]
        t0, c0, m0, th0 = time.monotonic(), cpu_seconds(game.pid), machine_busy(), thread_seconds(game.pid)
        # Until the time is up or level 0 is over.
        while time.monotonic() - t0 < args.seconds:
            time.sleep(0.25)
            lines = read_pace(pace)
            if game.poll() is not None or level_zero_over(lines):
                break
        t1, c1, m1, th1 = time.monotonic(), cpu_seconds(game.pid), machine_busy(), thread_seconds(game.pid)
        with open("/proc/loadavg") as f:
            load_after = f.read().split()[:3]
    finally:
        stop.set()
        if keys:
            keys.join()
        if game and game.poll() is None:
            game.send_signal(signal.SIGTERM)
            try:
                game.wait(10)
            except subprocess.TimeoutExpired:
                game.kill()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()

    runs = level_zero_frames(read_pace(pace))
    late = lateness(runs)
    shutil.rmtree(tmp, ignore_errors=True)
    wall = t1 - t0
    cpu = 100.0 * (c1 - c0) / wall
    cores = os.cpu_count() or 1
    busy_all = (m1[0] - m0[0]) / max(1, m1[1] - m0[1]) * 100.0 * cores  # percent of one core, all cores
    others = max(0.0, busy_all - cpu)
    frames = sum(len(r) for r in runs)
    print("level 0 played for %.1f s: %d frames" % (wall, frames))
    print("game CPU: %.1f%% of one core (goal: under 10%%)" % cpu)
    for name, used in per_thread(th0, th1, wall):
        if used >= 0.05:
            print("  %-16s %5.1f%%%s" % (name, used, "  (Mesa's software GL: a graphics card's work)"
                                         if name.startswith("llvmpipe") else ""))
    if late:
        print("frame lateness: " + summary([x for _, x in late]))
        for label, keep in (("walking (30 ms)", lambda p: p == 30), ("still (60 ms sleep)", lambda p: p == 0),
                            ("other periods", lambda p: p not in (0, 30))):
            part = [x for p, x in late if keep(p)]
            if part:
                print("  %-20s %s" % (label, summary(part)))
    print("machine meanwhile: %d cores, the rest of it busy %.0f%% of one core; load average %s before, %s after"
          % (cores, others, " ".join(load_before), " ".join(load_after)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
