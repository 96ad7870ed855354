/*
 * Checks the 64-bit arithmetic helpers against slower references: plain Euclid here and the wide
 * or bitwise exact routines of the oracle header. The choices and gcd are called through a table
 * of function pointers, so one test body runs both implementations on the same inputs, while the
 * integer square root and the modular inverses are called directly. Inputs pair hand-picked
 * borders with random numbers from fixed seeds, shifted so that short operands turn up as often as
 * long ones. Some cases are also static_asserts, which fail the build rather than the run.
 */
#include "number/arithmetic.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "oracle.hpp"

namespace tricount::detail {
namespace {

// a % b is computed before std::exchange overwrites b, and the old b becomes a: (12, 18) goes to
// (18, 12), (12, 6), (6, 0) and returns 6. A zero b returns a at once, so gcd(0, 0) is 0.
std::uint64_t euclid_gcd(std::uint64_t a, std::uint64_t b) {
    while (b != 0) {
        a = std::exchange(b, a % b);
    }
    return a;
}

// Each choice and gcd have two forms: the assembly this machine may run, and the standard C++
// that constant evaluation and every other target run. Both are held to the same oracles.
struct Forms {
    const char* name;
    // The mask comes first, then the value for all ones, then the value for zero.
    std::uint64_t (*select)(std::uint64_t, std::uint64_t, std::uint64_t);
    // Takes a, b and m, with a and b already below m. The type is the same as select's, so
    // swapping the two in the table below would still compile.
    std::uint64_t (*sub_mod)(std::uint64_t, std::uint64_t, std::uint64_t);
    Distance (*distance_and_lesser)(std::uint64_t, std::uint64_t);
    std::uint64_t (*gcd)(std::uint64_t, std::uint64_t);
};

const Forms forms[] = {
    {"as this machine runs them", select, sub_mod, distance_and_lesser, gcd},
    {"standard C++", standard::select, standard::sub_mod, standard::distance_and_lesser,
     standard::gcd},
};

// The difference of residues at its edges: equal, one apart, at 0 and m - 1, for m up to
// 2^64 - 1 (where a - b + m wraps in 64 bits and still lands in range); in both forms, and in
// a constant expression.
TEST(SubMod, IsTheDifferenceModuloM) {
    for (const Forms& form : forms) {
        for (const std::uint64_t m : {std::uint64_t{2}, std::uint64_t{1000003},
                                      std::uint64_t{1} << 63U, UINT64_MAX - 58, UINT64_MAX}) {
            // For m = 2 these collapse to 0 and 1, and the repeats do no harm. Every value stays
            // below m, as sub_mod is given residues.
            for (const std::uint64_t a :
                 {std::uint64_t{0}, std::uint64_t{1}, m / 2, m - 2, m - 1}) {
                for (const std::uint64_t b :
                     {std::uint64_t{0}, std::uint64_t{1}, m / 2, m - 2, m - 1}) {
                    // Adding m before subtracting b keeps the sum from going negative: 0 - 1 mod 2
                    // is (0 + 2 - 1) % 2 = 1. At m = 2^64 - 1 the sum a + m reaches 2^65 - 3, so
                    // it needs the wide type.
                    const std::uint64_t expected = static_cast<std::uint64_t>(
                        (oracle::Wide(a) + oracle::Wide(m) - oracle::Wide(b)) % oracle::Wide(m));
                    EXPECT_EQ(form.sub_mod(a, b, m), expected)
                        << a << " - " << b << " mod " << m << ", " << form.name;
                }
            }
        }
    }
    static_assert(sub_mod(1, 2, 7) == 6 && sub_mod(5, 2, 7) == 3);
}

TEST(Select, TakesTheFirstWhereTheChoiceIsAllOnes) {
    constexpr std::uint64_t top = UINT64_MAX;
    for (const Forms& form : forms) {
        for (const std::uint64_t a :
             {std::uint64_t{0}, std::uint64_t{1}, top, std::uint64_t{1} << 63U}) {
            for (const std::uint64_t b : {std::uint64_t{0}, std::uint64_t{7}, top}) {
                EXPECT_EQ(form.select(mask(true), a, b), a) << form.name;
                EXPECT_EQ(form.select(mask(false), a, b), b) << form.name;
            }
        }
    }
    static_assert(select(mask(true), 3, 4) == 3 && select(mask(false), 3, 4) == 4);
}

TEST(DistanceAndLesser, IsTheDistanceAndTheLesser) {
    std::mt19937_64 random(5);
    // {0, UINT64_MAX} catches a distance taken from the wrapped difference, which is 1 where the
    // answer is 2^64 - 1. The sign bit of a - b cannot decide the order here either.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs = {{0, 0},
                                                                  {0, 1},
                                                                  {1, 0},
                                                                  {7, 7},
                                                                  {UINT64_MAX, 0},
                                                                  {0, UINT64_MAX},
                                                                  {UINT64_MAX, 1ULL << 63U}};
    for (int i = 0; i < 1'000; ++i) {
        pairs.emplace_back(random() >> static_cast<unsigned>(i % 64), random());
    }
    for (const Forms& form : forms) {
        for (const auto& [a, b] : pairs) {
            const Distance result = form.distance_and_lesser(a, b);
            EXPECT_EQ(result.distance, a > b ? a - b : b - a) << a << ' ' << b << ", " << form.name;
            EXPECT_EQ(result.lesser, a < b ? a : b) << a << ' ' << b << ", " << form.name;
        }
    }
}

TEST(Gcd, AgreesWithEuclid) {
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> borders = {
        {0, 0},
        {0, 7},
        {7, 0},
        {1, UINT64_MAX},
        {UINT64_MAX, UINT64_MAX - 1},
        {1ULL << 63U, 1ULL << 40U},
        {UINT64_MAX, 3 * 5 * 17}};
    for (const Forms& form : forms) {
        for (const auto& [a, b] : borders) {
            EXPECT_EQ(form.gcd(a, b), euclid_gcd(a, b)) << a << ' ' << b << ", " << form.name;
        }
        // Seeded inside the loop over forms, so both get the same pairs.
        std::mt19937_64 random(3);
        for (int i = 0; i < 10'000; ++i) {
            // Shared factors of two are common in the rho products; make them common here.
            const unsigned shift = static_cast<unsigned>(i % 17);
            const std::uint64_t a = random() << shift;
            // The right shift varies the length of b first; the left shift then gives a and b at
            // least `shift` common factors of two, up to 16.
            const std::uint64_t b = (random() >> static_cast<unsigned>(i % 50)) << shift;
            ASSERT_EQ(form.gcd(a, b), euclid_gcd(a, b)) << a << ' ' << b << ", " << form.name;
        }
    }
    static_assert(gcd(12, 18) == 6 && gcd(0, 5) == 5);
}

// The first guess, in each of its forms, is within one of the root, so that isqrt corrects it
// in a step at most.
void expect_estimate_near_root(std::uint64_t n) {
    const std::uint64_t root = oracle::isqrt(n);
    for (const std::uint64_t estimate : {isqrt_estimate(n), standard::isqrt_estimate(n)}) {
        EXPECT_LE(estimate, root + 1) << n;
        // The 1 is added on the left because root - 1 would wrap to 2^64 - 1 for a root of 0.
        EXPECT_GE(estimate + 1, root) << n;
    }
}

TEST(Isqrt, IsTheFloorAtEveryBorder) {
    EXPECT_EQ(isqrt(0), 0U);
    EXPECT_EQ(isqrt(UINT64_MAX), 4294967295U);
    // The squares of 94906265 and 94906266 lie on either side of 2^53, past which a double no
    // longer holds every integer, and those of 3037000499 and 3037000500 on either side of 2^63.
    // The last value, 2^32 - 1, is the largest root a 64-bit number can have.
    for (std::uint64_t r : {1ULL, 2ULL, 3ULL, 94906265ULL, 94906266ULL, 3037000499ULL,
                            3037000500ULL, 4294967291ULL, 4294967295ULL}) {
        const std::uint64_t square = r * r;
        EXPECT_EQ(isqrt(square), r);
        EXPECT_EQ(isqrt(square - 1), r - 1);
        // For the last r this sum is 2^64 - 1, whose root is checked above.
        if (r != 4294967295ULL) {
            EXPECT_EQ(isqrt(square + 2 * r), r);  // (r + 1)^2 - 1
            expect_estimate_near_root(square + 2 * r);
        }
        expect_estimate_near_root(square);
        expect_estimate_near_root(square - 1);
    }
}

TEST(Isqrt, IsTheFloorAtEveryMagnitude) {
    std::mt19937_64 random(17);
    for (int i = 0; i < 64 * 2000; ++i) {
        const std::uint64_t n = random() >> static_cast<unsigned>(i % 64);
        ASSERT_EQ(isqrt(n), oracle::isqrt(n)) << n;
        expect_estimate_near_root(n);
        const std::uint64_t root = oracle::isqrt(n);
        // 0 is the answer for a non-square and also the root of 0, so at n = 0 the result could
        // not tell the two apart.
        if (n != 0) {
            ASSERT_EQ(square_root_if_square(n), root * root == n ? root : 0) << n;
        }
    }
}

// Where isqrt decides whether a number is a square: r^2 and its neighbours, for roots of every
// size.
TEST(Isqrt, SquaresAndTheirNeighboursAtEveryMagnitude) {
    std::mt19937_64 random(23);
    for (unsigned bits = 1; bits <= 32; ++bits) {
        for (int i = 0; i < 200; ++i) {
            // Exactly `bits` bits long: the shift leaves that many random bits and the OR sets the
            // highest. The shift count runs from 63 down to 32, never the undefined 64.
            const std::uint64_t r = (random() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1));
            const std::uint64_t square = r * r;
            // (r + 1)^2 - 1 = r^2 + 2r is at most 2^64 - 1.
            for (const std::uint64_t n : {square - 1, square, square + 2 * r}) {
                // For r = 1 the three numbers are 0, 1 and 3, with roots 0, 1 and 1.
                const std::uint64_t root = n < square ? r - 1 : r;
                ASSERT_EQ(isqrt(n), root) << n;
                expect_estimate_near_root(n);
                ASSERT_EQ(square_root_if_square(n), n == square ? r : 0) << n;
            }
        }
    }
}

