// The family of Suyama parameters, against exact rational points and the property that
// defines it.
#include "factor/curves/sigma_family.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

#include "factor/curves/ecm.hpp"
#include "number/montgomery.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

// On both sides of 2^62, where the lazy residues stop, and up to the largest 64-bit prime.
const std::vector<std::uint64_t> primes = {1000003ULL, 2305843009213693951ULL,
                                           9223372036854775783ULL, 18446744073709551557ULL};

// a / b modulo p for a fraction of signed numerator.
std::uint64_t fraction_mod(std::int64_t numerator, std::uint64_t denominator, std::uint64_t p) {
    const std::uint64_t magnitude =
        static_cast<std::uint64_t>(numerator < 0 ? -numerator : numerator) % p;
    const std::uint64_t a = numerator < 0 && magnitude != 0 ? p - magnitude : magnitude;
    return oracle::mulmod(a, oracle::inverse_mod_prime(denominator % p, p), p);
}

template <typename Arithmetic>
std::vector<std::uint64_t> sigmas_mod(std::uint64_t p, int count) {
    const Arithmetic mod(p);
    SigmaFamily family(mod);
    std::vector<std::uint64_t> result;
    for (int i = 0; i < count; ++i) {
        Sigma sigma{};
        EXPECT_EQ(family.next(sigma), 0U) << p << " at " << i;
        const std::uint64_t b = mod.from_form(sigma.denominator);
        result.push_back(
            oracle::mulmod(mod.from_form(sigma.numerator), oracle::inverse_mod_prime(b, p), p));
    }
    return result;
}

std::vector<std::uint64_t> sigmas_mod(std::uint64_t p, int count) {
    return p < LazyMontgomery::lazy_limit ? sigmas_mod<LazyMontgomery>(p, count)
                                          : sigmas_mod<Montgomery>(p, count);
}

TEST(SigmaFamily, BeginsWithThePointsWorkedOutOverTheRationals) {
    // P, 2P, 2P + T, 3P, 3P + T, 4P, 4P + T on Y^2 = (X + 60)(X + 80)(X + 144), P = (80, 2240),
    // T = (-60, 0), by the chord and tangent in exact fractions, and sigma = 5 + 480 / X.
    struct Fraction {
        std::int64_t numerator;
        std::uint64_t denominator;
    };
    const std::vector<Fraction> expected = {
        {11, 1}, {-65, 11}, {47, 3}, {-2171, 719}, {1205, 239}, {-201605, 46079}, {149763, 17279}};
    for (const std::uint64_t p : primes) {
        const std::vector<std::uint64_t> sigmas = sigmas_mod(p, static_cast<int>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(sigmas[i], fraction_mod(expected[i].numerator, expected[i].denominator, p))
                << "p = " << p << ", sigma " << i;
        }
    }
}

TEST(SigmaFamily, EverySigmaMakesTheQuarticASquareAndNoneRepeats) {
    for (const std::uint64_t p : primes) {
        const std::vector<std::uint64_t> sigmas = sigmas_mod(p, 200);
        for (std::size_t i = 0; i < sigmas.size(); ++i) {
            const std::uint64_t s = sigmas[i];
            // (s - 5)(s + 1)(s + 3)(3s - 5), a square by Euler's criterion.
            const std::uint64_t factors[] = {oracle::submod(s, 5, p), oracle::addmod(s, 1, p),
                                             oracle::addmod(s, 3, p),
                                             oracle::submod(oracle::mulmod(3, s, p), 5, p)};
            std::uint64_t quartic = 1;
            for (const std::uint64_t factor : factors) {
                quartic = oracle::mulmod(quartic, factor, p);
            }
            const std::uint64_t euler = oracle::powmod(quartic, (p - 1) / 2, p);
            EXPECT_TRUE(euler == 0 || euler == 1) << "p = " << p << ", sigma " << i;
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_NE(sigmas[j], s) << "p = " << p << ", sigmas " << j << " and " << i;
            }
        }
    }
}

// Modulo the small prime the multiples of P run round a group of about 1,031 points, so they
// reach infinity there long before they do modulo the large one. That sigma is 5 or -3 modulo
// the small prime, a curve whose setup shows it, and a proper one modulo the large prime.
TEST(SigmaFamily, AMultipleAtInfinityModuloOnePrimeShowsThatPrimeAlone) {
    const std::uint64_t small = 1031;
    const std::uint64_t large = 4294967291ULL;
    const std::uint64_t n = small * large;
    const Montgomery mod(n);
    SigmaFamily family(mod);
    std::uint64_t at_infinity = 0;
    for (std::uint64_t i = 0; i < 3000 && at_infinity == 0; ++i) {
        Sigma sigma{};
        ASSERT_EQ(family.next(sigma), 0U) << i;
        const std::uint64_t a = mod.from_form(sigma.numerator);
        const std::uint64_t b = mod.from_form(sigma.denominator);
        if ((a + 3 * b) % small == 0 || (a + 5 * (small - 1) * b) % small == 0) {  // 5 or -3
            at_infinity = i;
            ASSERT_NE(b % large, 0U);
            const std::uint64_t s =
                oracle::mulmod(a % large, oracle::inverse_mod_prime(b % large, large), large);
            const std::uint64_t quartic = oracle::mulmod(
                oracle::mulmod(oracle::submod(s, 5, large), oracle::addmod(s, 1, large), large),
                oracle::mulmod(oracle::addmod(s, 3, large),
                               oracle::submod(oracle::mulmod(3, s, large), 5, large), large),
                large);
            EXPECT_EQ(oracle::powmod(quartic, (large - 1) / 2, large), 1U);
        }
    }
    ASSERT_NE(at_infinity, 0U);
    const CurveTrace trace = ecm_curve_trace(n, EcmReach::large, at_infinity, true);
    EXPECT_EQ(std::gcd(trace.setup, n), small) << "curve " << at_infinity;
}

// Modulo a prime alone, the multiples reach infinity, and the family says it is stuck there
// from then on.
TEST(SigmaFamily, AMultipleAtInfinityModuloEveryPrimeStopsTheFamily) {
    const std::uint64_t n = 1031;
    const Montgomery mod(n);
    SigmaFamily family(mod);
    int stuck_at = -1;
    for (int i = 0; i < 3000; ++i) {
        Sigma sigma{};
        const std::uint64_t result = family.next(sigma);
        if (stuck_at < 0 && result != 0) {
            stuck_at = i;
        }
        EXPECT_EQ(result, stuck_at < 0 ? 0U : n) << i;
    }
    EXPECT_GE(stuck_at, 0);
}

}  // namespace
}  // namespace tricount::detail
