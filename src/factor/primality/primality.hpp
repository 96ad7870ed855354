// Primality of 64-bit numbers, behind tricount::is_prime(): below 2^32 the strong test to base 2
// with its pseudoprimes there listed, above it the Baillie-PSW test; and their parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "tricount/factor.hpp"

namespace tricount::detail {

/// What the primality test found.
struct SievedVerdict {
    /// Trial division goes on from trial_divisors[next]. At the end, no trial divisor divides
    /// n and probable_prime is the test's verdict.
    std::size_t next;
    bool probable_prime;
    /// Whether n lay past the range where the strong test to base 2 decides alone, so that the
    /// Lucas half of Baillie-PSW was asked too: for the tests that bound the work.
    bool lucas;
};

/// The test alone, for n with no prime factor up to 67 and above 67^2 (as factorize() leaves
/// them): tricount::is_prime(n) without the trial division that would find nothing.
[[nodiscard]] SievedVerdict primality_test(std::uint64_t n) noexcept;
[[nodiscard]] inline bool passes_primality_test(std::uint64_t n) noexcept {
    return primality_test(n).probable_prime;
}

/// Whether n is prime, exact for any odd n above trial_limit^2, with the trial divisors from
/// trial_divisors[first] on tried in the time the test's ladders leave the multiplier idle; it
/// stops at the first step that finds one. n free of the trial divisors before first:
/// first_beside_baillie_psw where factorize() has divided out the primes up to 67, 0 for a
/// square's root, whose primes up to 67 this tries beside the ladder.
[[nodiscard]] SievedVerdict primality_beside_trial_division(std::uint64_t n,
                                                            std::size_t first) noexcept;

/// The two halves of Baillie-PSW, each on its own, for the tests (probes). n odd and at
/// least 3.
[[nodiscard]] bool is_strong_probable_prime_base_2(std::uint64_t n) noexcept;
/// n odd, at least 3 and below 2^64 - 1. Selfridge's method A: D is the first of 5, -7, 9,
/// -11, ... with Jacobi symbol (D/n) = -1, P = 1 and Q = (1 - D) / 4. False for perfect
/// squares, which have no such D, and when some D or Q shares a factor with n. The strong
/// test for squarefree n; where a square divides n, it asks whether U_d^2 or V_d^2 is 0 in
/// place of U_d or V_d (the primality test never asks it there: see primality.cpp).
[[nodiscard]] bool is_strong_lucas_probable_prime(std::uint64_t n) noexcept;

/// The Jacobi symbol (a/n), n odd and positive: 1, -1, or 0 when they share a factor.
[[nodiscard]] constexpr int jacobi(std::int64_t a, std::uint64_t n) noexcept {
    int result = 1;
    std::uint64_t top =
        (a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a)) % n;
    if (a < 0 && n % 4 == 3) {
        result = -result;  // (-1/n) = (-1)^((n-1)/2)
    }
    while (top != 0) {
        while (top % 2 == 0) {
            top /= 2;
            if (n % 8 == 3 || n % 8 == 5) {
                result = -result;  // (2/n) = -1 exactly for n = 3, 5 (mod 8)
            }
        }
        std::swap(top, n);  // quadratic reciprocity, for odd top and n
        if (top % 4 == 3 && n % 4 == 3) {
            result = -result;
        }
        top %= n;
    }
    return n == 1 ? result : 0;
}

/// What Selfridge's search found for n: D, or 0 when n is shown composite first; and how many
/// times it asked whether n is a square, for the tests that bound its work.
struct SelfridgeSearch {
    std::int64_t d;
    unsigned square_checks;
};

/// Selfridge's D for n, odd and at least 3: the first of 5, -7, 9, -11, ... with (D/n) = -1;
/// or 0 when n is shown composite first, by a D that shares a factor with it or by being a
/// square (which has no such D).
[[nodiscard]] SelfridgeSearch selfridge_search(std::uint64_t n) noexcept;
[[nodiscard]] inline std::int64_t selfridge_d(std::uint64_t n) noexcept {
    return selfridge_search(n).d;
}

}  // namespace tricount::detail
