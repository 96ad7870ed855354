#include "number/montgomery.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "moduli.hpp"
#include "number/arithmetic.hpp"
#include "number/signed_montgomery.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

// Every operation against plain remainders, and each result inside the range the variant
// promises: [0, n), or [0, 2n) for the lazy one, whose operands may also be anywhere there.
template <typename Arithmetic>
void expect_arithmetic_matches(std::uint64_t n, bool lazy) {
    std::mt19937_64 random(n);
    const Arithmetic mod(n);
    // 2n would wrap for n of 2^63 or more, so a lazy caller has to filter its moduli before
    // calling.
    const std::uint64_t bound = lazy ? 2 * n : n;
    // Written 1 % n because the one residue modulo 1 is 0.
    EXPECT_EQ(mod.from_form(mod.one()), 1 % n);
    EXPECT_LT(mod.r_squared(), bound);
    // r_squared() is the form of 2^64 itself, so leaving the form must give 2^64 mod n. For n =
    // 2^32 - 5, 2^32 leaves 5 and the expected value is 25.
    EXPECT_EQ(mod.from_form(mod.r_squared()), (oracle::u128{1} << 64U) % n);
    for (int i = 0; i < 500; ++i) {
        // Bias towards the extremes, where carries and wraps happen.
        const std::uint64_t a = i % 5 == 0 ? n - 1 : random() % n;
        const std::uint64_t b = i % 7 == 0 ? n - 1 : random() % n;
        std::uint64_t fa = mod.to_form(a);
        std::uint64_t fb = mod.to_form(b);
        ASSERT_LT(fa, bound);
        // Half of the lazy rounds move fa to the other number in [0, 2n) with the same residue:
        // for n = 5, 3 becomes 8 and 8 becomes 3. The expected values below still use a, since the
        // residue is unchanged.
        if (lazy && i % 2 == 0) {
            fa = fa >= n ? fa - n : fa + n;  // the other representative
        }
        const std::uint64_t product = mod.mul(fa, fb);
        const std::uint64_t c = i % 3 == 0 ? n - 1 : random() % n;
        // The third operand is subtracted after the product has been reduced, so c has to be in
        // form like the other two.
        const std::uint64_t product_less_c = mod.mul_sub(fa, fb, mod.to_form(c));
        const std::uint64_t sum = mod.add(fa, fb);
        const std::uint64_t difference = mod.sub(fa, fb);
        const std::uint64_t half = mod.half(fa);
        // The ranges are asserted apart from the values: a result outside its range could still be
        // congruent to the right answer, yet break the next operation that relies on the bound.
        ASSERT_LT(product, bound) << n;
        ASSERT_LT(half, bound) << n;
        ASSERT_LT(sum, bound) << n;
        ASSERT_LT(difference, bound) << n;
        ASSERT_EQ(mod.from_form(product), oracle::mulmod(a, b, n)) << n << ' ' << a << ' ' << b;
        ASSERT_LT(product_less_c, bound) << n;
        // The expected value adds n before taking c away, so the unsigned difference cannot go
        // below zero. With n = 5, a = 2, b = 3, c = 4 it is (1 + 5 - 4) % 5 = 2, which is 6 - 4.
        // The sum is held in 128 bits because it can pass 2^64 for large n.
        ASSERT_EQ(mod.from_form(product_less_c),
                  (oracle::u128{oracle::mulmod(a, b, n)} + n - c) % n)
            << n << ' ' << a << ' ' << b << ' ' << c;
        ASSERT_EQ(mod.from_form(sum), (oracle::u128{a} + b) % n) << n << ' ' << a << ' ' << b;
        ASSERT_EQ(mod.from_form(difference), (oracle::u128{a} + n - b) % n) << n;
        // Halving is checked by doubling, which needs no inverse of 2 on the oracle's side. For n
        // = 5 and a = 3 the half is 4, as 8 leaves 3.
        ASSERT_EQ((oracle::u128{mod.from_form(half)} * 2) % n, a) << n << ' ' << a;
    }
}

TEST(Montgomery, ArithmeticMatchesPlainRemainders) {
    for (const std::uint64_t n : cases::odd_moduli()) {
        expect_arithmetic_matches<Montgomery>(n, false);
    }
}

