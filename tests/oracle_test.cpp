// The oracles are checked first: every other test trusts them.
#include "oracle.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace tricount::oracle {
namespace {

// The bit-by-bit integer against hand-worked values, and against the compiler's own
// where it has one.
TEST(Oracle, BitByBitIntegerHandWorked) {
    // Wide takes its high word before its low one, so this is 2^128 - 1. Adding 1 must wrap to 0,
    // and 0 - 1 must wrap back to it.
    const Wide top = Wide{UINT64_MAX, UINT64_MAX};
    EXPECT_EQ(Wide{UINT64_MAX} * UINT64_MAX, Wide(UINT64_MAX - 1, 1));  // 2^128 - 2^65 + 1
    EXPECT_EQ(top + 1, Wide{0});
    EXPECT_EQ(Wide{0} - 1, top);
    // Bit 100 lies in the high word, at position 100 - 64 = 36.
    EXPECT_EQ(Wide{1} << 100U, Wide(1ULL << 36U, 0));
    EXPECT_EQ(top >> 127U, Wide{1});
    // 2^128 - 1 = (2^64 - 1)(2^64 + 1)
    EXPECT_EQ(top / Wide(1, 1), Wide{UINT64_MAX});
    EXPECT_EQ(top % Wide(1, 1), Wide{0});
    EXPECT_EQ(top % 10, Wide{5});  // 340282366920938463463374607431768211455
    EXPECT_EQ(Wide{100} / 7, Wide{14});
    // The high word decides first: 2^64 - 1 is below 2^64 although its low word is larger.
    EXPECT_LT(Wide(0, UINT64_MAX), Wide(1, 0));
}

#if defined(__SIZEOF_INT128__)
TEST(Oracle, BitByBitIntegerAgreesWithTheCompilers) {
    const auto same = [](Wide a, u128 b) {
        return a.high() == static_cast<std::uint64_t>(b >> 64U) &&
               a.low() == static_cast<std::uint64_t>(b);
    };
    const std::vector<std::uint64_t> values = borders_and_random(40, 40);
    for (const std::uint64_t x : values) {
        for (const std::uint64_t y : values) {
            const Wide a(x, y);
            const u128 wide_a = (u128{x} << 64U) + y;
            // The low bit is forced on because b is also the divisor below and must not be 0. The
            // shift varies its size: x = 3, y = 40 gives 40 >> 3 = 5.
            const std::uint64_t b = (y >> (x % 64)) | 1U;
            // Shift counts stay within 0 to 127, since shifting the built-in type by its full
            // width is undefined.
            const auto right = static_cast<unsigned>(y % 128);
            const auto left = static_cast<unsigned>(x % 128);
            ASSERT_TRUE(same(a + b, wide_a + b));
            ASSERT_TRUE(same(a - b, wide_a - b));
            ASSERT_TRUE(same(a * b, wide_a * b));
            ASSERT_TRUE(same(a / b, wide_a / b));
            ASSERT_TRUE(same(a % b, wide_a % b));
            ASSERT_TRUE(same(a >> right, wide_a >> right));
            ASSERT_TRUE(same(a << left, wide_a << left));
        }
    }
}

TEST(Oracle, MulmodByDigitsAgreesWithTheCompilers) {
    std::mt19937_64 random(97);
    for (int i = 0; i < 200'000; ++i) {
        // The shifts bind before the |, so an even i sets bit 0 and an odd i sets bit 1. n is
        // therefore never 0, and even moduli can occur too: at i = 63 it is 2 or 3.
        const std::uint64_t n = (random() >> (i % 64)) | 1U << (i % 2);
        const std::uint64_t a = random();
        // Neither a nor b is reduced modulo n, so the function must cope with operands above its
        // modulus.
        const std::uint64_t b = random() >> (i % 7);
        ASSERT_EQ(mulmod_by_digits(a, b, n), static_cast<std::uint64_t>(u128{a} * b % n))
            << a << ' ' << b << ' ' << n;
    }
}
#endif

// The digit-by-digit product and remainder, which stands in for the compiler's 128-bit
// type where there is none, against the bit-by-bit one.
TEST(Oracle, MulmodByDigitsAgreesWithBitByBit) {
    const std::vector<std::uint64_t> values = borders_and_random(60, 60);
    for (const std::uint64_t n : values) {
        if (n == 0) {
            continue;
        }
        for (const std::uint64_t a : values) {
            // This gives a varied second operand without a third loop, and reaches two edges: b =
            // n when a = 0, and b = 0 when a = n.
            const std::uint64_t b = a ^ n;
            ASSERT_EQ(mulmod_by_digits(a, b, n),
                      static_cast<std::uint64_t>(Wide{a % n} * (b % n) % n))
                << a << ' ' << b << ' ' << n;
            // The line above ties the digit version to Wide, so agreeing with it ties mulmod to
            // Wide as well.
            ASSERT_EQ(mulmod(a, b, n), mulmod_by_digits(a, b, n));
        }
    }
}

TEST(Oracle, DivisibilityOfTheExactTriangularNumber) {
    for (std::uint64_t m = 1; m < 60; ++m) {
        for (std::uint64_t i = 0; i < 200; ++i) {
            // The plain formula is exact here, as the largest value is 199 * 200 / 2 = 19900.
            ASSERT_EQ(divides_triangular(m, i), i * (i + 1) / 2 % m == 0) << i << ' ' << m;
        }
    }
    // T(2^32) = 2^31 (2^32 + 1), past 64-bit products; T(2^64 - 1) = (2^64 - 1) 2^63
    EXPECT_TRUE(divides_triangular(4294967297ULL * 2147483648ULL, 1ULL << 32U));
    // T(2^32 - 1) is positive and 2^32 less than the modulus, so it cannot be a multiple.
    EXPECT_FALSE(divides_triangular(4294967297ULL * 2147483648ULL, (1ULL << 32U) - 1));
    EXPECT_TRUE(divides_triangular(1ULL << 63U, UINT64_MAX));
    EXPECT_TRUE(divides_triangular(UINT64_MAX, UINT64_MAX));
    // T(m - 1) = m (m - 1) / 2, a multiple of m because m is odd.
    EXPECT_TRUE(divides_triangular(UINT64_MAX, UINT64_MAX - 1));
    EXPECT_FALSE(divides_triangular(UINT64_MAX, UINT64_MAX - 2));  // T(m - 2) = 1 (mod m)
    // The loop ends when i wraps from UINT64_MAX to 0, so the last index is tested too.
    for (std::uint64_t i = UINT64_MAX - 50; i != 0; ++i) {
        for (const std::uint64_t m : {3ULL, 1ULL << 62U, 18446743979220271189ULL}) {
            ASSERT_EQ(divides_triangular(m, i), triangular(i) % m == 0) << i << ' ' << m;
        }
    }
}

TEST(Oracle, TriangularNumbersAreExactPastTwoToThe64) {
    EXPECT_EQ(triangular(0), 0U);
    EXPECT_EQ(triangular(10), 55U);
    // T(2^64 - 1) = (2^64 - 1) 2^63: the largest value the tests ever form.
    EXPECT_EQ(triangular(UINT64_MAX), u128{UINT64_MAX} << 63U);
}

TEST(Oracle, ScanCountsTheHandWorkedTable) {
    EXPECT_EQ(scan_count(10, 3), 6U);  // 3, 6, 15, 21, 36, 45
    EXPECT_EQ(scan_count(5, 2), 2U);   // 6, 10
    EXPECT_EQ(scan_count(3, 7), 0U);
    EXPECT_EQ(scan_count(0, 5), 0U);
    // A modulus of 0 counts nothing and must not reach a division.
    EXPECT_EQ(scan_count(7, 0), 0U);
    // With three arguments the first bound is excluded: T(4) = 10 is a multiple of 5 but is not
    // counted.
    EXPECT_EQ(scan_count(4, 10, 5), 3U);  // of T(5..10) = 15 21 28 36 45 55: 15, 45, 55
}

TEST(Oracle, ReferencePrimalityAgreesWithTrialDivision) {
    for (std::uint64_t n = 0; n < 200'000; ++n) {
        ASSERT_EQ(is_prime_reference(n), is_prime_by_trial(n)) << n;
    }
    // Near 2^32 trial division is still quick.
    for (std::uint64_t n = 4294967296ULL - 2'000; n < 4294967296ULL + 2'000; ++n) {
        ASSERT_EQ(is_prime_reference(n), is_prime_by_trial(n)) << n;
    }
}

// The strong Lucas pseudoprimes below 20,000 are known (Baillie and Wagstaff, Math. Comp. 35
// (1980)), and every prime passes.
TEST(Oracle, StrongLucasTestFindsTheKnownPseudoprimes) {
    std::vector<std::uint64_t> pseudoprimes;
    for (std::uint64_t n = 3; n < 20'000; n += 2) {
        const bool square = isqrt(n) * isqrt(n) == n;
        // A disagreement in either direction is recorded, so a prime that failed the Lucas test
        // would also spoil the list.
        if (!square && is_strong_lucas_probable_prime(n) != is_prime_reference(n)) {
            pseudoprimes.push_back(n);
        }
    }
    EXPECT_EQ(pseudoprimes, (std::vector<std::uint64_t>{5459, 5777, 10877, 16109, 18971}));
}

// Small curves counted twice over: pairs (x, y) with B y^2 = f(x) one by one, and the
// Legendre sum; then the order of each point by adding it to itself until it vanishes.
TEST(Oracle, CurvePointCountsAndOrdersByHand) {
    for (const std::uint64_t p : {7U, 11U, 101U, 103U}) {
        for (std::uint64_t a = 0; a < p; a += 3) {
            // With a in steps of 3 this happens for a = 9 modulo 11 (81 = 4) and a = 99 modulo
            // 101.
            if (mulmod(a, a, p) == 4 % p) {
                continue;  // A^2 = 4: singular
            }
            for (const std::uint64_t b : {std::uint64_t{1}, std::uint64_t{3}}) {
                const MontgomeryCurve curve{a, b, p};
                // The empty optional is the point at infinity. Listing it first makes
                // points.size() the full group order.
                std::vector<CurvePoint> points = {std::nullopt};
                for (std::uint64_t x = 0; x < p; ++x) {
                    const std::uint64_t f =
                        mulmod(x, addmod(addmod(mulmod(x, x, p), mulmod(a, x, p), p), 1, p), p);
                    for (std::uint64_t y = 0; y < p; ++y) {
                        if (mulmod(b, mulmod(y, y, p), p) == f) {
                            points.push_back(std::array{x, y});
                        }
                    }
                }
                const std::uint64_t count = point_count(curve);
                ASSERT_EQ(count, points.size()) << "p = " << p << ", A = " << a << ", B = " << b;
                for (const CurvePoint& point : points) {
                    std::uint64_t order = 1;
                    // At each check multiple equals order times point. The point at infinity skips
                    // the loop and keeps order 1, while a point that is its own negative vanishes
                    // after one sum, giving 2.
                    for (CurvePoint multiple = point; multiple; ++order) {
                        multiple = curve_sum(curve, multiple, point);
                    }
                    EXPECT_EQ(point_order(curve, point, count), order) << "p = " << p;
                }
            }
        }
    }
}

// y^2 = x^3 + x is supersingular: p + 1 points for every prime p = 3 (mod 4).
TEST(Oracle, SupersingularCurveHasPPlusOnePoints) {
    for (const std::uint64_t p : {1000003U, 65519U, 262139U}) {
        // The count below rests on both conditions, so they are checked first.
        ASSERT_TRUE(is_prime_reference(p) && p % 4 == 3);
        // With A = 0, f(-x) = -f(x), and -1 is not a square modulo p. So of each pair x, -x one
        // has two points and the other none: p - 1 in all, plus (0, 0) and infinity.
        EXPECT_EQ(point_count({0, 1, p}), p + 1) << p;
        EXPECT_EQ(point_count({0, 5, p}), p + 1) << p;  // and its twist
    }
}

}  // namespace
}  // namespace tricount::oracle
