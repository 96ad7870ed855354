// Finding one factor of an odd composite: the routines factorize() chooses between.
#pragma once

#include <cstdint>

namespace tricount::detail {

/// n odd, composite, greater than 1; returns a divisor d with 1 < d < n.
/// Pollard's rho with Brent's cycle detection; expected O(n^(1/4)) steps.
[[nodiscard]] std::uint64_t pollard_brent(std::uint64_t n) noexcept;

/// n odd and composite, with no prime factor below 2^10 and not a perfect square; returns
/// a divisor d with 1 < d < n, or 0 when none of its curves splits n. Lenstra's elliptic
/// curve method, tuned for factors up to 2^32.
[[nodiscard]] std::uint64_t ecm(std::uint64_t n) noexcept;

}  // namespace tricount::detail
