#include "number/montgomery.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "number/arithmetic.hpp"
#include "number/float_lanes_avx2.hpp"
#include "number/montgomery_avx512.hpp"
#include "number/signed_montgomery.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

std::vector<std::uint64_t> odd_moduli() {
    std::vector<std::uint64_t> moduli = {3,
                                         5,
                                         255,
                                         4294967291,
                                         4294967297,
                                         (1ULL << 62U) - 3,
                                         (1ULL << 62U) - 1,
                                         (1ULL << 62U) + 1,
                                         1ULL << 63U | 1U,
                                         UINT64_MAX,
                                         UINT64_MAX - 2,
                                         18446744073709551557ULL};
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 40; ++i) {
        moduli.push_back((random() >> static_cast<unsigned>(i)) | 1U);
    }
    return moduli;
}

// Every operation against plain remainders, and each result inside the range the variant
// promises: [0, n), or [0, 2n) for the lazy one, whose operands may also be anywhere there.
template <typename Arithmetic>
void expect_arithmetic_matches(std::uint64_t n, bool lazy) {
    std::mt19937_64 random(n);
    const Arithmetic mod(n);
    const std::uint64_t bound = lazy ? 2 * n : n;
    EXPECT_EQ(mod.from_form(mod.one()), 1 % n);
    EXPECT_LT(mod.r_squared(), bound);
    EXPECT_EQ(mod.from_form(mod.r_squared()), (oracle::u128{1} << 64U) % n);
    for (int i = 0; i < 500; ++i) {
        // Bias towards the extremes, where carries and wraps happen.
        const std::uint64_t a = i % 5 == 0 ? n - 1 : random() % n;
        const std::uint64_t b = i % 7 == 0 ? n - 1 : random() % n;
        std::uint64_t fa = mod.to_form(a);
        std::uint64_t fb = mod.to_form(b);
        ASSERT_LT(fa, bound);
        if (lazy && i % 2 == 0) {
            fa = fa >= n ? fa - n : fa + n;  // the other representative
        }
        const std::uint64_t product = mod.mul(fa, fb);
        const std::uint64_t c = i % 3 == 0 ? n - 1 : random() % n;
        const std::uint64_t product_less_c = mod.mul_sub(fa, fb, mod.to_form(c));
        const std::uint64_t sum = mod.add(fa, fb);
        const std::uint64_t difference = mod.sub(fa, fb);
        const std::uint64_t half = mod.half(fa);
        ASSERT_LT(product, bound) << n;
        ASSERT_LT(half, bound) << n;
        ASSERT_LT(sum, bound) << n;
        ASSERT_LT(difference, bound) << n;
        ASSERT_EQ(mod.from_form(product), oracle::mulmod(a, b, n)) << n << ' ' << a << ' ' << b;
        ASSERT_LT(product_less_c, bound) << n;
        ASSERT_EQ(mod.from_form(product_less_c),
                  (oracle::u128{oracle::mulmod(a, b, n)} + n - c) % n)
            << n << ' ' << a << ' ' << b << ' ' << c;
        ASSERT_EQ(mod.from_form(sum), (oracle::u128{a} + b) % n) << n << ' ' << a << ' ' << b;
        ASSERT_EQ(mod.from_form(difference), (oracle::u128{a} + n - b) % n) << n;
        ASSERT_EQ((oracle::u128{mod.from_form(half)} * 2) % n, a) << n << ' ' << a;
    }
}

TEST(Montgomery, ArithmeticMatchesPlainRemainders) {
    for (const std::uint64_t n : odd_moduli()) {
        expect_arithmetic_matches<Montgomery>(n, false);
    }
}

