"""A virtual X display of a measuring tool's own (Xvfb, 1600 x 1200, 24 bits),
shared by tools/measure_play.py and tools/measure_startup.py."""

import os
import shutil
import subprocess
import sys


def start_display(tool):
    """Starts Xvfb on a free display number: (process, display name). Exits
    with a message naming the tool when Xvfb is missing or does not start."""
    if not shutil.which("Xvfb"):
        sys.exit(f"{tool}: Xvfb is needed (Debian package xvfb)")
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1600x1200x24",
                             "-nolisten", "tcp"], pass_fds=(w,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(w)
    with os.fdopen(r) as f:
        number = f.readline().strip()
    if not number:
        sys.exit(f"{tool}: Xvfb did not start")
    return xvfb, ":" + number
