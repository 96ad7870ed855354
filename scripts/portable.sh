#!/usr/bin/env bash
# The standard C++ path, forced where the compiler has unsigned __int128 too: every test
# passes with -pedantic-errors, the library and program sources never name __int128 once
# preprocessed, and compiler-specific spellings stay behind the feature tests in
# src/number/compiler.hpp (and, for the public headers, include/tricount/api.hpp), or in the
# vector code's own files, each named for its instruction set and compiled only where
# compiler.hpp says the build has it.
# About 30 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset portable

mapfile -t sources < <(git ls-files 'src/*.cpp')
mapfile -t ours < <(git ls-files src include)
status=0
for source in "${sources[@]}"; do
    # Line markers name the file each line comes from; only our own files count.
    if ! g++ -std=c++20 -pedantic-errors -DTRICOUNT_PORTABLE -Isrc -Iinclude -E "$source" |
        awk '/^# [0-9]+ "/ { file = $3; next }
             /__int128/ && file ~ /^"(src|include)\// { print "portable: " file ": " $0; found = 1 }
             END { exit found }'; then
        status=1
    fi
done

# Attributes and builtins of one compiler are spelled only where they are feature-tested:
# src/number/compiler.hpp and wide.hpp, for the public headers, which cannot include those,
# include/tricount/api.hpp, and the files of the vector code (src/number/*avx512*, *avx2*).
if grep -nE '__int128|__extension__|__attribute__|__declspec|__builtin|gnu::|msvc::|__forceinline|\basm\b' \
    "${ours[@]}" | grep -vE '^(src/number/(compiler|wide)|include/tricount/api)\.hpp:' |
    grep -vE '^src/number/[a-z_]*(avx512|avx2)[a-z_]*\.(hpp|cpp):'; then
    echo "portable: compiler-specific code outside src/number/compiler.hpp," \
        "src/number/wide.hpp, include/tricount/api.hpp and the vector code's files" >&2
    status=1
fi
exit "$status"
