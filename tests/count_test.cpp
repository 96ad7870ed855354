#include "tricount/count.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "allocations.hpp"
#include "count_work.hpp"
#include "hard_cases.hpp"
#include "oracle.hpp"
#include "single_file.hpp"

namespace tricount {
namespace {

using oracle::u128;

constexpr std::uint64_t max64 = UINT64_MAX;

// The count in each of its forms, every test taking each in turn: the library's, and the
// one-file program's in both of its builds (tests/single_file.hpp).
struct Counter {
    const char* name;
    std::uint64_t (*count_of)(std::uint64_t n, std::uint64_t m);
};
const Counter counters[] = {{"library", count_triangular_multiples},
                            {"single file", single_file::native.count},
                            {"single file, portable", single_file::portable.count}};

// The count holds everything in place: no call allocates, sixteen primes in 2m included.
TEST(Count, NeverAllocates) {
    for (const Counter& counter : counters) {
        SCOPED_TRACE(counter.name);
        for (const std::uint64_t m :
             {std::uint64_t{18446743979220271189ULL}, std::uint64_t{16294579238595022365ULL},
              std::uint64_t{614889782588491410ULL}, max64}) {
            const std::size_t before = allocations::count();
            const std::uint64_t count = counter.count_of(max64, m);
            EXPECT_EQ(allocations::count(), before) << m;
            EXPECT_NE(count, 0U);
        }
    }
}

// The residues are walked one by one up to seven prime powers of 2m and met in the middle from
// eight on, where the sorting pays (docs/experiments.md has the times): for 2m with one to
// sixteen primes, the products of the first odd primes and of others larger.
TEST(Count, WalksUpToSevenPrimesAndMeetsInTheMiddleBeyond) {
    const std::uint64_t odd_primes[] = {3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};
    const std::uint64_t larger[] = {101, 103, 107, 109, 113, 127, 131, 137, 139};
    for (const bool first_primes : {true, false}) {
        std::uint64_t m = 1;
        for (std::size_t primes = 0;; ++primes) {
            // n with a tail that a count must sort out: not a multiple of 2m.
            const std::uint64_t n = max64 - 1 - (m == 1 ? 1 : 0);
            detail::CountWork work;
            const std::uint64_t count = detail::count_triangular_multiples(n, m, work);
            EXPECT_EQ(count, count_triangular_multiples(n, m)) << m;
            ASSERT_EQ(work.moduli, primes + 1) << m;
            EXPECT_EQ(work.method, primes + 1 <= 7 ? detail::CountMethod::walk
                                                   : detail::CountMethod::meet_in_the_middle)
                << m << ", " << primes + 1 << " prime powers";
            const std::uint64_t next =
                first_primes ? (primes < std::size(odd_primes) ? odd_primes[primes] : 0)
                             : (primes < std::size(larger) ? larger[primes] : 0);
            if (next == 0 || m > max64 / next) {
                break;
            }
            m *= next;
        }
    }
}

TEST(Count, AgreesWithTheScanForEverySmallPair) {
    for (const Counter& counter : counters) {
        SCOPED_TRACE(counter.name);
        for (std::uint64_t m = 0; m <= 300; ++m) {
            std::uint64_t expected = 0;
            for (std::uint64_t n = 0; n <= 300; ++n) {
                expected += n != 0 && oracle::divides_triangular(m, n) ? 1U : 0U;
                ASSERT_EQ(counter.count_of(n, m), expected) << "n=" << n << " m=" << m;
            }
        }
    }
}

struct Row {
    std::string shows;
    std::uint64_t n;
    std::uint64_t m;
    std::uint64_t count;

