#!/usr/bin/env bash
# The Windows console programs, cross-built with MinGW-w64 (static): the 64-bit one through
# every end-to-end test under Wine, expecting CR LF line ends in problem.out; the 32-bit one
# built only, as 32-bit Wine needs a kernel that runs 32-bit x86 code, which this one lacks.
set -euo pipefail
cd "$(dirname "$0")/.."

wine=$(dpkg -L wine64 2>/dev/null | grep -m1 '/wine64$' || true)
[[ -x "$wine" ]] || { echo "windows: needs Debian's wine64 package" >&2; exit 1; }

cmake --workflow --preset windows
cmake --workflow --preset windows-i686
cmake --preset debug >/dev/null
cmake --build --preset debug --target program_test

export WINEDEBUG=-all
# No Mono or Gecko: the prefix needs neither, and their installers would ask for a download.
export WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d)
export WINEPREFIX
trap '"$(dirname "$wine")/wineserver" -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
echo "windows: preparing a Wine prefix (the first start takes a while)"
"$wine" wineboot -i >/dev/null 2>&1

TRICOUNT_LAUNCHER="$wine" TRICOUNT_PROGRAM="$(pwd)/build/windows/tricount.exe" \
    TRICOUNT_LINE_END=crlf build/debug/tests/program_test
