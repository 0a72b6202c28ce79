#!/usr/bin/env bash
# The real program's start with a window, on SDL's dummy video driver, which
# keeps every frame it is given as a BMP picture (SDL_VIDEO_DUMMY_SAVE_FRAMES):
# the first frame shown is the menu, never a black one before it. Looking for
# sound prints nothing but our own line. Without a display the program names
# the one that failed and points at --headless.
#
#   first_frame.sh path/to/quillo
set -uo pipefail

quillo="$(realpath "$1")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
export QUILLO_DATA_DIR="$tmp/scores" SDL_AUDIODRIVER=dummy
mkdir -p "$HOME" "$tmp/frames"

failed=0
fail() {
    echo "FAIL: $*"
    [ -s "$tmp/err" ] && { echo "--- stderr"; tail -n 20 "$tmp/err"; }
    failed=1
}

# A few frames of the menu; the script's last step ends the run.
printf 'p10 press down\n' >"$tmp/steps.txt"
(cd "$tmp/frames" && SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 \
    timeout 120 "$quillo" --script "$tmp/steps.txt") >"$tmp/out" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 0 ] || fail "the run in a window ended with status $rc"
first="$(find "$tmp/frames" -name '*.bmp' | sort | head -n1)"
if [ -z "$first" ]; then
    fail "no frame was shown"
else
    # The pixels of a BMP start at the offset in bytes 10..13.
    /usr/bin/python3 - "$first" <<'PY' || fail "the first frame shown is black ($(basename "$first"))"
import struct, sys
data = open(sys.argv[1], "rb").read()
pixels = data[struct.unpack_from("<I", data, 10)[0]:]
sys.exit(0 if len(pixels) >= 640 * 480 * 3 and any(pixels) else 1)
PY
fi

# Sound through ALSA: on a machine without a sound card the player reads our
# one line, not ALSA's own lines about the missing card.
(cd "$tmp" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa \
    timeout 120 "$quillo" --script "$tmp/steps.txt") >"$tmp/out" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 0 ] || fail "the run with ALSA sound ended with status $rc"
if grep -q '^ALSA lib' "$tmp/err"; then
    fail "ALSA printed its own lines on stderr"
fi

# No display: status 1, the display named, --headless offered.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 60 "$quillo" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 1 ] || fail "without a display the status was $rc, not 1"
grep -q '^quillo: cannot open a window: no display could be opened (DISPLAY not set' "$tmp/err" ||
    fail "without a display stderr did not name it"
grep -q '^quillo: --headless runs the game without a window' "$tmp/err" ||
    fail "without a display stderr did not offer --headless"

exit "$failed"