    friend void PrintTo(const Row& row, std::ostream* out) { *out << row.shows; }
};

const std::vector<Row> worked_rows = {
    {"multiples_of_3_up_to_T10", 10, 3, 6},
    {"even_ones_up_to_T5", 5, 2, 2},
    {"multiples_of_5_up_to_T10", 10, 5, 4},
    {"multiples_of_7_up_to_T100", 100, 7, 28},
    {"none_below_the_first", 3, 7, 0},
    {"one_divides_all", 7, 1, 7},
    {"no_candidates", 0, 5, 0},
    {"no_candidates_zero_divisor", 0, 0, 0},
    {"zero_divides_no_positive_number", 7, 0, 0},
    {"zero_divisor_at_the_top", max64, 0, 0},
    {"every_candidate_up_to_the_top", max64, 1, max64},
    // 2^64 - 1 = 0 (mod 3): hits are i = 0, 2 (mod 3), two in each of (2^64 - 1) / 3 blocks
    {"thirds_up_to_the_top", max64, 3, 12297829382473034410ULL},
    // 2^64 | i(i+1) only for i = -1 (mod 2^64)
    {"two_to_the_63_at_the_top", max64, 1ULL << 63U, 1},
    {"two_to_the_63_just_below", max64 - 1, 1ULL << 63U, 0},
    // T(i) < m for every i <= 10
    {"divisor_above_every_T", 10, max64 - 2, 0},
    // where 64-bit arithmetic would wrap i(i+1): T(2^32) = 2^31 (2^32 + 1)
    {"first_wrapping_candidate", 4294967296ULL, 4294967297ULL * 2147483648ULL, 1},
};

class WorkedRows : public ::testing::TestWithParam<Row> {};

TEST_P(WorkedRows, Count) {
    for (const Counter& counter : counters) {
        SCOPED_TRACE(counter.name);
        EXPECT_EQ(counter.count_of(GetParam().n, GetParam().m), GetParam().count);
    }
}

INSTANTIATE_TEST_SUITE_P(Count, WorkedRows, ::testing::ValuesIn(worked_rows),
                         [](const auto& test) { return test.param.shows; });

// m with many small primes: k from 6 to 8, which the small pairs above never reach, on both
// sides of where the count stops walking every subset. Checked at every hit, the candidate
// before it, and a stride of points across two periods.
TEST(Count, AgreesWithTheScanAcrossPeriodsOfSmoothDivisors) {
    for (const std::uint64_t m : {30030ULL, 255255ULL, 510510ULL, 1021020ULL, 4849845ULL}) {
        std::uint64_t expected = 0;
        for (std::uint64_t n = 1; n <= 4 * m + 3; ++n) {
            const bool hit = oracle::divides_triangular(m, n);
            for (const Counter& counter : counters) {
                if (hit || n % 997 == 0) {
                    ASSERT_EQ(counter.count_of(n - 1, m), expected)
                        << counter.name << ' ' << n - 1 << ' ' << m;
                    ASSERT_EQ(counter.count_of(n, m), expected + (hit ? 1U : 0U))
                        << counter.name << ' ' << n << ' ' << m;
                }
            }
            expected += hit ? 1U : 0U;
        }
    }
}

// Where no scan reaches: for m whose hit residues are known in closed form, the count is
// the sum over those classes. An odd m = p^e has the hits i = 0, -1 (mod m); m = 2^a has
// i = 0, -1 (mod 2^(a+1)); an odd m = pq has also i = r and -1 - r, where r = 0 (mod p)
// and r = -1 (mod q).
struct KnownClasses {
    std::string name;
    std::uint64_t m;
    u128 period;
    std::vector<u128> residues;

