#!/usr/bin/env bash
# clang_tidy.sh BUILD_DIR [JOBS] [--with-tests]: clang-tidy with the root
# .clang-tidy over the project's own .cpp files listed in
# BUILD_DIR/compile_commands.json (a build configured with
# -DCMAKE_EXPORT_COMPILE_COMMANDS=ON; CI uses the clang one). The generated
# level table and resource pack and third-party code are left out; the tests
# only with --with-tests (they double the time: every test file parses
# GoogleTest). Prints each finding once; non-zero when any check fires.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
jobs="${2:-2}"
folders="platform|engine|gfx|audio|game|frontend|shell|fuzz|bench|tools"
if [ "${3:-}" = "--with-tests" ]; then
    folders="$folders|tests"
fi
# The tests' precompiled header is read as text: clang-tidy need not load the
# compiler's PCH file.
mkdir -p "$build/tidy"
/usr/bin/python3 - "$build/compile_commands.json" "$build/tidy/compile_commands.json" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1]))
for e in entries:
    words = e["command"].split(" ")
    out = []
    for w in words:
        if out[-3:-1] == ["-Xclang", "-include-pch"] and out[-1] == "-Xclang":
            del out[-3:]  # drop "-Xclang -include-pch -Xclang FILE.pch"
            continue
        out.append(w)
    e["command"] = " ".join(out)
json.dump(entries, open(sys.argv[2], "w"), indent=1)
PY
own="^$root/(?!game/level_data\\.cpp$)($folders)/.*\\.cpp$"
log="$build/tidy/clang-tidy.log"
run-clang-tidy -p "$build/tidy" -j"$jobs" -quiet "$own" >"$log" 2>&1
status=$?
# A header's finding comes once per file that includes it: print it once.
sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error):' | sort -u
exit $status
