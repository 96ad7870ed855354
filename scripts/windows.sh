#!/usr/bin/env bash
# The Windows console programs, cross-built with MinGW-w64: the 64-bit one, from CMake (static)
# and from the one file by a judge's command at C++11, through every end-to-end test under Wine,
# expecting CR LF line ends in problem.out; the 32-bit ones built only (the one file with no
# diagnostic), as 32-bit Wine needs a kernel that runs 32-bit x86 code, which this one lacks.
# About 40 seconds, the first start of Wine included.
set -euo pipefail
cd "$(dirname "$0")/.."

wine=$(dpkg -L wine64 2>/dev/null | grep -m1 '/wine64$' || true)
[[ -x "$wine" ]] || { echo "windows: needs Debian's wine64 package" >&2; exit 1; }
# Debian's Wine has no preloader to keep its fixed addresses free, and address randomization
# puts its loader's heap anywhere in a wide range above the loader: now and then over the
# shared user data at 0x7ffe0000, and the start fails ("failed to map the shared user data",
# exit status 1, the program never run), about one start in several hundred. Without the
# randomization the heap follows the loader, below that address, at every start.
launcher=("$wine")
if setarch -R true 2>/dev/null; then
    launcher=(setarch -R "$wine")
fi

cmake --workflow --preset windows
cmake --workflow --preset windows-i686
work=$(mktemp -d)
# shellcheck source=scripts/warnings.sh
source scripts/warnings.sh
for compiler in x86_64-w64-mingw32-g++ i686-w64-mingw32-g++; do
    echo "windows: $compiler -std=c++11 -O2 single-file/tricount.cpp -o tricount.exe ${warnings[*]}"
    "$compiler" -std=c++11 -O2 single-file/tricount.cpp -o "$work/${compiler%%-*}.exe" "${warnings[@]}"
done
cmake --preset debug >/dev/null
cmake --build --preset debug --target program_test

export WINEDEBUG=-all
# No Mono or Gecko: the prefix needs neither, and their installers would ask for a download.
export WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d)
export WINEPREFIX
trap '"$(dirname "$wine")/wineserver" -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$work"' EXIT
echo "windows: preparing a Wine prefix (the first start takes a while)"
"${launcher[@]}" wineboot -i >/dev/null 2>&1
# A wineserver lingers a few seconds after its last client and then exits; a program started in
# that moment loses its connection ("recvmsg: Connection reset by peer"). One persistent server
# for the whole run, started once the setup's server is gone, leaves no such moment.
"$(dirname "$wine")/wineserver" -w
"$(dirname "$wine")/wineserver" -p

echo "windows: every end-to-end test of the CMake program"
TRICOUNT_LAUNCHER="${launcher[*]}" TRICOUNT_PROGRAM="$(pwd)/build/windows/tricount.exe" \
    TRICOUNT_LINE_END=crlf build/debug/tests/program_test --gtest_brief=1
# The bare command links the C++ runtime dynamically: Wine finds its DLLs through WINEPATH.
echo "windows: every end-to-end test of the one-file program"
WINEPATH=$(dirname "$(x86_64-w64-mingw32-g++ -print-file-name=libstdc++-6.dll)") \
    TRICOUNT_LAUNCHER="${launcher[*]}" TRICOUNT_PROGRAM="$work/x86_64.exe" \
    TRICOUNT_LINE_END=crlf build/debug/tests/program_test --gtest_brief=1
