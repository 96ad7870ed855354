#!/usr/bin/env bash
# Instructions per library call over a whole family, n = 2^64 - 2 (valgrind's callgrind,
# collecting only inside each call): the median, the 90th, 99th and 99.9th percentiles (by
# nearest rank) and the worst.
#
#   bench/calls.sh [--single-file] [FAMILY]
#                               default: many_two_primes_of_32_bits, 3,000 divisors;
#                               many_two_primes_of_32_bits_15000 for 15,000 (a minute);
#                               --single-file: the one-file program's calls instead
# About ten seconds once the bench preset is built.
set -euo pipefail
cd "$(dirname "$0")/.."

harness=tricount_calls
if [[ ${1:-} == --single-file ]]; then
    harness=tricount_calls_single_file
    shift
fi
family=${1:-many_two_primes_of_32_bits}
command -v valgrind >/dev/null || { echo "calls.sh: needs valgrind" >&2; exit 1; }
cmake --workflow --preset bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

valgrind --tool=callgrind --collect-atstart=no --combine-dumps=yes \
    --callgrind-out-file="$work/calls" build/bench/bench/$harness "$family" 2>/dev/null
# Each dump: "desc: Trigger: Client Request: M", then "summary: INSTRUCTIONS".
awk '/^desc: Trigger: Client Request: / { m = $5 } /^summary: / && m != "" { print $2, m; m = "" }' \
    "$work/calls" | sort -n >"$work/costs"

calls=$(wc -l <"$work/costs")
((calls != 0)) || { echo "calls.sh: no calls measured for $family" >&2; exit 1; }
rank() { awk -v p="$1" -v n="$calls" 'BEGIN { r = int(p * n); if (r < p * n) r++; print (r < 1 ? 1 : r) }'; }
at() { sed -n "$(rank "$1")p" "$work/costs" | cut -d' ' -f1; }
echo "$harness, family: $family, $calls calls, instructions per call"
printf '%10s %10s %10s %10s %10s %22s\n' median p90 p99 p99.9 worst "worst m"
printf '%10d %10d %10d %10d %10d %22s\n' "$(at 0.5)" "$(at 0.9)" "$(at 0.99)" "$(at 0.999)" \
    "$(tail -n 1 "$work/costs" | cut -d' ' -f1)" "$(tail -n 1 "$work/costs" | cut -d' ' -f2)"
