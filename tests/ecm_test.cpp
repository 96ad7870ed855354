// The elliptic curves one by one: what each curve finds modulo a prime follows from the order
// of its start point there, which the oracle works out by counting the points by brute force.
// Stage 1 finds p exactly when that order divides the stage 1 multiplier k; stage 2 when the
// order of kP is a prime in (B1, B2], and never when it is past every number stage 2 compares.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include "curve_orders.hpp"
#include "factor/curves/ecm.hpp"
#include "factor/curves/sigma_family.hpp"
#include "factor/plans.hpp"
#include "number/montgomery.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

using curve_orders::family_sigma;
using curve_orders::Reached;
using curve_orders::reached;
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

}  // namespace
}  // namespace tricount::detail
