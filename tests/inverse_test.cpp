#include "inverse.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace tricount::detail {
namespace {

TEST(InverseMod, EveryUnitOfSmallModuli) {
    for (std::uint64_t modulus = 2; modulus < 300; ++modulus) {
        for (std::uint64_t a = 1; a < modulus; ++a) {
            std::uint64_t g = modulus;
            for (std::uint64_t b = a; b != 0;) {
                g = std::exchange(b, g % b);
            }
            if (g == 1) {
                ASSERT_EQ(a * static_cast<std::uint64_t>(inverse_mod(a, modulus)) % modulus, 1U)
                    << a << " mod " << modulus;
            }
        }
    }
}

TEST(InverseMod, ModuliUpToTwoToThe64) {
    std::mt19937_64 random(31);
    const u128 two_to_64 = u128{1} << 64U;
    for (int i = 0; i < 2'000; ++i) {
        // Odd numbers are units modulo 2^64 and modulo the odd prime 2^64 - 59.
        const u128 a = random() | 1U;
        for (const u128 modulus : {two_to_64, two_to_64 - 59, u128{4294967291}}) {
            if (a % modulus == 0) {
                continue;
            }
            const u128 inverse = inverse_mod(a, modulus);
            ASSERT_LT(inverse, modulus);
            // a mod m and the inverse are below 2^64, so their product fits 128 bits.
            ASSERT_EQ((a % modulus) * inverse % modulus, 1U);
        }
    }
}

}  // namespace
}  // namespace tricount::detail
