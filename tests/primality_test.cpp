#include "factor/primality/primality.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "factor/base2_pseudoprimes.hpp"
#include "factor/trial_division/trial_division.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

// By plain division by every odd number up to 67, as the primality test asks of its n.
bool free_of_primes_up_to_67(std::uint64_t n) {
    for (std::uint64_t p = 3; p <= 67; p += 2) {
        if (n % p == 0) {
            return false;
        }
    }
    return true;
}

TEST(Jacobi, AgreesWithEulersCriterionPrimeByPrime) {
    for (std::uint64_t n = 1; n < 400; n += 2) {
        for (std::int64_t a = -50; a <= 50; ++a) {
            ASSERT_EQ(jacobi(a, n), oracle::jacobi_by_definition(a, n)) << a << '/' << n;
        }
    }
    // Near 2^63, (a/p) for a prime p is Euler's criterion itself.
    const std::uint64_t p = 9223372036854775783ULL;
    for (std::int64_t a = -20; a <= 20; ++a) {
        const auto residue =
            a < 0 ? p - static_cast<std::uint64_t>(-a) : static_cast<std::uint64_t>(a);
        const std::uint64_t euler = oracle::powmod(residue, (p - 1) / 2, p);
        EXPECT_EQ(jacobi(a, p), euler == 0 ? 0 : euler == 1 ? 1 : -1) << a;
    }
}

// Selfridge's search against symbols from their definition, on n = p q for primes p and q
// (q = 1 for a prime n): (D/n) = (D/p) (D/q), each by Euler's criterion. Primes and products
// of every size, products whose small prime divides some D, and squares, which no D fits.
TEST(Selfridge, FindsTheFirstDWhoseSymbolIsMinusOne) {
    const auto legendre = [](std::int64_t d, std::uint64_t p) {
        const auto magnitude = static_cast<std::uint64_t>(d < 0 ? -d : d) % p;
        const std::uint64_t residue = d < 0 ? (p - magnitude) % p : magnitude;
        const std::uint64_t euler = oracle::powmod(residue, (p - 1) / 2, p);
        return euler == 0 ? 0 : euler == 1 ? 1 : -1;
    };
    const auto expected = [&](std::uint64_t p, std::uint64_t q) -> std::int64_t {
        if (p == q) {
            return 0;
        }
        for (std::int64_t d = 5;; d = d > 0 ? -(d + 2) : -(d - 2)) {
            const int symbol = legendre(d, p) * (q == 1 ? 1 : legendre(d, q));
            if (symbol == -1) {
                return d;
            }
            if (symbol == 0 && static_cast<std::uint64_t>(d < 0 ? -d : d) != p * q) {
                return 0;
            }
        }
    };
    std::mt19937_64 random(5);
    int past_the_listed = 0;  // the search goes past the first eight D
    int shared_factor = 0;
    for (int i = 0; i < 4000; ++i) {
        const auto bits = static_cast<unsigned>(3 + i % 29);  // p below 2^32
        std::uint64_t p = oracle::random_prime(random, bits);
        std::uint64_t q = oracle::random_prime(random, 63 - bits);
        if (i % 4 == 0) {
            p = oracle::random_prime(random, 20 + static_cast<unsigned>(i % 44));
            q = 1;
        } else if (i % 4 == 1) {
            q = p;
        }
        const std::int64_t d = selfridge_d(p * q);
        ASSERT_EQ(d, expected(p, q)) << p << " * " << q;
        past_the_listed += static_cast<int>(d > 19 || d < -19);
        shared_factor += static_cast<int>(d == 0 && p != q);
    }
    EXPECT_GT(past_the_listed, 0);
    EXPECT_GT(shared_factor, 0);
}

