#!/usr/bin/env bash
# Draws the two plots of docs/performance.md with gnuplot (Debian: gnuplot-nox), into docs/:
#
#   docs/scan-versus-count.png   time of one call against n, log-log: the plain scan and
#                                tricount, from Google Benchmark's JSON output
#   docs/peers.png               whole-process instructions per kind of m: tricount (the road
#                                valgrind runs here, and the scalar code), GNU factor and
#                                PARI/GP, median and worst, from bench/peers.sh
#
#   bench/plots.sh                 runs both measurements (peers.sh takes about seven minutes)
#   bench/plots.sh --peers FILE    takes the peers' table from an earlier peers.sh --data FILE
# About eight minutes, most of it peers.sh; a minute with --peers.
set -euo pipefail
cd "$(dirname "$0")/.."

peers_data=
if [[ ${1:-} == --peers ]]; then
    peers_data=$2
fi
command -v gnuplot >/dev/null || { echo "plots.sh: needs gnuplot (gnuplot-nox)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p docs

cmake --workflow --preset bench >/dev/null
build/bench/bench/tricount_bench --benchmark_filter='BM_PlainScan|BM_CountAtTheScansSize' \
    --benchmark_out="$work/scan.json" --benchmark_out_format=json >/dev/null
# One "name" and one "real_time" line per benchmark, in microseconds as the benchmarks ask.
awk -F'"' '/"name":/ { name = $4 }
           /"real_time":/ { split(name, part, "/"); gsub(/[^0-9.e+-]/, "", $3)
                            print part[1], part[2], $3 }' "$work/scan.json" >"$work/scan"
grep '^BM_PlainScan ' "$work/scan" | cut -d' ' -f2,3 >"$work/plain"
grep '^BM_CountAtTheScansSize ' "$work/scan" | cut -d' ' -f2,3 >"$work/count"

gnuplot <<EOF
set terminal pngcairo size 900,560 font "sans,11"
set output "docs/scan-versus-count.png"
set title "One count of the T(i), i <= n, divisible by m = (2^{32} - 17)(2^{32} - 5)"
set logscale xy
set format x "10^{%L}"
set format y "10^{%L}"
set xlabel "n"
set ylabel "time per call (microseconds, this machine)"
set key top left
set grid
plot "$work/plain" using 1:2 with linespoints lw 2 pt 7 title "plain scan, one remainder per i", \
     "$work/count" using 1:2 with linespoints lw 2 pt 5 title "tricount"
EOF

if [[ -z $peers_data ]]; then
    peers_data=$work/peers
    bench/peers.sh --data "$peers_data"
fi
# A label, then tricount's, GNU factor's, PARI/GP's and tricount's scalar code's medians and
# worsts, one kind of m a row.
awk 'BEGIN {
         label["uniform_40_to_64_bits"] = "uniform in\\n[2^{40}, 2^{64})"
         label["prime_12_16_bits_times_48_52"] = "a 12-16-bit prime\\nx a 48-52-bit one"
         label["three_primes_of_21_bits"] = "three primes\\nof 21 bits"
         label["prime_24_bits_times_40_bits"] = "a 24-bit prime\\nx a 40-bit one"
         label["two_primes_of_32_bits"] = "two primes\\nof 32 bits"
         label["primes_near_2_64"] = "primes\\nnear 2^{64}"
         label["prime_squares_near_2_64"] = "prime squares\\nnear 2^{64}"
     }
     !/^#/ { name = $1 in label ? label[$1] : $1
             print "\"" name "\"", $3, $4, $5, $6, $7, $8, $9, $10 }' "$peers_data" >"$work/peers.table"

gnuplot <<EOF
set terminal pngcairo size 1400,560 font "sans,11"
set output "docs/peers.png"
set title "Whole-process instructions beyond each program's trivial run, per kind of m"
set logscale y
set format y "10^{%L}"
set ylabel "instructions (dark: median, light: worst)"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set xtics scale 0 font ",10"
set bmargin 4
set key outside right top
set grid ytics
plot "$work/peers.table" using 2:xtic(1) title "tricount median" lc rgb "#1b7837", \
     "" using 8 title "tricount scalar median" lc rgb "#762a83", \
     "" using 4 title "GNU factor median" lc rgb "#2166ac", \
     "" using 6 title "PARI/GP median" lc rgb "#b2182b", \
     "" using 3 title "tricount worst" lc rgb "#a6dba0", \
     "" using 9 title "tricount scalar worst" lc rgb "#c2a5cf", \
     "" using 5 title "GNU factor worst" lc rgb "#92c5de", \
     "" using 7 title "PARI/GP worst" lc rgb "#f4a582"
EOF
echo "plots.sh: wrote docs/scan-versus-count.png and docs/peers.png"
