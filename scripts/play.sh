#!/usr/bin/env bash
# Sets up what is missing, builds Quillo in Release and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DQUILLO_TESTS=OFF
exec "$root/build/release/quillo" "$@"
