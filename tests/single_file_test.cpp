// The one-file program held to the oracles and to the library, piece by piece and then on a
// great many pairs (n, m). Each test takes both of the file's builds: with the compiler's
// 128-bit product and with the file's own on 32-bit halves.
//
// TRICOUNT_SINGLE_FILE_PAIRS sets how many pairs the last test holds to the library (default
// 30,000; scripts/single_file.sh asks for more than a million, in an optimized build).
#include "single_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "../bench/cases.hpp"
#include "curve_orders.hpp"
#include "factor/base2_pseudoprimes.hpp"
#include "hard_cases.hpp"
#include "oracle.hpp"
#include "tricount/count.hpp"

namespace tricount {
namespace {

using detail::curve_orders::Reached;
using detail::curve_orders::reached;
using detail::curve_orders::StartPoint;
using detail::curve_orders::suyama;
using single_file::Pieces;

constexpr std::uint64_t max64 = UINT64_MAX;

class SingleFile : public ::testing::TestWithParam<const Pieces*> {
protected:
    [[nodiscard]] static const Pieces& file() { return *GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Builds, SingleFile,
                         ::testing::Values(&single_file::native, &single_file::portable),
                         [](const auto& test) { return std::string(test.param->name); });

TEST_P(SingleFile, ProductIsTheSchoolbookOne) {
    const std::vector<std::uint64_t> words = oracle::borders_and_random(400, 1);
    for (const std::uint64_t a : words) {
        for (const std::uint64_t b : words) {
            std::uint64_t high = 0;
            const std::uint64_t low = file().product(a, b, high);
            const oracle::Wide expected = oracle::Wide{a} * oracle::Wide{b};
            ASSERT_EQ(low, expected.low()) << a << " * " << b;
            ASSERT_EQ(high, expected.high()) << a << " * " << b;
        }
    }
}

TEST_P(SingleFile, TrailingZerosOfEveryLowestBit) {
    std::mt19937_64 random(2);
    for (unsigned bit = 0; bit < 64; ++bit) {
        for (int i = 0; i < 20; ++i) {
            const std::uint64_t above = bit == 63 ? 0 : random() << (bit + 1);
            ASSERT_EQ(file().trailing_zeros((1ULL << bit) | above), bit);
        }
    }
}

TEST_P(SingleFile, SquareRootAndSquaresAtTheBordersAndAtRandom) {
    std::vector<std::uint64_t> roots = {0,       1,          2,          3,          0xFFFF,
                                        0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    std::mt19937_64 random(3);
    for (int i = 0; i < 2000; ++i) {
        roots.push_back(random() >> (32 + static_cast<unsigned>(i % 32)));
    }
    for (const std::uint64_t r : roots) {
        for (const std::uint64_t x : {r * r, r * r - 1, r * r + 1, r * r + 2 * r}) {
            if (x == max64 && r != 0xFFFFFFFF) {
                continue;  // r * r - 1 for r = 0
            }
            ASSERT_EQ(file().square_root(x), oracle::isqrt(x)) << x;
            std::uint64_t root = 0;
            const bool square = oracle::isqrt(x) * oracle::isqrt(x) == x;
            ASSERT_EQ(file().is_square(x, root), square) << x;
            if (square) {
                ASSERT_EQ(root, oracle::isqrt(x)) << x;
            }
        }
    }
    ASSERT_EQ(file().square_root(max64), 0xFFFFFFFFU);
    for (std::uint64_t x = 0; x < 1U << 16U; ++x) {
        std::uint64_t root = 0;
        ASSERT_EQ(file().is_square(x, root), oracle::isqrt(x) * oracle::isqrt(x) == x) << x;
    }
}

TEST_P(SingleFile, InverseModuloTimesTheNumberIsTheirGcd) {
    std::mt19937_64 random(4);
    for (const std::uint64_t modulus : oracle::borders_and_random(300, 5)) {
        if (modulus < 2) {
            continue;
        }
        for (int i = 0; i < 20; ++i) {
            const std::uint64_t a = random() % modulus;
            std::uint64_t g = 0;
            const std::uint64_t inverse = file().inverse_mod(a, modulus, g);
            ASSERT_EQ(g, std::gcd(a, modulus)) << a << " mod " << modulus;
            if (g == 1) {
                ASSERT_LT(inverse, modulus);
                ASSERT_EQ(oracle::mulmod(a, inverse, modulus), 1 % modulus)
                    << a << " mod " << modulus;
            }
        }
    }
}

TEST_P(SingleFile, MontgomeryProductIsTheRemainderOfTheProduct) {
    std::mt19937_64 random(6);
    std::vector<std::uint64_t> moduli = {3,
                                         5,
                                         1023,
                                         0xFFFFFFFF,
                                         0x100000001,
                                         (1ULL << 62U) + 1,
                                         (1ULL << 63U) - 1,
                                         (1ULL << 63U) + 1,
                                         max64 - 2,
                                         max64};
    for (int i = 0; i < 200; ++i) {
        moduli.push_back((random() >> static_cast<unsigned>(i % 60)) | 1U);
    }
    for (const std::uint64_t modulus : moduli) {
        std::vector<std::uint64_t> residues = {0, 1, 2, modulus - 1, modulus - 2, modulus / 2};
        for (int i = 0; i < 30; ++i) {
            residues.push_back(random() % modulus);
        }
        for (const std::uint64_t a : residues) {
            for (const std::uint64_t b : residues) {
                ASSERT_EQ(file().montgomery_product(a % modulus, b % modulus, modulus),
                          oracle::mulmod(a, b, modulus))
                    << a << " * " << b << " mod " << modulus;
            }
        }
    }
}

// Below 2^32 the verdict is the three strong tests' (checked on every odd number of a window,
// and on every base-2 strong pseudoprime there, the only composites that get past the first),
// and so primality's.
TEST_P(SingleFile, MillerRabinIsTheStrongTestToItsThreeBases) {
    const auto expected = [](std::uint64_t x) {
        return oracle::is_strong_probable_prime(x, 2) && oracle::is_strong_probable_prime(x, 7) &&
               oracle::is_strong_probable_prime(x, 61);
    };
    std::vector<std::uint64_t> numbers;
    for (std::uint64_t x = (1U << 20U) + 1; x < (1U << 20U) + 40000; x += 2) {
        numbers.push_back(x);
    }
    for (std::uint64_t x = 0xFFFFFFFF; x > 0xFFFFFFFF - 40000; x -= 2) {
        numbers.push_back(x);
    }
    for (const std::uint32_t pseudoprime : detail::base_2_pseudoprimes) {
        if (pseudoprime >> 20U != 0) {
            numbers.push_back(pseudoprime);
        }
    }
    for (const std::uint64_t x : numbers) {
        ASSERT_EQ(file().miller_rabin_2_7_61(x), expected(x)) << x;
        ASSERT_EQ(file().miller_rabin_2_7_61(x), oracle::is_prime_reference(x)) << x;
    }
}

// Baillie-PSW is the strong test to base 2 and the strong Lucas test, each from its definition
// in the oracle: on every odd non-square of windows past 2^20 and 2^32 (which hold
// pseudoprimes of each kind) and on random ones below 2^40, where the oracle's Jacobi symbol,
// by trial division, is quick. Above, on windows below 2^63 and 2^64, random numbers and the
// hard composites of the field, it is primality.
TEST_P(SingleFile, BailliePswIsBothItsHalves) {
    const auto halves = [](std::uint64_t x) {
        return oracle::is_strong_probable_prime(x, 2) && oracle::is_strong_lucas_probable_prime(x);
    };
    std::vector<std::uint64_t> small;
    std::vector<std::uint64_t> large;
    const auto window = [](std::vector<std::uint64_t>& numbers, std::uint64_t from,
                           std::uint64_t count) {
        for (std::uint64_t x = from | 1U; x < from + 2 * count; x += 2) {
            numbers.push_back(x);
        }
    };
    window(small, 1U << 20U, 20000);
    window(small, 1ULL << 32U, 5000);
    window(large, (1ULL << 63U) - 10000, 5000);
    window(large, max64 - 10000, 5000);
    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; ++i) {
        small.push_back((random() >> (24 + static_cast<unsigned>(i % 8))) | 1U);
        large.push_back((random() >> static_cast<unsigned>(i % 24)) | (1ULL << 40U) | 1U);
    }
    for (const std::uint32_t pseudoprime : detail::base_2_pseudoprimes) {
        if (pseudoprime >> 20U != 0) {
            small.push_back(pseudoprime);
        }
    }
    for (const std::uint64_t hard : {18404023255395111361ULL,  // a Carmichael number
                                     3825123056546413051ULL,   // strong to the bases to 23
                                     4759123141ULL,            // strong to 2, 7 and 61
                                     3215031751ULL,            // strong to 2, 3, 5 and 7
                                     18446744073709551557ULL, 18446744030759878681ULL}) {
        large.push_back(hard);
    }
    for (const std::uint64_t x : small) {
        if (oracle::isqrt(x) * oracle::isqrt(x) != x) {
            ASSERT_EQ(file().baillie_psw(x), halves(x)) << x;
            ASSERT_EQ(file().baillie_psw(x), oracle::is_prime_reference(x)) << x;
        }
    }
    for (const std::uint64_t x : large) {
        if (oracle::isqrt(x) * oracle::isqrt(x) != x) {
            ASSERT_EQ(file().baillie_psw(x), oracle::is_prime_reference(x)) << x;
        }
    }
}

// The primes multiply back to x, each prime by the reference test, none twice.
void expect_factorization(const Pieces& pieces, std::uint64_t x) {
    std::uint64_t primes[15];
    unsigned exponents[15];
    const std::size_t count = pieces.factorize(x, primes, exponents);
    ASSERT_LE(count, 15U) << x;
    oracle::u128 product = 1;
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_TRUE(oracle::is_prime_reference(primes[i])) << primes[i] << " in " << x;
        ASSERT_GE(exponents[i], 1U) << x;
        for (std::size_t j = 0; j < i; ++j) {
            ASSERT_NE(primes[i], primes[j]) << x;
        }
        for (unsigned e = 0; e < exponents[i]; ++e) {
            product *= primes[i];
        }
    }
    ASSERT_EQ(product, oracle::u128{x});
}

TEST_P(SingleFile, FactorsTheHardCasesOfTheField) {
    for (const cases::HardDivisor& hard : cases::hard_divisors()) {
        std::uint64_t odd = hard.m;
        while (odd % 2 == 0) {
            odd /= 2;
        }
        expect_factorization(file(), odd);
    }
}

// Every odd number up to 2^16, and products of random primes of every size and number,
// powers of primes, and each kind of the benchmarks.
TEST_P(SingleFile, FactorsNumbersOfEverySizeAndShape) {
    for (std::uint64_t x = 1; x < 1U << 16U; x += 2) {
        expect_factorization(file(), x);
    }
    std::mt19937_64 random(8);
    for (int i = 0; i < 3000; ++i) {
        oracle::u128 product = 1;
        std::uint64_t x = 1;
        while (true) {
            const unsigned bits = 2 + static_cast<unsigned>(random() % 40);
            const std::uint64_t p = bench::random_prime(random, bits);
            if (p == 2 || (product *= p) > oracle::u128{max64}) {
                break;
            }
            x = static_cast<std::uint64_t>(product);
        }
        expect_factorization(file(), x);
    }
    for (int i = 0; i < 300; ++i) {
        const std::uint64_t p = bench::random_prime(random, 2 + static_cast<unsigned>(i % 31));
        std::uint64_t power = p;
        while (power <= max64 / p) {
            power *= p;
            expect_factorization(file(), power);
        }
    }
    for (const bench::Family& family : bench::families()) {
        for (const std::uint64_t m : family.divisors) {
            expect_factorization(file(), m >> static_cast<unsigned>(std::countr_zero(m)));
        }
    }
}

// On each side of the sizes where the ladder changes method (2^34, 2^36, 2^44), and above.
TEST_P(SingleFile, FindsAProperDivisorOfEveryComposite) {
    std::mt19937_64 random(9);
    for (const unsigned bits : {22U, 30U, 33U, 34U, 35U, 36U, 37U, 43U, 44U, 45U, 52U, 60U, 64U}) {
        for (int i = 0; i < 40; ++i) {
            const unsigned small_bits = 11 + static_cast<unsigned>(random() % (bits / 2 - 10));
            const std::uint64_t p = bench::random_prime(random, small_bits);
            const std::uint64_t q = bench::random_prime(random, bits - small_bits);
            if (p == q) {
                continue;
            }
            const std::uint64_t d = file().find_factor(p * q);
            ASSERT_TRUE(d == p || d == q) << p << " * " << q << " gave " << d;
        }
    }
    // Neighbouring primes, which Fermat's step parts at once, from 18 to 32 bits.
    for (unsigned bits = 18; bits <= 32; ++bits) {
        const std::uint64_t p = bench::random_prime(random, bits);
        std::uint64_t q = p + 2;
        while (!oracle::is_prime_reference(q)) {
            q += 2;
        }
        const std::uint64_t d = file().find_factor(p * q);
        ASSERT_TRUE(d == p || d == q) << p << " * " << q << " gave " << d;
    }
    for (const std::uint64_t hard :
         {3699195223983271ULL, 5913516732475020881ULL, 9223156534167466489ULL,
          18404023255395111361ULL, 18446743979220271189ULL}) {
        const std::uint64_t d = file().find_factor(hard);
        ASSERT_TRUE(d > 1 && d < hard && hard % d == 0) << hard;
    }
}

// With n prime, a pair of curves finds n exactly where one of its start points vanishes: its
// order, worked out by the oracle, is smooth to B1 but for one prime up to B2 (for orders
// whose rest after stage 1 lies below B2 + D, a comparison may meet a smaller multiple by
// chance, and those pairs are not pinned). Each reach, on primes of 14 to 19 bits.
TEST_P(SingleFile, EachPairOfCurvesFindsWhatItsBoundsReach) {
    std::uint32_t b1[3], b2[3], d[3];
    for (unsigned reach = 0; reach < 3; ++reach) {
        file().reach(reach, b1[reach], b2[reach], d[reach]);
    }
    int seen[3][4] = {};
    std::mt19937_64 random(13);
    for (int prime = 0; prime < 16; ++prime) {
        const std::uint64_t p = oracle::random_prime(random, 14 + static_cast<unsigned>(prime % 5));
        for (std::uint64_t sigma = 6; sigma < 30; sigma += 2) {
            std::uint64_t order[2] = {};
            for (std::uint64_t c = 0; c < 2; ++c) {
                const std::optional<StartPoint> start = suyama(sigma + c, 1, p);
                order[c] = start ? oracle::point_order(start->curve, start->point,
                                                       oracle::point_count(start->curve))
                                 : 0;
            }
            if (order[0] == 0 || order[1] == 0) {
                continue;
            }
            for (unsigned reach = 0; reach < 3; ++reach) {
                const Reached how[2] = {reached(order[0], b1[reach], b2[reach], d[reach]),
                                        reached(order[1], b1[reach], b2[reach], d[reach])};
                if (how[0] == Reached::either || how[1] == Reached::either) {
                    continue;
                }
                ++seen[reach][static_cast<int>(how[0])];
                ++seen[reach][static_cast<int>(how[1])];
                const bool finds = how[0] != Reached::never || how[1] != Reached::never;
                ASSERT_EQ(file().curve_pair(p, sigma, reach), finds ? p : 0)
                    << "p = " << p << ", sigma = " << sigma << ", reach " << reach;
            }
        }
    }
    // Enough curves of each kind at each reach that a fault in either stage shows (the
    // 32-bit reach misses few primes this small).
    for (unsigned reach = 0; reach < 3; ++reach) {
        EXPECT_GE(seen[reach][static_cast<int>(Reached::stage1)], 5) << reach;
        EXPECT_GE(seen[reach][static_cast<int>(Reached::stage2)], 5) << reach;
        EXPECT_GE(seen[reach][static_cast<int>(Reached::never)], 2) << reach;
    }
}

// The pairs the last test takes: m of every kind, size and shape; n at the top of the range,
// at random, and on either side of a multiple of 2m.
std::vector<std::uint64_t> held_divisors(std::size_t count) {
    std::vector<std::uint64_t> divisors;
    std::mt19937_64 random(10);
    // Half of them drawn as the benchmarks draw their kinds, each from a seed of its own.
    const std::vector<bench::Kind> kinds = bench::kinds();
    std::uint64_t seed = 11;
    for (const bench::Kind& kind : kinds) {
        std::mt19937_64 kind_random(seed++);
        std::vector<std::uint64_t> drawn = kind.leading;
        kind.fill(kind_random, drawn, count / 2 / kinds.size());
        divisors.insert(divisors.end(), drawn.begin(), drawn.end());
    }
    // Then every bit size; many small primes; squares and prime powers; powers of two times
    // a little.
    constexpr std::uint64_t primes[] = {3,  5,  7,  11, 13, 17, 19, 23, 29,
                                        31, 37, 41, 43, 47, 53, 59, 61, 67};
    for (std::size_t i = 0; divisors.size() < count; ++i) {
        switch (i % 4) {
            case 0:
                divisors.push_back(random() >> static_cast<unsigned>(random() % 64));
                break;
            case 1: {
                std::uint64_t smooth = random() % 3 == 0 ? 2 : 1;
                for (const std::uint64_t p : primes) {
                    if (random() % 4 != 0 && smooth <= max64 / p) {
                        smooth *= p;
                    }
                }
                divisors.push_back(smooth);
                break;
            }
            case 2: {
                const std::uint64_t p = bench::random_prime(random, 2 + random() % 32);
                std::uint64_t power = p;
                for (std::uint64_t e = random() % 6; e != 0 && power <= max64 / p; --e) {
                    power *= p;
                }
                divisors.push_back(power);
                break;
            }
            default:
                divisors.push_back((random() % 1000 + 1) << (random() % 54));
                break;
        }
    }
    return divisors;
}

std::size_t pairs_wanted() {
    const char* wanted = std::getenv("TRICOUNT_SINGLE_FILE_PAIRS");
    return wanted != nullptr && *wanted != '\0'
               ? static_cast<std::size_t>(std::strtoull(wanted, nullptr, 10))
               : 30000;
}

TEST_P(SingleFile, CountsAsTheLibraryDoes) {
    constexpr std::size_t n_per_m = 6;
    const std::vector<std::uint64_t> divisors = held_divisors(pairs_wanted() / n_per_m + 1);
    std::mt19937_64 random(12);
    std::size_t pairs = 0;
    for (const std::uint64_t m : divisors) {
        std::uint64_t ns[n_per_m] = {max64, max64 - 1, random(), random() % 100000, 0, 0};
        if (m != 0 && m < 1ULL << 62U) {
            const std::uint64_t multiple = 2 * m * (random() % (max64 / (2 * m)) + 1);
            ns[4] = multiple - 1;
            ns[5] = multiple;
        }
        for (const std::uint64_t n : ns) {
            ASSERT_EQ(file().count(n, m), tricount::count_triangular_multiples(n, m))
                << "n=" << n << " m=" << m;
            ++pairs;
        }
    }
    std::printf("%s: %zu pairs held to the library\n", file().name, pairs);
}

}  // namespace
}  // namespace tricount
