// The AVX-512 road's arithmetic, lane by lane against plain remainders: Montgomery's product in
// one 52-bit word below 2^50, and in two for any odd modulus below 2^64. Built into avx512_test,
// which runs on the AVX-512 road alone.
#include "number/montgomery_avx512.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "moduli.hpp"
#include "number/arithmetic.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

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
    std::vector<std::uint64_t> moduli = {
        3, 5, 1023, (1ULL << 50U) - 1, (1ULL << 50U) - 3, (1ULL << 49U) + 1};
    for (const std::uint64_t n : cases::odd_moduli()) {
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
    for (const std::uint64_t n : cases::odd_moduli()) {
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

}  // namespace
}  // namespace tricount::detail
