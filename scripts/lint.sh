#!/usr/bin/env bash
# Formatting (clang-format) and static analysis (clang-tidy, as configured in .clang-tidy)
# of every C++ file in the repository, the one door to the vector code, shellcheck on every
# shell script, and the manual page through mandoc's and groff's checks, each of which must stay
# silent.
# About a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.hpp' '*.inc')
echo "lint: clang-format on ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

# clang-tidy needs each file's compile command: the Clang test build has src/, tests/ and tools/,
# the fuzz build fuzz/, the benchmark build bench/.
cmake --preset clang >/dev/null
cmake --preset fuzz >/dev/null
cmake --preset bench -B build/bench-clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
echo "lint: clang-tidy"
tidy() {  # build folder, files: one file a core at a time
    local build=$1
    shift
    printf '%s\n' "$@" | xargs -P "$(nproc)" -n 1 clang-tidy --quiet -p "$build"
}
mapfile -t units < <(git ls-files 'src/*.cpp' 'tests/*.cpp' 'tools/*.cpp')
tidy build/clang "${units[@]}"
tidy build/fuzz fuzz/*.cpp
tidy build/bench-clang bench/*.cpp

# The vector code behind one door: no C++ file whose name does not name an instruction set
# includes, at any depth, a header whose name does (src/factor/lanes.hpp declares what the
# scalar code may call of it).
echo "lint: the door to the vector code"
mapfile -t units < <(git ls-files '*.cpp' | grep -vE '(avx512|avx2)[^/]*$' | grep -v '^single-file/')
for unit in "${units[@]}"; do
    if through=$(g++ -std=c++20 -Isrc -Iinclude -Itests -MM -MG "$unit" | tr -s ' ' '\n' |
        grep -E '(avx512|avx2)[^/]*$'); then
        echo "lint: $unit includes the vector code's $through" >&2
        exit 1
    fi
done

mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
echo "lint: shellcheck on ${#scripts[@]} scripts"
shellcheck "${scripts[@]}"

echo "lint: the manual page"
for check in "mandoc -Tlint man/tricount.1" "groff -man -ww -z man/tricount.1"; do
    # shellcheck disable=SC2086 # each check is a command line
    findings=$($check 2>&1 || true)
    if [[ -n $findings ]]; then
        echo "lint: $check:" >&2
        echo "$findings" >&2
        exit 1
    fi
done
