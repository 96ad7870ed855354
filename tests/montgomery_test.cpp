#include "montgomery.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "oracle.hpp"

namespace tricount::detail {
namespace {

std::vector<std::uint64_t> odd_moduli() {
    std::vector<std::uint64_t> moduli = {3,
                                         5,
                                         255,
                                         4294967291,
                                         4294967297,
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

TEST(Montgomery, ArithmeticMatchesPlainRemainders) {
    std::mt19937_64 random(7);
    for (const std::uint64_t n : odd_moduli()) {
        const Montgomery mod(n);
        EXPECT_EQ(mod.from_form(mod.one()), 1 % n);
        for (int i = 0; i < 500; ++i) {
            // Bias towards the extremes, where carries and wraps happen.
            const std::uint64_t a = i % 5 == 0 ? n - 1 : random() % n;
            const std::uint64_t b = i % 7 == 0 ? n - 1 : random() % n;
            const std::uint64_t fa = mod.to_form(a);
            const std::uint64_t fb = mod.to_form(b);
            ASSERT_EQ(mod.from_form(mod.mul(fa, fb)), oracle::mulmod(a, b, n))
                << n << ' ' << a << ' ' << b;
            ASSERT_EQ(mod.from_form(mod.add(fa, fb)), (oracle::u128{a} + b) % n);
            ASSERT_EQ(mod.from_form(mod.sub(fa, fb)), (oracle::u128{a} + n - b) % n);
        }
    }
}

TEST(Montgomery, PowerMatchesRepeatedSquaring) {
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
    }
}

}  // namespace
}  // namespace tricount::detail
