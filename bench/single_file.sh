#!/usr/bin/env bash
# The one-file program's time per call beside the library's scalar road, kind by kind of m: the
# bench preset built again with TRICOUNT_NO_LANES (as a processor without vector code runs the
# library), and bench/compare.sh holding its two harnesses to each other, family by family in
# turn. The ratio is the one file's time over the library's; the one file is held to 3 at most.
#
#   bench/single_file.sh [ROUNDS]      default 5
#
# About a minute to build, then some 15 seconds a round. Needs libbenchmark-dev.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-5}
cmake --preset bench -B build/bench-scalar -DCMAKE_CXX_FLAGS=-DTRICOUNT_NO_LANES >/dev/null
cmake --build build/bench-scalar --target tricount_bench tricount_bench_single_file >/dev/null
exec bench/compare.sh --labels library "one file" --binaries build/bench-scalar/bench/tricount_bench \
    build/bench-scalar/bench/tricount_bench_single_file "$rounds"
