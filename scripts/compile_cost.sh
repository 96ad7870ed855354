#!/usr/bin/env bash
# What the one file costs to compile, as a judge compiles it: user time and peak memory of
# `COMPILER -std=c++20 -O2 single-file/tricount.cpp`, with g++ and clang++, beside the plain
# scan written as one file (below), best of three runs each, in the same run. Prints the
# ratios; fails when the single file's peak memory passes the limit with either compiler.
#
#   scripts/compile_cost.sh [--memory-limit MB]      default 160 MB
#
# About 20 seconds. Needs GNU time (Debian: time) and both compilers.
set -euo pipefail
cd "$(dirname "$0")/.."

limit_mb=160
if [[ ${1:-} == --memory-limit ]]; then
    limit_mb=$2
fi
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

best() {  # compiler source: "seconds kilobytes", the least of each over three runs
    for _ in 1 2 3; do
        /usr/bin/time -f '%U %M' -o "$work/cost" "$1" -std=c++20 -O2 "$2" -o "$work/program"
        cat "$work/cost"
    done | sort -n | awk 'NR == 1 { t = $1 } { if (m == "" || $2 < m) m = $2 } END { print t, m }'
}

status=0
printf '%-8s %24s %24s %12s\n' compiler "plain scan (s, MB)" "single file (s, MB)" "time ratio"
for compiler in g++ clang++; do
    read -r plain_time plain_kb < <(best "$compiler" "$work/plain.cpp")
    read -r single_time single_kb < <(best "$compiler" single-file/tricount.cpp)
    awk -v c="$compiler" -v pt="$plain_time" -v pk="$plain_kb" -v st="$single_time" \
        -v sk="$single_kb" 'BEGIN {
            printf "%-8s %15.2f %8.0f %15.2f %8.0f %12.2f\n", c, pt, pk / 1024, st, sk / 1024, st / pt }'
    if ((single_kb > limit_mb * 1024)); then
        echo "compile_cost: $compiler peaks at $((single_kb / 1024)) MB on the single file," \
            "past the limit of $limit_mb MB" >&2
        status=1
    fi
done
exit "$status"
