// SPDX-License-Identifier: MIT
// tricount: how many triangular numbers T(1), ..., T(n) are multiples of m.
#pragma once

#include <cstdint>

#include "tricount/api.hpp"

namespace tricount {

/// Returns the number of i with 1 <= i <= n for which m divides T(i) = i(i+1)/2.
///
/// Exact for every pair of 64-bit values: T(i) is taken as the true integer, never
/// reduced modulo 2^64, so n may be as large as 2^64 - 1 (all of 1 ... n counted).
/// No positive integer is a multiple of 0, so m = 0 gives 0.
///
/// Cost: independent of n. Factoring m (elliptic curves for its hardest composites) and a
/// meet-in-the-middle count over at most 2^16 residues: a few hundred thousand instructions
/// for a typical product of two 32-bit primes, a few thousand for most m.
/// Pure: it neither throws nor allocates, and keeps no state between calls.
TRICOUNT_NODISCARD TRICOUNT_API std::uint64_t count_triangular_multiples(std::uint64_t n,
                                                                         std::uint64_t m) noexcept;

}  // namespace tricount
