// The three roads through the factorizer and the switch between them: the AVX-512 road (IFMA's
// lanes), the AVX2 road (AVX2's lanes of doubles) and the scalar road, which every processor
// can take. A processor takes the widest it has; the tests and the benchmarks may keep it to a
// narrower one, so that one machine runs the code of all three. Every road gives the same
// factors and the same count.
//
// Declarations only: whether a processor has a vector road is asked in the files of that road
// (avx512.cpp, avx2.cpp), and no file that includes this one sees any vector code.
#pragma once

#include <atomic>

#include "number/compiler.hpp"

namespace tricount::detail {

/// The roads, widest first.
enum class Road : unsigned char { avx512, avx2, scalar };

/// The widest road the limit lets a call take; limit_roads() sets it.
inline std::atomic<Road> road_limit_now{Road::avx512};

/// Keeps the roads to widest or narrower, so that the code of a processor without the wider
/// lanes runs as it would there, or lifts the limit again: for the tests and the benchmarks.
/// The program never limits them. It holds for the calls that start after it; every road is
/// exact, so a call that overlaps it still is.
inline void limit_roads(Road widest) noexcept {
    road_limit_now.store(widest, std::memory_order_relaxed);
}

/// The limit limit_roads() set last.
[[nodiscard]] inline Road road_limit() noexcept {
    return road_limit_now.load(std::memory_order_relaxed);
}

/// Whether the limit lets a call take road.
[[nodiscard]] inline bool road_allowed(Road road) noexcept {
    return static_cast<unsigned char>(road_limit()) <= static_cast<unsigned char>(road);
}

#if TRICOUNT_HAS_VECTOR_CODE
namespace avx512 {
/// Whether a call takes the AVX-512 road: this processor has AVX-512 IFMA and DQ, its system
/// keeps the 512-bit registers, and the limit allows it.
[[nodiscard]] bool available() noexcept;
}  // namespace avx512

namespace avx2 {
/// Whether the AVX2 road's code runs: this processor has AVX2 and FMA, its system keeps the
/// 256-bit registers, and the limit allows it (on the AVX-512 road too, for what that road
/// leaves to AVX2's lanes).
[[nodiscard]] bool available() noexcept;
}  // namespace avx2
#endif

/// The road a call takes now: the widest that the processor has and the limit allows.
[[nodiscard]] inline Road road() noexcept {
#if TRICOUNT_HAS_VECTOR_CODE
    if (avx512::available()) {
        return Road::avx512;
    }
    if (avx2::available()) {
        return Road::avx2;
    }
#endif
    return Road::scalar;
}

}  // namespace tricount::detail
