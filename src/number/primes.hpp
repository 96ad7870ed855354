// The small primes, sieved at compile time: trial division and the tables built on them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tricount::detail {

/// Whether each number below Limit is prime (Eratosthenes, at compile time). A sieve rather
/// than trial division keeps the compile-time work near Limit steps, well inside the
/// constant-evaluation budgets compilers set.
template <std::size_t Limit>
[[nodiscard]] consteval std::array<bool, Limit> sieve() {
    std::array<bool, Limit> prime{};
    for (std::size_t candidate = 2; candidate < Limit; ++candidate) {
        prime[candidate] = true;
    }
    for (std::size_t candidate = 2; candidate * candidate < Limit; ++candidate) {
        if (prime[candidate]) {
            for (std::size_t multiple = candidate * candidate; multiple < Limit;
                 multiple += candidate) {
                prime[multiple] = false;
            }
        }
    }
    return prime;
}

/// Number of primes below Limit.
template <std::size_t Limit>
[[nodiscard]] consteval std::size_t prime_count_below() {
    std::size_t count = 0;
    for (const bool prime : sieve<Limit>()) {
        count += prime ? 1 : 0;
    }
    return count;
}

/// The primes below Limit, ascending.
template <std::size_t Limit>
[[nodiscard]] consteval auto primes_below() {
    const std::array<bool, Limit> prime = sieve<Limit>();
    std::array<std::uint32_t, prime_count_below<Limit>()> primes{};
    std::size_t count = 0;
    for (std::size_t candidate = 2; candidate < Limit; ++candidate) {
        if (prime[candidate]) {
            primes[count++] = static_cast<std::uint32_t>(candidate);
        }
    }
    return primes;
}

}  // namespace tricount::detail
