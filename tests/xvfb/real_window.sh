#!/usr/bin/env bash
# The real program in a real X window: a virtual display (Xvfb) with a small
# window manager, keys sent with xdotool, the window photographed with xwd and
# compared pixel for pixel with the frame the game presented (written by
# --debug-frame-dump when F12 freezes the picture), in the 640 x 480 window, in
# full screen after Alt+Enter (scaled by a whole number, black around it) and
# back in the window after Alt+Enter again; the window manager may maximise
# the window, which switches to full screen, and a resized window goes back
# to its size.
#
#   real_window.sh path/to/quillo
#
# Every wait is bounded; exit 77 (skipped) when a tool is missing.
set -euo pipefail

quillo="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

for tool in Xvfb openbox xdotool xwd xwininfo xprop wmctrl python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
        exit 77
    fi
done

tmp="$(mktemp -d)"
xvfb_pid="" wm_pid="" game_pid=""
cleanup() {
    for pid in $game_pid $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for log in quillo.log xvfb.log wm.log; do
        [ -s "$tmp/$log" ] && { echo "--- $log"; tail -n 20 "$tmp/$log"; }
    done
    exit 1
}

# wait_until SECONDS WHAT COMMAND...: polls COMMAND every 0.1 s.
wait_until() {
    local limit=$(( $1 * 10 )) what="$2"
    shift 2
    for (( i = 0; i < limit; i++ )); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    fail "timed out waiting for $what"
}

export XDG_RUNTIME_DIR="$tmp/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Under AddressSanitizer leaks are looked for at the game's end, past the
# system libraries' own (tests/lsan.supp). Mesa's software GL driver keeps
# 112 bytes in its own globals and is unloaded before the leak check, which
# then sees them unreferenced (from an unknown module, so no suppression can
# name it): loaded with the game from the start, it stays until the check
# and its memory counts as held.
export LSAN_OPTIONS="suppressions=$here/../lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
keep_loaded=""
for dri in /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so /usr/lib/dri/swrast_dri.so; do
    if [ -f "$dri" ]; then keep_loaded="$dri"; break; fi
done

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
wait_until 15 "the virtual display" test -s "$tmp/display"
export DISPLAY=":$(head -n1 "$tmp/display")"

openbox --sm-disable >"$tmp/wm.log" 2>&1 &
wm_pid=$!
wait_until 15 "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

frame="$tmp/frame.ppm"
timeout 120 env LD_PRELOAD="$keep_loaded" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$quillo" --debug-frame-dump "$frame" >"$tmp/quillo.log" 2>&1 &
game_pid=$!

win=""
for (( i = 0; i < 150; i++ )); do
    win="$(xdotool search --name '^Quillo$' 2>/dev/null | head -n1 || true)"
    [ -z "$win" ] || break
    sleep 0.1
done
[ -n "$win" ] || fail "no window titled Quillo"
timeout 10 xdotool windowactivate --sync "$win" || fail "cannot focus the window"

size() { xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
[ "$(size)" = 640x480 ] || fail "the window is $(size), not 640x480"
# The window manager offers to maximise the window.
wait_until 15 "the window manager to offer a maximise" \
    sh -c "xprop -id $win _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MAXIMIZE_HORZ"
# A window dragged to another size goes back to 640 x 480.
xdotool windowsize "$win" 800 700
sleep 1
wait_until 15 "the window's own size again" sh -c "xwininfo -id $win | grep -q 'Width: 640'"

# Freeze the picture: the game waits, the frame shown is written out.
# A slow start (sanitizer builds) may miss the first press while the window
# manager is still handing the window its focus: press again every 3 s.
for (( i = 0; i < 600; i++ )); do
    [ -s "$frame" ] && break
    if (( i % 30 == 0 )); then
        timeout 5 xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
        xdotool key F12
    fi
    sleep 0.1
done
[ -s "$frame" ] || fail "timed out waiting for the frame file"
sleep 0.5
xwd -id "$win" -silent >"$tmp/window.xwd"
python3 "$here/compare_frame.py" "$tmp/window.xwd" "$frame" window || fail "windowed picture"

xdotool key alt+Return
wait_until 15 "full screen" sh -c "xwininfo -id $win | grep -q 'Width: 1600'"
sleep 0.5
xwd -root -silent >"$tmp/screen.xwd"
python3 "$here/compare_frame.py" "$tmp/screen.xwd" "$frame" screen || fail "full-screen picture"

xdotool key alt+Return
wait_until 15 "the window again" sh -c "xwininfo -id $win | grep -q 'Width: 640'"
sleep 0.5
[ "$(size)" = 640x480 ] || fail "back from full screen the window is $(size)"
xwd -id "$win" -silent >"$tmp/window2.xwd"
python3 "$here/compare_frame.py" "$tmp/window2.xwd" "$frame" window || fail "picture after full screen"

# Maximising switches to full screen; Alt+Enter comes back to the window.
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
wait_until 15 "full screen after maximising" sh -c \
    "xprop -id $win _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN &&
     xwininfo -id $win | grep -q 'Width: 1600'"
sleep 0.5
xwd -root -silent >"$tmp/screen2.xwd"
python3 "$here/compare_frame.py" "$tmp/screen2.xwd" "$frame" screen || fail "maximised picture"
xdotool key alt+Return
wait_until 15 "the window after maximising" sh -c "xwininfo -id $win | grep -q 'Width: 640'"
sleep 0.5
[ "$(size)" = 640x480 ] || fail "back from maximising the window is $(size)"

# Esc reaches the game while it waits; once it goes on, the menu opens its
# leave dialog, where Left points at yes and Enter confirms.
xdotool key Escape
xdotool key F12
sleep 0.5
xdotool key Left
sleep 0.3
xdotool key Return
for (( i = 0; i < 300; i++ )); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end on Esc, Left, Enter"
wait "$game_pid" && rc=0 || rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "quillo exited with $rc"
echo "PASS: window, full screen (by Alt+Enter and by maximising) and window again show the presented frame pixel for pixel"
