// The small primes, sieved at compile time: trial division and the tables built on them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tricount::detail {

/// Number of primes below limit (Eratosthenes, at compile time).
[[nodiscard]] consteval std::size_t prime_count_below(std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t candidate = 2; candidate < limit; ++candidate) {
        bool prime = true;
        for (std::size_t d = 2; d * d <= candidate && prime; ++d) {
            prime = candidate % d != 0;
        }
        count += prime ? 1 : 0;
    }
    return count;
}

/// The primes below Limit, ascending.
template <std::size_t Limit>
[[nodiscard]] consteval auto primes_below() {
    std::array<bool, Limit> composite{};
    std::array<std::uint32_t, prime_count_below(Limit)> primes{};
    std::size_t count = 0;
    for (std::size_t candidate = 2; candidate < Limit; ++candidate) {
        if (composite[candidate]) {
            continue;
        }
        primes[count++] = static_cast<std::uint32_t>(candidate);
        for (std::size_t multiple = candidate * candidate; multiple < Limit;
             multiple += candidate) {
            composite[multiple] = true;
        }
    }
    return primes;
}

}  // namespace tricount::detail
