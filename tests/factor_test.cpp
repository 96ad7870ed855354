#include "factor/factor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "hard_cases.hpp"
#include "oracle.hpp"
#include "roads.hpp"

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

// On each road this run can take, so that both are held to the same factors in one run.
TEST_P(HardDivisors, FactorizeFindsTheKnownFactorsOnEveryRoad) {
    for (const roads::Road road : roads::available()) {
        const roads::OnRoad on(road);
        EXPECT_EQ(factors_of(GetParam().m), GetParam().factors) << roads::name(road);
    }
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

// Squares, cubes and fourth powers of primes of every size, alone and beside another prime, and
// squares of products: where the square check comes before any finder.
TEST(Factorize, PowersOfPrimesOfEverySize) {
    std::mt19937_64 random(29);
    for (unsigned bits = 2; bits <= 32; ++bits) {
        for (int i = 0; i < 8; ++i) {
            const std::uint64_t p = oracle::random_prime(random, bits);
            const std::uint64_t q =
                oracle::random_prime(random, 2 + static_cast<unsigned>(random() % 30));
            std::vector<Factors> cases;
            const oracle::u128 square = oracle::u128{p} * p;
            cases.push_back({{p, 2}});
            if (square * p <= UINT64_MAX) {
                cases.push_back({{p, 3}});
            }
            if (square * square <= UINT64_MAX) {
                cases.push_back({{p, 4}});
            }
            if (p != q && square * q <= UINT64_MAX) {
                cases.push_back(p < q ? Factors{{p, 2}, {q, 1}} : Factors{{q, 1}, {p, 2}});
            }
            if (p != q && square * q * q <= UINT64_MAX) {
                cases.push_back(p < q ? Factors{{p, 2}, {q, 2}} : Factors{{q, 2}, {p, 2}});
            }
            for (const Factors& expected : cases) {
                oracle::u128 m = 1;
                for (const auto& [prime, exponent] : expected) {
                    for (unsigned e = 0; e < exponent; ++e) {
                        m *= prime;
                    }
                }
                for (const roads::Road road : roads::available()) {
                    const roads::OnRoad on(road);
                    ASSERT_EQ(factors_of(static_cast<std::uint64_t>(m)), expected)
                        << static_cast<std::uint64_t>(m) << ", " << roads::name(road);
                }
            }
        }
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
