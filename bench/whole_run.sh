#!/usr/bin/env bash
# A whole run of the one-file program, built statically as a judge would, on the hardest m we
# keep ((2^32 - 17)(2^32 - 5), n = 2^64 - 2) against a run on "0 0": each from a folder of its
# own, in blocks of 20 runs that take turns, so that whatever else the machine does falls on
# both; prints each median and their ratio. The one file is held to 1.10 at most.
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
mkdir "$work/zero" "$work/hard"
echo "0 0" >"$work/zero/problem.in"
echo "18446744073709551614 18446743979220271189" >"$work/hard/problem.in"
for ((block = 0; block < blocks; ++block)); do
    for run in zero hard; do
        hyperfine -N --warmup 3 --runs 20 --export-json "$work/block.json" \
            "env -C $work/$run $work/tricount" >/dev/null 2>&1
        # The run times in seconds, one a line, from the "times" list.
        awk '/"times"/ { inside = 1; next } inside && /\]/ { inside = 0 }
             inside { gsub(/[ ,]/, ""); if ($0 != "") print $0 * 1e6 }' \
            "$work/block.json" >>"$work/$run.times"
    done
done
[[ $(cat "$work/hard/problem.out") == 4 ]] || { echo "whole_run: wrong count" >&2; exit 1; }
median() { sort -n "$1" | awk '{ t[NR] = $1 } END { print NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'; }
zero=$(median "$work/zero.times")
hard=$(median "$work/hard.times")
awk -v z="$zero" -v h="$hard" -v n="$((blocks * 20))" 'BEGIN {
    printf "\"0 0\": %.0f us; the hardest m: %.0f us; ratio %.3f (medians of %d runs each)\n", z, h, h / z, n }'
