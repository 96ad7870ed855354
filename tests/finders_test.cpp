// The factor finders one by one: each must split what it claims to, on both sides of 2^62
// where the arithmetic changes; factorize() would hide a failure by falling back to rho.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <random>
#include <vector>

#include "factor/curves/ecm.hpp"
#include "factor/one_line/one_line.hpp"
#include "factor/p_minus_1/p_minus_1.hpp"
#include "factor/plans.hpp"
#include "factor/rho/rho.hpp"
#include "finder_cases.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

using cases::expect_proper_divisor;
using cases::semiprimes;

TEST(PollardBrent, SplitsOddComposites) {
    // Just below 2^62 and just above it, and one of the lazy side's smallest.
    std::vector<std::uint64_t> composites = {
        18446743979220271189ULL,       9223156534167466489ULL,        18404023255395111361ULL,
        2147483647ULL * 2147483629ULL, 2147483659ULL * 2147483693ULL, 1049ULL * 1051ULL};
    for (const std::uint64_t n : semiprimes(41, 12, 24, 40)) {
        composites.push_back(n);
    }
    for (const std::uint64_t n : composites) {
        if (oracle::is_prime_reference(n)) {
            continue;
        }
        expect_proper_divisor(pollard_brent(n), n);
    }
}

// For these n the first walk meets both primes in the same step, so that its gcd is n itself
// even one difference at a time, and a walk with another constant has to split them (found by
// counting, in a probe of the code, how often each n reached that path).
TEST(PollardBrent, AWalkThatClosesOnNItselfGivesWayToTheNext) {
    for (const auto& [p, q] :
         {std::array<std::uint64_t, 2>{1031, 1091}, std::array<std::uint64_t, 2>{1031, 1879},
          std::array<std::uint64_t, 2>{1031, 2531}}) {
        ASSERT_TRUE(oracle::is_prime_reference(p) && oracle::is_prime_reference(q));
        const std::uint64_t d = pollard_brent(p * q);
        EXPECT_TRUE(d == p || d == q) << p * q << ": " << d;
    }
}

// Whatever it is given below 2^34, Hart's one-line factoring returns a proper divisor or 0:
// products of two primes of every pair of sizes, of three, prime powers, its largest input, and
// small numbers whose first square gives a + b a multiple of n itself (9, 15, 21, 35, 159).
TEST(OneLine, FindsOnlyProperDivisors) {
    std::mt19937_64 random(47);
    std::vector<std::uint64_t> composites = {(std::uint64_t{1} << 34U) - 1,
                                             1031ULL * 1031ULL,
                                             1031ULL * 1031ULL * 1031ULL,
                                             9,
                                             15,
                                             21,
                                             35,
                                             159,
                                             3ULL * 5ULL * 7ULL};
    for (unsigned low = 11; low <= 17; ++low) {
        for (unsigned high = low; low + high <= 34; ++high) {
            for (int i = 0; i < 20; ++i) {
                composites.push_back(oracle::random_prime(random, low) *
                                     oracle::random_prime(random, high));
            }
        }
    }
    for (int i = 0; i < 40; ++i) {
        composites.push_back(oracle::random_prime(random, 11) * oracle::random_prime(random, 11) *
                             oracle::random_prime(random, 11));
    }
    std::size_t split = 0;
    for (const std::uint64_t n : composites) {
        ASSERT_LT(n, one_line_below);
        unsigned steps = 0;
        const std::uint64_t d = one_line(n, steps);
        if (d != 0) {
            expect_proper_divisor(d, n);
            ++split;
        }
    }
    EXPECT_GT(split, composites.size() / 2);
}

// For primes p < q with 315 (q - p)^2 < 4 p, 4 k n at k = 315^2 lies within a unit below
// (315 (p + q))^2, which exceeds it by (315 (q - p))^2: the 315th step finds q at the latest,
// whatever the steps before it do.
TEST(OneLine, SplitsPrimesCloseTogetherByItsThreeHundredAndFifteenthStep) {
    static_assert(one_line_steps >= 315);
    std::mt19937_64 random(53);
    int tried = 0;
    for (unsigned bits = 11; bits <= 17; ++bits) {
        for (int i = 0; i < 40; ++i) {
            const std::uint64_t p = oracle::random_prime(random, bits);
            std::uint64_t q = p + 2;
            while (!oracle::is_prime_reference(q)) {
                q += 2;
            }
            if (315 * (q - p) * (q - p) >= 4 * p) {
                continue;
            }
            ++tried;
            unsigned steps = 0;
            const std::uint64_t d = one_line(p * q, steps);
            EXPECT_TRUE(d == p || d == q) << p << " * " << q << ": " << d;
        }
    }
    EXPECT_GT(tried, 50);
}

