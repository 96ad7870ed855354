#!/usr/bin/env bash
# The one-file program as judges build it. At most 40,000 bytes; no diagnostic from GCC or Clang
# at -O2 with the project's warnings (-Wall -Wextra -Wpedantic and more) at each standard from
# C++11 to C++20, linked statically, for 32-bit x86 (-m32), and cross-built for aarch64 and
# big-endian s390x; every end-to-end test against the C++11 programs (the foreign ones under
# qemu); and its count held to the library's on more than a million pairs in each of its two
# builds, in an optimized build of the test. scripts/windows.sh does the same for MinGW.
# About a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

size=$(wc -c <single-file/tricount.cpp)
if ((size > 40000)); then
    echo "single-file: single-file/tricount.cpp is $size bytes, past the 40,000 judges take" >&2
    exit 1
fi
echo "single-file: single-file/tricount.cpp is $size bytes"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
builds=()
for compiler in g++ clang++; do
    for standard in c++11 c++14 c++17 gnu++17 c++20; do
        builds+=("$compiler-$standard|$compiler -std=$standard")
    done
    builds+=("$compiler-static|$compiler -std=c++11 -static" "$compiler-m32|$compiler -std=c++11 ${m32[*]}")
done
builds+=("aarch64|aarch64-linux-gnu-g++ -std=c++11 -static" "s390x|s390x-linux-gnu-g++ -std=c++11 -static")
# Side by side: each build is a second or so.
pids=()
for build in "${builds[@]}"; do
    name=${build%%|*}
    read -ra command <<<"${build#*|}"
    "${command[@]}" -O2 single-file/tricount.cpp -o "$work/$name" "${warnings[@]}" \
        >"$work/$name.log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!builds[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "single-file: ${builds[$i]#*|} -O2 single-file/tricount.cpp ${warnings[*]} failed:" >&2
        cat "$work/${builds[$i]%%|*}.log" >&2
        status=1
    fi
done
((status == 0)) || exit 1
echo "single-file: no diagnostic in ${#builds[@]} builds (${warnings[*]})"

cmake --preset debug >/dev/null
cmake --build --preset debug --target program_test
for run in "g++-c++11|" "clang++-c++11|" "g++-m32|qemu-i386" "aarch64|qemu-aarch64" "s390x|qemu-s390x"; do
    name=${run%%|*}
    echo "single-file: every end-to-end test of the $name program"
    TRICOUNT_PROGRAM="$work/$name" TRICOUNT_LAUNCHER="${run#*|}" build/debug/tests/program_test \
        --gtest_brief=1
done

echo "single-file: its count held to the library's, optimized"
cmake -S . -B build/single-file -D CMAKE_BUILD_TYPE=Release -D TRICOUNT_BUILD_TESTS=ON \
    -D TRICOUNT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/single-file --target single_file_test
TRICOUNT_SINGLE_FILE_PAIRS=1000000 build/single-file/tests/single_file_test \
    --gtest_filter='*CountsAsTheLibraryDoes*' --gtest_brief=1
