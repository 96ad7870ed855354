// Stage 2's product over its pairs, on both roads: the vector lanes multiply each giant against
// eight babies at a time, the scalar code pair by pair, and a plan whose babies are not a
// multiple of eight takes the scalar code on both. Only the product's gcd with n means anything
// (the lanes' arithmetic has an R of its own), so each road is held to the gcd of the plain
// product of giant - baby over the pairs.
#include "factor/stages/pairs_product.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "factor/curves/ecm.hpp"
#include "factor/p_minus_1/p_minus_1.hpp"
#include "factor/plans.hpp"
#include "number/montgomery.hpp"
#include "oracle.hpp"
#include "roads.hpp"

namespace tricount::detail {
namespace {

// A plan cut down to its first babies, so that their count is not a multiple of eight.
struct CutPlan {
    std::vector<Stage2Pair> pairs;
    std::vector<std::uint64_t> baby_masks;
    StagePlan plan;

    CutPlan(const StagePlan& whole, std::size_t babies) : plan(whole) {
        for (const Stage2Pair pair : whole.pairs) {
            if (pair.baby < babies) {
                pairs.push_back(pair);
            }
        }
        plan.babies = whole.babies.first(babies);
        plan.pairs = pairs;
        baby_masks.resize(plan.giant_count());
        for (const Stage2Pair pair : pairs) {
            baby_masks[pair.giant - plan.first_giant()] |= std::uint64_t{1} << pair.baby;
        }
        plan.baby_masks = baby_masks;
    }
};

template <typename Arithmetic>
void expect_both_roads_find_the_collisions(std::uint64_t n,
                                           const std::vector<std::uint64_t>& primes,
                                           const StagePlan& plan, std::uint64_t seed) {
    const Arithmetic mod(n);
    const std::uint64_t bound = n < LazyMontgomery::lazy_limit ? 2 * n : n;
    std::mt19937_64 random(seed);
    const std::size_t first_giant = plan.first_giant();
    // Collisions modulo none of n's primes, the first, and both.
    for (std::size_t colliding = 0; colliding <= 2; ++colliding) {
        std::vector<std::uint64_t> giants(plan.giant_count());
        std::vector<std::uint64_t> babies(plan.babies.size());
        for (std::uint64_t& giant : giants) {
            giant = random() % bound;
        }
        for (std::uint64_t& baby : babies) {
            baby = random() % bound;
        }
        std::uint64_t designed = 1;
        std::vector<bool> moved(babies.size());
        for (std::size_t i = 0; i < colliding; ++i) {
            Stage2Pair pair{};
            do {  // each collision on a baby of its own, which none after it moves
                pair = plan.pairs[static_cast<std::size_t>(random() % plan.pairs.size())];
            } while (moved[pair.baby]);
            moved[pair.baby] = true;
            const std::uint64_t prime = primes[i];
            const std::uint64_t giant = giants[pair.giant - first_giant] % n;
            babies[pair.baby] = static_cast<std::uint64_t>(
                (oracle::u128{giant} + oracle::u128{prime} * (1 + random() % 1000)) % n);
            designed *= prime;
        }
        std::uint64_t product = 1 % n;
        for (const Stage2Pair pair : plan.pairs) {
            const std::uint64_t giant = giants[pair.giant - first_giant] % n;
            product = oracle::mulmod(product, oracle::submod(giant, babies[pair.baby] % n, n), n);
        }
        const std::uint64_t expected = std::gcd(product, n);
        ASSERT_EQ(expected % designed, 0U) << n << ": the cases collide where they were made to";
        for (const roads::Road road : roads::available()) {
            const roads::OnRoad on(road);
            const std::uint64_t found = pairs_product(mod, plan, giants.data(), babies.data());
            EXPECT_EQ(std::gcd(found, n), expected)
                << "n = " << n << ", B1 = " << plan.b1 << ", " << plan.babies.size() << " babies, "
                << roads::name(road);
        }
    }
}

TEST(PairsProduct, EveryRoadFindsWhatThePlainProductShows) {
    std::vector<const StagePlan*> plans = {&p_minus_1_plan(PMinus1Reach::small),
                                           &p_minus_1_plan(PMinus1Reach::medium),
                                           &p_minus_1_plan(PMinus1Reach::large),
                                           &ecm_plan(EcmReach::small),
                                           &ecm_lanes_plan,
                                           &ecm_plan(EcmReach::large)};
    const CutPlan cut_small(*plans[0], 13);
    const CutPlan cut_large(*plans[2], 7);
    plans.push_back(&cut_small.plan);
    plans.push_back(&cut_large.plan);
    // Products of primes below 2^28, where the lanes' result takes several subtractions to come
    // below n, below 2^50 and 2^62 (all in the lazy arithmetic), and past 2^62.
    const std::vector<std::uint64_t> tiny = {8191, 8179};
    const std::vector<std::uint64_t> small = {33554393, 33554383};
    const std::vector<std::uint64_t> middle = {1073741789, 1073741783};
    const std::vector<std::uint64_t> large = {4294967291, 4294967279};
    std::uint64_t seed = 0;
    for (const StagePlan* plan : plans) {
        expect_both_roads_find_the_collisions<LazyMontgomery>(8191ULL * 8179, tiny, *plan, ++seed);
        expect_both_roads_find_the_collisions<LazyMontgomery>(33554393ULL * 33554383, small, *plan,
                                                              ++seed);
        expect_both_roads_find_the_collisions<LazyMontgomery>(1073741789ULL * 1073741783, middle,
                                                              *plan, ++seed);
        expect_both_roads_find_the_collisions<Montgomery>(4294967291ULL * 4294967279, large, *plan,
                                                          ++seed);
    }
}

}  // namespace
}  // namespace tricount::detail
