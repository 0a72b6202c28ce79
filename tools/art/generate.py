#!/usr/bin/python3
"""Regenerate every Quillo picture, mask, help page and the mouse-region file.

    /usr/bin/python3 tools/art/generate.py [group ...]

Without arguments every group is made; naming groups (for example `menu help`)
makes only those, which is handy while drawing. Contact sheets of what was
written go to tools/art/contact/.
"""

import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import artlib  # noqa: E402
import crabrig  # noqa: E402
import danger  # noqa: E402
import frontend  # noqa: E402
import helppages  # noqa: E402
import hunters  # noqa: E402
import icon  # noqa: E402
import levels  # noqa: E402
import screens  # noqa: E402

GROUPS = {
    "mouse": frontend.make_mouse_ini,
    "menu": frontend.make_menu,
    "dialog": frontend.make_dialog,
    "scores": frontend.make_highscores,
    "screens": screens.make_all,
    "gauges": screens.make_gauges,
    "help": helppages.make_all,
    "levels": levels.make_all,
    "danger": danger.make_all,
    "crab": crabrig.make_all,
    "hunters": hunters.make_all,
    "icon": icon.make_icons,
}


def main(argv):
    random.seed(1)
    artlib.require_fonts()
    names = argv or list(GROUPS)
    for name in names:
        if name not in GROUPS:
            raise SystemExit("unknown group %r; groups: %s" % (name, ", ".join(GROUPS)))
    t0 = time.time()
    for name in names:
        t = time.time()
        GROUPS[name]()
        print("%-8s %5.1f s" % (name, time.time() - t))
    artlib.write_contact_sheets()
    print("done in %.1f s" % (time.time() - t0))


if __name__ == "__main__":
    main(sys.argv[1:])
