#!/usr/bin/env bash
# The generated single file: current with the sources, built by the one bare command with GCC,
# Clang and GCC -m32 (the project's warnings as errors), and each program through every
# end-to-end test, the 32-bit one under qemu-i386. scripts/windows.sh does the same for MinGW.
# About 30 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -D OUTPUT="$work/tricount.cpp" -P cmake/amalgamate.cmake
if ! cmp -s "$work/tricount.cpp" single-file/tricount.cpp; then
    echo "single-file: single-file/tricount.cpp is not what the sources make;" \
        "run cmake -P cmake/amalgamate.cmake" >&2
    diff -u single-file/tricount.cpp "$work/tricount.cpp" | head -n 40 >&2
    exit 1
fi
echo "single-file: single-file/tricount.cpp is current"

# g++-multilib links /usr/include/asm for -m32; beside the cross compilers only
# g++-12-multilib installs, without it, so give -m32 the link here as the m32 toolchain does.
m32=(-m32)
if [[ ! -e /usr/include/asm ]]; then
    mkdir "$work/m32-include"
    ln -s /usr/include/x86_64-linux-gnu/asm "$work/m32-include/asm"
    m32+=(-idirafter "$work/m32-include")
fi

# shellcheck source=scripts/warnings.sh
source scripts/warnings.sh
build() {  # name compiler [options]: the one command, warnings as errors
    local name=$1
    shift
    echo "single-file: $* -std=c++20 -O2 single-file/tricount.cpp -o $name ${warnings[*]}"
    "$@" -std=c++20 -O2 single-file/tricount.cpp -o "$work/$name" "${warnings[@]}"
}
build gcc g++
build clang clang++
build m32 g++ "${m32[@]}"

cmake --preset debug >/dev/null
cmake --build --preset debug --target program_test
for name in gcc clang m32; do
    echo "single-file: every end-to-end test of the $name program"
    launcher=
    [[ $name == m32 ]] && launcher=qemu-i386
    TRICOUNT_PROGRAM="$work/$name" TRICOUNT_LAUNCHER="$launcher" build/debug/tests/program_test \
        --gtest_brief=1
done