    friend void PrintTo(const KnownClasses& c, std::ostream* out) { *out << c.name; }
};

KnownClasses odd_prime_power(std::string name, std::uint64_t m) {
    return {std::move(name), m, m, {0, m - 1}};
}

KnownClasses odd_semiprime(std::string name, std::uint64_t p, std::uint64_t q) {
    const std::uint64_t m = p * q;
    const std::uint64_t r = p * (q - oracle::inverse_mod_prime(p, q));
    return {std::move(name), m, m, {0, m - 1, r, m - 1 - r}};
}

std::vector<KnownClasses> known_classes() {
    return {
        odd_semiprime("two_primes_near_2_32", 4294967279ULL, 4294967291ULL),
        odd_semiprime("unbalanced_semiprime", 3, 6148914691236517199ULL),
        odd_semiprime("primes_near_2_31", 2147483647ULL, 2147483629ULL),
        odd_semiprime("small_and_large", 1000003ULL, 18446688733531ULL),
        odd_prime_power("largest_prime_below_2_64", 18446744073709551557ULL),
        odd_prime_power("largest_prime_below_2_63", 9223372036854775783ULL),
        odd_prime_power("largest_prime_below_2_32", 4294967291ULL),
        odd_prime_power("prime_square_near_2_64", 18446744030759878681ULL),
        odd_prime_power("prime_cube_near_2_64", 18446598518342697919ULL),
        odd_prime_power("three_to_the_40", 12157665459056928801ULL),
        {"two_to_the_63", 1ULL << 63U, u128{1} << 64U, {0, (u128{1} << 64U) - 1}},
        {"two_to_the_40", 1ULL << 40U, u128{1} << 41U, {0, (u128{1} << 41U) - 1}},
    };
}

class ClosedForm : public ::testing::TestWithParam<KnownClasses> {};

TEST_P(ClosedForm, ResiduesAreHits) {
    for (const u128 r : GetParam().residues) {
        if (r != 0 && r <= max64) {
            EXPECT_TRUE(oracle::divides_triangular(GetParam().m, static_cast<std::uint64_t>(r)));
        }
    }
}

TEST_P(ClosedForm, CountAgreesAtTheTopAroundEveryHitAndAtRandom) {
    for (const Counter& counter : counters) {
        SCOPED_TRACE(counter.name);
        const KnownClasses& c = GetParam();
        std::vector<std::uint64_t> points = {max64,         max64 - 1,     max64 - 2, 4294967295ULL,
                                             4294967296ULL, 4294967297ULL, c.m,       c.m - 1};
        for (const u128 r : c.residues) {
            for (const u128 near : {r - 1, r, r + 1, r + c.period - 1, r + c.period}) {
                if (near <= max64) {
                    points.push_back(static_cast<std::uint64_t>(near));
                }
            }
        }
        std::mt19937_64 random(c.m);
        for (int i = 0; i < 200; ++i) {
            points.push_back(random() >> static_cast<unsigned>(i % 8));
        }
        for (const std::uint64_t n : points) {
            EXPECT_EQ(u128{counter.count_of(n, c.m)},
                      oracle::count_in_classes(n, c.period, c.residues))
                << "n=" << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Count, ClosedForm, ::testing::ValuesIn(known_classes()),
                         [](const auto& test) { return test.param.name; });

// count(n) - count(n - 1) is 1 exactly when m | T(n), with T(n) exact; checked over
// windows at the top of the range and past 2^32, where a 64-bit T(n) would wrap.
class HardDivisors : public ::testing::TestWithParam<cases::HardDivisor> {};

TEST_P(HardDivisors, StepsMatchDivisibilityOfTheExactT) {
    for (const Counter& counter : counters) {
        SCOPED_TRACE(counter.name);
        const std::uint64_t m = GetParam().m;
        std::mt19937_64 random(m);
        std::vector<std::uint64_t> starts = {max64 - 64, 4294967296ULL - 32, m - 32};
        for (int i = 0; i < 4; ++i) {
            starts.push_back(random() | (1ULL << 63U));
        }
        for (const std::uint64_t start : starts) {
            std::uint64_t previous = counter.count_of(start, m);
            for (std::uint64_t n = start + 1; n != 0 && n <= start + 64; ++n) {
                const std::uint64_t current = counter.count_of(n, m);
                ASSERT_EQ(current - previous, oracle::divides_triangular(m, n) ? 1U : 0U)
                    << "n=" << n;
                previous = current;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Count, HardDivisors, ::testing::ValuesIn(cases::hard_divisors()),
                         [](const auto& test) { return test.param.name; });

// 2m is a period: count(n + 2m) = count(n) + count(2m), for the m with 2m below 2^64.
std::vector<cases::HardDivisor> hard_divisors_below_2_63() {
    std::vector<cases::HardDivisor> result;
    for (const cases::HardDivisor& c : cases::hard_divisors()) {
        if (c.m < 1ULL << 63U) {
            result.push_back(c);
        }
    }
    return result;
}

class HardDivisorsBelow2To63 : public ::testing::TestWithParam<cases::HardDivisor> {};

TEST_P(HardDivisorsBelow2To63, TwiceTheDivisorIsAPeriod) {
    for (const Counter& counter : counters) {
        SCOPED_TRACE(counter.name);
        const std::uint64_t m = GetParam().m;
        const std::uint64_t period = 2 * m;
        const std::uint64_t per_period = counter.count_of(period, m);
        std::mt19937_64 random(m + 1);
        for (int i = 0; i < 20; ++i) {
            const std::uint64_t n = random() % (max64 - period + 1);
            EXPECT_EQ(counter.count_of(n + period, m), counter.count_of(n, m) + per_period)
                << "n=" << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Count, HardDivisorsBelow2To63,
                         ::testing::ValuesIn(hard_divisors_below_2_63()),
                         [](const auto& test) { return test.param.name; });

TEST(Count, PeriodHoldsForRandomDivisors) {
    for (const Counter& counter : counters) {
        SCOPED_TRACE(counter.name);
        std::mt19937_64 random(23);
        for (int i = 0; i < 2'000; ++i) {
            const std::uint64_t m = (random() >> static_cast<unsigned>(2 + i % 60)) | 1U;
            const std::uint64_t period = 2 * m;
            const std::uint64_t n = random() % (max64 - period);
            ASSERT_EQ(counter.count_of(n + period, m),
                      counter.count_of(n, m) + counter.count_of(period, m))
                << "n=" << n << " m=" << m;
        }
    }
}

}  // namespace
}  // namespace tricount
