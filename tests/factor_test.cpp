#include "factor/factorize.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "allocations.hpp"
#include "hard_cases.hpp"
#include "oracle.hpp"
#include "roads.hpp"

namespace tricount::detail {
namespace {

using Factors = std::vector<std::pair<std::uint64_t, unsigned>>;

Factors factors_of(std::uint64_t m) {
    Factors result;
    for (const auto [prime, exponent] : tricount::factorize(m)) {
        result.emplace_back(prime, exponent);
    }
    return result;
}

// The factors multiply back to m, each is prime by the reference test, and the primes
// are distinct and ascending.
void expect_prime_factorization_of(std::uint64_t m, const Factors& factors) {
    oracle::u128 product = 1;
    for (std::size_t i = 0; i < factors.size(); ++i) {
        const auto [prime, exponent] = factors[i];
        EXPECT_TRUE(oracle::is_prime_reference(prime)) << prime << " in " << m;
        EXPECT_GE(exponent, 1U);
        if (i != 0) {
            EXPECT_LT(factors[i - 1].first, prime) << m;
        }
        for (unsigned e = 0; e < exponent; ++e) {
            product *= prime;
        }
    }
    EXPECT_EQ(product, oracle::u128{m});
}

class HardDivisors : public ::testing::TestWithParam<cases::HardDivisor> {};

TEST_P(HardDivisors, FixtureIsAPrimeFactorization) {
    expect_prime_factorization_of(GetParam().m, GetParam().factors);
}

// On each road this run can take, so that both are held to the same factors in one run.
TEST_P(HardDivisors, FactorizeFindsTheKnownFactorsOnEveryRoad) {
    for (const roads::Road road : roads::available()) {
        const roads::OnRoad on(road);
        EXPECT_EQ(factors_of(GetParam().m), GetParam().factors) << roads::name(road);
    }
}

INSTANTIATE_TEST_SUITE_P(Factorize, HardDivisors, ::testing::ValuesIn(cases::hard_divisors()),
                         [](const auto& test) { return test.param.name; });

// The road the ladder means for each kind of number, method by method: a slower road to the same
// factors passes every test of the factors alone. Each number is built to take it (safe primes,
// which no reach of p - 1 finds, or primes whose p - 1 is smooth), and the counts follow from
// the ladder's design: which methods a size of piece gets, that trial division to 2^11 settles
// pieces below 2^22 on every road, and that trial division to 2^14 in the lanes proves pieces
// below 2^28 prime, where the scalar road runs the primality test.
struct Road {
    std::string shows;
    std::uint64_t m;
    FactorizeWork lanes;  // on the AVX-512 and AVX2 roads, whose lanes divide on to 2^14
    FactorizeWork scalar;

