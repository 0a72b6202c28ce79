#!/usr/bin/python3
"""Names every include that points up (or sideways) between the source folders.

The floors, lowest first: platform, engine, gfx and audio (side by side, never
including each other), game, frontend, shell. A file may include its own
folder and any folder below it. Exit status 1 when an include breaks that.
"""
import pathlib
import re
import sys

FLOORS = {"platform": 0, "engine": 1, "gfx": 2, "audio": 2, "game": 3, "frontend": 4, "shell": 5}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')


def check(root: pathlib.Path) -> list[str]:
    faults = []
    for folder, floor in FLOORS.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m or m.group(1) not in FLOORS or m.group(1) == folder:
                    continue
                target = m.group(1)
                if FLOORS[target] >= floor:
                    way = "sideways" if FLOORS[target] == floor else "upward"
                    rel = path.relative_to(root)
                    faults.append(f"{rel}:{number}: {way} include of {target}/ from {folder}/")
    return faults


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = check(root)
    for f in faults:
        print(f)
    if faults:
        print(f"layer check: {len(faults)} include(s) break the floors")
        return 1
    print("layer check: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
