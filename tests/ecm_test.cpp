// The elliptic curves one by one: what each curve finds modulo a prime follows from the order
// of its start point there, which the oracle works out by counting the points by brute force.
// Stage 1 finds p exactly when that order divides the stage 1 multiplier k; stage 2 when the
// order of kP is a prime in (B1, B2], and never when it is past every number stage 2 compares.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "curve_orders.hpp"
#include "factor/curves/ecm.hpp"
#include "factor/curves/sigma_family.hpp"
#include "factor/plans.hpp"
#include "number/montgomery.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

using curve_orders::expected_search;
using curve_orders::family_sigma;
using curve_orders::Reached;
using curve_orders::reached;
using curve_orders::Search;
using curve_orders::SearchOutcome;
using curve_orders::StartPoint;
using curve_orders::suyama;

TEST(Ecm, EachCurveFindsExactlyThePrimesItsBoundsReach) {
    constexpr std::array reaches = {EcmReach::small, EcmReach::large};
    std::array<std::array<int, 4>, 2> seen{};
    std::mt19937_64 random(2012);
    for (int prime = 0; prime < 24; ++prime) {
        const std::uint64_t p = oracle::random_prime(random, 15 + static_cast<unsigned>(prime % 6));
        for (std::uint64_t curve_number = 0; curve_number < 4; ++curve_number) {
            const auto [a, b] = family_sigma(p, curve_number);
            const std::optional<StartPoint> start = suyama(a, b, p);
            if (!start) {
                continue;  // the setup's inversion meets p: not a curve to pin
            }
            const std::uint64_t order =
                oracle::point_order(start->curve, start->point, oracle::point_count(start->curve));
            for (std::size_t r = 0; r < reaches.size(); ++r) {
                const Reached how = reached(order, ecm_plan(reaches[r]));
                ++seen[r][static_cast<std::size_t>(how)];
                // Both ways of running a curve: on signed residues, as below 2^57, and inverting,
                // as above.
                for (const bool inverting : {false, true}) {
                    const CurveTrace trace =
                        ecm_curve_trace(p, reaches[r], curve_number, inverting);
                    const auto where = ::testing::Message()
                                       << "p = " << p << ", curve " << curve_number << ", order "
                                       << order << ", reach " << r
                                       << (inverting ? ", inverting" : ", signed");
                    ASSERT_EQ(trace.setup, 1U) << where;
                    EXPECT_EQ(trace.stage1 == 0, how == Reached::stage1) << where;
                    if (how == Reached::stage1 || how == Reached::stage2) {
                        EXPECT_EQ(trace.stage2, 0U) << where;
                    } else if (how == Reached::never) {
                        EXPECT_NE(trace.stage2, 0U) << where;
                    }
                }
            }
        }
    }
    // Enough curves in each class that a fault in either stage shows.
    for (const auto& counts : seen) {
        EXPECT_GE(counts[static_cast<std::size_t>(Reached::stage1)], 5);
        EXPECT_GE(counts[static_cast<std::size_t>(Reached::stage2)], 5);
        EXPECT_GE(counts[static_cast<std::size_t>(Reached::never)], 5);
    }
}

// The scalar searches' work, curve by curve, against what their design means (curve_orders.hpp):
// a longer search to the same divisor passes every test of the divisor alone. For each way of
// running the curves and each reach, a product of two primes that the first curve splits, and
// two that the second curve of the first pair splits by stage 2 alone, which a search that ran
// stage 2 only on the first curve of each pair would take further. (Rarely, where -1 and the
// Edwards curve's d are both squares modulo p, the formulas meet an exceptional case and stage 1
// comes out 0 modulo p early, which shows p all the same and which no order foretells: these
// rows meet none.)
struct SearchRow {
    Search search;
    EcmReach reach;
    std::uint64_t p;
    std::uint64_t q;
    std::uint64_t deciding_curve;
};

const SearchRow search_rows[] = {
    {Search::signed_residues, EcmReach::small, 10453, 30431, 0},
    {Search::signed_residues, EcmReach::small, 28051, 57251, 1},
    {Search::signed_residues, EcmReach::small, 18869, 45131, 1},
    {Search::signed_residues, EcmReach::large, 27191, 58027, 0},
    {Search::signed_residues, EcmReach::large, 55529, 105227, 1},
    {Search::signed_residues, EcmReach::large, 99551, 208409, 1},
    {Search::inverting, EcmReach::small, 28711, 46133, 0},
    {Search::inverting, EcmReach::small, 28387, 33317, 1},
    {Search::inverting, EcmReach::small, 31013, 43753, 1},
    {Search::inverting, EcmReach::large, 26627, 47059, 0},
    {Search::inverting, EcmReach::large, 90677, 235513, 1},
    {Search::inverting, EcmReach::large, 108863, 256901, 1},
};

std::uint64_t run_search(Search search, std::uint64_t n, const StagePlan& plan, unsigned& curves) {
    return search == Search::signed_residues ? ecm_signed(n, plan, curves)
                                             : ecm_inverting(n, plan, curves);
}

TEST(Ecm, EachSearchTakesTheCurvesItsDesignMeans) {
    for (const SearchRow& row : search_rows) {
        const StagePlan& plan = ecm_plan(row.reach);
        const std::optional<SearchOutcome> expected =
            expected_search({row.p, row.q}, plan, row.search);
        const auto where = ::testing::Message()
                           << row.p << " * " << row.q << ", "
                           << (row.search == Search::inverting ? "inverting" : "signed")
                           << (row.reach == EcmReach::small ? ", small" : ", large");
        ASSERT_TRUE(expected.has_value()) << where;
        // The row shows what it is there for.
        ASSERT_EQ(expected->deciding_curve, row.deciding_curve) << where;
        ASSERT_NE(expected->divisor, 0U) << where;
        ASSERT_TRUE(row.deciding_curve == 0 || expected->by_stage2_alone) << where;
        unsigned curves = 0;
        EXPECT_EQ(run_search(row.search, row.p * row.q, plan, curves), expected->divisor) << where;
        EXPECT_EQ(curves, expected->curves) << where;
    }
}

// Products of two to four primes near 2^10.5, whose orders the large reach's stage 1 reaches on
// most curves: the scalar searches give way to rho at the third curve that finds them all, as
// their design means, and not at some later one; and a curve that finds them all leaves the
// next curves whole.
TEST(Ecm, GivesWayWhereThreeCurvesFindEveryPrime) {
    const std::vector<std::vector<std::uint64_t>> products = {
        {1201, 1319}, {1753, 1789},       {1481, 1201},
        {1319, 1709}, {1423, 1747, 1801}, {1801, 1181, 1423, 1699}};
    for (const Search search : {Search::signed_residues, Search::inverting}) {
        int given_way = 0;
        for (const std::vector<std::uint64_t>& primes : products) {
            std::uint64_t n = 1;
            for (const std::uint64_t p : primes) {
                n *= p;
            }
            const std::optional<SearchOutcome> expected =
                expected_search(primes, ecm_large_plan, search);
            ASSERT_TRUE(expected.has_value()) << n;
            given_way += expected->divisor == 0 ? 1 : 0;
            unsigned curves = 0;
            EXPECT_EQ(run_search(search, n, ecm_large_plan, curves), expected->divisor) << n;
            EXPECT_EQ(curves, expected->curves) << n;
        }
        EXPECT_GE(given_way, 3);
    }
}

}  // namespace
}  // namespace tricount::detail