TEST(LazyMontgomery, ArithmeticMatchesPlainRemaindersBelowTwoToThe62) {
    for (const std::uint64_t n : odd_moduli()) {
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
    for (const std::uint64_t n : odd_moduli()) {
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
        const std::uint64_t extremes[] = {0, 1, bound - 1, n - 1};
        const std::uint64_t a = i < 8 ? extremes[i % 4] : random() % bound;
        for (unsigned bit = 0; bit < 2; ++bit) {
            const std::uint64_t x = mod.square_doubled_if(a, bit);
            ASSERT_LT(x, bound) << n << ' ' << a;
            const std::uint64_t plain = mod.from_form(a);
            ASSERT_EQ(mod.from_form(x),
                      oracle::mulmod(oracle::mulmod(plain, plain, n), 1U << bit, n))
                << n << ' ' << a << ' ' << bit;
        }
    }
    for (unsigned e = 0; e < 64 && (oracle::u128{n} << e) <= oracle::u128{1} << 64U; ++e) {
        const std::uint64_t x = mod.power_of_two(e);
        ASSERT_LT(x, bound) << n << ' ' << e;
        ASSERT_EQ(mod.from_form(x), oracle::powmod(2, e, n)) << n << ' ' << e;
    }
}

TEST(Montgomery, DoubledSquaresAndPowersOfTwoMatchPlainRemainders) {
    std::vector<std::uint64_t> moduli = odd_moduli();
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

#if TRICOUNT_HAS_AVX512_IFMA
using LaneValues = std::array<std::uint64_t, 8>;

struct LaneResults {
    LaneValues product;
    LaneValues sum;
    LaneValues difference;
};

TRICOUNT_AVX512_INLINE avx512::U64x8 to_lanes(const LaneValues& values) {
    avx512::U64x8 lanes{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        lanes[i] = values[i];
    }
    return lanes;
}

TRICOUNT_AVX512_INLINE LaneValues from_lanes(avx512::U64x8 lanes) {
    LaneValues values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = lanes[i];
    }
    return values;
}

TRICOUNT_AVX512 LaneResults lane_arithmetic(std::uint64_t n, const LaneValues& a,
                                            const LaneValues& b) {
    const avx512::Montgomery52 mod(n, inverse_mod_2_64(n));
    const avx512::U64x8 x = to_lanes(a);
    const avx512::U64x8 y = to_lanes(b);
    return {from_lanes(mod.mul(x, y)), from_lanes(mod.add(x, y)), from_lanes(mod.sub(x, y))};
}

// Each lane on its own operands anywhere in [0, 2n), results in [0, 2n): the product is
// a b / 2^52, the sum and difference a + b and a - b, all modulo n.
TEST(Montgomery52, ArithmeticMatchesPlainRemaindersBelowTwoToThe50) {
    if (!avx512::available()) {
        GTEST_SKIP() << "this processor has no AVX-512 IFMA";
    }
    std::vector<std::uint64_t> moduli = {
        3, 5, 1023, (1ULL << 50U) - 1, (1ULL << 50U) - 3, (1ULL << 49U) + 1};
    for (const std::uint64_t n : odd_moduli()) {
        if (n < avx512::Montgomery52::limit) {
            moduli.push_back(n);
        }
    }
    for (const std::uint64_t n : moduli) {
        std::mt19937_64 random(n);
        const std::uint64_t two_52 = (1ULL << 52U) % n;
        for (int round = 0; round < 100; ++round) {
            LaneValues a{};
            LaneValues b{};
            for (std::size_t i = 0; i < a.size(); ++i) {
                // The extremes of [0, 2n) in some lanes, where carries and wraps happen.
                const std::uint64_t extremes[] = {0, n - 1, n, 2 * n - 1};
                a[i] = i < 2 ? extremes[random() % 4] : random() % (2 * n);
                b[i] = i % 2 == 0 ? extremes[random() % 4] : random() % (2 * n);
            }
            const LaneResults results = lane_arithmetic(n, a, b);
            for (std::size_t i = 0; i < a.size(); ++i) {
                const auto where = ::testing::Message()
                                   << "n = " << n << ", a = " << a[i] << ", b = " << b[i];
                ASSERT_LT(results.product[i], 2 * n) << where;
                ASSERT_LT(results.sum[i], 2 * n) << where;
                ASSERT_LT(results.difference[i], 2 * n) << where;
                ASSERT_EQ(oracle::mulmod(results.product[i] % n, two_52, n),
                          oracle::mulmod(a[i] % n, b[i] % n, n))
                    << where;
                ASSERT_EQ(results.sum[i] % n, (a[i] + b[i]) % n) << where;
                ASSERT_EQ(results.difference[i] % n, (a[i] % n + n - b[i] % n) % n) << where;
            }
        }
    }
}

// Two words a residue, any odd n below 2^64: the product a b / 2^104 modulo n, below
// n + 2^28, for operands below 2^66.
TRICOUNT_AVX512 LaneValues wide_lane_products(std::uint64_t n, const LaneValues& a,
                                              const LaneValues& b, LaneValues& high_words) {
    const avx512::Montgomery104 mod(n, inverse_mod_2_64(n));
    const avx512::TwoWords product = mod.mul(avx512::Montgomery104::split(to_lanes(a)),
                                             avx512::Montgomery104::split(to_lanes(b)));
    high_words = from_lanes(product.high);
    return from_lanes(product.low);
}

TEST(Montgomery104, ProductsMatchPlainRemaindersBelowTwoToThe64) {
    if (!avx512::available()) {
        GTEST_SKIP() << "this processor has no AVX-512 IFMA";
    }
    for (const std::uint64_t n : odd_moduli()) {
        if (n == 1) {
            continue;
        }
        std::mt19937_64 random(n);
        // 2^104 mod n, to undo the product's division.
        const std::uint64_t two_104 = oracle::mulmod((1ULL << 52U) % n, (1ULL << 52U) % n, n);
        for (int round = 0; round < 100; ++round) {
            LaneValues a{};
            LaneValues b{};
            for (std::size_t i = 0; i < a.size(); ++i) {
                const std::uint64_t extremes[] = {0, n - 1, UINT64_MAX, UINT64_MAX - 1};
                a[i] = i < 2 ? extremes[random() % 4] : random();
                b[i] = i % 2 == 0 ? extremes[random() % 4] : random();
            }
            LaneValues high{};
            const LaneValues low = wide_lane_products(n, a, b, high);
            for (std::size_t i = 0; i < a.size(); ++i) {
                const auto where = ::testing::Message()
                                   << "n = " << n << ", a = " << a[i] << ", b = " << b[i];
                ASSERT_LT(low[i], 1ULL << 52U) << where;
                ASSERT_LT(high[i], 1ULL << 14U) << where;
                const oracle::u128 value = (oracle::u128{high[i]} << 52U) + low[i];
                ASSERT_LT(value, oracle::u128{n} + (1ULL << 28U)) << where;
                ASSERT_EQ(oracle::mulmod(static_cast<std::uint64_t>(value % n), two_104, n),
                          oracle::mulmod(a[i] % n, b[i] % n, n))
                    << where;
            }
        }
    }
}

// Signed residues in the lanes of doubles: operands anywhere in (-4n, 4n), the bound the curves'
// formulas keep, as the sums and differences of up to four products make them.
using SignedLanes = std::array<std::int64_t, 8>;

TRICOUNT_AVX2 SignedLanes double_lane_products(std::uint64_t n, const SignedLanes& a,
                                               const SignedLanes& b) {
    const avx2::FloatLanes mod(n);
    avx2::F64x8 x{};
    avx2::F64x8 y{};
    for (std::size_t i = 0; i < 4; ++i) {
        x.low[i] = static_cast<double>(a[i]);
        x.high[i] = static_cast<double>(a[i + 4]);
        y.low[i] = static_cast<double>(b[i]);
        y.high[i] = static_cast<double>(b[i + 4]);
    }
    // A sum and a difference of products, as the formulas take them, then a product.
    const avx2::F64x8 product = mod.mul(x, y);
    const avx2::F64x8 sum = mod.add(mod.add(product, product), mod.sub(product, mod.mul(y, y)));
    const avx2::F64x8 result = mod.mul(mod.square(sum), mod.sub(x, y));
    SignedLanes out{};
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = static_cast<std::int64_t>(result.low[i]);
        out[i + 4] = static_cast<std::int64_t>(result.high[i]);
    }
    return out;
}

