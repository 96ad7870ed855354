#!/usr/bin/env bash
# Time of the working tree against another revision, per kind of m, on each road: the AVX-512
# road, as a processor with AVX-512 IFMA runs it; the AVX2 road, as a processor with AVX2 but not
# AVX-512 IFMA runs it (the same build kept to it at run time; for a revision without AVX2
# lanes, its scalar code, which such a processor ran); and the scalar road that every other
# processor runs (each tree built again with TRICOUNT_NO_LANES). The two trees' benchmarks run
# in turns, family by family and round after round, so that whatever else the machine does
# falls on both. For each road and family it prints the median time per call of each tree over
# the rounds and the ratio of the working tree's to the revision's: the median of the rounds'
# ratios, and the lowest and highest. A ratio below 1 is faster. Rounds whose spread is wide
# want more rounds.
#
#   bench/compare.sh [--road avx512|avx2|scalar] REV [ROUNDS]   REV: any git revision; ROUNDS: 7
#   bench/compare.sh --binaries OLD NEW [ROUNDS]             two tricount_bench binaries, one road
#   bench/compare.sh --labels A B ...                        names for the two in the table
#   bench/compare.sh --together ...                          either, both trees at once
#
# With --together the two run side by side, one a core (taskset), the cores swapped each
# round: on a host whose speed changes for minutes at a time, turns can fall unevenly, while
# this shares whatever happens between both. Each pair of rounds counts as one, its times the
# geometric means of the two, so that a core slower than the other cancels out of the ratio.
# It needs two cores, and rounds in pairs (an odd ROUNDS gets one more).
#
# About 15 seconds a round a road, once both are built (four builds of about a minute). Needs
# libbenchmark-dev. REV is built in a git worktree under build/compare/, with this tree's
# timing harness (bench/bench_count.cpp, bench/cases.hpp, bench/measured_count.hpp and
# bench/road_switch.hpp, which knows the road switch of older trees) in place of its own: both
# trees then time their library on the same numbers, the same way.
set -euo pipefail
cd "$(dirname "$0")/.."

together=0
roads=(avx512 avx2 scalar)
labels=()
while [[ ${1:-} == --together || ${1:-} == --road || ${1:-} == --labels ]]; do
    case $1 in
    --together) together=1; shift ;;
    --road) roads=("$2"); shift 2 ;;
    --labels) labels=("$2" "$3"); shift 3 ;;
    esac
done
declare -A old new old_args new_args
if [[ ${1:-} == --binaries ]]; then
    old[given]=$2 new[given]=$3 rounds=${4:-7}
    roads=(given)
    label=old this=new
else
    [[ $# -ge 1 ]] || { echo "usage: bench/compare.sh [--together] [--road R] REV [ROUNDS]" >&2; exit 2; }
    rev=$(git rev-parse --short "$1")
    rounds=${2:-7}
    tree=build/compare/$rev
    if [[ ! -d $tree ]]; then
        git worktree add --detach "$tree" "$rev" >/dev/null
    fi
    git -C "$tree" checkout --quiet -- bench
    cp bench/bench_count.cpp bench/cases.hpp bench/measured_count.hpp bench/road_switch.hpp "$tree/bench/"
    echo "compare: building $rev and the working tree (${roads[*]})"
    # The bench preset, and for the scalar road the same again without the vector code: the
    # AVX2 road takes the first of this tree, and of REV where it has AVX2 lanes (named so in
    # compiler.hpp before the roads had one name, Road::avx2 since), else the second.
    old_has_avx2=0
    if grep -rqE 'TRICOUNT_HAS_AVX2_LANES|Road::avx2' "$tree/src"; then
        old_has_avx2=1
    fi
    declare -A needed=()
    for road in "${roads[@]}"; do
        case $road in
        avx512) needed[vector]=1 ;;
        scalar) needed[scalar]=1 ;;
        avx2) needed[vector]=1; ((old_has_avx2)) || needed[scalar]=1 ;;
        *) echo "compare: no road $road" >&2; exit 2 ;;
        esac
    done
    declare -A binary=()
    for build in "${!needed[@]}"; do
        flags=()
        dir=build/bench
        if [[ $build == scalar ]]; then
            flags=(-B build/bench-scalar -DCMAKE_CXX_FLAGS=-DTRICOUNT_NO_LANES)
            dir=build/bench-scalar
        fi
        for tree_dir in "$tree" .; do
            (cd "$tree_dir" && cmake --preset bench "${flags[@]}" >/dev/null &&
                cmake --build "$dir" >/dev/null)
        done
        binary[$build]=$dir/bench/tricount_bench
    done
    for road in "${roads[@]}"; do
        case $road in
        avx512)
            old[avx512]=$tree/${binary[vector]} new[avx512]=${binary[vector]}
            old_args[avx512]=--road=avx512 new_args[avx512]=--road=avx512
            ;;
        avx2)
            new[avx2]=${binary[vector]} new_args[avx2]=--road=avx2
            if ((old_has_avx2)); then
                old[avx2]=$tree/${binary[vector]} old_args[avx2]=--road=avx2
            else
                old[avx2]=$tree/${binary[scalar]}
            fi
            ;;
        *) old[$road]=$tree/${binary[$road]} new[$road]=${binary[$road]} ;;
        esac
    done
    label=$rev this="this tree"
