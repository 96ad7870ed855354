#!/usr/bin/env bash
# What the one file costs to compile, as a judge compiles it: user time and peak memory of
# `COMPILER -std=c++11 -O2 single-file/tricount.cpp`, with g++ and clang++, beside the plain scan
# written as one file (below), in the same run. Prints the ratios;
# fails where the one file takes more than 4 times the scan's time or 1.5 times its memory
# with either compiler.
#
#   scripts/compile_cost.sh [--time-ratio R] [--memory-ratio R]      defaults 4 and 1.5
#
# About 15 seconds. Needs GNU time (Debian: time) and both compilers.
set -euo pipefail
cd "$(dirname "$0")/.."

time_ratio=4
memory_ratio=1.5
while (($# != 0)); do
    case $1 in
    --time-ratio) time_ratio=$2; shift 2 ;;
    --memory-ratio) memory_ratio=$2; shift 2 ;;
    *) echo "usage: scripts/compile_cost.sh [--time-ratio R] [--memory-ratio R]" >&2; exit 2 ;;
    esac
done
[[ -x /usr/bin/time ]] || { echo "compile_cost: needs GNU time (Debian: time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/plain.cpp" <<'EOF'
#include <cstdint>
#include <fstream>

std::ifstream q;
std::ofstream o;
std::uint64_t n, m, s;

int main() {
    q.open("problem.in");
    q >> n >> m;
    q.close();
    s = 0;
    for (std::uint64_t i = 1; i <= n; ++i) {
        if (i * (i + 1) / 2 % m == 0) {
            ++s;
        }
    }
    o.open("problem.out");
    o << s << std::endl;
    o.close();
    return 0;
}
EOF

# GNU time counts user time in hundredths of a second, a tenth of the plain scan's: each figure
# is the least over three rounds of five compiles in a row, timed together, so that the
# rounding is a fiftieth as large; the memory is the least peak of the three.
least() {  # compiler source: "seconds kilobytes" for one compile
    for _ in 1 2 3; do
        # shellcheck disable=SC2016 # the loop's own arguments, expanded by the inner shell
        /usr/bin/time -f '%U %M' -o "$work/cost" sh -c 'for i in 1 2 3 4 5; do
            "$0" -std=c++11 -O2 "$1" -o "$2" || exit 1; done' "$1" "$2" "$work/program"
        cat "$work/cost"
    done | awk 'NR == 1 || $1 < t { t = $1 } NR == 1 || $2 < m { m = $2 } END { print t / 5, m }'
}

status=0
printf '%-8s %20s %20s %12s %12s\n' compiler "plain scan (s, MB)" "one file (s, MB)" "time ratio" \
    "memory ratio"
for compiler in g++ clang++; do
    read -r plain_time plain_kb < <(least "$compiler" "$work/plain.cpp")
    read -r file_time file_kb < <(least "$compiler" single-file/tricount.cpp)
    if ! awk -v c="$compiler" -v pt="$plain_time" -v pk="$plain_kb" -v ft="$file_time" \
        -v fk="$file_kb" -v tr="$time_ratio" -v mr="$memory_ratio" 'BEGIN {
            t = ft / pt; m = fk / pk
            printf "%-8s %11.2f %8.0f %11.2f %8.0f %12.2f %12.2f\n", c, pt, pk / 1024, ft, fk / 1024, t, m
            exit !(t <= tr && m <= mr) }'; then
        echo "compile_cost: with $compiler the one file passes $time_ratio times the plain" \
            "scan's time or $memory_ratio times its memory" >&2
        status=1
    fi
done
exit "$status"
