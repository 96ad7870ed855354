#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time (default 60 s, or the first argument),
# starting from the seed corpus in fuzz/corpus. Fails on any finding, leaving the input
# that caused it in build/fuzz/findings: make it a named regression test.
# About 70 seconds at the default.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
cmake --workflow --preset fuzz
root=$(pwd)
findings="$root/build/fuzz/findings"
mkdir -p "$findings"
fuzz() {  # target: runs it, leaving its log and whether it passed beside it
    local target=$1 corpus
    corpus=$(mktemp -d)  # what the run learns; the seeds in the repo stay as they are
    if "$root/build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
        "$corpus" "$root/fuzz/corpus/$target" >"$root/build/fuzz/$target.log" 2>&1; then
        echo passed >"$root/build/fuzz/$target.result"
    else
        echo failed >"$root/build/fuzz/$target.result"
    fi
    rm -rf "$corpus"
}

# One target a core, side by side.
echo "fuzz: count and program, $seconds s each"
fuzz count &
fuzz program &
wait
status=0
for target in count program; do
    if [[ $(cat "$root/build/fuzz/$target.result") != passed ]]; then
        echo "fuzz: $target found a failure:"
        tail -n 40 "$root/build/fuzz/$target.log"
        ls -l "$findings"
        status=1
    else
        echo "fuzz: $target"
        grep -E '^(stat::number_of_executed_units|Done)' "$root/build/fuzz/$target.log" || true
    fi
done
exit "$status"
