#!/usr/bin/env bash
# Makes the private Wine prefix the Windows build runs in, once per test run:
# a fresh prefix, without the Mono and Gecko installers, with the title's font
# replaced as wine_fonts.reg says.
# Usage: wine_prefix.sh <prefix folder>
set -u
prefix="$1"
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No display: Wine's desktop process would otherwise open windows on the
# display the other tests share.
unset DISPLAY WAYLAND_DISPLAY
wine wineboot --init >/dev/null 2>&1 || fail "wineboot could not make $prefix"
wine regedit /S "$(dirname "$0")/wine_fonts.reg" >/dev/null 2>&1 || fail "regedit could not import the font replacement"
wineserver -w
grep -q '"MS Gothic"="IPAGothic"' "$prefix/user.reg" || fail "the font replacement is not in $prefix/user.reg"
echo "PASS"
