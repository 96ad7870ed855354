// SPDX-License-Identifier: MIT
// tricount: the prime factorization of any 64-bit number, and whether it is prime.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "tricount/api.hpp"

namespace tricount {

namespace detail {
struct FactorizationBuilder;

// max_primes lives in a template so that below C++17, where a static constexpr member is not
// inline, this header can still define it for code that binds a reference to it.
template <typename = void>
struct FactorizationLimits {
    /// The distinct primes of a number below 2^64 number at most 15: 2*3*5*...*53 > 2^64.
    static constexpr std::size_t max_primes = 15;
};
#if TRICOUNT_CPLUSPLUS < 201703L
template <typename T>
constexpr std::size_t FactorizationLimits<T>::max_primes;
#endif
}  // namespace detail

/// A prime of a factorization and its exponent; from C++17, `auto [prime, exponent] = power`
/// takes it apart.
struct PrimePower {
    std::uint64_t prime;
    unsigned exponent;

    friend constexpr bool operator==(const PrimePower& a, const PrimePower& b) noexcept {
        return a.prime == b.prime && a.exponent == b.exponent;
    }
    friend constexpr bool operator!=(const PrimePower& a, const PrimePower& b) noexcept {
        return !(a == b);
    }
};

/// The prime factorization of a number below 2^64, held in place: its distinct primes in
/// ascending order, each with its exponent. A range of PrimePower:
///
///     for (const auto [prime, exponent] : tricount::factorize(x)) { ... }  // C++17 on
///     for (const tricount::PrimePower& power : tricount::factorize(x)) { ... }
///
/// Factorization::max_primes, 15, bounds its size().
class Factorization : public detail::FactorizationLimits<> {
public:
    TRICOUNT_NODISCARD const PrimePower* begin() const noexcept { return powers_.data(); }
    TRICOUNT_NODISCARD const PrimePower* end() const noexcept { return powers_.data() + size_; }
    /// How many distinct primes.
    TRICOUNT_NODISCARD std::size_t size() const noexcept { return size_; }
    TRICOUNT_NODISCARD bool empty() const noexcept { return size_ == 0; }
    /// The i-th prime from the least, for i < size().
    TRICOUNT_NODISCARD const PrimePower& operator[](std::size_t i) const noexcept {
        return powers_[i];
    }

    friend bool operator==(const Factorization& a, const Factorization& b) noexcept {
        if (a.size_ != b.size_) {
            return false;
        }
        for (std::size_t i = 0; i < a.size_; ++i) {
            if (a.powers_[i] != b.powers_[i]) {
                return false;
            }
        }
        return true;
    }
    friend bool operator!=(const Factorization& a, const Factorization& b) noexcept {
        return !(a == b);
    }

private:
    friend struct detail::FactorizationBuilder;

    // Only the first size_ are ever written or read. Zeroing the rest would cost a small
    // factorization a tenth of its time.
    std::array<PrimePower, max_primes> powers_;
    std::size_t size_ = 0;
};

/// The prime factorization of x: its primes in ascending order, each with its exponent, whose
/// product is x. Empty for x = 0 and x = 1.
///
/// Exact for every 64-bit x. Cost: trial division and a primality test for most x, a few
/// thousand instructions; elliptic curves where x has two or three large prime factors: some
/// 300,000 instructions for the median product of two 32-bit primes, and ten times that for
/// the rare worst (the curves succeed at random; docs/performance.md gives the times). Pure:
/// it neither throws nor allocates, and keeps no state between calls.
TRICOUNT_NODISCARD TRICOUNT_API Factorization factorize(std::uint64_t x) noexcept;

/// Whether x is prime. Exact for every 64-bit x: trial division by the primes up to 67, then
/// below 2^32 the strong test to base 2, whose 2314 pseudoprimes there are listed, and above
/// it the Baillie-PSW test, which no composite below 2^64 passes (the base-2 strong pseudoprimes
/// below 2^64 are all known, and none is a strong Lucas probable prime). Cost: a few thousand
/// instructions at most. Pure: it neither throws nor allocates.
TRICOUNT_NODISCARD TRICOUNT_API bool is_prime(std::uint64_t x) noexcept;

}  // namespace tricount
