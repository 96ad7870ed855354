// Pollard's rho: the last resort of the ladder, which finds any factor in time.
#pragma once

#include <cstdint>

namespace tricount::detail {

/// n odd, composite, greater than 1; returns a divisor d with 1 < d < n. Pollard's rho with
/// Brent's cycle detection: a prime factor p takes about 2 sqrt(p) steps.
[[nodiscard]] std::uint64_t pollard_brent(std::uint64_t n) noexcept;

}  // namespace tricount::detail