TEST(LazyMontgomery, ArithmeticMatchesPlainRemaindersBelowTwoToThe62) {
    for (const std::uint64_t n : cases::odd_moduli()) {
        if (n < LazyMontgomery::lazy_limit) {
            expect_arithmetic_matches<LazyMontgomery>(n, true);
        }
    }
}

// The signed arithmetic's product against plain remainders, with operands anywhere below 8n in
// magnitude, either sign, its extremes among them: a residue r stands for r R^-1 mod n, so the
// product's r satisfies r R = a b (mod n), and it lies in (-n, n). The residues of the lazy
// arithmetic are its own, and its canonical residue is r mod n.
TEST(SignedMontgomery, ProductsMatchPlainRemaindersForOperandsBelowEightN) {
    std::vector<std::uint64_t> moduli = {SignedMontgomery::limit - 1, SignedMontgomery::limit - 3,
                                         (1ULL << 50U) + 1, (1ULL << 50U) - 1};
    for (const std::uint64_t n : cases::odd_moduli()) {
        if (n < SignedMontgomery::limit) {
            moduli.push_back(n);
        }
    }
    const auto reduced = [](std::int64_t x, std::uint64_t n) {
        const std::uint64_t magnitude =
            x < 0 ? 0 - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
        const std::uint64_t r = magnitude % n;
        return x < 0 && r != 0 ? n - r : r;
    };
    for (const std::uint64_t n : moduli) {
        std::mt19937_64 random(n);
        const SignedMontgomery mod(n);
        const LazyMontgomery lazy(n);
        const auto n_signed = static_cast<std::int64_t>(n);
        const auto r_mod_n = static_cast<std::uint64_t>((oracle::u128{1} << 64U) % n);
        const std::int64_t extremes[] = {
            0, 1, -1, n_signed - 1, -(n_signed - 1), 8 * n_signed - 1, -(8 * n_signed - 1)};
        for (int i = 0; i < 400; ++i) {
            const auto draw = [&](int k) {
                if (k < 7) {
                    return extremes[k];
                }
                const auto x = static_cast<std::int64_t>(random() % (8 * n));
                return random() % 2 == 0 ? x : -x;
            };
            const std::int64_t a = draw(i % 14);
            const std::int64_t b = draw((i / 14) % 14);
            const std::int64_t product = mod.mul(a, b);
            ASSERT_LT(product, n_signed) << n << ' ' << a << ' ' << b;
            ASSERT_GT(product, -n_signed) << n << ' ' << a << ' ' << b;
            ASSERT_EQ(oracle::mulmod(reduced(product, n), r_mod_n, n),
                      oracle::mulmod(reduced(a, n), reduced(b, n), n))
                << n << ' ' << a << ' ' << b;
            ASSERT_EQ(mod.canonical(a), reduced(a, n)) << n << ' ' << a;
        }
        const std::uint64_t x = random() % n;
        const std::uint64_t lazy_x = lazy.to_form(x);
        EXPECT_EQ(mod.canonical(SignedMontgomery::from_lazy(lazy_x)), lazy.canonical(lazy_x)) << n;
    }
}

// The doubled square and the power of two, up to the bounds they are promised for: every
// n below the doubling limit, operands anywhere the variant keeps them (the lazy one's up to
// 2n - 1), and 2^e for each e with n 2^e <= 2^64.
template <typename Arithmetic>
void expect_doubled_squares_and_powers_of_two_match(std::uint64_t n, bool lazy) {
    std::mt19937_64 random(n);
    const Arithmetic mod(n);
    const std::uint64_t bound = lazy ? 2 * n : n;
    for (int i = 0; i < 300; ++i) {
        // These are values already in form, not plain numbers to convert, so that the borders of
        // the range itself are reached. The first eight rounds go through the four twice; for the
        // strict variant the last two are the same number.
        const std::uint64_t extremes[] = {0, 1, bound - 1, n - 1};
        const std::uint64_t a = i < 8 ? extremes[i % 4] : random() % bound;
        for (unsigned bit = 0; bit < 2; ++bit) {
            // The flag selects the square or twice the square. With n = 5 and a plain value of 3,
            // bit 0 expects 9 % 5 = 4 and bit 1 expects 18 % 5 = 3.
            const std::uint64_t x = mod.square_doubled_if(a, bit);
            ASSERT_LT(x, bound) << n << ' ' << a;
            const std::uint64_t plain = mod.from_form(a);
            ASSERT_EQ(mod.from_form(x),
                      oracle::mulmod(oracle::mulmod(plain, plain, n), 1U << bit, n))
                << n << ' ' << a << ' ' << bit;
        }
    }
    // The comparison is made in 128 bits, where n 2^e cannot wrap. For n = 3 the last exponent is
    // 62, since 3 * 2^62 is below 2^64 and 3 * 2^63 is above it. The cap at 63 matters for n = 1,
    // which would otherwise admit 64.
    for (unsigned e = 0; e < 64 && (oracle::u128{n} << e) <= oracle::u128{1} << 64U; ++e) {
        const std::uint64_t x = mod.power_of_two(e);
        ASSERT_LT(x, bound) << n << ' ' << e;
        ASSERT_EQ(mod.from_form(x), oracle::powmod(2, e, n)) << n << ' ' << e;
    }
}

