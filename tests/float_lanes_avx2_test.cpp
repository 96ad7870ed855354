// The AVX2 road's arithmetic in lanes of doubles, lane by lane against plain remainders, up to the
// limit its proof gives. Built into avx2_test, which runs on the AVX2 road alone.
#include "number/float_lanes_avx2.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "moduli.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

// The product's proof (float_lanes_avx2.hpp) holds for the n with 1/2 + 48 n 2^-52 < 7/8, so that
// the rounded quotient lies within 7/8 of a b / n, and 16 n^2 2^-52 < n / 8, so that the product's
// rounding error stays below n / 8: in integers, 384 n < 3 2^52 and 128 n < 2^52. The limit is
// the least n that fails either.
constexpr std::uint64_t proof_limit = [] {
    const auto holds = [](std::uint64_t n) {
        return 384 * n < 3 * (std::uint64_t{1} << 52U) && 128 * n < std::uint64_t{1} << 52U;
    };
    std::uint64_t low = 1;                         // holds
    std::uint64_t high = std::uint64_t{1} << 52U;  // fails
    while (high - low > 1) {
        const std::uint64_t middle = low + (high - low) / 2;
        (holds(middle) ? low : high) = middle;
    }
    return high;
}();

// Pinned where the proof puts it: a lower limit would give the AVX2 road's numbers past it to the
// slower scalar curves, a higher one products the proof does not cover.
TEST(FloatLanes, LimitIsWhereItsProofStops) {
    EXPECT_EQ(avx2::FloatLanes::limit, proof_limit);
    EXPECT_EQ(proof_limit, std::uint64_t{1} << 45U);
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

// ((2ab + ab - b^2)^2 (a - b)) mod n, every product below n in magnitude, for moduli up to
// the proof's limit (not the code's own).
TEST(FloatLanes, ProductsMatchPlainRemaindersBelowTheLimitOfTheProof) {
    std::vector<std::uint64_t> moduli = {3,
                                         5,
                                         1023,
                                         proof_limit - 1,
                                         proof_limit - 3,
                                         proof_limit / 2 + 1,
                                         2199023255531ULL};  // 2^41 - 21, two 21-bit primes' size
    for (const std::uint64_t n : cases::odd_moduli()) {
        if (n > 1 && n < proof_limit) {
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

}  // namespace
}  // namespace tricount::detail
