// SPDX-License-Identifier: MIT
// tricount: the prime factorization of any 64-bit number, and whether it is prime.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tricount {

namespace detail {
struct FactorizationBuilder;
}  // namespace detail

/// A prime of a factorization and its exponent; `auto [prime, exponent] = power` takes it apart.
struct PrimePower {
    std::uint64_t prime;
    unsigned exponent;

    friend bool operator==(const PrimePower&, const PrimePower&) = default;
};

/// The prime factorization of a number below 2^64, held in place: its distinct primes in
/// ascending order, each with its exponent. A range of PrimePower:
///
///     for (const auto [prime, exponent] : tricount::factorize(x)) { ... }
class Factorization {
public:
    /// The distinct primes of a number below 2^64 number at most 15: 2*3*5*...*53 > 2^64.
    static constexpr std::size_t max_primes = 15;

    [[nodiscard]] const PrimePower* begin() const noexcept { return powers_.data(); }
    [[nodiscard]] const PrimePower* end() const noexcept { return powers_.data() + size_; }
    /// How many distinct primes.
    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
    /// The i-th prime from the least, for i < size().
    [[nodiscard]] const PrimePower& operator[](std::size_t i) const noexcept { return powers_[i]; }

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
[[nodiscard]] Factorization factorize(std::uint64_t x) noexcept;

/// Whether x is prime. Exact for every 64-bit x: trial division by the primes up to 67, then
/// below 2^32 the strong test to base 2, whose 2314 pseudoprimes there are listed, and above
/// it the Baillie-PSW test, which no composite below 2^64 passes (the base-2 strong pseudoprimes
/// below 2^64 are all known, and none is a strong Lucas probable prime). Cost: a few thousand
/// instructions at most. Pure: it neither throws nor allocates.
[[nodiscard]] bool is_prime(std::uint64_t x) noexcept;

}  // namespace tricount