// Selfridge's search asks whether n is a square once, after the eight listed D where none of
// them stops it (a square has no D, and the search would never end), and a second time only
// where its walk gets past D = 13 without a stop: for n up to 19, which the tables do not
// read. Any other asking is work for nothing.
TEST(Selfridge, AsksWhetherNIsASquareWhereItsDesignSays) {
    // n = p q (q = 1 for a prime), each symbol (D/p)(D/q) from its definition.
    struct Number {
        std::uint64_t p;
        std::uint64_t q;
    };
    const auto symbol = [](std::int64_t d, const Number& n) {
        return oracle::jacobi_by_definition(d, n.p) *
               (n.q == 1 ? 1 : oracle::jacobi_by_definition(d, n.q));
    };
    const auto stops = [&](std::int64_t d, const Number& n) {
        const int s = symbol(d, n);
        return s == -1 || (s == 0 && static_cast<std::uint64_t>(d < 0 ? -d : d) != n.p * n.q);
    };
    std::vector<Number> numbers;
    for (std::uint64_t n = 3; n < 20'000; n += 2) {
        numbers.push_back({n, 1});  // jacobi_by_definition factors n itself
    }
    std::mt19937_64 random(2027);
    for (int i = 0; i < 2'000; ++i) {
        const std::uint64_t p = oracle::random_prime(random, 10 + static_cast<unsigned>(i % 22));
        numbers.push_back({p, p});
        numbers.push_back({p, oracle::random_prime(random, 10 + static_cast<unsigned>(i % 21))});
    }
    const std::int64_t listed[] = {5, -7, 9, -11, 13, -15, 17, -19};
    const std::int64_t up_to_13[] = {5, -7, 9, -11, 13};
    int past_the_listed = 0;
    for (const Number& number : numbers) {
        const std::uint64_t n = number.p * number.q;
        bool stopped = false;
        for (const std::int64_t d : n > 19 ? std::span<const std::int64_t>(listed)
                                           : std::span<const std::int64_t>(up_to_13)) {
            stopped = stopped || stops(d, number);
        }
        past_the_listed += n > 19 && !stopped ? 1 : 0;
        ASSERT_EQ(selfridge_search(n).square_checks, stopped ? 0U : 1U) << n;
    }
    EXPECT_GT(past_the_listed, 100);
}

// Each half of the test against its plain counterpart, on every odd number where they
// can be compared quickly: that includes every pseudoprime of either kind up to there. The
// Lucas half is the strong test on squarefree numbers; where a square divides n it also
// passes some that the strong test refuses (29 * 31^2 is the first), never the reverse.
TEST(BailliePsw, EachHalfAgreesWithItsDefinition) {
    const auto squarefree = [](std::uint64_t n) {
        for (std::uint64_t p = 3; p * p <= n; p += 2) {
            if (n % (p * p) == 0) {
                return false;
            }
        }
        return true;
    };
    for (std::uint64_t n = 3; n < 60'000; n += 2) {
        ASSERT_EQ(is_strong_probable_prime_base_2(n), oracle::is_strong_probable_prime(n, 2)) << n;
        const bool strong_lucas = oracle::is_strong_lucas_probable_prime(n);
        const std::uint64_t root = oracle::isqrt(n);
        if (root * root == n) {
            ASSERT_FALSE(is_strong_lucas_probable_prime(n)) << n;
        } else if (squarefree(n)) {
            ASSERT_EQ(is_strong_lucas_probable_prime(n), strong_lucas) << n;
        } else if (strong_lucas) {
            ASSERT_TRUE(is_strong_lucas_probable_prime(n)) << n;
        }
    }
    constexpr std::uint64_t first_that_differs = 29ULL * 31 * 31;
    EXPECT_TRUE(is_strong_lucas_probable_prime(first_that_differs));
    EXPECT_FALSE(oracle::is_strong_lucas_probable_prime(first_that_differs));
}

// Composites that fool one half: base-2 strong pseudoprimes, among them the squares of the
// Wieferich primes 1093 and 3511, multiples of those squares and one that fools every prime
// base up to 23, which the Lucas half rejects; and strong Lucas pseudoprimes, which base 2
// rejects.
TEST(BailliePsw, EachHalfCatchesWhatTheOtherMisses) {
    const std::vector<std::uint64_t> base_2_pseudoprimes = {2047,
                                                            3277,
                                                            4033,
                                                            4681,
                                                            8321,
                                                            15841,
                                                            1194649,
                                                            12327121,
                                                            5654273717ULL,
                                                            24273469559431ULL,
                                                            3825123056546413051ULL};
    for (const std::uint64_t n : base_2_pseudoprimes) {
        ASSERT_FALSE(oracle::is_prime_reference(n)) << n;
        ASSERT_TRUE(oracle::is_strong_probable_prime(n, 2)) << n;
        EXPECT_TRUE(is_strong_probable_prime_base_2(n)) << n;
        EXPECT_FALSE(is_strong_lucas_probable_prime(n)) << n;
        EXPECT_FALSE(is_prime(n)) << n;
    }
    const std::vector<std::uint64_t> lucas_pseudoprimes = {5459, 5777, 10877, 16109, 18971};
    for (const std::uint64_t n : lucas_pseudoprimes) {
        ASSERT_FALSE(oracle::is_prime_reference(n)) << n;
        ASSERT_TRUE(oracle::is_strong_lucas_probable_prime(n)) << n;
        EXPECT_TRUE(is_strong_lucas_probable_prime(n)) << n;
        EXPECT_FALSE(is_strong_probable_prime_base_2(n)) << n;
        EXPECT_FALSE(is_prime(n)) << n;
    }
}

TEST(IsPrime, AgreesWithTheReferenceOnSmallNumbers) {
    for (std::uint64_t n = 0; n < 100'000; ++n) {
        ASSERT_EQ(is_prime(n), oracle::is_prime_by_trial(n)) << n;
    }
}