TEST(InverseModTwoToThe64, InvertsOddNumbers) {
    std::mt19937_64 random(13);
    // 2^63 + 1 and 2^64 - 1 are their own inverses, since their squares are 1 modulo 2^64.
    std::vector<std::uint64_t> odd = {
        1, 3, 5, 255, 4294967291, 4294967297, 1ULL << 63U | 1U, UINT64_MAX};
    for (int i = 0; i < 1'000; ++i) {
        odd.push_back(random() | 1U);
    }
    // Every odd residue modulo 2^10, whose low bits the first guess is read from.
    for (std::uint64_t a = 7; a < 1024; a += 2) {
        odd.push_back(a);
    }
    for (const std::uint64_t a : odd) {
        // The unsigned product wraps modulo 2^64, so comparing with 1 is the whole test: 3 *
        // 12297829382473034411 = 2^65 + 1, which wraps to 1.
        EXPECT_EQ(a * inverse_mod_2_64(a), 1U) << a;
        // Modulo every smaller power of 2: below it, and its inverse there.
        for (unsigned bits = 1; bits < 64; ++bits) {
            const std::uint64_t low = (std::uint64_t{1} << bits) - 1;
            const std::uint64_t inverse = inverse_mod_power_of_2(a, bits);
            ASSERT_LE(inverse, low) << a << " mod 2^" << bits;
            // The mask takes the product modulo 2^bits: for a = 3 and bits = 3 the inverse is 3,
            // and 9 & 7 = 1.
            ASSERT_EQ((a * inverse) & low, 1U) << a << " mod 2^" << bits;
        }
    }
}

