// Finding one factor of an odd composite: the routines factorize() chooses between.
#pragma once

#include <cstdint>

namespace tricount::detail {

/// n odd, composite, greater than 1; returns a divisor d with 1 < d < n.
/// Pollard's rho with Brent's cycle detection; expected O(n^(1/4)) steps.
[[nodiscard]] std::uint64_t pollard_brent(std::uint64_t n) noexcept;

}  // namespace tricount::detail
