// The literal plans of the two stages and the small primes, against their definitions.
#include "factor/stages/stages.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "factor/curves/ecm.hpp"
#include "factor/p_minus_1/p_minus_1.hpp"
#include "factor/plans.hpp"
#include "factor/trial_division/trial_division.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

// Every reach of both methods.
std::vector<const StagePlan*> plans() {
    return {&p_minus_1_plan(PMinus1Reach::small),
            &p_minus_1_plan(PMinus1Reach::medium),
            &p_minus_1_plan(PMinus1Reach::large),
            &ecm_plan(EcmReach::small),
            &ecm_lanes_plan,
            &ecm_plan(EcmReach::large)};
}

TEST(Stages, SmallOddPrimesAreThoseBelowTwoToThe10) {
    std::vector<std::uint64_t> expected;
    for (std::uint64_t p = 3; p < 1024; ++p) {
        if (oracle::is_prime_by_trial(p)) {
            expected.push_back(p);
        }
    }
    EXPECT_EQ(std::vector<std::uint64_t>(std::begin(small_odd_primes), std::end(small_odd_primes)),
              expected);
}

#if TRICOUNT_HAS_VECTOR_CODE
TEST(Stages, LaneTrialPrimesAreThoseFromTwoToThe10ToTwoToThe14) {
    std::vector<std::uint64_t> expected;
    for (std::uint64_t p = 1024; p < extended_trial_limit; ++p) {
        if (oracle::is_prime_by_trial(p)) {
            expected.push_back(p);
        }
    }
    EXPECT_EQ(std::vector<std::uint64_t>(std::begin(extended_trial_primes),
                                         std::end(extended_trial_primes)),
              expected);
}
#endif

// k modulo p from its words, most significant first: result 2^64 + word, each time.
std::uint64_t residue(std::span<const std::uint64_t> k, std::uint64_t p) {
    const std::uint64_t two_to_32 = oracle::powmod(2, 32, p);
    const std::uint64_t two_to_64 = oracle::mulmod(two_to_32, two_to_32, p);
    std::uint64_t result = 0;
    for (std::size_t w = k.size(); w-- != 0;) {
        const std::uint64_t shifted = oracle::mulmod(result, two_to_64, p);
        const std::uint64_t word = k[w] % p;
        result = shifted >= p - word ? shifted - (p - word) : shifted + word;
    }
    return result;
}

TEST(Stages, Stage1MultiplierIsTheProductOfPrimePowers) {
    for (const StagePlan* plan : plans()) {
        const std::span<const std::uint64_t> k = plan->multiplier;
        ASSERT_NE(k.back(), 0U);
        // k < 2^(2 B1): with the product of the primes past 2^(2 B1 + 64), the residues agree
        // only if k itself does.
        EXPECT_LE(k.size(), 2 * plan->b1 / 64 + 1);
        for (const std::uint64_t p :
             {18446744073709551557ULL, 9223372036854775783ULL, 4294967291ULL}) {
            EXPECT_EQ(residue(k, p), oracle::stage1_multiplier_mod(plan->b1, p))
                << plan->b1 << " mod " << p;
        }
    }
}

void expect_plan(const StagePlan& plan) {
    const std::uint32_t D = plan.giant_step;
    const std::uint32_t B1 = plan.b1;
    const std::uint32_t B2 = plan.b2;
    ASSERT_EQ(D % 6, 0U);
    ASSERT_GE(B1, D / 2);  // g starts at 1: the primes up to D / 2 are never g D - j
    std::vector<std::uint32_t> babies;
    for (std::uint32_t j = 1; j < D / 2; j += 2) {
        std::uint32_t a = j;
        std::uint32_t b = D;
        while (b != 0) {
            a = std::exchange(b, a % b);
        }
        if (a == 1) {
            babies.push_back(j);
        }
    }
    ASSERT_EQ(plan.babies.size(), babies.size());
    ASSERT_LE(babies.size(), max_babies);
    for (std::size_t b = 0; b < babies.size(); ++b) {
        EXPECT_EQ(plan.babies[b], babies[b]);
    }
    // Every prime in (B1, B2] is g D - j or g D + j for a listed pair, the pairs are distinct
    // and ascending in g, and each covers at least one such prime.
    std::set<std::uint32_t> covered;
    const std::span<const Stage2Pair> pairs = plan.pairs;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::uint32_t g = pairs[i].giant;
        ASSERT_LT(pairs[i].baby, babies.size());
        const std::uint32_t j = babies[pairs[i].baby];
        if (i != 0) {
            EXPECT_LE(pairs[i - 1].giant, g);
            EXPECT_TRUE(pairs[i - 1].giant != g || pairs[i - 1].baby < pairs[i].baby);
        }
        bool useful = false;
        for (const std::uint32_t q : {g * D - j, g * D + j}) {
            if (q > B1 && q <= B2 && oracle::is_prime_by_trial(q)) {
                covered.insert(q);
                useful = true;
            }
        }
        EXPECT_TRUE(useful) << g << ' ' << j;
    }
    for (std::uint32_t q = B1 + 1; q <= B2; ++q) {
        if (oracle::is_prime_by_trial(q)) {
            EXPECT_TRUE(covered.count(q) == 1) << q;
        }
    }
    EXPECT_LE(plan.giant_count(), max_giants);
}

TEST(Stages, Stage2PlanCoversEveryPrimeOnce) {
    for (const StagePlan* plan : plans()) {
        expect_plan(*plan);
    }
}

// The vector lanes read the pairs as a word of paired babies for each giant.
TEST(Stages, BabyMasksHoldThePairs) {
    for (const StagePlan* plan : plans()) {
        std::vector<std::uint64_t> masks(plan->giant_count());
        for (const Stage2Pair pair : plan->pairs) {
            masks[pair.giant - plan->first_giant()] |= std::uint64_t{1} << pair.baby;
        }
        EXPECT_EQ(std::vector<std::uint64_t>(plan->baby_masks.begin(), plan->baby_masks.end()),
                  masks)
            << "B1 = " << plan->b1;
    }
}

}  // namespace
}  // namespace tricount::detail
