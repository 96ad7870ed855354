#!/usr/bin/env bash
# Whole-process instruction counts of the release program (valgrind --tool=callgrind), which
# are repeatable where seconds are not. Each divisor of the hard families runs with
# n = 2^64 - 2; the extra is the count beyond the same binary's run on "0 0", which does no
# factoring. Prints each family's median and worst, then the worst of all.
#
#   bench/instructions.sh            the table
#   bench/instructions.sh --all      also every divisor's count
set -euo pipefail
cd "$(dirname "$0")/.."

command -v valgrind >/dev/null || { echo "instructions.sh: needs valgrind" >&2; exit 1; }
cmake --workflow --preset bench >/dev/null
program=build/bench/tricount
lister=build/bench/bench/tricount_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

instructions() {  # n m -> whole-process instruction count
    printf '%s %s\n' "$1" "$2" >"$work/problem.in"
    (cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$OLDPWD/$program" 2>&1) |
        sed -n 's/.*refs: *//p' | tr -d ,
}

baseline=$(instructions 0 0)
echo "program: $program ($(file -b "$program" | cut -d, -f1-5 | sed 's/, BuildID.*//'))"
echo "run on \"0 0\": $baseline instructions"
echo

"$lister" --list-cases | while read -r family m; do
    total=$(instructions 18446744073709551614 "$m")
    echo "$family $m $total $((total - baseline))"
done >"$work/counts"

if [[ "${1:-}" == "--all" ]]; then
    printf '%-24s %22s %12s %12s\n' family m total extra
    awk '{ printf "%-24s %22s %12d %12d\n", $1, $2, $3, $4 }' "$work/counts"
    echo
fi

printf '%-24s %8s %14s %14s %22s\n' family divisors "median extra" "worst extra" "worst m"
for family in $(cut -d' ' -f1 "$work/counts" | uniq); do
    grep "^$family " "$work/counts" | sort -k4,4n | awk -v family="$family" '
        { extra[NR] = $4; m[NR] = $2 }
        END { printf "%-24s %8d %14d %14d %22s\n", family, NR, extra[int((NR + 1) / 2)], extra[NR], m[NR] }'
done
sort -k4,4n "$work/counts" | tail -n 1 |
    awk '{ printf "\nworst of all: %d extra instructions (%s, m = %s)\n", $4, $1, $2 }'
