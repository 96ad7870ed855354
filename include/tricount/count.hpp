// tricount: how many triangular numbers T(1), ..., T(n) are multiples of m.
#pragma once

#include <cstdint>

namespace tricount {

/// Returns the number of i with 1 <= i <= n for which m divides T(i) = i(i+1)/2.
///
/// Exact for every pair of 64-bit values: T(i) is taken as the true integer, never
/// reduced modulo 2^64, so n may be as large as 2^64 - 1 (all of 1 ... n counted).
/// No positive integer is a multiple of 0, so m = 0 gives 0.
///
/// Cost: factoring m plus a meet-in-the-middle walk over at most 2^16 residues, so
/// independent of n; a few hundred thousand instructions for the hardest m below 2^64.
/// Pure: it neither throws nor allocates, and keeps no state between calls.
[[nodiscard]] std::uint64_t count_triangular_multiples(std::uint64_t n, std::uint64_t m) noexcept;

}  // namespace tricount