TEST(Montgomery, DoubledSquaresAndPowersOfTwoMatchPlainRemainders) {
    std::vector<std::uint64_t> moduli = cases::odd_moduli();
    moduli.insert(moduli.end(), {(1ULL << 61U) - 1, (1ULL << 61U) + 1, (1ULL << 63U) - 1,
                                 (1ULL << 63U) - 25, (1ULL << 32U) - 5, (1ULL << 32U) + 15});
    for (const std::uint64_t n : moduli) {
        if (n < Montgomery::doubling_limit) {
            expect_doubled_squares_and_powers_of_two_match<Montgomery>(n, false);
        }
        if (n < LazyMontgomery::doubling_limit) {
            expect_doubled_squares_and_powers_of_two_match<LazyMontgomery>(n, true);
        }
    }
}

TEST(Montgomery, HalvesAndPowers) {
    std::mt19937_64 random(11);
    for (const std::uint64_t n : cases::odd_moduli()) {
        const Montgomery mod(n);
        const std::uint64_t base = random() % n;
        const std::uint64_t exponent = random();
        std::uint64_t expected = 1 % n;
        std::uint64_t power = base;
        for (std::uint64_t e = exponent; e != 0; e >>= 1U) {
            if ((e & 1U) != 0) {
                expected = oracle::mulmod(expected, power, n);
            }
            power = oracle::mulmod(power, power, n);
        }
        EXPECT_EQ(mod.from_form(mod.pow(mod.to_form(base), exponent)), expected) << n;
        EXPECT_EQ(mod.from_form(mod.pow(mod.to_form(base), 0)), 1 % n);
        // Twice the half is the number again, whichever parity its form has.
        for (const std::uint64_t a : {base, n - 1, std::uint64_t{1} % n}) {
            const std::uint64_t half = mod.from_form(mod.half(mod.to_form(a)));
            EXPECT_EQ((oracle::u128{half} * 2) % n, a) << n << ' ' << a;
        }
    }
}

// Every length up to 9 covers each remainder modulo the four running products.
template <typename Arithmetic>
void expect_products_of_every_length(std::uint64_t n) {
    const Arithmetic mod(n);
    std::mt19937_64 random(n);
    std::vector<std::uint64_t> values;
    // The value for the next length is appended after the check, so the vector holds exactly
    // length values here. The first round tests the empty product, which must be one.
    for (std::size_t length = 0; length <= 9; ++length) {
        std::uint64_t expected = 1 % n;
        for (const std::uint64_t v : values) {
            expected = oracle::mulmod(expected, v, n);
        }
        // The values are stored plain and the callback brings them into form. Multiplying them
        // unconverted would leave stray factors of 2^-64 in the result.
        const std::uint64_t product =
            product_of(mod, values, [&](std::uint64_t v) { return mod.to_form(v); });
        EXPECT_EQ(mod.from_form(product), expected) << n << ", " << length << " terms";
        values.push_back(random() % n);
    }
}

TEST(Montgomery, ProductOfEveryLengthMatchesPlainRemainders) {
    for (const std::uint64_t n : cases::odd_moduli()) {
        expect_products_of_every_length<Montgomery>(n);
        if (n < LazyMontgomery::lazy_limit) {
            expect_products_of_every_length<LazyMontgomery>(n);
        }
    }
}

}  // namespace
}  // namespace tricount::detail
