// Modular inverses by the extended Euclidean algorithm.
#pragma once

#include <cstdint>
#include <utility>

#include "wide.hpp"

namespace tricount::detail {

/// a^-1 mod modulus, for 2 <= modulus <= 2^64 and a coprime to it. The Bezout coefficients
/// stay within [-modulus, modulus], so they fit a signed 128-bit integer; after the first
/// step both remainders are below 2^64, and the rest runs on 64-bit divisions.
[[nodiscard]] constexpr u128 inverse_mod(u128 a, u128 modulus) noexcept {
    const auto r1 = static_cast<std::uint64_t>(a % modulus);
    if (r1 == 0) {
        return 0;  // a shares modulus whole: no inverse, and no division by zero below
    }
    const u128 first_quotient = modulus / r1;
    std::uint64_t r0 = r1;
    auto r = static_cast<std::uint64_t>(modulus - first_quotient * r1);
    i128 t0 = 1;
    i128 t1 = -static_cast<i128>(first_quotient);
    while (r != 0) {
        const std::uint64_t quotient = r0 / r;
        r0 = std::exchange(r, r0 - quotient * r);
        t0 = std::exchange(t1, t0 - static_cast<i128>(quotient) * t1);
    }
    return t0 < 0 ? static_cast<u128>(t0 + static_cast<i128>(modulus)) : static_cast<u128>(t0);
}

}  // namespace tricount::detail