    friend void PrintTo(const Road& road, std::ostream* out) { *out << road.shows; }
};

// The large reach of p - 1 goes on from the small one's stage 1 wherever both run on a piece.
FactorizeWork work(unsigned primality_tests, unsigned extended_trial_scans,
                   std::array<unsigned, 3> p_minus_1, unsigned small_curves, unsigned large_curves,
                   unsigned one_line, unsigned rho) {
    const unsigned resumed = p_minus_1[0] != 0 && p_minus_1[2] != 0 ? 1 : 0;
    return {primality_tests, extended_trial_scans, p_minus_1, resumed,
            small_curves,    large_curves,         one_line,  rho};
}

const std::vector<Road> roads_by_kind = {
    // m, then each prime past 2^28 (past 2^22 on the scalar road): the primality test alone
    {"a_prime_near_2_64", 18446744073709551557ULL, work(1, 0, {0, 0, 0}, 0, 0, 0, 0),
     work(1, 0, {0, 0, 0}, 0, 0, 0, 0)},
    // below 2^34 Hart's one-line factoring, then rho where it gives up: 122939 * 139619 would
    // take it 636 steps
    {"two_primes_just_below_2_34", 17164620241ULL, work(1, 1, {0, 0, 0}, 0, 0, 1, 1),
     work(1, 0, {0, 0, 0}, 0, 0, 1, 1)},
    // from 2^34 to 2^50 p - 1 at the small reach, then the small curves
    {"two_primes_just_above_2_34", 17197076137ULL, work(1, 1, {1, 0, 0}, 1, 0, 0, 0),
     work(1, 0, {1, 0, 0}, 1, 0, 0, 0)},
    {"two_primes_just_below_2_50", 1125898944081733ULL, work(2, 1, {1, 0, 0}, 1, 0, 0, 0),
     work(2, 0, {1, 0, 0}, 1, 0, 0, 0)},
    // past 2^50 p - 1 at the small and the large reach (the medium one only for primes known to
    // go together), then the large curves
    {"two_primes_just_above_2_50", 1125900155199553ULL, work(2, 1, {1, 0, 1}, 0, 1, 0, 0),
     work(2, 0, {1, 0, 1}, 0, 1, 0, 0)},
    {"two_primes_near_2_32", 18446743979220271189ULL, work(3, 1, {1, 0, 1}, 0, 1, 0, 0),
     work(3, 0, {1, 0, 1}, 0, 1, 0, 0)},
    // p - 1 splits off the 30-bit prime; the lanes' scan proves the other
    {"largest_prime_below_2_28_beside_a_30_bit_prime", 288231871068435779ULL,
     work(2, 1, {1, 0, 0}, 0, 0, 0, 0), work(3, 0, {1, 0, 0}, 0, 0, 0, 0)},
    // 16411^2 is left whole, tested, and taken apart by its square root
    {"the_first_prime_past_2_14_squared_beside_a_15_bit_prime", 8833995529721ULL,
     work(2, 1, {1, 0, 0}, 0, 0, 0, 0), work(2, 0, {1, 0, 0}, 0, 0, 0, 0)},
    // the two that p - 1 finds together are parted by Hart's one-line factoring, below 2^34
    {"two_primes_past_2_14_found_together", 1158698685242630251ULL,
     work(3, 1, {1, 0, 0}, 0, 0, 1, 0), work(3, 0, {1, 0, 0}, 0, 0, 1, 0)},
    // m is tested; trial division to 2^11 then parts it, with no finder
    {"two_primes_from_2_10_to_2_11", 2102209ULL, work(1, 0, {0, 0, 0}, 0, 0, 0, 0),
     work(1, 0, {0, 0, 0}, 0, 0, 0, 0)},
    // a square: its root tested once, the square itself never
    {"a_prime_square_near_2_64", 18446744030759878681ULL, work(1, 0, {0, 0, 0}, 0, 0, 0, 0),
     work(1, 0, {0, 0, 0}, 0, 0, 0, 0)},
    // a fourth power of a prime below 2^20: one root is taken and tested, which refuses it;
    // splitting takes the next root, which trial division proves
    {"a_fourth_power", 18429861372428076481ULL, work(1, 0, {0, 0, 0}, 0, 0, 0, 0),
     work(1, 0, {0, 0, 0}, 0, 0, 0, 0)},
    // the large reach finds two together, the medium one parts them; no reach runs twice
    {"three_primes_two_found_together", 2219099267423282681ULL, work(2, 1, {1, 1, 1}, 0, 0, 0, 0),
     work(2, 0, {1, 1, 1}, 0, 0, 0, 0)},
    // the lanes' scan takes 16369, and 16381^2 is a square; the scalar road needs p - 1 and
    // Hart's one-line factoring
    {"a_prime_of_the_scans_last_block_and_the_square_of_the_last", 4392410988409ULL,
     work(2, 1, {0, 0, 0}, 0, 0, 0, 0), work(2, 0, {1, 0, 0}, 0, 0, 1, 0)},
};

class RoadsByKind : public ::testing::TestWithParam<Road> {};

TEST_P(RoadsByKind, EachMethodRunsAsOftenAsTheLadderMeans) {
    for (const roads::Road road : roads::available()) {
        const roads::OnRoad on(road);
        FactorizeWork done;
        const Factorization factors = factorize(GetParam().m, done);
        ASSERT_NE(factors.size(), 0U);
        const FactorizeWork& expected =
            road == roads::Road::scalar ? GetParam().scalar : GetParam().lanes;
        EXPECT_EQ(done.primality_tests, expected.primality_tests) << roads::name(road);
        EXPECT_EQ(done.extended_trial_scans, expected.extended_trial_scans) << roads::name(road);
        EXPECT_EQ(done.p_minus_1, expected.p_minus_1) << roads::name(road);
        EXPECT_EQ(done.p_minus_1_resumed, expected.p_minus_1_resumed) << roads::name(road);
        EXPECT_EQ(done.small_curves, expected.small_curves) << roads::name(road);
        EXPECT_EQ(done.large_curves, expected.large_curves) << roads::name(road);
        EXPECT_EQ(done.one_line, expected.one_line) << roads::name(road);
        EXPECT_EQ(done.rho, expected.rho) << roads::name(road);
    }
}

INSTANTIATE_TEST_SUITE_P(Factorize, RoadsByKind, ::testing::ValuesIn(roads_by_kind),
                         [](const auto& test) { return test.param.shows; });

// Below 2^32 the strong test to base 2 decides alone, its pseudoprimes there listed; from 2^32 on
// the Lucas half of Baillie-PSW climbs beside it. A prime near either end of each range, and
// in the middle, is tested once, and climbs the Lucas ladder exactly where it lies past 2^32.
TEST(Factorize, TheBaseTwoTestDecidesAloneBelow2To32) {
    std::vector<std::uint64_t> primes;
    const std::uint64_t starts[] = {std::uint64_t{1} << 21U,           std::uint64_t{1} << 31U,
                                    (std::uint64_t{1} << 31U) + 12345, 3'000'000'000U,
                                    (std::uint64_t{1} << 32U) - 5000,  std::uint64_t{1} << 32U,
                                    std::uint64_t{1} << 33U,           std::uint64_t{1} << 63U};
    for (const std::uint64_t start : starts) {
        std::uint64_t p = (start + 1) | 1U;
        for (int found = 0; found < 3; p += 2) {
            if (oracle::is_prime_reference(p)) {
                primes.push_back(p);
                ++found;
            }
        }
    }
    std::uint64_t below = (std::uint64_t{1} << 32U) - 1;
    while (!oracle::is_prime_reference(below)) {
        below -= 2;
    }
    primes.push_back(below);  // the largest prime below 2^32
    for (const roads::Road road : roads::available()) {
        const roads::OnRoad on(road);
        for (const std::uint64_t p : primes) {
            FactorizeWork work;
            ASSERT_EQ(factorize(p, work).size(), 1U) << p;
            EXPECT_EQ(work.primality_tests, 1U) << p;
            EXPECT_EQ(work.lucas_tests, p >> 32U != 0 ? 1U : 0U) << p << ", " << roads::name(road);
        }
    }
}

// The AVX2 road's lanes take the small curves below 2^45, where the proof of their arithmetic
// stops (tests/float_lanes_avx2_test.cpp holds the arithmetic's own limit there), and the
// scalar curves take the pieces past it; the AVX-512 road's lanes take all of them, below 2^50.
// Products of two safe primes, which no reach of p - 1 finds, on either side of 2^45.
TEST(Factorize, EachRoadsSmallCurvesTakeThePiecesItsLanesCan) {
    std::mt19937_64 random(45);
    const auto safe_prime = [&random](unsigned bits) {
        for (;;) {
            const std::uint64_t half = oracle::random_prime(random, bits - 1);
            if (oracle::is_prime_reference(2 * half + 1)) {
                return 2 * half + 1;
            }
        }
    };
    constexpr std::uint64_t proof_limit = std::uint64_t{1} << 45U;
    std::vector<std::uint64_t> products;
    while (products.size() < 12) {
        const std::uint64_t m = safe_prime(22) * safe_prime(24);
        const bool below = m < proof_limit;
        const std::size_t below_so_far = static_cast<std::size_t>(std::count_if(
            products.begin(), products.end(), [](std::uint64_t x) { return x < proof_limit; }));
        if (m >= std::uint64_t{1} << 34U &&
            (below ? below_so_far < 6 : products.size() - below_so_far < 6)) {
            products.push_back(m);
        }
    }
    for (const roads::Road road : roads::available()) {
        const roads::OnRoad on(road);
        for (const std::uint64_t m : products) {
            FactorizeWork work;
            ASSERT_EQ(factorize(m, work).size(), 2U) << m;
            ASSERT_EQ(work.small_curves, 1U) << m;
            const bool lanes =
                road == roads::Road::avx512 || (road == roads::Road::avx2 && m < proof_limit);
            EXPECT_EQ(work.lane_curves != 0, lanes) << m << ", " << roads::name(road);
            EXPECT_EQ(work.curves != 0, !lanes) << m << ", " << roads::name(road);
        }
    }
}

// The public interface as a user meets it: a range of (prime, exponent) pairs, taken apart by a
// structured binding, with its size, its indexing and equality.
TEST(Factorize, IsARangeOfPrimesAndExponents) {
    std::vector<std::pair<std::uint64_t, unsigned>> seen;
    for (const auto [prime, exponent] : tricount::factorize(UINT64_MAX)) {
        seen.emplace_back(prime, exponent);
    }
    const Factors expected = {{3, 1},   {5, 1},     {17, 1},     {257, 1},
                              {641, 1}, {65537, 1}, {6700417, 1}};
    EXPECT_EQ(seen, expected);
    const Factorization factors = tricount::factorize(720);  // 2^4 3^2 5
    ASSERT_EQ(factors.size(), 3U);
    EXPECT_FALSE(factors.empty());
    EXPECT_EQ(factors[0], (PrimePower{2, 4}));
    EXPECT_EQ(factors[1], (PrimePower{3, 2}));
    EXPECT_EQ(factors[2], (PrimePower{5, 1}));
    EXPECT_EQ(factors, tricount::factorize(720));
    EXPECT_NE(factors, tricount::factorize(1440));
    EXPECT_TRUE(tricount::factorize(1).empty());
}

// factorize() holds its result in place: no call allocates, the hardest kinds included.
TEST(Factorize, NeverAllocates) {
    const std::uint64_t hard[] = {18446743979220271189ULL, 9223156534167466489ULL,
                                  614889782588491410ULL, 18446744073709551557ULL,
                                  18446744030759878681ULL};
    for (const std::uint64_t m : hard) {
        const std::size_t before = allocations::count();
        const Factorization factors = tricount::factorize(m);
        EXPECT_EQ(allocations::count(), before) << m;
        EXPECT_FALSE(factors.empty());
    }
}

TEST(Factorize, ZeroAndOneHaveNoPrimes) {
    EXPECT_TRUE(factors_of(0).empty());
    EXPECT_TRUE(factors_of(1).empty());
}

TEST(Factorize, EveryNumberUpToTwentyThousand) {
    for (std::uint64_t m = 2; m <= 20'000; ++m) {
        expect_prime_factorization_of(m, factors_of(m));
        if (::testing::Test::HasFailure()) {
            FAIL() << m;
        }
    }
}

// Products of primes drawn at every size, so that every path of the splitting runs:
// trial division, a prime cofactor, prime powers, and composites of two to six primes.
TEST(Factorize, RecoversProductsOfRandomPrimes) {
    std::mt19937_64 random(17);
    for (int trial = 0; trial < 3'000; ++trial) {
        std::vector<std::uint64_t> primes;
        oracle::u128 m = 1;
        for (;;) {
            const unsigned bits = 2 + static_cast<unsigned>(random() % 40);
            const std::uint64_t p = oracle::random_prime(random, bits);
            if (m * p > UINT64_MAX) {
                break;
            }
            m *= p;
            primes.push_back(p);
            if (random() % 4 == 0) {
                break;
            }
        }
        std::sort(primes.begin(), primes.end());
        Factors expected;
        for (const std::uint64_t p : primes) {
            if (!expected.empty() && expected.back().first == p) {
                ++expected.back().second;
            } else {
                expected.emplace_back(p, 1);
            }
        }
        ASSERT_EQ(factors_of(static_cast<std::uint64_t>(m)), expected)
            << static_cast<std::uint64_t>(m);
    }
}

// Squares, cubes and fourth powers of primes of every size, alone and beside another prime, and
// squares of products: where the square check comes before any finder.
TEST(Factorize, PowersOfPrimesOfEverySize) {
    std::mt19937_64 random(29);
    for (unsigned bits = 2; bits <= 32; ++bits) {
        for (int i = 0; i < 8; ++i) {
            const std::uint64_t p = oracle::random_prime(random, bits);
            const std::uint64_t q =
                oracle::random_prime(random, 2 + static_cast<unsigned>(random() % 30));
            std::vector<Factors> cases;
            const oracle::u128 square = oracle::u128{p} * p;
            cases.push_back({{p, 2}});
            if (square * p <= UINT64_MAX) {
                cases.push_back({{p, 3}});
            }
            if (square * square <= UINT64_MAX) {
                cases.push_back({{p, 4}});
            }
            if (p != q && square * q <= UINT64_MAX) {
                cases.push_back(p < q ? Factors{{p, 2}, {q, 1}} : Factors{{q, 1}, {p, 2}});
            }
            if (p != q && square * q * q <= UINT64_MAX) {
                cases.push_back(p < q ? Factors{{p, 2}, {q, 2}} : Factors{{q, 2}, {p, 2}});
            }
            for (const Factors& expected : cases) {
                oracle::u128 m = 1;
                for (const auto& [prime, exponent] : expected) {
                    for (unsigned e = 0; e < exponent; ++e) {
                        m *= prime;
                    }
                }
                for (const roads::Road road : roads::available()) {
                    const roads::OnRoad on(road);
                    ASSERT_EQ(factors_of(static_cast<std::uint64_t>(m)), expected)
                        << static_cast<std::uint64_t>(m) << ", " << roads::name(road);
                }
            }
        }
    }
}

// Pieces below 2^22 free of the primes below 2^10 are settled by trial division to 2^11: every
// product of two primes from 2^10 to a little past 2^11 (past it, the products reach 2^22),
// squares among them, alone and beside a prime of 40 bits, and primes from 2^20 to 2^22 beside
// one.
TEST(Factorize, PiecesBelow2To22FreeOfTheTrialDivisors) {
    std::vector<std::uint64_t> primes;
    for (std::uint64_t p = 1025; p < 2048 + 128; p += 2) {
        if (oracle::is_prime_reference(p)) {
            primes.push_back(p);
        }
    }
    std::mt19937_64 random(31);
    const auto expect_factors = [](const Factors& expected) {
        std::uint64_t m = 1;
        for (const auto& [prime, exponent] : expected) {
            for (unsigned e = 0; e < exponent; ++e) {
                m *= prime;
            }
        }
        ASSERT_EQ(factors_of(m), expected) << m;
    };
    for (std::size_t i = 0; i < primes.size(); ++i) {
        for (std::size_t j = i; j < primes.size(); ++j) {
            const Factors pair =
                i == j ? Factors{{primes[i], 2}} : Factors{{primes[i], 1}, {primes[j], 1}};
            expect_factors(pair);
            Factors beside = pair;
            beside.emplace_back(oracle::random_prime(random, 40), 1);
            expect_factors(beside);
        }
    }
    for (int i = 0; i < 2'000; ++i) {
        const std::uint64_t piece = oracle::random_prime(random, 21 + static_cast<unsigned>(i % 2));
        expect_factors({{piece, 1}, {oracle::random_prime(random, 40), 1}});
    }
}

TEST(Factorize, RandomNumbersOfEverySize) {
    std::mt19937_64 random(19);
    for (int i = 0; i < 5'000; ++i) {
        const std::uint64_t m = random() >> static_cast<unsigned>(i % 56);
        const Factors factors = factors_of(m);
        expect_prime_factorization_of(m, factors);
        if (::testing::Test::HasFailure()) {
            FAIL() << m;
        }
    }
}

}  // namespace
}  // namespace tricount::detail
