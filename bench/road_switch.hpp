// The benchmarks' --road=avx512, --road=avx2 and --road=scalar, on this tree's road switch
// (number/roads.hpp) or, where bench/compare.sh builds this harness in an older tree, on that
// tree's: in trees before the roads had one name, the vector code's limit lived in
// number/compiler.hpp, and trees before the AVX2 lanes could only switch the vector code off;
// those whose bench/CMakeLists.txt does not define TRICOUNT_BENCH_ROAD_SWITCH have neither. A
// road a tree does not have is its scalar road, which the processors of that road ran.
#pragma once

#include <cstring>

#if __has_include("number/roads.hpp")
#include "number/roads.hpp"
#define TRICOUNT_BENCH_ROADS 3
#else
#include "number/compiler.hpp"
#if !defined(TRICOUNT_BENCH_ROAD_SWITCH)
#define TRICOUNT_BENCH_ROADS 0
#elif defined(TRICOUNT_HAS_AVX2_LANES) && TRICOUNT_HAS_AVX2_LANES
#define TRICOUNT_BENCH_ROADS 2
#elif defined(TRICOUNT_HAS_AVX512_IFMA) && TRICOUNT_HAS_AVX512_IFMA
#define TRICOUNT_BENCH_ROADS 1
#else
#define TRICOUNT_BENCH_ROADS 0
#endif
#endif

namespace tricount::bench {

/// Keeps the library to the road named by flag (--road=avx512, --road=avx2 or --road=scalar);
/// false for any other flag.
inline bool take_road(const char* flag) {
    const bool avx512 = std::strcmp(flag, "--road=avx512") == 0;
    const bool avx2 = std::strcmp(flag, "--road=avx2") == 0;
    const bool scalar = std::strcmp(flag, "--road=scalar") == 0;
    if (!avx512 && !avx2 && !scalar) {
        return false;
    }
#if TRICOUNT_BENCH_ROADS == 3
    using detail::Road;
    detail::limit_roads(avx512 ? Road::avx512 : avx2 ? Road::avx2 : Road::scalar);
#elif TRICOUNT_BENCH_ROADS == 2
    detail::limit_vector_code(avx512 ? detail::VectorCode::avx512
                              : avx2 ? detail::VectorCode::avx2
                                     : detail::VectorCode::none);
#elif TRICOUNT_BENCH_ROADS == 1
    detail::switch_vector_code(avx512);
#endif
    return true;
}

}  // namespace tricount::bench
