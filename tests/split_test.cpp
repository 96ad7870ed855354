// The factor finders one by one: each must split what it claims to, on both sides of 2^62
// where the arithmetic changes; factorize() would hide a failure by falling back to rho.
#include "factor/split.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "factor/plans.hpp"
#include "factor/trial_division.hpp"
#include "number/float_lanes_avx2.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

void expect_proper_divisor(std::uint64_t d, std::uint64_t n) {
    EXPECT_GT(d, 1U) << n;
    EXPECT_LT(d, n) << n;
    if (d != 0) {
        EXPECT_EQ(n % d, 0U) << n;
    }
}

// Products of two primes of the given sizes, the larger first.
std::vector<std::uint64_t> semiprimes(unsigned seed, unsigned low_bits, unsigned high_bits,
                                      int count) {
    std::mt19937_64 random(seed);
    std::vector<std::uint64_t> result;
    for (int i = 0; i < count; ++i) {
        const unsigned bits = low_bits + static_cast<unsigned>(i) % (high_bits - low_bits + 1);
        result.push_back(oracle::random_prime(random, bits) * oracle::random_prime(random, bits));
    }
    return result;
}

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
        const std::uint64_t d = one_line(n);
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
            const std::uint64_t d = one_line(p * q);
            EXPECT_TRUE(d == p || d == q) << p << " * " << q << ": " << d;
        }
    }
    EXPECT_GT(tried, 50);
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
        expect_proper_divisor(ecm(n, EcmReach::large), n);
    }
    // The small reach is meant for primes up to about 24 bits.
    for (const std::uint64_t n : semiprimes(31, 14, 24, 60)) {
        expect_proper_divisor(ecm(n, EcmReach::small), n);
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
        expect_proper_divisor(ecm(n, EcmReach::small), n);
    }
}

#if TRICOUNT_HAS_AVX512_IFMA
// The lanes' trial division of each vector code this run has.
struct LaneTrialDivision {
    const char* name;
    std::uint64_t (*divide)(std::uint64_t x, std::size_t& next) noexcept;
};

std::vector<LaneTrialDivision> lane_trial_divisions() {
    std::vector<LaneTrialDivision> lanes;
    if (avx512::available()) {
        lanes.push_back({"avx512", avx512::trial_division});
    }
    if (avx2::available()) {
        lanes.push_back({"avx2", avx2::trial_division});
    }
    return lanes;
}

// Taken up again from where each find leaves it, the lanes' trial division must give every
// prime between 2^10 and 2^14 of x, with its multiplicity, in order, and nothing else.
TEST(LaneTrialDivision, FindsEveryPrimeFrom2To10To2To14InOrder) {
    const std::vector<LaneTrialDivision> lanes = lane_trial_divisions();
    if (lanes.empty()) {
        GTEST_SKIP() << "this processor has no vector lanes, or the run switches them off";
    }
    std::vector<std::uint64_t> range_primes;
    for (std::uint64_t p = 1025; p < extended_trial_limit; p += 2) {
        if (oracle::is_prime_by_trial(p)) {
            range_primes.push_back(p);
        }
    }
    // The first and last primes of the range and their neighbours outside it (1021, 16411),
    // powers, several primes of the range at once, and 64-bit numbers with none.
    std::vector<std::uint64_t> numbers = {
        1031ULL * 16381,
        1021ULL * 16411,
        1031ULL * 1031 * 1031 * 1031 * 1031,
        16381ULL * 16381 * 16381 * 1033,
        18446744073709551557ULL,
        18446743979220271189ULL,
        1031ULL * 1033 * 1039 * 1049 * 16369 * 16381,
        16411ULL * 16411 * 16411 * 16411,
        UINT64_MAX,
    };
    // The largest multiple of each prime of the range below 2^64, whose quotient is exactly the
    // bound the AVX-512 scan compares with; and the multiples whose high and low 32-bit words
    // are the extremes the AVX2 scan folds together.
    for (const std::uint64_t p : range_primes) {
        numbers.push_back(UINT64_MAX / p * p);
        numbers.push_back((UINT64_MAX >> 32U << 32U) / p * p);
        numbers.push_back(0xFFFFFFFFULL / p * p);
    }
    std::mt19937_64 random(47);
    for (int i = 0; i < 300; ++i) {
        // One to three primes of 11 to 15 bits (those of 15 outside the range), then a large one.
        std::uint64_t x = 1;
        const int small_primes = 1 + i % 3;
        for (int j = 0; j < small_primes; ++j) {
            x *= oracle::random_prime(random, 11 + static_cast<unsigned>(random() % 5));
        }
        const unsigned room = 64 - static_cast<unsigned>(std::bit_width(x));
        numbers.push_back(room < 12 ? x : x * oracle::random_prime(random, room));
    }
    for (const LaneTrialDivision& road : lanes) {
        for (const std::uint64_t number : numbers) {
            std::vector<std::uint64_t> expected;
            std::uint64_t rest = number;
            for (const std::uint64_t p : range_primes) {
                for (; rest % p == 0; rest /= p) {
                    expected.push_back(p);
                }
            }
            std::vector<std::uint64_t> found;
            rest = number;
            std::size_t next = 0;
            for (std::uint64_t p = 0; (p = road.divide(rest, next)) != 0;) {
                ASSERT_EQ(rest % p, 0U) << road.name << ", " << number;
                ASSERT_LE(found.size(), 64U) << road.name << ", " << number;
                found.push_back(p);
                rest /= p;
            }
            EXPECT_EQ(found, expected) << road.name << ", " << number;
            // The scan ran to its end, which proves a rest below 2^28 prime.
            EXPECT_EQ(next, range_primes.size()) << road.name << ", " << number;
        }
    }
}

