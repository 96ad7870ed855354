#!/usr/bin/env bash
# Whole-process instruction counts of the release program, which are repeatable where seconds
# are not. Each divisor of the hard families runs with n = 2^64 - 2; the extra is the count
# beyond the same binary's run on "0 0", which does no factoring. Prints each family's median
# and worst, then the worst of all.
#
#   bench/instructions.sh                     the table, for the bench preset's program
#   bench/instructions.sh --all               also every divisor's count
#   bench/instructions.sh --preset NAME       another preset's program: portable, m32, ...
#   bench/instructions.sh --qemu              count under qemu-user instead of valgrind
#
# valgrind's callgrind counts by default. qemu-user serves where valgrind cannot run the
# program, such as 32-bit x86 on a kernel without 32-bit support, and is chosen for it: its
# log gives each translated block's instructions and each execution of a block, whose sum is
# the count. It agrees with valgrind's extra to within about 1% (it counts a block whole even
# when an exit cuts it short), though not on the start-up: compare extras, not totals.
# About six minutes; --preset m32 about twice that.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=bench
counter=valgrind
all=no
while (($# != 0)); do
    case $1 in
    --all) all=yes ;;
    --preset) preset=$2; shift ;;
    --qemu) counter=qemu ;;
    *) echo "usage: bench/instructions.sh [--all] [--preset NAME] [--qemu]" >&2; exit 2 ;;
    esac
    shift
done

cmake --workflow --preset bench >/dev/null
lister=build/bench/bench/tricount_bench
if [[ $preset != bench ]]; then
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --target tricount >/dev/null
fi
program=build/$preset/tricount
description=$(file -b "$program")
case $description in
*"Intel 80386"*) qemu="qemu-i386"; counter=qemu ;;
*x86-64*) qemu="qemu-x86_64" ;;
*) echo "instructions.sh: no counter for $description" >&2; exit 1 ;;
esac
tool=$([[ $counter == valgrind ]] && echo valgrind || echo "$qemu")
command -v "$tool" >/dev/null || { echo "instructions.sh: needs $tool" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Copies, so that a rebuild while this runs changes nothing.
cp "$program" "$work/tricount"
program=$work/tricount
cp "$lister" "$work/tricount_bench"
lister=$work/tricount_bench

instructions() {  # n m -> whole-process instruction count
    printf '%s %s\n' "$1" "$2" >"$work/problem.in"
    if [[ $counter == valgrind ]]; then
        (cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" 2>&1) |
            sed -n 's/.*refs: *//p' | tr -d ,
    else
        (cd "$work" && "$qemu" -d in_asm,exec,nochain -D /dev/stderr "$program" 2>&1 >/dev/null) |
            awk '/^IN:/ { in_block = 1; first = ""; size = 0; next }
                 in_block && /^0x[0-9a-f]+:/ { if (first == "") first = $1; ++size; next }
                 in_block { sub(/^0x0*/, "", first); sub(/:$/, "", first); sizes[first] = size; in_block = 0 }
                 /^Trace/ { split($4, field, "/"); pc = field[2]; sub(/^0*/, "", pc); total += sizes[pc] }
                 END { print total }'
    fi
}

baseline=$(instructions 0 0)
echo "program: build/$preset/tricount ($(cut -d, -f1-5 <<<"$description" | sed 's/, BuildID.*//'))"
echo "counter: $counter$([[ $counter == qemu ]] && echo " ($qemu)")"
echo "run on \"0 0\": $baseline instructions"
echo

"$lister" --list-cases | while read -r family m; do
    total=$(instructions 18446744073709551614 "$m")
    echo "$family $m $total $((total - baseline))"
done >"$work/counts"

if [[ $all == yes ]]; then
    printf '%-30s %22s %12s %12s\n' family m total extra
    awk '{ printf "%-30s %22s %12d %12d\n", $1, $2, $3, $4 }' "$work/counts"
    echo
fi

printf '%-30s %8s %14s %14s %22s\n' family divisors "median extra" "worst extra" "worst m"
for family in $(cut -d' ' -f1 "$work/counts" | uniq); do
    grep "^$family " "$work/counts" | sort -k4,4n | awk -v family="$family" '
        { extra[NR] = $4; m[NR] = $2 }
        END { printf "%-30s %8d %14d %14d %22s\n", family, NR, extra[int((NR + 1) / 2)], extra[NR], m[NR] }'
done
sort -k4,4n "$work/counts" | tail -n 1 |
    awk '{ printf "\nworst of all: %d extra instructions (%s, m = %s)\n", $4, $1, $2 }'
