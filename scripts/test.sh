#!/usr/bin/env bash
# Sets up what is missing, builds everything with warnings as errors and runs
# the whole test suite. Extra arguments go to cmake (CI adds the benchmarks).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLO_WERROR=ON "$@"
cd "$root/build/test"
ctest --output-on-failure -j"$(nproc)" --timeout 600
