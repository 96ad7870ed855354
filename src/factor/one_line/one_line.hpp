// Hart's one-line factoring, for the pieces below 2^34 whose two factors are near in size.
#pragma once

#include <cstdint>

namespace tricount::detail {

/// Hart's one-line factoring takes n below this, and gives up after this many steps: a product
/// of two primes of 17 bits takes 185 on average, of 11 and 23 bits 420, where rho is faster.
inline constexpr std::uint64_t one_line_below = std::uint64_t{1} << 34U;
inline constexpr std::uint64_t one_line_steps = 512;

/// n odd, composite and below one_line_below; returns a divisor d with 1 < d < n, or 0 when its
/// steps find none, and adds the steps it took (one a multiplier k) to steps. Hart's one-line
/// factoring, which is quickest where n's two factors are near in size.
[[nodiscard]] std::uint64_t one_line(std::uint64_t n, unsigned& steps) noexcept;

}  // namespace tricount::detail