// value mod n in [0, n), for n below 2^63.
std::uint64_t residue(std::int64_t value, std::uint64_t n) {
    const auto modulus = static_cast<std::int64_t>(n);
    return static_cast<std::uint64_t>((value % modulus + modulus) % modulus);
}

// ((2ab + ab - b^2)^2 (a - b)) mod n, every product below n in magnitude.
TEST(FloatLanes, ProductsMatchPlainRemaindersBelowTwoToThe45) {
    if (!avx2::available()) {
        GTEST_SKIP() << "this processor has no AVX2 and FMA, or the run limits them away";
    }
    std::vector<std::uint64_t> moduli = {3,
                                         5,
                                         1023,
                                         (1ULL << 45U) - 1,
                                         (1ULL << 45U) - 3,
                                         (1ULL << 44U) + 1,
                                         2199023255531ULL};  // 2^41 - 21, two 21-bit primes' size
    for (const std::uint64_t n : odd_moduli()) {
        if (n > 1 && n < avx2::FloatLanes::limit) {
            moduli.push_back(n);
        }
    }
    for (const std::uint64_t n : moduli) {
        std::mt19937_64 random(n);
        const auto bound = static_cast<std::int64_t>(n);
        // Operands below n, the products' bound, and the extremes of (-n, n) in some lanes; the
        // sum above then reaches nearly 4n, and its square nearly 16 n^2.
        for (int round = 0; round < 200; ++round) {
            SignedLanes a{};
            SignedLanes b{};
            for (std::size_t i = 0; i < a.size(); ++i) {
                const std::int64_t extremes[] = {0, bound - 1, 1 - bound, bound / 2};
                a[i] = i < 2 ? extremes[random() % 4]
                             : static_cast<std::int64_t>(random() % (2 * n - 1)) - (bound - 1);
                b[i] = i % 2 == 0 ? extremes[random() % 4]
                                  : static_cast<std::int64_t>(random() % (2 * n - 1)) - (bound - 1);
            }
            const SignedLanes results = double_lane_products(n, a, b);
            for (std::size_t i = 0; i < a.size(); ++i) {
                const auto where = ::testing::Message()
                                   << "n = " << n << ", a = " << a[i] << ", b = " << b[i];
                ASSERT_LT(results[i] < 0 ? -results[i] : results[i], bound) << where;
                const std::uint64_t x = residue(a[i], n);
                const std::uint64_t y = residue(b[i], n);
                const std::uint64_t xy = oracle::mulmod(x, y, n);
                const std::uint64_t sum = (3 * xy + n - oracle::mulmod(y, y, n)) % n;  // below 2^48
                const std::uint64_t expected =
                    oracle::mulmod(oracle::mulmod(sum, sum, n), (x + n - y) % n, n);
                ASSERT_EQ(residue(results[i], n), expected) << where;
            }
        }
    }
}
#endif

TEST(Montgomery, HalvesAndPowers) {
    std::mt19937_64 random(11);
    for (const std::uint64_t n : odd_moduli()) {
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
    for (std::size_t length = 0; length <= 9; ++length) {
        std::uint64_t expected = 1 % n;
        for (const std::uint64_t v : values) {
            expected = oracle::mulmod(expected, v, n);
        }
        const std::uint64_t product =
            product_of(mod, values, [&](std::uint64_t v) { return mod.to_form(v); });
        EXPECT_EQ(mod.from_form(product), expected) << n << ", " << length << " terms";
        values.push_back(random() % n);
    }
}

TEST(Montgomery, ProductOfEveryLengthMatchesPlainRemainders) {
    for (const std::uint64_t n : odd_moduli()) {
        expect_products_of_every_length<Montgomery>(n);
        if (n < LazyMontgomery::lazy_limit) {
            expect_products_of_every_length<LazyMontgomery>(n);
        }
    }
}

}  // namespace
}  // namespace tricount::detail
