// Whether a call takes the AVX-512 road, asked of the processor at each use: a load and a test.
#include "number/roads.hpp"

#if TRICOUNT_HAS_VECTOR_CODE

namespace tricount::detail::avx512 {

// Every processor with IFMA so far has DQ, whose 64-bit products the trial division takes.
bool available() noexcept {
    return road_allowed(Road::avx512) && __builtin_cpu_supports("avx512ifma") != 0 &&
           __builtin_cpu_supports("avx512dq") != 0;
}

}  // namespace tricount::detail::avx512

#endif
