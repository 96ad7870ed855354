// 128-bit unsigned integers: the full product of two 64-bit numbers, and 2m, which reaches
// 2^65 - 2; and the full product of two signed ones.
//
// `u128` is the compiler's unsigned __int128 where there is one, and Uint128, two 64-bit
// halves in standard C++, everywhere else. Code that uses u128 keeps to what both offer:
// construction from a 64-bit number, + and -, comparisons, and the functions below.
#pragma once

#include <compare>
#include <cstdint>

#include "number/compiler.hpp"

namespace tricount::detail {

/// The exact product of two signed words: its high word, signed, and its low 64 bits.
struct SignedWords {
    std::int64_t high;
    std::uint64_t low;
};

class Uint128 {
public:
    constexpr Uint128() noexcept = default;
    // Implicit, as for a built-in integer: a 64-bit value is a 128-bit one.
    constexpr Uint128(std::uint64_t low) noexcept : low_(low) {}
    constexpr Uint128(std::uint64_t high, std::uint64_t low) noexcept : high_(high), low_(low) {}

    [[nodiscard]] constexpr std::uint64_t high() const noexcept { return high_; }
    [[nodiscard]] constexpr std::uint64_t low() const noexcept { return low_; }

    /// a * b, exact. Schoolbook on 32-bit halves: every partial product and every column sum
    /// below fits 64 bits, since (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1.
    [[nodiscard]] static constexpr Uint128 product(std::uint64_t a, std::uint64_t b) noexcept {
        constexpr std::uint64_t half = 0xFFFFFFFFU;
        const std::uint64_t a_low = a & half;
        const std::uint64_t a_high = a >> 32U;
        const std::uint64_t b_low = b & half;
        const std::uint64_t b_high = b >> 32U;
        const std::uint64_t low_low = a_low * b_low;
        const std::uint64_t high_low = a_high * b_low;
        const std::uint64_t middle = (low_low >> 32U) + (high_low & half) + a_low * b_high;
        return {a_high * b_high + (high_low >> 32U) + (middle >> 32U),
                (middle << 32U) | (low_low & half)};
    }

    /// a * b for signed a and b: the product of their two's complement words, less 2^64 b where
    /// a < 0 and 2^64 a where b < 0, modulo 2^128.
    [[nodiscard]] static constexpr SignedWords signed_product(std::int64_t a,
                                                              std::int64_t b) noexcept {
        const auto ua = static_cast<std::uint64_t>(a);
        const auto ub = static_cast<std::uint64_t>(b);
        const Uint128 t = product(ua, ub);
        return {static_cast<std::int64_t>(t.high_ - (a < 0 ? ub : 0) - (b < 0 ? ua : 0)), t.low_};
    }

    /// Sums and differences wrap modulo 2^128, as for a built-in unsigned type.
    friend constexpr Uint128 operator+(Uint128 a, Uint128 b) noexcept {
        const std::uint64_t low = a.low_ + b.low_;
        return {a.high_ + b.high_ + (low < a.low_ ? 1U : 0U), low};
    }
    friend constexpr Uint128 operator-(Uint128 a, Uint128 b) noexcept {
        return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1U : 0U), a.low_ - b.low_};
    }

    // Member by member, high word first: the numeric order.
    friend constexpr auto operator<=>(const Uint128&, const Uint128&) noexcept = default;
    friend constexpr bool operator==(const Uint128&, const Uint128&) noexcept = default;

private:
    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

#if TRICOUNT_HAS_INT128

__extension__ typedef unsigned __int128 u128;
__extension__ typedef __int128 i128;

[[nodiscard]] constexpr u128 wide_product(std::uint64_t a, std::uint64_t b) noexcept {
    return u128{a} * b;
}
[[nodiscard]] constexpr std::uint64_t low_word(u128 x) noexcept {
    return static_cast<std::uint64_t>(x);
}
[[nodiscard]] constexpr std::uint64_t high_word(u128 x) noexcept {
    return static_cast<std::uint64_t>(x >> 64U);
}

[[nodiscard]] constexpr SignedWords signed_wide_product(std::int64_t a, std::int64_t b) noexcept {
    const i128 t = static_cast<i128>(a) * b;
    return {static_cast<std::int64_t>(t >> 64U), static_cast<std::uint64_t>(t)};
}

#else

using u128 = Uint128;

[[nodiscard]] constexpr u128 wide_product(std::uint64_t a, std::uint64_t b) noexcept {
    return Uint128::product(a, b);
}
[[nodiscard]] constexpr std::uint64_t low_word(u128 x) noexcept { return x.low(); }
[[nodiscard]] constexpr std::uint64_t high_word(u128 x) noexcept { return x.high(); }
[[nodiscard]] constexpr SignedWords signed_wide_product(std::int64_t a, std::int64_t b) noexcept {
    return Uint128::signed_product(a, b);
}

#endif

}  // namespace tricount::detail
