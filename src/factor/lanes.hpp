// The door to the vector code: what the scalar code may call of it, declared. Each is defined in
// a file named for its instruction set, compiled for that set alone, and is called only where
// its road's available() says yes (number/roads.hpp); no file that includes this one sees a
// vector type or instruction.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "number/roads.hpp"

#if TRICOUNT_HAS_VECTOR_CODE

namespace tricount::detail {

namespace avx512 {

/// Trial division by extended_trial_primes, the primes from trial_limit to extended_trial_limit,
/// eight at a time, from the next-th of them on (counting from 0): the least that divides x, or
/// 0. next then tells where to go on for x / p (at p, which may divide it again), or is past the
/// last of them (trial_division_avx512.cpp).
[[nodiscard]] TRICOUNT_AVX512 std::uint64_t trial_division(std::uint64_t x,
                                                           std::size_t& next) noexcept;

/// The lanes' curves take n below this: Montgomery52's limit (montgomery_avx512.hpp).
inline constexpr std::uint64_t ecm_small_below = std::uint64_t{1} << 50U;

/// ecm(n, EcmReach::small, curves) for n odd, composite and below ecm_small_below, eight curves
/// at a time in the lanes, to the bounds of ecm_lanes_plan (ecm_avx512.cpp).
[[nodiscard]] TRICOUNT_AVX512 std::uint64_t ecm_small(std::uint64_t n, unsigned& curves) noexcept;
/// The batch-th eight curves of ecm_small() modulo n, odd, above 1 and below ecm_small_below,
/// for the tests: each lane's stage 2 product (in [0, n)), whose gcd with n is the product of
/// the primes of n that curve found; every one n where the family stopped first.
[[nodiscard]] TRICOUNT_AVX512 std::array<std::uint64_t, 8> ecm_small_trace(
    std::uint64_t n, std::uint64_t batch) noexcept;

/// Stage 2's product of giant - baby over a plan's pairs, each giant against eight babies at a
/// time, those not paired with it taken as 1: baby_masks is the plan's (a word for each giant,
/// bit i for the i-th baby), baby_count its babies, a multiple of eight. giants[i] is the
/// giant first_giant() + i, babies[i] the baby of index i, each a residue below bound (n or 2n,
/// at most 2^64 - 1) in any form. Returns eight values below n whose product is the pairs'
/// times a power of 2^-104, so that its gcd with n, odd and below 2^64, is theirs
/// (stage2_avx512.cpp).
[[nodiscard]] TRICOUNT_AVX512 std::array<std::uint64_t, 8> stage2_products(
    std::uint64_t n, std::uint64_t bound, std::span<const std::uint64_t> baby_masks,
    std::size_t baby_count, const std::uint64_t* giants, const std::uint64_t* babies) noexcept;

}  // namespace avx512

namespace avx2 {

/// avx512::trial_division() in AVX2's lanes of doubles, four primes at a time
/// (trial_division_avx2.cpp).
[[nodiscard]] TRICOUNT_AVX2 std::uint64_t trial_division(std::uint64_t x,
                                                         std::size_t& next) noexcept;

/// The lanes' curves take n below this: FloatLanes's limit (float_lanes_avx2.hpp).
inline constexpr std::uint64_t ecm_small_below = std::uint64_t{1} << 45U;

/// avx512::ecm_small() in AVX2's lanes of doubles, the same curves to the same bounds, for n
/// below ecm_small_below (ecm_avx2.cpp).
[[nodiscard]] TRICOUNT_AVX2 std::uint64_t ecm_small(std::uint64_t n, unsigned& curves) noexcept;
/// As avx512::ecm_small_trace(), for n odd, above 1 and below ecm_small_below.
[[nodiscard]] TRICOUNT_AVX2 std::array<std::uint64_t, 8> ecm_small_trace(
    std::uint64_t n, std::uint64_t batch) noexcept;

}  // namespace avx2

}  // namespace tricount::detail

#endif
