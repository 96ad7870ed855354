// The elliptic curves one by one: what each curve finds modulo a prime follows from the order
// of its start point there, which the oracle works out by counting the points by brute force.
// Stage 1 finds p exactly when that order divides the stage 1 multiplier k; stage 2 when the
// order of kP is a prime in (B1, B2], and never when it is past every number stage 2 compares.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include "factor/plans.hpp"
#include "factor/sigma_family.hpp"
#include "factor/split.hpp"
#include "number/float_lanes_avx2.hpp"
#include "number/montgomery.hpp"
#include "number/montgomery_avx512.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

using oracle::addmod;
using oracle::inverse_mod_prime;
using oracle::mulmod;
using oracle::submod;

using oracle::Reached;

Reached reached(std::uint64_t order, const StagePlan& bounds) {
    return oracle::reached(order, bounds.b1, bounds.b2, bounds.giant_step);
}

// The sigma the family draws curve_number-th modulo p, as plain residues.
std::array<std::uint64_t, 2> family_sigma(std::uint64_t p, std::uint64_t curve_number) {
    const Montgomery mod(p);
    SigmaFamily family(mod);
    Sigma sigma{};
    for (std::uint64_t i = 0; i <= curve_number; ++i) {
        EXPECT_EQ(family.next(sigma), 0U) << p;
    }
    return {mod.from_form(sigma.numerator), mod.from_form(sigma.denominator)};
}

TEST(Ecm, EachCurveFindsExactlyThePrimesItsBoundsReach) {
    constexpr std::array reaches = {EcmReach::small, EcmReach::large};
    std::array<std::array<int, 4>, 2> seen{};
    std::mt19937_64 random(2012);
    for (int prime = 0; prime < 24; ++prime) {
        const std::uint64_t p = oracle::random_prime(random, 15 + static_cast<unsigned>(prime % 6));
        for (std::uint64_t curve_number = 0; curve_number < 4; ++curve_number) {
            const auto [a, b] = family_sigma(p, curve_number);
            const std::optional<oracle::SuyamaStart> start = oracle::suyama_start(a, b, p);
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

#if TRICOUNT_HAS_AVX512_IFMA
// The lanes of each vector code this run has draw the same curves in the same order, eight a
// batch; stage 2's product takes in what stage 1 found, so a lane's product vanishes modulo p
// exactly when either stage reaches the order of its start point. The scalar code finds the same
// on the same curve to the same bounds.
struct LaneCurves {
    const char* name;
    bool available;
    std::array<std::uint64_t, 8> (*trace)(std::uint64_t n, std::uint64_t batch) noexcept;
};

TEST(LaneEcm, EachLaneFindsExactlyThePrimesItsBoundsReachAsTheScalarCurveDoes) {
    const LaneCurves lanes[] = {{"avx512", avx512::available(), avx512::ecm_small_trace},
                                {"avx2", avx2::available(), avx2::ecm_small_trace}};
    if (!lanes[0].available && !lanes[1].available) {
        GTEST_SKIP() << "this processor has no vector lanes, or the run switches them off";
    }
    for (const LaneCurves& road : lanes) {
        if (!road.available) {
            continue;
        }
        std::array<int, 4> seen{};
        std::mt19937_64 random(2026);
        for (int prime = 0; prime < 12; ++prime) {
            const std::uint64_t p =
                oracle::random_prime(random, 14 + static_cast<unsigned>(prime % 5));
            for (std::uint64_t batch = 0; batch < 2; ++batch) {
                const std::array<std::uint64_t, 8> trace = road.trace(p, batch);
                for (std::uint64_t lane = 0; lane < trace.size(); ++lane) {
                    const std::uint64_t curve_number = 8 * batch + lane;
                    const CurveTrace scalar = ecm_curve_trace(p, ecm_lanes_plan, curve_number);
                    const auto where = ::testing::Message()
                                       << road.name << ", p = " << p << ", curve " << curve_number;
                    ASSERT_LE(trace[lane], p) << where;  // p where the family stopped
                    if (scalar.setup != 1) {
                        // A denominator of the setup vanishes modulo p, which the lanes carry on.
                        EXPECT_EQ(scalar.setup % p, 0U) << where;
                        EXPECT_EQ(trace[lane], 0U) << where;
                        continue;
                    }
                    const auto [a, b] = family_sigma(p, curve_number);
                    const std::optional<oracle::SuyamaStart> start = oracle::suyama_start(a, b, p);
                    ASSERT_TRUE(start.has_value()) << where;
                    const std::uint64_t order = oracle::point_order(
                        start->curve, start->point, oracle::point_count(start->curve));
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
        EXPECT_GE(seen[static_cast<std::size_t>(Reached::stage1)], 5) << road.name;
        EXPECT_GE(seen[static_cast<std::size_t>(Reached::stage2)], 5) << road.name;
        EXPECT_GE(seen[static_cast<std::size_t>(Reached::never)], 5) << road.name;
    }
}
#endif

}  // namespace
}  // namespace tricount::detail
