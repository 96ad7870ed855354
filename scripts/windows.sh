#!/usr/bin/env bash
# The Windows console program: cross-built with MinGW-w64 (static), then the end-to-end
# tests run it under Wine, expecting CR LF line ends in problem.out.
set -euo pipefail
cd "$(dirname "$0")/.."

wine=$(dpkg -L wine64 2>/dev/null | grep -m1 '/wine64$' || true)
[[ -x "$wine" ]] || { echo "windows: needs Debian's wine64 package" >&2; exit 1; }

cmake --workflow --preset windows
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
