// The small integer helpers everything else builds on: greatest common divisor, integer
// square root and modular inverses, all on 64-bit words.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "number/compiler.hpp"

namespace tricount::detail {

/// All ones for true, 0 for false: a condition as an operand, for select and its kin.
[[nodiscard]] constexpr std::uint64_t mask(bool condition) noexcept {
    return 0 - static_cast<std::uint64_t>(condition);
}

// select, sub_mod and distance_and_lesser choose on data as good as random (bits of an exponent,
// the sign of a difference of residues), where a branch would be mispredicted half the time. On
// x86-64 each is spelled in conditional moves in compiler.hpp: compilers mostly choose one for
// ?:, but GCC, where it copies the code around the choice, may branch (it did in the reduction
// of a product, in the curves' stage 1, in the base-2 test and in the gcd); and the standard
// form of select, three dependent operations where the move is one, lengthens the chains of the
// primality test.

/// |a - b| and the lesser of a and b.
struct Distance {
    std::uint64_t distance;
    std::uint64_t lesser;
};

/// The standard C++ forms of the choices and of gcd: what constant evaluation and every target
/// without the assembly run. The tests hold both forms to the same oracles on every machine.
namespace standard {

[[nodiscard]] constexpr std::uint64_t select(std::uint64_t choice, std::uint64_t a,
                                             std::uint64_t b) noexcept {
    return b ^ ((a ^ b) & choice);
}

[[nodiscard]] constexpr std::uint64_t sub_mod(std::uint64_t a, std::uint64_t b,
                                              std::uint64_t m) noexcept {
    return a - b + (a < b ? m : 0);
}

[[nodiscard]] constexpr Distance distance_and_lesser(std::uint64_t a, std::uint64_t b) noexcept {
    const std::uint64_t a_smaller = mask(a < b);
    return {select(a_smaller, b - a, a - b), select(a_smaller, a, b)};
}

}  // namespace standard

/// a where choice is all ones, b where it is 0.
[[nodiscard]] constexpr std::uint64_t select(std::uint64_t choice, std::uint64_t a,
                                             std::uint64_t b) noexcept {
#if TRICOUNT_HAS_X86_64_ASM
    if (!std::is_constant_evaluated()) {
        return x86_64::move_if_nonzero(choice, a, b);
    }
#endif
    return standard::select(choice, a, b);
}

/// a - b modulo m for a and b below m: the difference, plus m where it borrows. On x86-64 the
/// borrow of the subtraction drives the move, three instructions in all.
[[nodiscard]] constexpr std::uint64_t sub_mod(std::uint64_t a, std::uint64_t b,
                                              std::uint64_t m) noexcept {
#if TRICOUNT_HAS_X86_64_ASM
    if (!std::is_constant_evaluated()) {
        return x86_64::sub_plus_if_borrow(a, b, m);
    }
#endif
    return standard::sub_mod(a, b, m);
}

/// |a - b| and the lesser of the two, chosen without a branch, as select chooses.
[[nodiscard]] constexpr Distance distance_and_lesser(std::uint64_t a, std::uint64_t b) noexcept {
#if TRICOUNT_HAS_X86_64_ASM
    if (!std::is_constant_evaluated()) {
        Distance result{};
        x86_64::distance_and_lesser(a, b, result.distance, result.lesser);
        return result;
    }
#endif
    return standard::distance_and_lesser(a, b);
}

/// Greatest common divisor by Stein's binary method, with the given distance_and_lesser;
/// gcd(0, b) = b.
template <auto step>
[[nodiscard]] constexpr std::uint64_t binary_gcd(std::uint64_t a, std::uint64_t b) noexcept {
    // Shifts and subtractions only. For odd a and b, |a - b| has the twos of a - b, so counting
    // them waits on the subtraction alone, not on which of the two is smaller: a step is a
    // subtraction, a count and a shift on the chain, with the choices beside it.
    if (a == 0 || b == 0) {
        return a | b;
    }
    const int shift = std::countr_zero(a | b);
    a >>= std::countr_zero(a);
    b >>= std::countr_zero(b);
    while (a != b) {
        const int twos = std::countr_zero(a - b);
        const Distance next = step(a, b);
        a = next.distance >> twos;
        b = next.lesser;
    }
    return a << shift;
}

/// Greatest common divisor; gcd(0, b) = b.
[[nodiscard]] constexpr std::uint64_t gcd(std::uint64_t a, std::uint64_t b) noexcept {
    return binary_gcd<distance_and_lesser>(a, b);
}

namespace standard {
[[nodiscard]] constexpr std::uint64_t gcd(std::uint64_t a, std::uint64_t b) noexcept {
    return binary_gcd<standard::distance_and_lesser>(a, b);
}

/// sqrt(x) for x >= 0, within 2^-33 of itself, in standard C++ with no <cmath>, whose sqrt
/// handles errno.
[[nodiscard]] inline double square_root(double x) noexcept {
    // x y for y = 1 / sqrt(x) by Newton's y <- y (3 - x y^2) / 2, from a first y that the
    // exponent halved gives within 4%: each step squares the error, and three bring it below
    // 2^-33.
    auto y = std::bit_cast<double>(0x5FE6EB50C7B537A9U - (std::bit_cast<std::uint64_t>(x) >> 1U));
    for (int step = 0; step < 3; ++step) {
        y *= 1.5 - 0.5 * x * y * y;
    }
    return x * y;
}

}  // namespace standard

/// The largest root of a 64-bit number, whose square still fits 64 bits.
inline constexpr std::uint64_t max_root = 0xFFFFFFFFU;

/// floor(sqrt(n)) or a neighbour of it, at most max_root: the first guess of isqrt, from a
/// square root of n as a double within 2^-33 of itself, which below 2^32 is off by less than
/// a half, so that its integer part is off by a unit at most.
template <auto root_of>
[[nodiscard]] std::uint64_t isqrt_estimate_by(std::uint64_t n) noexcept {
    const auto estimate = static_cast<std::uint64_t>(root_of(static_cast<double>(n)));
    return estimate < max_root ? estimate : max_root;
}

namespace standard {
[[nodiscard]] inline std::uint64_t isqrt_estimate(std::uint64_t n) noexcept {
    return isqrt_estimate_by<standard::square_root>(n);
}
}  // namespace standard

/// sqrt(x) for x >= 0: on x86-64 the processor's, one instruction and correctly rounded; else
/// standard::square_root's, within 2^-33 of itself.
[[nodiscard]] inline double square_root(double x) noexcept {
#if TRICOUNT_HAS_X86_64_ASM
    return x86_64::square_root(x);
#else
    return standard::square_root(x);
#endif
}

/// isqrt's first guess. On x86-64 one instruction for the Newton steps' chain: n as a double is
/// within 2^-53 of itself and its root correctly rounded.
[[nodiscard]] inline std::uint64_t isqrt_estimate(std::uint64_t n) noexcept {
    return isqrt_estimate_by<square_root>(n);
}

/// floor(sqrt(n)).
[[nodiscard]] inline std::uint64_t isqrt(std::uint64_t n) noexcept {
    if (n < 2) {
        return n;
    }
    // Held below 2^32, the estimate's square fits 64 bits; corrected in exact arithmetic.
    std::uint64_t root = isqrt_estimate(n);
    while (root * root > n) {
        --root;
    }
    while (root < max_root && (root + 1) * (root + 1) <= n) {
        ++root;
    }
    return root;
}

/// sqrt(n) where n > 0 is a perfect square, 0 where it is not. Most numbers that are not squares
/// are refused by their residues modulo 64, 63, 11 and 13, of which a square can take only 12,
/// 16, 6 and 7: one in 70 goes on to the root.
[[nodiscard]] inline std::uint64_t square_root_if_square(std::uint64_t n) noexcept {
    constexpr auto squares_modulo = [](std::uint64_t modulus) {
        std::uint64_t mask = 0;
        for (std::uint64_t r = 0; r < modulus; ++r) {
            mask |= std::uint64_t{1} << (r * r % modulus);
        }
        return mask;
    };
    constexpr std::uint64_t squares_64 = squares_modulo(64);
    constexpr std::uint64_t squares_63 = squares_modulo(63);
    constexpr std::uint64_t squares_11 = squares_modulo(11);
    constexpr std::uint64_t squares_13 = squares_modulo(13);
    if (((squares_64 >> (n % 64)) & (squares_63 >> (n % 63)) & (squares_11 >> (n % 11)) &
         (squares_13 >> (n % 13)) & 1U) == 0) {
        return 0;
    }
    const std::uint64_t root = isqrt(n);
    return root * root == n ? root : 0;
}

/// The inverse of an odd a modulo 2^bits, 1 <= bits <= 64, in [0, 2^bits).
[[nodiscard]] constexpr std::uint64_t inverse_mod_power_of_2(std::uint64_t a,
                                                             unsigned bits) noexcept {
    // x = 3a xor 2 is a's inverse to 5 bits (a x = 1 mod 32 for each odd a mod 32), so
    // y = 1 - a x is 0 mod 2^5, and 1/a = x / (1 - y) = x (1 + y)(1 + y^2)(1 + y^4)... where
    // y^(2^i) vanishes mod 2^bits from 5 2^i >= bits on. Each factor doubles the correct
    // bits, as a Newton step would, but the squarings of y do not wait on x: a chain of one
    // product a step where Newton's x(2 - a x) waits on two.
    std::uint64_t x = (3 * a) ^ 2U;
    std::uint64_t y = 1 - a * x;
    for (unsigned correct = 5; correct < bits; correct *= 2) {
        x *= 1 + y;
        y *= y;
    }
    return bits == 64 ? x : x & ((std::uint64_t{1} << bits) - 1);
}

/// The inverse of an odd a modulo 2^64.
[[nodiscard]] constexpr std::uint64_t inverse_mod_2_64(std::uint64_t a) noexcept {
    return inverse_mod_power_of_2(a, 64);
}

/// a^-1 mod modulus, in [0, modulus), for modulus >= 2 and a coprime to it; 0 when they share
/// a factor. Extended Euclid on magnitudes: the coefficients t_i with r_i = +-t_i a
/// (mod modulus) alternate in sign, so t_(i+1) = t_(i-1) + q_i t_i, and t_(i+1) <=
/// modulus / r_i keeps them below 2^64 without a sign bit.
[[nodiscard]] constexpr std::uint64_t inverse_mod(std::uint64_t a, std::uint64_t modulus) noexcept {
    std::uint64_t r0 = modulus;
    std::uint64_t r1 = a % modulus;
    std::uint64_t t0 = 0;
    std::uint64_t t1 = 1;
    bool negative = false;  // r1 = -t1 a rather than t1 a
    while (r1 > 1) {
        const std::uint64_t quotient = r0 / r1;
        r0 = std::exchange(r1, r0 - quotient * r1);
        t0 = std::exchange(t1, t0 + quotient * t1);
        negative = !negative;
    }
    if (r1 == 0) {
        return 0;
    }
    return negative ? modulus - t1 : t1;
}

}  // namespace tricount::detail
