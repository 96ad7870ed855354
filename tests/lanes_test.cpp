// The lanes' finders of one vector road, built once for each (TRICOUNT_TEST_LANES: avx512 or
// avx2) into that road's test, which runs on that road alone: trial division from 2^10 to 2^14,
// and the small curves eight at a time, each held to the oracles and to the scalar code.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <vector>

#include "curve_orders.hpp"
#include "factor/curves/ecm.hpp"
#include "factor/lanes.hpp"
#include "factor/plans.hpp"
#include "factor/trial_division/trial_division.hpp"
#include "finder_cases.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

namespace lanes = TRICOUNT_TEST_LANES;

using cases::expect_proper_divisor;
using cases::semiprimes;
using curve_orders::expected_search;
using curve_orders::family_sigma;
using curve_orders::Reached;
using curve_orders::reached;
using curve_orders::Search;
using curve_orders::SearchOutcome;
using curve_orders::StartPoint;
using curve_orders::suyama;

std::vector<std::uint64_t> range_primes() {
    std::vector<std::uint64_t> primes;
    for (std::uint64_t p = 1025; p < extended_trial_limit; p += 2) {
        if (oracle::is_prime_by_trial(p)) {
            primes.push_back(p);
        }
    }
    return primes;
}

// Taken up again from where each find leaves it, the lanes' trial division must give every
// prime between 2^10 and 2^14 of x, with its multiplicity, in order, and nothing else.
TEST(LaneTrialDivision, FindsEveryPrimeFrom2To10To2To14InOrder) {
    const std::vector<std::uint64_t> primes = range_primes();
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
    for (const std::uint64_t p : primes) {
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
    for (const std::uint64_t number : numbers) {
        std::vector<std::uint64_t> expected;
        std::uint64_t rest = number;
        for (const std::uint64_t p : primes) {
            for (; rest % p == 0; rest /= p) {
                expected.push_back(p);
            }
        }
        std::vector<std::uint64_t> found;
        rest = number;
        std::size_t next = 0;
        for (std::uint64_t p = 0; (p = lanes::trial_division(rest, next)) != 0;) {
            ASSERT_EQ(rest % p, 0U) << number;
            ASSERT_LE(found.size(), 64U) << number;
            found.push_back(p);
            rest /= p;
        }
        EXPECT_EQ(found, expected) << number;
        // The scan ran to its end, which proves a rest below 2^28 prime.
        EXPECT_EQ(next, primes.size()) << number;
    }
}

// Every prime of the range, each where the scan meets it: beside a prime past the range, squared,
// and after the prime before it in the range, going on from where that one was found. The scan
// gives it and where it stands, as the scalar code's divisibility test finds it going through
// the same table; then it runs to its end.
TEST(LaneTrialDivision, FindsEachPrimeOfTheRange) {
    const std::vector<std::uint64_t> primes = range_primes();
    // The scalar code's test, prime by prime through the lanes' own table, from next on.
    const auto scalar_scan = [](std::uint64_t x, std::size_t next) {
        for (; next < std::size(extended_trial_primes); ++next) {
            if (TrialDivisor::of(extended_trial_primes[next]).divides(x)) {
                return next;
            }
        }
        return next;
    };
    const auto expect_walk = [&](std::uint64_t x, const std::vector<std::size_t>& indexes) {
        std::size_t next = 0;
        for (const std::size_t index : indexes) {
            EXPECT_EQ(scalar_scan(x, next), index) << x;
            ASSERT_EQ(lanes::trial_division(x, next), primes[index]) << x;
            EXPECT_EQ(next, index) << x;
            x /= primes[index];
        }
        EXPECT_EQ(lanes::trial_division(x, next), 0U) << x;
        EXPECT_EQ(next, primes.size()) << x;
    };
    for (std::size_t i = 0; i < primes.size(); ++i) {
        const std::uint64_t p = primes[i];
        expect_walk(p * 4294967291ULL, {i});
        expect_walk(p * p, {i, i});
        if (i != 0) {
            expect_walk(p * primes[i - 1], {i - 1, i});
        }
    }
}

// The road's small curves, on products up to the top of their range (2^50 in the AVX-512 lanes,
// 2^45 in AVX2's) and near the bottom of the numbers they get.
TEST(LaneEcm, SplitsProductsOfPrimesUpToAbout24Bits) {
    std::vector<std::uint64_t> composites = semiprimes(37, 14, 24, 200);
    std::mt19937_64 random(43);
    for (int i = 0; i < 20; ++i) {
        composites.push_back(oracle::random_prime(random, 20) * oracle::random_prime(random, 30));
        composites.push_back(oracle::random_prime(random, 22) * oracle::random_prime(random, 23));
        composites.push_back(oracle::random_prime(random, 17) * oracle::random_prime(random, 18));
    }
    int tried = 0;
    for (const std::uint64_t n : composites) {
        ASSERT_LT(n, std::uint64_t{1} << 50U);
        if (n < lanes::ecm_small_below) {
            unsigned curves = 0;
            expect_proper_divisor(lanes::ecm_small(n, curves), n);
            ++tried;
        }
    }
    EXPECT_GE(tried, 200);
}

// The lanes draw the same curves in the same order as the scalar code, eight a batch; stage 2's
// product takes in what stage 1 found, so a lane's product vanishes modulo p exactly when
// either stage reaches the order of its start point. The scalar code finds the same on the same
// curve to the same bounds.
TEST(LaneEcm, EachLaneFindsExactlyThePrimesItsBoundsReachAsTheScalarCurveDoes) {
    std::array<int, 4> seen{};
    std::mt19937_64 random(2026);
    for (int prime = 0; prime < 12; ++prime) {
        const std::uint64_t p = oracle::random_prime(random, 14 + static_cast<unsigned>(prime % 5));
        for (std::uint64_t batch = 0; batch < 2; ++batch) {
            const std::array<std::uint64_t, 8> trace = lanes::ecm_small_trace(p, batch);
            for (std::uint64_t lane = 0; lane < trace.size(); ++lane) {
                const std::uint64_t curve_number = 8 * batch + lane;
                const CurveTrace scalar = ecm_curve_trace(p, ecm_lanes_plan, curve_number);
                const auto where = ::testing::Message()
                                   << "p = " << p << ", curve " << curve_number;
                ASSERT_LE(trace[lane], p) << where;  // p where the family stopped
                if (scalar.setup != 1) {
                    // A denominator of the setup vanishes modulo p, which the lanes carry on.
                    EXPECT_EQ(scalar.setup % p, 0U) << where;
                    EXPECT_EQ(trace[lane], 0U) << where;
                    continue;
                }
                const auto [a, b] = family_sigma(p, curve_number);
                const std::optional<StartPoint> start = suyama(a, b, p);
                ASSERT_TRUE(start.has_value()) << where;
                const std::uint64_t order = oracle::point_order(start->curve, start->point,
                                                                oracle::point_count(start->curve));
                const Reached how = reached(order, ecm_lanes_plan);
                ++seen[static_cast<std::size_t>(how)];
                if (how != Reached::either) {
                    EXPECT_EQ(trace[lane] == 0, how != Reached::never)
                        << where << ", order " << order;
                    EXPECT_EQ(scalar.stage1 == 0, how == Reached::stage1) << where;
                    EXPECT_EQ(scalar.stage2 == 0, how != Reached::never) << where;
                }
            }
        }
    }
    EXPECT_GE(seen[static_cast<std::size_t>(Reached::stage1)], 5);
    EXPECT_GE(seen[static_cast<std::size_t>(Reached::stage2)], 5);
    EXPECT_GE(seen[static_cast<std::size_t>(Reached::never)], 5);
}

// The lanes' search, batch by batch, against what its design means (curve_orders.hpp): for
// each lane, a product of two primes whose first split is that lane's, and which a search that
// never took that lane's gcd would split later or by the other prime.
TEST(LaneEcm, TakesTheBatchesItsDesignMeans) {
    struct Row {
        std::uint64_t p;
        std::uint64_t q;
        std::uint64_t deciding_curve;
    };
    const Row rows[] = {{31907, 63073, 0}, {12919, 22549, 1}, {54767, 128189, 2},
                        {19031, 35081, 3}, {47207, 76597, 4}, {25771, 37871, 5},
                        {10223, 24671, 6}, {51169, 99523, 7}};
    for (const Row& row : rows) {
        const std::optional<SearchOutcome> expected =
            expected_search({row.p, row.q}, ecm_lanes_plan, Search::lanes);
        ASSERT_TRUE(expected.has_value()) << row.p << " * " << row.q;
        ASSERT_EQ(expected->deciding_curve, row.deciding_curve) << row.p << " * " << row.q;
        unsigned curves = 0;
        EXPECT_EQ(lanes::ecm_small(row.p * row.q, curves), expected->divisor)
            << row.p << " * " << row.q;
        EXPECT_EQ(curves, expected->curves) << row.p << " * " << row.q;
    }
}

}  // namespace
}  // namespace tricount::detail