// Hart's one-line factoring as its design states it (one_line.cpp), in plain integers: for the
// multipliers k = 315 i, i = 1 to 512, the least a >= sqrt(4 k n) that Lehman's congruences
// allow (a odd for even k; for odd k, a = k + n modulo 4, and modulo 8 where 4 divides k + n),
// and a find where a^2 - 4 k n is a square b^2 with gcd(a + b, n) neither 1 nor n.
struct HartRun {
    std::uint64_t divisor;
    unsigned steps;
};

HartRun hart_by_definition(std::uint64_t n) {
    for (unsigned i = 1; i <= 512; ++i) {
        const std::uint64_t k = 315 * std::uint64_t{i};
        const std::uint64_t four_k_n = 4 * k * n;  // below 2^54 for n below 2^34
        std::uint64_t a = oracle::isqrt(four_k_n);
        a += a * a < four_k_n ? 1 : 0;
        const std::uint64_t modulus = k % 2 == 0 ? 2 : (k + n) % 4 == 0 ? 8 : 4;
        const std::uint64_t wanted = k % 2 == 0 ? 1 : (k + n) % modulus;
        while (a % modulus != wanted) {
            ++a;
        }
        const std::uint64_t excess = a * a - four_k_n;
        const std::uint64_t b = oracle::isqrt(excess);
        if (b * b == excess) {
            const std::uint64_t d = std::gcd(a + b, n);
            if (d != 1 && d != n) {
                return {d, i};
            }
        }
    }
    return {0, 512};
}

// The steps of Hart's one-line factoring, one a multiplier, as its design means: a step
// changed (the even multipliers' a, say) may still find a factor, later or never.
TEST(OneLine, TakesTheStepsItsDefinitionMeans) {
    std::mt19937_64 random(2030);
    std::vector<std::uint64_t> composites;
    for (unsigned bits = 30; bits <= 34; ++bits) {
        for (int i = 0; i < 60; ++i) {
            const unsigned low = bits / 2 - static_cast<unsigned>(i % 4);
            const std::uint64_t p = oracle::random_prime(random, low);
            const std::uint64_t q = oracle::random_prime(random, bits - low);
            if (p * q < one_line_below && p != q) {
                composites.push_back(p * q);
            }
        }
    }
    for (int i = 0; i < 40; ++i) {
        composites.push_back(oracle::random_prime(random, 11) * oracle::random_prime(random, 11) *
                             oracle::random_prime(random, 11));
    }
    int found = 0;
    int found_at_even_k = 0;
    for (const std::uint64_t n : composites) {
        const HartRun expected = hart_by_definition(n);
        unsigned steps = 0;
        EXPECT_EQ(one_line(n, steps), expected.divisor) << n;
        EXPECT_EQ(steps, expected.steps) << n;
        found += expected.divisor != 0 ? 1 : 0;
        found_at_even_k += expected.divisor != 0 && expected.steps % 2 == 0 ? 1 : 0;
    }
    EXPECT_GT(found, 200);
    EXPECT_GT(found_at_even_k, 50);
}

// Below 2^57 the curves run on signed residues, above it inverting on residues in [0, n): the
// two products of primes next to 2^28 and 2^29 stand on either side.
TEST(Ecm, BothReachesSplitProductsOnBothSidesOfTwoToThe57) {
    std::vector<std::uint64_t> composites = {18446743979220271189ULL, 18404023255395111361ULL,
                                             9223156534167466489ULL,  3825123056546413051ULL,
                                             144115156668907691ULL,   144115192639258657ULL};
    for (const std::uint64_t n : semiprimes(29, 20, 32, 60)) {
        composites.push_back(n);
    }
    for (const std::uint64_t n : composites) {
        unsigned curves = 0;
        expect_proper_divisor(ecm(n, EcmReach::large, curves), n);
    }
    // The small reach is meant for primes up to about 24 bits.
    for (const std::uint64_t n : semiprimes(31, 14, 24, 60)) {
        unsigned curves = 0;
        expect_proper_divisor(ecm(n, EcmReach::small, curves), n);
    }
}

// Products of three and four primes near 2^12, as the scalar code's small curves get them (it
// has no trial division past 2^10): each curve's stage 2 reaches every prime at once, and only
// stage 1, which reaches fewer, can part them.
TEST(Ecm, PartsPrimesThatStage2FindsAllAtOnce) {
    std::mt19937_64 random(2579);
    for (int i = 0; i < 40; ++i) {
        std::uint64_t n = 1;
        for (int j = 0; j < 3 + i % 2; ++j) {
            n *= oracle::random_prime(random, 11 + static_cast<unsigned>(j + i) % 3);
        }
        unsigned curves = 0;
        expect_proper_divisor(ecm(n, EcmReach::small, curves), n);
    }
}