// Every prime of the range, each where the scan meets it: beside a prime past the range, squared,
// and after the prime before it in the range, going on from where that one was found. The scan
// gives it and where it stands, as the scalar code's divisibility test finds it going through
// the same table; then it runs to its end.
TEST(LaneTrialDivision, FindsEachPrimeOfTheRange) {
    const std::vector<LaneTrialDivision> lanes = lane_trial_divisions();
    if (lanes.empty()) {
        GTEST_SKIP() << "this processor has no vector lanes, or the run switches them off";
    }
    std::vector<std::uint64_t> range_primes;
    for (std::uint64_t p = 1025; p < extended_trial_limit; p += 2) {
        if (oracle::is_prime_by_trial(p)) {
            range_primes.push_back(p);
        }
    }
    // The scalar code's test, prime by prime through the lanes' own table, from next on.
    const auto scalar_scan = [](std::uint64_t x, std::size_t next) {
        for (; next < std::size(extended_trial_primes); ++next) {
            if (TrialDivisor::of(extended_trial_primes[next]).divides(x)) {
                return next;
            }
        }
        return next;
    };
    for (const LaneTrialDivision& road : lanes) {
        const auto expect_walk = [&](std::uint64_t x, const std::vector<std::size_t>& indexes) {
            std::size_t next = 0;
            for (const std::size_t index : indexes) {
                EXPECT_EQ(scalar_scan(x, next), index) << x;
                ASSERT_EQ(road.divide(x, next), range_primes[index]) << road.name << ", " << x;
                EXPECT_EQ(next, index) << road.name << ", " << x;
                x /= range_primes[index];
            }
            EXPECT_EQ(road.divide(x, next), 0U) << road.name << ", " << x;
            EXPECT_EQ(next, range_primes.size()) << road.name << ", " << x;
        };
        for (std::size_t i = 0; i < range_primes.size(); ++i) {
            const std::uint64_t p = range_primes[i];
            expect_walk(p * 4294967291ULL, {i});
            expect_walk(p * p, {i, i});
            if (i != 0) {
                expect_walk(p * range_primes[i - 1], {i - 1, i});
            }
        }
    }
}

// Each vector code's small curves, on products up to the top of their range (2^50 in the AVX-512
// lanes, 2^45 in AVX2's) and near the bottom of the numbers they get.
TEST(LaneEcm, SplitsProductsOfPrimesUpToAbout24Bits) {
    if (!avx512::available() && !avx2::available()) {
        GTEST_SKIP() << "this processor has no vector lanes, or the run switches them off";
    }
    std::vector<std::uint64_t> composites = semiprimes(37, 14, 24, 200);
    std::mt19937_64 random(43);
    for (int i = 0; i < 20; ++i) {
        composites.push_back(oracle::random_prime(random, 20) * oracle::random_prime(random, 30));
        composites.push_back(oracle::random_prime(random, 22) * oracle::random_prime(random, 23));
        composites.push_back(oracle::random_prime(random, 17) * oracle::random_prime(random, 18));
    }
    for (const std::uint64_t n : composites) {
        ASSERT_LT(n, std::uint64_t{1} << 50U);
        if (avx512::available()) {
            expect_proper_divisor(avx512::ecm_small(n), n);
        }
        if (avx2::available() && n < avx2::FloatLanes::limit) {
            expect_proper_divisor(avx2::ecm_small(n), n);
        }
    }
}
#endif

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
