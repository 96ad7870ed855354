// Whether the AVX2 road's code runs, asked of the processor at each use: a load and a test.
#include "number/roads.hpp"

#if TRICOUNT_HAS_VECTOR_CODE

namespace tricount::detail::avx2 {

// Its arithmetic is exact only in IEEE doubles, which -ffast-math gives up: there it never runs.
bool available() noexcept {
#if defined(__FAST_MATH__)
    return false;
#else
    return road_allowed(Road::avx2) && __builtin_cpu_supports("avx2") != 0 &&
           __builtin_cpu_supports("fma") != 0;
#endif
}

}  // namespace tricount::detail::avx2

#endif
