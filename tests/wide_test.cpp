// The standard C++ 128-bit integer against the oracle's (the compiler's own where it has
// one), and the path this build chose against both.
#include "number/wide.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "oracle.hpp"

namespace tricount::detail {
namespace {

using Words = std::pair<std::uint64_t, std::uint64_t>;  // high, low

// Both 128-bit types are reduced to the same pair of words, so that one equality compares them
// whatever type each side has.
Words words(Uint128 x) { return {x.high(), x.low()}; }

Words words(oracle::u128 x) {
    // The cast to 64 bits drops the high half, so the low word needs no mask.
    return {static_cast<std::uint64_t>(x >> 64U), static_cast<std::uint64_t>(x)};
}

oracle::u128 from_words(std::uint64_t high, std::uint64_t low) {
    // The high word is widened before the shift, since shifting a 64-bit value by 64 is undefined;
    // the low 64 bits are then zero, so adding low never carries.
    return (oracle::u128{high} << 64U) + low;
}

TEST(Uint128, ProductsAgreeWithTheOracle) {
    const std::vector<std::uint64_t> all = oracle::borders_and_random(120, 128);
    // Each pair is met in both orders, and each value against itself.
    for (const std::uint64_t a : all) {
        for (const std::uint64_t b : all) {
            // Widening a first keeps the whole product; a * b alone would be taken modulo 2^64.
            const Words expected = words(oracle::u128{a} * b);
            ASSERT_EQ(words(Uint128::product(a, b)), expected) << a << " * " << b;
            const u128 chosen = wide_product(a, b);
            ASSERT_EQ(Words(high_word(chosen), low_word(chosen)), expected) << a << " * " << b;
        }
    }
}

// The signed product from the magnitudes' product, negated modulo 2^128 where the signs differ.
TEST(Uint128, SignedProductsAgreeWithTheOracle) {
    const std::vector<std::uint64_t> all = oracle::borders_and_random(120, 128);
    const auto magnitude = [](std::int64_t x) {
        // Negated as unsigned, because -x overflows for INT64_MIN; here it gives 2^63.
        return x < 0 ? 0 - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
    };
    for (const std::uint64_t bits_a : all) {
        for (const std::uint64_t bits_b : all) {
            const auto a = static_cast<std::int64_t>(bits_a);
            const auto b = static_cast<std::int64_t>(bits_b);
            const oracle::u128 product = oracle::u128{magnitude(a)} * magnitude(b);
            // For a = -1 and b = 3 the magnitudes give 3, and 0 - 3 wraps to the words
            // (UINT64_MAX, UINT64_MAX - 2). A zero product stays zero whatever the signs.
            const Words expected = words((a < 0) != (b < 0) ? oracle::u128{0} - product : product);
            const SignedWords halves = Uint128::signed_product(a, b);
            // The high half is signed; the cast keeps its bits, so it compares with the oracle's
            // unsigned word.
            ASSERT_EQ(Words(static_cast<std::uint64_t>(halves.high), halves.low), expected)
                << a << " * " << b;
            const SignedWords chosen = signed_wide_product(a, b);
            ASSERT_EQ(Words(static_cast<std::uint64_t>(chosen.high), chosen.low), expected)
                << a << " * " << b;
        }
    }
}

TEST(Uint128, TheLargestProductIsTwoToThe128MinusTwoToThe65PlusOne) {
    // (2^64 - 1)^2 = (2^64 - 2) 2^64 + 1, hence the high word UINT64_MAX - 1 and the low word 1.
    EXPECT_EQ(words(Uint128::product(UINT64_MAX, UINT64_MAX)), Words(UINT64_MAX - 1, 1));
}

TEST(Uint128, SumsDifferencesAndOrderAgreeWithTheOracle) {
    const std::vector<std::uint64_t> all = oracle::borders_and_random(120, 128);
    std::mt19937_64 random(65);
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = 0; j < all.size(); ++j) {
            // High words from the same borders, so that carries cross both halves and wrap.
            const std::uint64_t a_high = all[(i * 7 + j) % all.size()];
            const std::uint64_t b_high = all[(j * 5 + i) % all.size()];
            const Uint128 a(a_high, all[i]);
            const Uint128 b(b_high, all[j]);
            const oracle::u128 wide_a = from_words(a_high, all[i]);
            const oracle::u128 wide_b = from_words(b_high, all[j]);
            ASSERT_EQ(words(a + b), words(wide_a + wide_b));
            // Where a < b the difference wraps modulo 2^128 on both sides.
            ASSERT_EQ(words(a - b), words(wide_a - wide_b));
            ASSERT_EQ(a < b, wide_a < wide_b);
            // At i = j = 0 both numbers have the same words, so the equal case is met as well as
            // the unequal ones.
            ASSERT_EQ(a == b, wide_a == wide_b);
            ASSERT_EQ(a >= b, wide_a >= wide_b);
        }
    }
    // The carry runs through both words and drops off the top.
    EXPECT_EQ(words(Uint128(UINT64_MAX, UINT64_MAX) + 1), Words(0, 0));
    EXPECT_EQ(words(Uint128(0) - 1), Words(UINT64_MAX, UINT64_MAX));
    // 2^64 - 1: the low word borrows the high word's only unit.
    EXPECT_EQ(words(Uint128(1, 0) - 1), Words(0, UINT64_MAX));
}

TEST(Uint128, ConvertsFrom64Bits) {
    // Copy-initialization compiles only while the conversion from 64 bits is implicit.
    const Uint128 x = std::uint64_t{42};
    EXPECT_EQ(words(x), Words(0, 42));
    EXPECT_EQ(words(Uint128{}), Words(0, 0));
}

}  // namespace
}  // namespace tricount::detail
