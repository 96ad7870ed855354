// The count a harness measures: the library's, or, built with TRICOUNT_BENCH_SINGLE_FILE, the
// one-file program's, so that both harnesses of each kind time the same calls.
#pragma once

#include <cstdint>

#if defined(TRICOUNT_BENCH_SINGLE_FILE)
#include "../tests/single_file.hpp"
#else
#include "tricount/count.hpp"
#endif

namespace tricount::bench {

inline std::uint64_t measured_count(std::uint64_t n, std::uint64_t m) {
#if defined(TRICOUNT_BENCH_SINGLE_FILE)
    return single_file::native.count(n, m);
#else
    return count_triangular_multiples(n, m);
#endif
}

}  // namespace tricount::bench
