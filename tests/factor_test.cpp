#include "factor/factor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "hard_cases.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

using Factors = std::vector<std::pair<std::uint64_t, unsigned>>;

Factors factors_of(std::uint64_t m) {
    Factors result;
    for (const PrimePower& power : factorize(m)) {
        result.emplace_back(power.prime, power.exponent);
    }
    return result;
}

// The factors multiply back to m, each is prime by the reference test, and the primes
// are distinct and ascending.
void expect_prime_factorization_of(std::uint64_t m, const Factors& factors) {
    oracle::u128 product = 1;
    for (std::size_t i = 0; i < factors.size(); ++i) {
        const auto [prime, exponent] = factors[i];
        EXPECT_TRUE(oracle::is_prime_reference(prime)) << prime << " in " << m;
        EXPECT_GE(exponent, 1U);
        if (i != 0) {
            EXPECT_LT(factors[i - 1].first, prime) << m;
        }
        for (unsigned e = 0; e < exponent; ++e) {
            product *= prime;
        }
    }
    EXPECT_EQ(product, oracle::u128{m});
}

class HardDivisors : public ::testing::TestWithParam<cases::HardDivisor> {};

TEST_P(HardDivisors, FixtureIsAPrimeFactorization) {
    expect_prime_factorization_of(GetParam().m, GetParam().factors);
}

TEST_P(HardDivisors, FactorizeFindsTheKnownFactors) {
    EXPECT_EQ(factors_of(GetParam().m), GetParam().factors);
}

INSTANTIATE_TEST_SUITE_P(Factorize, HardDivisors, ::testing::ValuesIn(cases::hard_divisors()),
                         [](const auto& test) { return test.param.name; });

TEST(Factorize, ZeroAndOneHaveNoPrimes) {
    EXPECT_TRUE(factors_of(0).empty());
    EXPECT_TRUE(factors_of(1).empty());
}

TEST(Factorize, EveryNumberUpToTwentyThousand) {
    for (std::uint64_t m = 2; m <= 20'000; ++m) {
        expect_prime_factorization_of(m, factors_of(m));
        if (::testing::Test::HasFailure()) {
            FAIL() << m;
        }
    }
}

// Products of primes drawn at every size, so that every path of the splitting runs:
// trial division, a prime cofactor, prime powers, and composites of two to six primes.
TEST(Factorize, RecoversProductsOfRandomPrimes) {
    std::mt19937_64 random(17);
    for (int trial = 0; trial < 3'000; ++trial) {
        std::vector<std::uint64_t> primes;
        oracle::u128 m = 1;
        for (;;) {
            const unsigned bits = 2 + static_cast<unsigned>(random() % 40);
            const std::uint64_t p = oracle::random_prime(random, bits);
            if (m * p > UINT64_MAX) {
                break;
            }
            m *= p;
            primes.push_back(p);
            if (random() % 4 == 0) {
                break;
            }
        }
        std::sort(primes.begin(), primes.end());
        Factors expected;
        for (const std::uint64_t p : primes) {
            if (!expected.empty() && expected.back().first == p) {
                ++expected.back().second;
            } else {
                expected.emplace_back(p, 1);
            }
        }
        ASSERT_EQ(factors_of(static_cast<std::uint64_t>(m)), expected)
            << static_cast<std::uint64_t>(m);
    }
}

TEST(Factorize, RandomNumbersOfEverySize) {
    std::mt19937_64 random(19);
    for (int i = 0; i < 5'000; ++i) {
        const std::uint64_t m = random() >> static_cast<unsigned>(i % 56);
        const Factors factors = factors_of(m);
        expect_prime_factorization_of(m, factors);
        if (::testing::Test::HasFailure()) {
            FAIL() << m;
        }
    }
}

}  // namespace
}  // namespace tricount::detail