fi
if ((${#labels[@]} != 0)); then
    label=${labels[0]} this=${labels[1]}
fi

if ((together && rounds % 2 == 1)); then
    rounds=$((rounds + 1))
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Copies, so that a rebuild while this runs changes nothing.
for road in "${roads[@]}"; do
    cp "${old[$road]}" "$work/old-$road"
    cp "${new[$road]}" "$work/new-$road"
done

run() {  # old|new road round filter [core]: "round family nanoseconds" lines
    local pin=() args=()
    if [[ $# -ge 5 ]]; then
        pin=(taskset -c "$5")
    fi
    if [[ $1 == old && -n ${old_args[$2]:-} ]]; then
        args=("${old_args[$2]}")
    elif [[ $1 == new && -n ${new_args[$2]:-} ]]; then
        args=("${new_args[$2]}")
    fi
    "${pin[@]}" "$work/$1-$2" --benchmark_filter="$4" --benchmark_min_time=0.3 \
        --benchmark_format=csv "${args[@]}" 2>/dev/null |
        awk -F, -v round="$3" '/^"BM_Count\// {
            name = $1; gsub(/"|BM_Count\//, "", name)
            factor = $5 == "us" ? 1000 : $5 == "ms" ? 1000000 : 1
            print round, name, $3 * factor }'
}
families=$("$work/new-${roads[0]}" --benchmark_list_tests --benchmark_filter='^BM_Count/')
for ((round = 1; round <= rounds; ++round)); do
    for road in "${roads[@]}"; do
        if ((together)); then
            run old "$road" "$round" '^BM_Count/' $((round % 2)) >>"$work/old-$road.times" &
            run new "$road" "$round" '^BM_Count/' $(((round + 1) % 2)) >>"$work/new-$road.times"
            wait
        else
            # Family by family, the two trees a second apart, so that a change in the machine's
            # speed seldom falls between them; which goes first alternates, so that neither
            # always runs on a cooler machine.
            for family in $families; do
                if ((round % 2 == 1)); then
                    run old "$road" "$round" "^$family\$" >>"$work/old-$road.times"
                    run new "$road" "$round" "^$family\$" >>"$work/new-$road.times"
                else
                    run new "$road" "$round" "^$family\$" >>"$work/new-$road.times"
                    run old "$road" "$round" "^$family\$" >>"$work/old-$road.times"
                fi
            done
        fi
    done
    echo "compare: round $round of $rounds" >&2
done

rounds_told="$rounds rounds"
if ((together)); then
    rounds_told="$((rounds / 2)) pairs of rounds"
fi
for road in "${roads[@]}"; do
    echo
    echo "$road road: time per call, median of $rounds_told; ratio: $this / $label, median [lowest, highest]"
    printf '%-30s %13s %13s %22s\n' family "$label" "$this" ratio
    join <(awk '{ print $1 "-" $2, $3 }' "$work/old-$road.times" | sort) \
        <(awk '{ print $1 "-" $2, $3 }' "$work/new-$road.times" | sort) |
        awk -v together="$together" '
            {
                split($1, key, "-")
                round = together ? int((key[1] + 1) / 2) : key[1]
                id = round " " key[2]
                if (id in before) {
                    before[id] = sqrt(before[id] * $2)
                    after[id] = sqrt(after[id] * $3)
                } else {
                    before[id] = $2
                    after[id] = $3
                }
            }
            END {
                for (id in before) {
                    split(id, key, " ")
                    print key[2], before[id], after[id], after[id] / before[id]
                }
            }' |
        sort -k1,1 -k4,4n |
        awk '
            function median(list, count,    sorted, i, j, t) {
                for (i = 1; i <= count; ++i) sorted[i] = list[i]
                for (i = 2; i <= count; ++i)
                    for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) {
                        t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
                    }
                return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
            }
            function flush() {
                if (family == "") return
                printf "%-30s %10.3f us %10.3f us %8.3f [%.3f, %.3f]\n", family,
                    median(olds, n) / 1000, median(news, n) / 1000, median(ratios, n), ratios[1], ratios[n]
            }
            $1 != family { flush(); family = $1; n = 0 }
            { ++n; olds[n] = $2; news[n] = $3; ratios[n] = $4 }
            END { flush() }'
done