TEST(IsPrime, AgreesWithTheReferenceAtTheBordersOfItsType) {
    std::vector<std::uint64_t> candidates;
    for (const std::uint64_t centre : {1ULL << 20U, 1ULL << 32U, 1ULL << 63U}) {
        for (std::uint64_t n = centre - 300; n < centre + 300; ++n) {
            candidates.push_back(n);
        }
    }
    for (std::uint64_t n = UINT64_MAX - 600; n != 0; ++n) {
        candidates.push_back(n);
    }
    std::mt19937_64 random(5);
    for (int i = 0; i < 20'000; ++i) {
        candidates.push_back(random() >> static_cast<unsigned>(i % 40) | 1U);
    }
    for (const std::uint64_t n : candidates) {
        ASSERT_EQ(is_prime(n), oracle::is_prime_reference(n)) << n;
    }
}

// The test alone, on the numbers it is for: odd, above 67^2, free of the primes up to 67.
TEST(PrimalityTest, AloneAgreesWithTheReferenceOnNumbersFreeOfSmallPrimes) {
    std::mt19937_64 random(67);
    int tried = 0;
    while (tried < 20'000) {
        const std::uint64_t n = random() >> static_cast<unsigned>(tried % 50) | 1U;
        if (n > std::uint64_t{67} * 67 && free_of_primes_up_to_67(n)) {
            ASSERT_EQ(passes_primality_test(n), oracle::is_prime_reference(n)) << n;
            ++tried;
        }
    }
    for (const std::uint64_t n :
         {3825123056546413051ULL, 4294967291ULL * 4294967279ULL, 18446744073709551557ULL}) {
        EXPECT_EQ(passes_primality_test(n), oracle::is_prime_reference(n)) << n;
    }
}

// Beside trial division: it stops no later than the first trial divisor of n from the first
// it tries, and only at the end gives the test's verdict. From the primes past 67, as for a
// number those up to 67 have left: half the numbers are built with a trial divisor in them, at
// every position from the first tried to the last, and with a prime or composite cofactor;
// the rest are drawn free of the primes up to 67, of every size above 2^20. From the first
// prime, as for a square's root: any odd number above 2^20, half of them below 2^32 where the
// roots are, a quarter built with one of the primes up to 67 in them, and the listed base-2
// pseudoprimes that have one.
TEST(PrimalityTest, BesideTrialDivisionStopsAtTheFirstDivisorOrGivesTheVerdict) {
    std::mt19937_64 random(71);
    std::vector<std::uint64_t> past_67 = {18446744073709551557ULL, 1021ULL * 4294967291ULL,
                                          71ULL * 71 * 71 * 71,    1021ULL * 1031,
                                          3825123056546413051ULL,  4294967291ULL * 4294967279ULL};
    while (past_67.size() < 20'000) {
        const std::uint64_t size = random() >> static_cast<unsigned>(past_67.size() % 44);
        std::uint64_t n = size | 1U;
        if (past_67.size() % 2 == 0) {
            const auto place = static_cast<std::size_t>(
                random() % (trial_divisors.size() - first_beside_baillie_psw));
            const std::uint64_t divisor = trial_divisors[first_beside_baillie_psw + place].prime;
            n = (size / divisor | 1U) * divisor;
        }
        if (n > trial_limit * trial_limit && free_of_primes_up_to_67(n)) {
            past_67.push_back(n);
        }
    }
    std::vector<std::uint64_t> from_3 = {3ULL * 4294967291ULL, 67ULL * 65537,
                                         3ULL * 5 * 7 * 11 * 13 * 17, 4294967291ULL, 3215031751ULL};
    for (const std::uint64_t n : base_2_pseudoprimes) {
        if (n > trial_limit * trial_limit && !free_of_primes_up_to_67(n)) {
            from_3.push_back(n);  // where the ladder alone would be wrong
        }
    }
    while (from_3.size() < 20'000) {
        const unsigned shift = from_3.size() % 2 == 0 ? 32 + static_cast<unsigned>(random() % 12)
                                                      : static_cast<unsigned>(random() % 44);
        std::uint64_t n = (random() >> shift) | 1U;
        if (from_3.size() % 4 == 1) {
            const std::uint64_t divisor =
                trial_divisors[static_cast<std::size_t>(random() % first_beside_baillie_psw)].prime;
            n = (n / divisor | 1U) * divisor;
        }
        if (n > trial_limit * trial_limit) {
            from_3.push_back(n);
        }
    }
    for (const auto& [first, candidates] :
         {std::pair{first_beside_baillie_psw, past_67}, std::pair{std::size_t{0}, from_3}}) {
        for (const std::uint64_t n : candidates) {
            std::size_t first_divisor = trial_divisors.size();
            for (std::size_t i = trial_divisors.size(); i-- != first;) {
                if (n % trial_divisors[i].prime == 0) {
                    first_divisor = i;
                }
            }
            const SievedVerdict verdict = primality_beside_trial_division(n, first);
            ASSERT_GE(verdict.next, first) << n;
            ASSERT_LE(verdict.next, first_divisor) << n;
            if (verdict.next == trial_divisors.size()) {
                ASSERT_EQ(verdict.probable_prime, oracle::is_prime_reference(n)) << n;
            } else {
                ASSERT_FALSE(verdict.probable_prime) << n;
            }
        }
    }
}

