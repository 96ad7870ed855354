// The compile-time plans of the two stages, against their definitions.
#include "factor/stages.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "oracle.hpp"

namespace tricount::detail {
namespace {

// k modulo p from its words, most significant first: result 2^64 + word, each time.
template <std::size_t Capacity>
std::uint64_t residue(const Multiplier<Capacity>& k, std::uint64_t p) {
    const std::uint64_t two_to_32 = oracle::powmod(2, 32, p);
    const std::uint64_t two_to_64 = oracle::mulmod(two_to_32, two_to_32, p);
    std::uint64_t result = 0;
    for (std::size_t w = k.size; w-- != 0;) {
        const std::uint64_t shifted = oracle::mulmod(result, two_to_64, p);
        const std::uint64_t word = k.words[w] % p;
        result = shifted >= p - word ? shifted - (p - word) : shifted + word;
    }
    return result;
}

template <std::uint32_t B1>
void expect_multiplier() {
    const auto& k = stage1_multiplier<B1>;
    ASSERT_NE(k.words[k.size - 1], 0U);
    // Three large primes: the residues agree only if k itself does (k < 2^(2 B1 + 64)).
    for (const std::uint64_t p : {18446744073709551557ULL, 9223372036854775783ULL, 4294967291ULL}) {
        EXPECT_EQ(residue(k, p), oracle::stage1_multiplier_mod(B1, p)) << B1 << " mod " << p;
    }
}

TEST(Stages, Stage1MultiplierIsTheProductOfPrimePowers) {
    expect_multiplier<60>();
    expect_multiplier<120>();
    expect_multiplier<175>();
    expect_multiplier<400>();
    expect_multiplier<1000>();
}

template <std::uint32_t D, std::uint32_t B1, std::uint32_t B2>
void expect_plan() {
    using Plan = Stage2Plan<D, B1, B2>;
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
    ASSERT_EQ(Plan::baby_count, babies.size());
    for (std::size_t b = 0; b < babies.size(); ++b) {
        EXPECT_EQ(Plan::babies[b], babies[b]);
    }
    // Every prime in (B1, B2] is g D - j or g D + j for a listed pair, the pairs are distinct
    // and ascending in g, and each covers at least one such prime.
    std::set<std::uint32_t> covered;
    const auto& [pairs, count] = Plan::pairs;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t g = pairs[i].giant;
        const std::uint32_t j = Plan::babies[pairs[i].baby];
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
    EXPECT_EQ(Plan::first_giant, pairs[0].giant);
    EXPECT_EQ(Plan::first_giant + Plan::giant_count - 1, pairs[count - 1].giant);
}

TEST(Stages, Stage2PlanCoversEveryPrimeOnce) {
    expect_plan<120, 60, 1500>();
    expect_plan<210, 120, 2400>();
    expect_plan<210, 175, 5250>();
    expect_plan<210, 400, 8000>();
    expect_plan<420, 1000, 15000>();
}

}  // namespace
}  // namespace tricount::detail
