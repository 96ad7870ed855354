#!/usr/bin/env bash
# cmake --install of the release build into a temporary prefix, then the library is used as
# another project would: tests/downstream finds it with find_package(tricount <this version>)
# and links tricount::core, counting and factoring 2^64 - 1, and the same program builds again
# from `pkg-config --cflags --libs tricount` alone, which names this version. The manual page
# is where man looks for it and reads cleanly.
# About 20 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=$(mktemp -d)
downstream=$(mktemp -d)
trap 'rm -rf "$prefix" "$downstream"' EXIT

cmake --workflow --preset release
cmake --install build/release --prefix "$prefix"
for file in bin/tricount include/tricount/api.hpp include/tricount/count.hpp \
    include/tricount/factor.hpp lib/libtricount.a lib/cmake/tricount/tricountConfig.cmake \
    lib/cmake/tricount/tricountConfigVersion.cmake lib/pkgconfig/tricount.pc \
    share/man/man1/tricount.1; do
    [[ -f "$prefix/$file" ]] || { echo "install: $file is missing" >&2; exit 1; }
done

echo "install: find_package(tricount)"
cmake -S tests/downstream -B "$downstream/cmake" -DCMAKE_PREFIX_PATH="$prefix"
cmake --build "$downstream/cmake"
"$downstream/cmake/downstream"

version=$(sed -n 's/^    VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt)
installed=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --modversion tricount)
echo "install: pkg-config --modversion tricount: $installed"
[[ $installed == "$version" ]] ||
    { echo "install: tricount.pc says $installed, the project $version" >&2; exit 1; }

echo "install: pkg-config --cflags --libs tricount"
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs tricount)
echo "install: g++ -std=c++20 tests/downstream/main.cpp $flags"
# shellcheck disable=SC2086 # the flags are words to split
g++ -std=c++20 tests/downstream/main.cpp $flags -o "$downstream/pkg-config-consumer"
"$downstream/pkg-config-consumer"

echo "install: man tricount"
page=$(MANPATH="$prefix/share/man" MANWIDTH=80 man tricount)
if ! grep -q '^TRICOUNT(1)' <<<"$page" || ! grep -q 'count the triangular numbers' <<<"$page"; then
    echo "install: man tricount does not show the page" >&2
    exit 1
fi
