#!/bin/sh
# Installs the build into a temporary prefix, checks that every installed
# piece is where a desktop looks for it, and starts the installed program
# without a window for a few frames.
#   tests/install/install_and_run.sh BUILD_DIR
set -eu
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log"

for f in bin/quillo \
         share/applications/quillo.desktop \
         share/metainfo/quillo.metainfo.xml \
         share/icons/hicolor/16x16/apps/quillo.png \
         share/icons/hicolor/48x48/apps/quillo.png \
         share/icons/hicolor/256x256/apps/quillo.png \
         share/icons/hicolor/scalable/apps/quillo.svg \
         share/man/man6/quillo.6; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
# The man page carries the options the program's help lists.
for opt in --fullscreen --scale --headless; do
    grep -q -F -e "$opt" -e "$(printf '%s' "$opt" | sed 's/-/\\-/g')" \
        "$prefix/share/man/man6/quillo.6" ||
        { echo "the man page lacks $opt" >&2; exit 1; }
done

# The installed program, run headless and bounded, with its settings and
# scores kept inside the temporary folder.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data
export SDL_AUDIODRIVER=dummy
mkdir -p "$HOME" "$XDG_CONFIG_HOME/quillo"
# A damaged settings file is passed over with one line on stderr.
printf 'scale=twelve\n' >"$XDG_CONFIG_HOME/quillo/settings.ini"
"$prefix/bin/quillo" --version
if "$prefix/bin/quillo" --help | grep -q -- '--frames'; then
    "$prefix/bin/quillo" --headless --frames 10 2>"$tmp/stderr"
else
    # No bounded headless run in this build: the program must still be
    # running (not crashed) when stopped after a few seconds.
    set +e
    timeout 3 "$prefix/bin/quillo" --headless 2>"$tmp/stderr"
    rc=$?
    set -e
    [ "$rc" -eq 124 ] || { echo "quillo --headless ended with $rc" >&2; exit 1; }
fi
grep -c 'settings' "$tmp/stderr" | grep -qx 1 ||
    { echo "expected one line about the damaged settings:" >&2; cat "$tmp/stderr" >&2; exit 1; }
echo "installed and started"
