#!/usr/bin/env bash
# clang_tidy.sh BUILD_DIR [JOBS] [--with-tests | --tests-only]: clang-tidy
# with the root .clang-tidy over the project's own .cpp files listed in
# BUILD_DIR/compile_commands.json (a build configured with
# -DCMAKE_EXPORT_COMPILE_COMMANDS=ON; CI uses the clang one). The generated
# level table and resource pack and third-party code are left out. Without a
# third argument the program's code only; --with-tests adds the tests (they
# double the time: every test file parses GoogleTest), --tests-only takes the
# tests alone (CI runs them beside the fuzz targets). Prints each finding
# once; non-zero when any check fires.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
jobs="${2:-2}"
folders="platform|engine|gfx|audio|game|frontend|shell|fuzz|bench|tools"
mode="${3:-}"
case "$mode" in
    "") ;;
    --with-tests) folders="$folders|tests" ;;
    --tests-only) folders="tests" ;;
    *) echo "clang_tidy.sh: unknown option $mode" >&2; exit 2 ;;
esac
# The tests' precompiled header is read as text: clang-tidy need not load the
# compiler's PCH file.
mkdir -p "$build/tidy"
tmp="$build/tidy/compile_commands.json.$$"
/usr/bin/python3 - "$build/compile_commands.json" "$tmp" <<'PY'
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
mv -f "$tmp" "$build/tidy/compile_commands.json"
own="^$root/(?!game/level_data\\.cpp$)($folders)/.*\\.cpp$"
log="$build/tidy/clang-tidy${mode:+-${mode#--}}.log"
run-clang-tidy -p "$build/tidy" -j"$jobs" -quiet "$own" >"$log" 2>&1
status=$?
# A header's finding comes once per file that includes it: print it once.
sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error):' | sort -u
exit $status
