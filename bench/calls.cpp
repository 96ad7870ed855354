// Instructions per library call: one call for each divisor of a family, n = 2^64 - 2, each
// collected on its own and dumped with its divisor as the label. Run under valgrind
// --tool=callgrind --collect-atstart=no --combine-dumps=yes, as bench/calls.sh does, for
// percentiles over thousands of divisors where whole-process counts would be too slow.
//
//   tricount_calls FAMILY      a family of bench/cases.hpp, many_two_primes_of_32_bits (3,000)
//                              or many_two_primes_of_32_bits_15000
//
// Built with TRICOUNT_BENCH_SINGLE_FILE (tricount_calls_single_file), the same calls go to the
// one-file program's count.
#include <valgrind/callgrind.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cases.hpp"
#include "measured_count.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tricount_calls FAMILY\n");
        return 2;
    }
    std::vector<tricount::bench::Family> families = tricount::bench::families();
    families.push_back(tricount::bench::many_two_primes_of_32_bits());
    families.push_back(tricount::bench::many_two_primes_of_32_bits(15000));
    for (const tricount::bench::Family& family : families) {
        if (family.name != argv[1]) {
            continue;
        }
        for (const std::uint64_t m : family.divisors) {
            const std::string label = std::to_string(m);
            CALLGRIND_ZERO_STATS;
            CALLGRIND_TOGGLE_COLLECT;
            const std::uint64_t result = tricount::bench::measured_count(UINT64_MAX - 1, m);
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_DUMP_STATS_AT(label.c_str());
            if (result > UINT64_MAX - 1) {  // never: keeps the call from being optimized away
                return 1;
            }
        }
        return 0;
    }
    std::fprintf(stderr, "tricount_calls: no family %s\n", argv[1]);
    return 2;
}
