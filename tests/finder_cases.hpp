// What the tests of the factor finders share: the check of a divisor, and products of two
// primes of chosen sizes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "oracle.hpp"

namespace tricount::cases {

inline void expect_proper_divisor(std::uint64_t d, std::uint64_t n) {
    EXPECT_GT(d, 1U) << n;
    EXPECT_LT(d, n) << n;
    if (d != 0) {
        EXPECT_EQ(n % d, 0U) << n;
    }
}

/// Products of two primes of the same size, from low_bits to high_bits in turn.
inline std::vector<std::uint64_t> semiprimes(unsigned seed, unsigned low_bits, unsigned high_bits,
                                             int count) {
    std::mt19937_64 random(seed);
    std::vector<std::uint64_t> result;
    for (int i = 0; i < count; ++i) {
        const unsigned bits = low_bits + static_cast<unsigned>(i) % (high_bits - low_bits + 1);
        result.push_back(oracle::random_prime(random, bits) * oracle::random_prime(random, bits));
    }
    return result;
}

}  // namespace tricount::cases