// The list below 2^32: ascending, each a composite that passes the strong test to base 2, as
// many as the published count (2314, Feitsma's tables), and, where the reference can walk
// every odd number, none missing: at the bottom, and at the top below 2^32.
TEST(Base2Pseudoprimes, AreTheOddCompositesThatPassTheStrongTestToBase2) {
    EXPECT_EQ(base_2_pseudoprimes.size(), 2314U);
    for (std::size_t i = 0; i < base_2_pseudoprimes.size(); ++i) {
        const std::uint64_t n = base_2_pseudoprimes[i];
        ASSERT_TRUE(i == 0 || base_2_pseudoprimes[i - 1] < n) << n;
        ASSERT_EQ(n % 2, 1U) << n;
        ASSERT_TRUE(oracle::is_strong_probable_prime(n, 2)) << n;
        ASSERT_FALSE(oracle::is_prime_reference(n)) << n;
    }
    const auto listed = [](std::uint64_t n) {
        for (const std::uint32_t x : base_2_pseudoprimes) {
            if (x == n) {
                return true;
            }
        }
        return false;
    };
    constexpr std::uint64_t top = std::uint64_t{1} << 32U;
    for (const auto& [from, to] : {std::pair{std::uint64_t{3}, std::uint64_t{1} << 18U},
                                   std::pair{top - (std::uint64_t{1} << 18U), top}}) {
        for (std::uint64_t n = from | 1U; n < to; n += 2) {
            if (oracle::is_strong_probable_prime(n, 2) && !oracle::is_prime_reference(n)) {
                ASSERT_TRUE(listed(n)) << n;
            }
        }
    }
}

// The index: bucket b runs from pseudoprime_buckets[b] to pseudoprime_buckets[b + 1], and holds
// exactly the listed numbers whose top bits are b.
TEST(Base2Pseudoprimes, EachBucketHoldsTheListedNumbersOfItsTopBits) {
    ASSERT_EQ(pseudoprime_buckets.front(), 0U);
    ASSERT_EQ(pseudoprime_buckets.back(), base_2_pseudoprimes.size());
    for (std::size_t b = 0; b + 1 < pseudoprime_buckets.size(); ++b) {
        ASSERT_LE(pseudoprime_buckets[b], pseudoprime_buckets[b + 1]) << b;
        for (std::size_t i = pseudoprime_buckets[b]; i != pseudoprime_buckets[b + 1]; ++i) {
            ASSERT_EQ(base_2_pseudoprimes[i] >> pseudoprime_bucket_shift, b) << i;
        }
    }
}

// Below 2^32 the test is the strong test to base 2 and the list: every listed number is refused,
// through the test alone and through is_prime(), and the primes beside them pass.
TEST(PrimalityTest, RefusesEveryBase2PseudoprimeBelow2To32) {
    for (const std::uint32_t listed : base_2_pseudoprimes) {
        ASSERT_FALSE(is_prime(listed)) << listed;
        if (listed > 67U * 67U && free_of_primes_up_to_67(listed)) {
            ASSERT_FALSE(passes_primality_test(listed)) << listed;
        }
        for (std::uint64_t n = listed + 2; n < listed + 200U; n += 2) {
            ASSERT_EQ(is_prime(n), oracle::is_prime_reference(n)) << n;
        }
    }
}

TEST(IsPrime, RejectsPseudoprimesCarmichaelNumbersAndSquares) {
    const std::vector<std::uint64_t> composites = {
        561,
        1105,
        1729,
        2047,
        3215031751ULL,  // strong pseudoprime to bases 2, 3, 5, 7
        2152302898747ULL,
        3474749660383ULL,
        341550071728321ULL,
        3825123056546413051ULL,   // strong pseudoprime to every prime base up to 23
        18404023255395111361ULL,  // Carmichael, (6k+1)(12k+1)(18k+1)
        4294967291ULL * 4294967291ULL,
        4294967291ULL * 4294967279ULL};
    for (const std::uint64_t n : composites) {
        EXPECT_FALSE(is_prime(n)) << n;
        EXPECT_FALSE(oracle::is_prime_reference(n)) << n;
    }
}

}  // namespace
}  // namespace tricount::detail
