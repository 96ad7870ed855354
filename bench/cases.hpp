// The inputs the benchmarks and bench/instructions.sh measure: the hard families of 64-bit
// divisors, drawn from a fixed seed so every run measures the same numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "factor/primality.hpp"

namespace tricount::bench {

struct Family {
    std::string name;
    std::vector<std::uint64_t> divisors;
};

inline std::uint64_t random_prime(std::mt19937_64& random, unsigned bits) {
    for (;;) {
        const std::uint64_t candidate = (random() >> (64 - bits)) | (1ULL << (bits - 1)) | 1U;
        if (detail::is_prime(candidate)) {
            return candidate;
        }
    }
}

inline std::vector<Family> families() {
    std::mt19937_64 random(20261215);
    std::vector<Family> result;

    Family semiprimes{"two_primes_of_32_bits", {18446743979220271189ULL}};
    while (semiprimes.divisors.size() < 200) {
        const std::uint64_t p = random_prime(random, 32);
        const std::uint64_t q = random_prime(random, 32);
        if (p != q) {
            semiprimes.divisors.push_back(p * q);
        }
    }
    result.push_back(semiprimes);

    Family squares{"prime_squares_near_2_64", {}};
    while (squares.divisors.size() < 20) {
        const std::uint64_t p = random_prime(random, 32);
        squares.divisors.push_back(p * p);
    }
    result.push_back(squares);

    Family triples{"three_primes_of_21_bits", {}};
    while (triples.divisors.size() < 50) {
        triples.divisors.push_back(random_prime(random, 21) * random_prime(random, 21) *
                                   random_prime(random, 21));
    }
    result.push_back(triples);

    // 2*3*...*47 and 3*5*...*53: fifteen distinct primes, the most below 2^64 (2m then has
    // fifteen and sixteen); and the first fourteen primes times one more prime.
    Family smooth{"fifteen_small_primes", {614889782588491410ULL, 16294579238595022365ULL}};
    const std::uint64_t first_fourteen = 13082761331670030ULL;
    for (std::uint64_t p = 53; smooth.divisors.size() < 20; p += 2) {
        if (detail::is_prime(p) && first_fourteen <= UINT64_MAX / p) {
            smooth.divisors.push_back(first_fourteen * p);
        }
    }
    result.push_back(smooth);

    Family primes{"primes", {18446744073709551557ULL, 4294967291ULL}};
    while (primes.divisors.size() < 20) {
        primes.divisors.push_back(random_prime(random, 8 + static_cast<unsigned>(random() % 57)));
    }
    result.push_back(primes);

    Family mixed{"random_8_to_64_bits", {}};
    while (mixed.divisors.size() < 100) {
        const unsigned bits = 8 + static_cast<unsigned>(random() % 57);
        mixed.divisors.push_back((random() >> (64 - bits)) | (1ULL << (bits - 1)));
    }
    result.push_back(mixed);

    // The kinds of m that bench/peers.sh compares with the factoring tools, beside the two
    // 32-bit primes, three 21-bit primes and prime squares above. Drawn after the families
    // above, so that those stay as they were.
    Family uniform{"uniform_40_to_64_bits", {}};
    while (uniform.divisors.size() < 100) {
        if (const std::uint64_t m = random(); m >= 1ULL << 40U) {
            uniform.divisors.push_back(m);
        }
    }
    result.push_back(uniform);

    // bits(p) + bits(q) <= 64 keeps the product below 2^64.
    Family small_times_large{"prime_12_16_bits_times_48_52", {}};
    while (small_times_large.divisors.size() < 50) {
        const unsigned small_bits = 12 + static_cast<unsigned>(random() % 5);
        const unsigned large_bits = 48 + static_cast<unsigned>(random() % (64 - small_bits - 47));
        small_times_large.divisors.push_back(random_prime(random, small_bits) *
                                             random_prime(random, large_bits));
    }
    result.push_back(small_times_large);

    Family unbalanced{"prime_24_bits_times_40_bits", {}};
    while (unbalanced.divisors.size() < 50) {
        unbalanced.divisors.push_back(random_prime(random, 24) * random_prime(random, 40));
    }
    result.push_back(unbalanced);

    Family large_primes{"primes_near_2_64", {}};
    while (large_primes.divisors.size() < 30) {
        large_primes.divisors.push_back(random_prime(random, 64));
    }
    result.push_back(large_primes);
    return result;
}

/// Products of two distinct 32-bit primes, enough of them for the 99.9th percentile of the
/// cost of a call (bench/calls.sh); from a seed of their own, so that the 3,000 are the first
/// of the 15,000.
inline Family many_two_primes_of_32_bits(std::size_t count = 3000) {
    std::mt19937_64 random(32032);
    Family many{count == 3000 ? "many_two_primes_of_32_bits"
                              : "many_two_primes_of_32_bits_" + std::to_string(count),
                {}};
    while (many.divisors.size() < count) {
        const std::uint64_t p = random_prime(random, 32);
        const std::uint64_t q = random_prime(random, 32);
        if (p != q) {
            many.divisors.push_back(p * q);
        }
    }
    return many;
}

}  // namespace tricount::bench
