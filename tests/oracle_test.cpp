// The oracles are checked first: every other test trusts them.
#include "oracle.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace tricount::oracle {
namespace {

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
    EXPECT_EQ(scan_count(7, 0), 0U);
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

}  // namespace
}  // namespace tricount::oracle
