#!/usr/bin/env bash
# A whole run of the one-file program, built statically as a judge would, on hard m against a
# run on "0 0", n = 2^64 - 2: (2^32 - 17)(2^32 - 5), the two largest 32-bit primes, which
# Fermat's step splits at once, and 11399412818277733021, two 32-bit primes the curves take 18
# tries to part (nine products of two random 32-bit primes in ten take 16 or fewer). Each from
# a folder of its own, in blocks of 20 runs that take turns, so that whatever else the machine
# does falls on all; prints each median and its ratio to the run on "0 0". The one file is held
# to 1.10 at most.
#
#   bench/whole_run.sh [BLOCKS]      default 25, 500 runs of each
#
# About 20 seconds. Needs hyperfine.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v hyperfine >/dev/null || { echo "whole_run: needs hyperfine" >&2; exit 1; }

blocks=${1:-25}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++11 -O2 -static single-file/tricount.cpp -o "$work/tricount"
mkdir "$work/zero" "$work/close" "$work/curves"
echo "0 0" >"$work/zero/problem.in"
echo "18446744073709551614 18446743979220271189" >"$work/close/problem.in"
echo "18446744073709551614 11399412818277733021" >"$work/curves/problem.in"
runs=(zero close curves)
for ((block = 0; block < blocks; ++block)); do
    for run in "${runs[@]}"; do
        hyperfine -N --warmup 3 --runs 20 --export-json "$work/block.json" \
            "env -C $work/$run $work/tricount" >/dev/null 2>&1
        # The run times in seconds, one a line, from the "times" list.
        awk '/"times"/ { inside = 1; next } inside && /\]/ { inside = 0 }
             inside { gsub(/[ ,]/, ""); if ($0 != "") print $0 * 1e6 }' \
            "$work/block.json" >>"$work/$run.times"
    done
done
[[ $(cat "$work/close/problem.out") == 4 && $(cat "$work/curves/problem.out") == 6 ]] ||
    { echo "whole_run: wrong count" >&2; exit 1; }
median() { sort -n "$1" | awk '{ t[NR] = $1 } END { print NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'; }
zero=$(median "$work/zero.times")
echo "\"0 0\": $(printf '%.0f' "$zero") us, median of $((blocks * 20)) runs"
for run in close curves; do
    awk -v z="$zero" -v h="$(median "$work/$run.times")" -v name="$run" 'BEGIN {
        printf "%s: %.0f us, ratio %.3f\n", name == "close" ? "(2^32 - 17)(2^32 - 5)" : "11399412818277733021", h, h / z }'
done