TEST(InverseMod, EveryUnitOfSmallModuli) {
    for (std::uint64_t modulus = 2; modulus < 300; ++modulus) {
        for (std::uint64_t a = 0; a < modulus; ++a) {
            const std::uint64_t inverse = inverse_mod(a, modulus);
            if (euclid_gcd(a, modulus) == 1) {
                // Both factors are below 300, so the plain product cannot overflow.
                ASSERT_EQ(a * inverse % modulus, 1U) << a << " mod " << modulus;
            } else {
                // 0 can mean "no inverse" without ambiguity, as it is never an inverse for a
                // modulus of 2 or more. a = 0 lands here too, its gcd being the modulus.
                ASSERT_EQ(inverse, 0U) << a << " mod " << modulus;
            }
        }
    }
}

TEST(InverseMod, ModuliUpToTwoToThe64) {
    // 2^64 - 59 and 2^32 - 5 are prime; 2^64 - 1 = 3 * 5 * 17 * 257 * 641 * 65537 * 6700417.
    const std::vector<std::uint64_t> moduli = {UINT64_MAX - 58, 4294967291, UINT64_MAX,
                                               1ULL << 63U};
    // a is passed as it comes, not reduced modulo the modulus first.
    for (const std::uint64_t a : oracle::borders_and_random(2'000, 31)) {
        for (const std::uint64_t modulus : moduli) {
            const std::uint64_t inverse = inverse_mod(a, modulus);
            if (euclid_gcd(a, modulus) == 1) {
                ASSERT_LT(inverse, modulus);
                // The product of two words may need 128 bits, so a * inverse % modulus would be
                // wrong here.
                ASSERT_EQ(oracle::mulmod(a, inverse, modulus), 1U) << a << " mod " << modulus;
            } else {
                ASSERT_EQ(inverse, 0U) << a << " mod " << modulus;
            }
        }
    }
}

}  // namespace
}  // namespace tricount::detail
