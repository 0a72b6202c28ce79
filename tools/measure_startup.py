#!/usr/bin/python3
"""Measures how long the game takes from its start to its first menu frame,
side by side with a minimal SDL program that shows one 640 x 480 frame
(bench/startup_peer.c), on a virtual X display of its own.

    /usr/bin/python3 tools/measure_startup.py [--game build/rel/quillo] [--runs 15]

Both programs print "first-frame-ns N" on stdout when QUILLO_FIRST_FRAME_STAMP
is set: N is CLOCK_MONOTONIC (shared by every process) just after the
SDL_RenderPresent of their first frame that is not black. This script reads
the same clock just before it starts the process; the difference is the
start-up, exec and dynamic loading included, the same way for both. The two
are run alternately (game, peer, peer, game, ...) after one unmeasured start
of each, so a machine that gets busier or quieter meanwhile weighs on both
alike; each is closed (SIGTERM, as a window manager's close does) once it has
printed its line.

The display is Xvfb (1600 x 1200, 24 bits) without a window manager unless
--wm openbox asks for one; the game's sound goes to SDL's dummy device, which
it opens as it opens a real one, and its scores and settings to a temporary
folder. Prints the medians, the ratio of the medians (goal: at most 1.2) and
the load average around the run (the numbers mean most on an idle machine).
The peer is built with the system compiler unless --peer names a built one.
"""

import argparse
import os
import selectors
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from virtual_display import start_display

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PEER_SOURCE = os.path.join(ROOT, "bench", "startup_peer.c")
STAMP = "first-frame-ns "
GOAL_RATIO = 1.2


def find_game():
    """The newest quillo under build*/, or None."""
    found = []
    for entry in os.listdir(ROOT):
        path = os.path.join(ROOT, entry, "quillo")
        if entry.startswith("build") and os.access(path, os.X_OK):
            found.append((os.path.getmtime(path), path))
    return max(found)[1] if found else None


def build_peer(folder):
    """Compiles the peer with the system's C compiler into folder."""
    cc = shutil.which("cc") or shutil.which("gcc") or shutil.which("clang")
    if not cc:
        sys.exit("measure_startup: no C compiler to build the peer (or give --peer)")
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2"], capture_output=True,
                           text=True)
    if flags.returncode != 0:
        sys.exit("measure_startup: pkg-config does not know sdl2: " + flags.stderr.strip())
    out = os.path.join(folder, "startup_peer")
    r = subprocess.run([cc, "-O2", "-o", out, PEER_SOURCE] + flags.stdout.split(),
                       capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit("measure_startup: the peer does not build:\n" + r.stderr)
    return out


def start_window_manager(env):
    """openbox on the display, once it manages windows."""
    if not shutil.which("openbox"):
        sys.exit("measure_startup: --wm openbox needs openbox")
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    for _ in range(150):
        probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                               capture_output=True, text=True)
        if "window id" in probe.stdout:
            return wm
        time.sleep(0.1)
    wm.kill()
    sys.exit("measure_startup: openbox did not start")


def stop(proc):
    """Closes a program as a window manager would, then makes sure it ended."""
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def one_start(command, env, log, limit_s):
    """Milliseconds from the start of `command` to its stamp line."""
    start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    proc = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=log)
    try:
        sel = selectors.DefaultSelector()
        sel.register(proc.stdout, selectors.EVENT_READ)
        pending = b""
        deadline = time.monotonic() + limit_s
        while time.monotonic() < deadline:
            if not sel.select(timeout=max(0.0, deadline - time.monotonic())):
                break
            chunk = os.read(proc.stdout.fileno(), 4096)
            if not chunk:
                break  # it ended without a frame
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                text = line.decode(errors="replace")
                if text.startswith(STAMP):
                    return (int(text[len(STAMP):]) - start) / 1e6
        return None
    finally:
        stop(proc)
        proc.stdout.close()


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", help="the game to start (default: the newest build*/quillo)")
    ap.add_argument("--peer", help="a built bench/startup_peer.c (default: built here)")
    ap.add_argument("--runs", type=int, default=15, help="measured starts of each (15)")
    ap.add_argument("--wm", choices=("none", "openbox"), default="none",
                    help="the window manager on the display (none)")
    ap.add_argument("--check", action="store_true",
                    help="exit 1 when the ratio is over %.1f" % GOAL_RATIO)
    ap.add_argument("game_args", nargs="*", help="more options for the game (after --)")
    args = ap.parse_args()

    game = args.game or find_game()
    if not game or not os.access(game, os.X_OK):
        sys.exit("measure_startup: no game to start (build it, or give --game)")
    tmp = tempfile.mkdtemp(prefix="quillo-startup-")
    xvfb = wm = None
    try:
        peer = args.peer or build_peer(tmp)
        for sub in ("home", "config", "data", "scores", "run"):
            os.makedirs(os.path.join(tmp, sub), mode=0o700)
        xvfb, display = start_display("measure_startup")
        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        env.update(DISPLAY=display, SDL_AUDIODRIVER="dummy", QUILLO_FIRST_FRAME_STAMP="1",
                   HOME=os.path.join(tmp, "home"), XDG_CONFIG_HOME=os.path.join(tmp, "config"),
                   XDG_DATA_HOME=os.path.join(tmp, "data"),
                   QUILLO_DATA_DIR=os.path.join(tmp, "scores"),
                   XDG_RUNTIME_DIR=os.path.join(tmp, "run"))
        if args.wm == "openbox":
            wm = start_window_manager(env)
        commands = {"game": [os.path.abspath(game)] + args.game_args, "peer": [peer]}
        times = {"game": [], "peer": []}
        with open(os.path.join(tmp, "stderr.log"), "wb") as log:
            def measure(name):
                ms = one_start(commands[name], env, log, 20.0)
                if ms is None:
                    log.flush()
                    with open(log.name, errors="replace") as f:
                        tail = f.read()[-2000:]
                    sys.exit("measure_startup: the %s showed no frame within 20 s\n%s" %
                             (name, tail))
                return ms

            load_before = load_average()
            measure("game")  # unmeasured: the files come into the page cache
            measure("peer")
            for i in range(args.runs):
                order = ("game", "peer") if i % 2 == 0 else ("peer", "game")
                for name in order:
                    times[name].append(measure(name))
            load_after = load_average()
    finally:
        for proc in (wm, xvfb):
            if proc:
                proc.terminate()
                proc.wait()
        shutil.rmtree(tmp, ignore_errors=True)

    print("start to the first frame that is not black, %d starts each, window manager: %s" %
          (args.runs, args.wm))
    for name in ("game", "peer"):
        t = sorted(times[name])
        print("  %-5s median %6.1f ms   min %6.1f   max %6.1f" %
              (name, statistics.median(t), t[0], t[-1]))
    ratio = statistics.median(times["game"]) / statistics.median(times["peer"])
    print("  ratio of the medians (game / peer): %.2f (goal: at most %.1f)" % (ratio, GOAL_RATIO))
    print("  load average before %s, after %s" % (load_before, load_after))
    if args.check and ratio > GOAL_RATIO:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
