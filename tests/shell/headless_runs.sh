#!/usr/bin/env bash
# The real program without a window: a run needs an end, ends after the frames
# it was given, and the runs that bring their own end (a script, the demo) are
# not cut short. Every run is bounded by `timeout`, so a hang fails instead of
# stalling the suite.
#
#   headless_runs.sh path/to/quillo
set -uo pipefail

quillo="$(realpath "$1")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
export SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"

failed=0
fail() {
    echo "FAIL: $*"
    [ -s "$tmp/err" ] && { echo "--- stderr"; tail -n 20 "$tmp/err"; }
    failed=1
}

# expect STATUS WHAT ARGS...: runs quillo with ARGS and checks its status.
expect() {
    local want="$1" what="$2"
    shift 2
    timeout 120 "$quillo" "$@" >"$tmp/out" 2>"$tmp/err"
    local rc=$?
    if [ "$rc" -eq 124 ]; then
        fail "$what: still running after 120 s (quillo $*)"
    elif [ "$rc" -ne "$want" ]; then
        fail "$what: status $rc, expected $want (quillo $*)"
    fi
    return 0
}

# Ten frames, then the window closes by itself: of a script's steps after the
# 9th and the 11th frame only the first is played (and recorded).
printf 'p9 press down\np11 press up\n' >"$tmp/steps.txt"
expect 0 "--frames 10" --headless --frames 10 --script "$tmp/steps.txt" --record "$tmp/rec.txt"
[ "$(cat "$tmp/rec.txt" 2>/dev/null)" = "$(printf 'p9 down down\np9 up down')" ] ||
    fail "--frames 10 did not end after the 10th frame; played: $(cat "$tmp/rec.txt")"

# Two seconds of game time in the menu.
expect 0 "--seconds 2" --headless --seconds 2

# Nothing to run: status 2 and a line that says what is missing.
expect 2 "--headless alone" --headless
grep -q -- '--frames N' "$tmp/err" || fail "--headless alone did not say what it needs"

# A script ends the run after its last step; a recording of the replay has
# the script's own frame numbers.
printf 'p5 press down\np20 press down\n' >"$tmp/steps.txt"
expect 0 "--script" --headless --script "$tmp/steps.txt" --record "$tmp/rec2.txt"
[ "$(cat "$tmp/rec2.txt")" = "$(printf 'p5 down down\np5 up down\np20 down down\np20 up down')" ] ||
    fail "the script's replay was recorded as: $(cat "$tmp/rec2.txt")"

# A focus-out and, frames later, a focus-in: the game waits for the focus
# meanwhile, yet game time goes on (a tick a frame), so the later steps are
# played and the run ends; re-recorded, the steps keep their frames.
printf 'p30 focus-out\np60 focus-in\np90 press esc\n' >"$tmp/steps.txt"
expect 0 "--script with the focus away" --headless --script "$tmp/steps.txt" --record "$tmp/rec3.txt"
[ "$(cat "$tmp/rec3.txt")" = "$(printf 'p30 focus-out\np60 focus-in\np90 down esc\np90 up esc')" ] ||
    fail "the focus script's replay was recorded as: $(cat "$tmp/rec3.txt")"

# The last frame shown, written when the run ends: a whole 640 x 480 picture
# that is not blank; a file that cannot be written is an error.
expect 0 "--screenshot" --headless --frames 30 --screenshot "$tmp/menu.ppm"
[ "$(head -c 15 "$tmp/menu.ppm" 2>/dev/null | tr '\n' ' ')" = "P6 640 480 255 " ] &&
    [ "$(stat -c %s "$tmp/menu.ppm")" -eq $((15 + 640 * 480 * 3)) ] ||
    fail "--screenshot did not write a 640 x 480 PPM picture"
[ "$(tail -c +16 "$tmp/menu.ppm" | tr -d '\000' | head -c 1000 | wc -c)" -eq 1000 ] ||
    fail "--screenshot wrote a blank picture"
expect 1 "--screenshot to a missing folder" --headless --frames 3 --screenshot "$tmp/none/x.ppm"
grep -q "cannot write the frame" "$tmp/err" || fail "an unwritable --screenshot said nothing"

# QUILLO_FRAME_TIMES writes the pace of play: level 0's frames with their
# periods; the trace behind it still sees every frame.
QUILLO_FRAME_TIMES="$tmp/pace.txt" expect 1 "QUILLO_FRAME_TIMES" --headless --demo --seed 1 \
    --seconds 6 --trace "$tmp/pace-trace.jsonl"
paced=$(grep -c '^frame [0-9]* [0-9]*$' "$tmp/pace.txt" 2>/dev/null)
traced=$(grep -c '"ev":"frame"' "$tmp/pace-trace.jsonl" 2>/dev/null)
grep -q '^level 0$' "$tmp/pace.txt" && [ "${paced:-0}" -gt 50 ] && [ "$paced" = "$traced" ] ||
    fail "QUILLO_FRAME_TIMES wrote ${paced:-no} frames of play, the trace ${traced:-no}"

exit "$failed"
