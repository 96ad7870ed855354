#!/usr/bin/env bash
# Every test under AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first report.
# About a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake --workflow --preset sanitize
