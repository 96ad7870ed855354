#!/usr/bin/env bash
# cmake --install of the release build into a temporary prefix, then a separate project
# (tests/downstream) finds it with find_package, links tricount::core and checks answers.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=$(mktemp -d)
downstream=$(mktemp -d)
trap 'rm -rf "$prefix" "$downstream"' EXIT

cmake --workflow --preset release
cmake --install build/release --prefix "$prefix"
for file in bin/tricount include/tricount/count.hpp lib/libtricount.a \
    lib/cmake/tricount/tricountConfig.cmake lib/cmake/tricount/tricountConfigVersion.cmake; do
    [[ -f "$prefix/$file" ]] || { echo "install: $file is missing" >&2; exit 1; }
done
cmake -S tests/downstream -B "$downstream" -DCMAKE_PREFIX_PATH="$prefix"
cmake --build "$downstream"
"$downstream/downstream"
