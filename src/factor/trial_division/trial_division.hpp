// Division by the small odd primes without dividing, for the primality test and factorize().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "factor/plans.hpp"
#include "number/arithmetic.hpp"

namespace tricount::detail {

/// Divisibility by an odd p without dividing: x * p^-1 mod 2^64 maps the multiples of p one
/// to one onto 0 ... floor((2^64 - 1) / p), where it is x / p, and every other x above them.
struct TrialDivisor {
    std::uint64_t prime;
    std::uint64_t inverse;  // prime^-1 mod 2^64
    std::uint64_t max_quotient;

    /// x / prime when prime divides x, and a number above max_quotient otherwise.
    [[nodiscard]] constexpr std::uint64_t quotient(std::uint64_t x) const noexcept {
        return x * inverse;
    }
    [[nodiscard]] constexpr bool divides(std::uint64_t x) const noexcept {
        return quotient(x) <= max_quotient;
    }

    [[nodiscard]] static constexpr TrialDivisor of(std::uint64_t odd_prime) noexcept {
        return {odd_prime, inverse_mod_2_64(odd_prime),
                std::numeric_limits<std::uint64_t>::max() / odd_prime};
    }
};

/// Trial division runs over the odd primes below this.
inline constexpr std::uint64_t trial_limit = 1024;

/// Where the vector code makes it cheap, trial division goes on past trial_limit to this.
inline constexpr std::uint64_t extended_trial_limit = std::uint64_t{1} << 14U;

/// The odd primes below trial_limit, ascending.
inline constexpr auto trial_divisors = [] {
    std::array<TrialDivisor, std::size(small_odd_primes)> divisors{};
    for (std::size_t i = 0; i < divisors.size(); ++i) {
        divisors[i] = TrialDivisor::of(small_odd_primes[i]);
    }
    return divisors;
}();

/// The index of the least of divisors that divides x, or divisors.size() where none does;
/// divisors consecutive odd primes, ascending, and x free of the odd primes below them. Eight
/// tests a branch, as they do not wait on each other and a number free of them all (most) takes
/// every block; the block with a divisor is then walked to it. The search ends at the first
/// block past the square root of x: with none before, none beyond divides it but x itself.
[[nodiscard]] constexpr std::size_t least_dividing(std::span<const TrialDivisor> divisors,
                                                   std::uint64_t x) noexcept {
    constexpr std::size_t block = 8;
    std::size_t first = 0;
    for (; divisors.size() - first >= block; first += block) {
        if (divisors[first].prime * divisors[first].prime > x) {
            return divisors.size();
        }
        bool found = false;
        for (std::size_t i = first; i != first + block; ++i) {
            found |= divisors[i].divides(x);
        }
        if (found) {
            break;
        }
    }
    while (first != divisors.size() && !divisors[first].divides(x)) {
        ++first;
    }
    return first;
}

/// Past trial_limit, the primes below this: every composite below its square that is free of
/// the trial divisors has a prime factor among them.
inline constexpr std::uint64_t short_trial_limit = 2048;

/// The 144 primes past trial_limit, ascending, in 18 blocks of eight: those below
/// short_trial_limit, and seven past it that fill the last block.
inline constexpr auto short_trial_divisors = [] {
    std::array<TrialDivisor, std::size(short_trial_primes)> divisors{};
    for (std::size_t i = 0; i < divisors.size(); ++i) {
        divisors[i] = TrialDivisor::of(short_trial_primes[i]);
    }
    return divisors;
}();
static_assert(short_trial_divisors[0].prime == 1031 && short_trial_divisors[136].prime == 2039 &&
              short_trial_divisors[137].prime > short_trial_limit);

/// The trial divisors up to 67, which factorize() and is_prime() try before the primality test:
/// Baillie-PSW needs n free of them.
inline constexpr std::size_t first_beside_baillie_psw = 18;
static_assert(trial_divisors[first_beside_baillie_psw - 1].prime == 67);

}  // namespace tricount::detail
