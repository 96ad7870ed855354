#!/usr/bin/env bash
# Every target with both compilers, warnings as errors: GCC builds the benchmarks (its
# tests run in the README's test command), Clang builds and runs every test and builds the
# benchmarks.
# About two minutes.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset bench
cmake --workflow --preset clang
cmake --preset bench -B build/bench-clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build/bench-clang