// What p - 1 finds follows from the order of 2 modulo each prime: the oracle works it out by
// factoring p - 1, and sorts the primes by whether stage 1 alone, stage 2, or neither can
// reach that order.
enum class Reached { stage1, stage2, never };

Reached reached(std::uint64_t p, const StagePlan& bounds) {
    const std::uint64_t order = oracle::multiplicative_order_of_2(p);
    std::uint64_t rest = order;
    std::uint64_t beyond_b1 = 0;  // the one prime above B1 allowed, if any
    for (std::uint64_t q = 2; rest != 1; ++q) {
        if (q > rest / q) {
            q = rest;  // what is left is prime
        }
        std::uint64_t power = 1;
        while (rest % q == 0) {
            rest /= q;
            power *= q;
        }
        if (power == 1 || power <= bounds.b1) {
            continue;
        }
        if (power != q || q > bounds.b2 || beyond_b1 != 0) {
            return Reached::never;  // the curves' plan may still catch a few of these
        }
        beyond_b1 = q;
    }
    return beyond_b1 == 0 ? Reached::stage1 : Reached::stage2;
}

TEST(PMinus1, FindsExactlyThePrimesItsBoundsReach) {
    for (const PMinus1Reach reach :
         {PMinus1Reach::small, PMinus1Reach::medium, PMinus1Reach::large}) {
        // A prime whose p - 1 has a factor far beyond B2, so that p - 1 never finds it; with
        // the primes below, the products lie on both sides of 2^62, or of 2^50.
        for (const unsigned hidden_bits : {36U, 24U}) {
            const StagePlan& bounds = p_minus_1_plan(reach);
            std::mt19937_64 random(static_cast<unsigned>(reach) + hidden_bits);
            std::uint64_t hidden = 0;
            while (hidden == 0) {
                // A safe prime: the order of 2 is a multiple of the prime (q - 1) / 2.
                if (const std::uint64_t q = oracle::random_prime(random, hidden_bits);
                    oracle::is_prime_reference((q - 1) / 2)) {
                    hidden = q;
                }
            }
            ASSERT_EQ(reached(hidden, bounds), Reached::never);

            int seen[3] = {0, 0, 0};
            int carried = 0;  // large-reach finds checked on the run from the small reach's stage 1
            for (int i = 0; i < 3000 && (seen[0] < 5 || seen[1] < 5 || seen[2] < 5); ++i) {
                const std::uint64_t p =
                    oracle::random_prime(random, 16 + static_cast<unsigned>(i % 13));
                const Reached how = reached(p, bounds);
                std::vector<PMinus1Result> runs = {p_minus_1(p * hidden, reach)};
                if (reach == PMinus1Reach::large) {
                    if (const PMinus1Result small = p_minus_1(p * hidden, PMinus1Reach::small);
                        small.stage1.x != 0) {
                        runs.push_back(p_minus_1_large_after_small(p * hidden, small.stage1));
                    }
                }
                for (const PMinus1Result& found : runs) {
                    switch (how) {
                        case Reached::stage1:  // found by stage 1, before stage 2 has seen hidden
                            EXPECT_EQ(found.divisor, p) << p;
                            EXPECT_FALSE(found.both_stages) << p;
                            break;
                        case Reached::stage2:
                            EXPECT_EQ(found.divisor, p) << p;
                            EXPECT_TRUE(found.both_stages) << p;
                            break;
                        case Reached::never:
                            // Stage 2 compares g D - j and g D + j together, so it can reach a
                            // little past the bounds; finding p is then a bonus, anything else a
                            // fault.
                            EXPECT_TRUE(found.divisor == 0 || found.divisor == p) << p;
                            break;
                    }
                }
                carried += static_cast<int>(runs.size() == 2 && how != Reached::never);
                ++seen[static_cast<int>(how)];
            }
            EXPECT_GE(seen[0], 5);
            EXPECT_GE(seen[1], 5);
            EXPECT_GE(seen[2], 5);
            if (reach == PMinus1Reach::large) {
                EXPECT_GE(carried, 5);
            }
        }
    }
}

TEST(PMinus1, TwoPrimesFoundTogetherTellNothing) {
    // 1051 - 1 = 2 3 5^2 7 and 1201 - 1 = 2^4 3 5^2: stage 1 of every reach finds both.
    ASSERT_TRUE(oracle::is_prime_reference(1051) && oracle::is_prime_reference(1201));
    for (const PMinus1Reach reach :
         {PMinus1Reach::small, PMinus1Reach::medium, PMinus1Reach::large}) {
        const PMinus1Result found = p_minus_1(1051ULL * 1201ULL, reach);
        EXPECT_EQ(found.divisor, 0U);
        EXPECT_FALSE(found.both_stages);
    }
}

}  // namespace
}  // namespace tricount::detail
