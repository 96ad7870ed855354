#!/usr/bin/env bash
# tricount's factorizer against the best factoring tools, on the same m in one run: whole-process
# instructions (valgrind's callgrind) beyond each tool's trivial run, per kind of m.
#
#   tricount            examples/factor.cpp on the library, `tricount_factor M`, beyond M = 1
#   GNU factor          `factor M`, beyond `factor 1`
#   PARI/GP             a script `factor(M);` run by `gp -q -f`, beyond `factor(1);`
#
# Each only factors m. Valgrind runs no AVX-512, so tricount's figures are its AVX2 road's on a
# host with AVX2 and FMA, its scalar code's elsewhere; the scalar code's are also counted in a
# build of its own (TRICOUNT_NO_LANES, as the one file, Windows and ARM build it). Prints each
# family's median and worst for each, and tricount's ratios to the better peer's on each road.
#
#   bench/peers.sh [--all] [FAMILY ...]     --all also lists every m; default: every kind below
#   bench/peers.sh --data FILE [...]        also writes the table as data, for bench/plots.sh
# About seven minutes for every kind.
set -euo pipefail
cd "$(dirname "$0")/.."

all=no
data=
families=()
while (($# != 0)); do
    case $1 in
    --all) all=yes ;;
    --data) data=$2; shift ;;
    *) families+=("$1") ;;
    esac
    shift
done
if ((${#families[@]} == 0)); then
    families=(uniform_40_to_64_bits prime_12_16_bits_times_48_52 three_primes_of_21_bits
        prime_24_bits_times_40_bits two_primes_of_32_bits primes_near_2_64 prime_squares_near_2_64)
fi

for tool in valgrind factor gp; do
    command -v "$tool" >/dev/null ||
        { echo "peers.sh: needs $tool (Debian: valgrind, coreutils, pari-gp)" >&2; exit 1; }
done
cmake --workflow --preset bench >/dev/null
cmake --preset bench -B build/bench-scalar -D CMAKE_CXX_FLAGS=-DTRICOUNT_NO_LANES >/dev/null
cmake --build build/bench-scalar --target tricount_factor >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Copies, so that a rebuild while this runs changes nothing.
program=$work/tricount_factor
cp build/bench/bench/tricount_factor "$program"
scalar_program=$work/tricount_factor_scalar
cp build/bench-scalar/bench/tricount_factor "$scalar_program"
lister=$work/tricount_bench
cp build/bench/bench/tricount_bench "$lister"

refs() {  # command... -> whole-process instruction count, run in $work
    (cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null) |
        sed -n 's/.*refs: *//p' | tr -d ,
}
tricount_refs() {
    refs "$program" "$1"
}
scalar_refs() {
    refs "$scalar_program" "$1"
}
gp_refs() {
    printf 'factor(%s);\n' "$1" >"$work/factor.gp"
    refs gp -q -f "$work/factor.gp" </dev/null
}

tricount_base=$(tricount_refs 1)
scalar_base=$(scalar_refs 1)
factor_base=$(refs factor 1)
gp_base=$(gp_refs 1)
echo "trivial runs: tricount $tricount_base, its scalar code $scalar_base, factor $factor_base," \
    "gp $gp_base instructions"
echo "$(factor --version | head -n 1); PARI/GP $(gp --version-short 2>&1)"
echo

"$lister" --list-cases >"$work/cases"
for family in "${families[@]}"; do
    grep -q "^$family " "$work/cases" || { echo "peers.sh: no family $family" >&2; exit 1; }
    grep "^$family " "$work/cases" | while read -r _ m; do
        echo "$family $m $(($(tricount_refs "$m") - tricount_base))" \
            "$(($(refs factor "$m") - factor_base)) $(($(gp_refs "$m") - gp_base))" \
            "$(($(scalar_refs "$m") - scalar_base))"
    done
done >"$work/counts"

if [[ $all == yes ]]; then
    printf '%-30s %22s %10s %10s %10s %10s\n' family m tricount scalar factor gp
    awk '{ printf "%-30s %22s %10d %10d %10d %10d\n", $1, $2, $3, $6, $4, $5 }' "$work/counts"
    echo
fi

# Median (the middle value, the lower of the two middle ones for an even count) and worst.
summary() {  # family column
    grep "^$1 " "$work/counts" | cut -d' ' -f"$2" | sort -n |
        awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[NR] }'
}
# tricount's median and worst over the better peer's of each.
ratios() {  # median worst
    awk -v tm="$1" -v tw="$2" -v fm="$f_median" -v fw="$f_worst" -v gm="$g_median" \
        -v gw="$g_worst" 'BEGIN {
            bm = fm < gm ? fm : gm; bw = fw < gw ? fw : gw
            printf "%.2f / %.2f", tm / bm, tw / bw }'
}
printf '%-30s %8s %21s %21s %21s %21s %15s %15s\n' "family (median / worst extra)" divisors \
    tricount "its scalar code" "GNU factor" PARI/GP "ratio to best" "scalar's ratio"
if [[ -n $data ]]; then
    echo "# family divisors tricount_median tricount_worst factor_median factor_worst" \
        "gp_median gp_worst scalar_median scalar_worst" >"$data"
fi
for family in "${families[@]}"; do
    read -r t_median t_worst < <(summary "$family" 3)
    read -r f_median f_worst < <(summary "$family" 4)
    read -r g_median g_worst < <(summary "$family" 5)
    read -r s_median s_worst < <(summary "$family" 6)
    count=$(grep -c "^$family " "$work/counts")
    printf '%-30s %8d %10d / %8d %10d / %8d %10d / %8d %10d / %8d %15s %15s\n' "$family" \
        "$count" "$t_median" "$t_worst" "$s_median" "$s_worst" "$f_median" "$f_worst" \
        "$g_median" "$g_worst" "$(ratios "$t_median" "$t_worst")" \
        "$(ratios "$s_median" "$s_worst")"
    if [[ -n $data ]]; then
        echo "$family $count $t_median $t_worst $f_median $f_worst $g_median $g_worst" \
            "$s_median $s_worst" >>"$data"
    fi
done
