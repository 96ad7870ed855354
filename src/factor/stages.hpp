// The two stages that Pollard's p - 1 and the elliptic curve method share, planned at compile
// time. Stage 1 raises a group element to k, the product of p^floor(log_p B1) over the primes
// p <= B1; it finds p when the element's order modulo p divides k. Stage 2 allows one more
// prime q in (B1, B2]: with D a multiple of 6 and q = g D - j or g D + j for a j < D / 2
// coprime to D, one comparison of the "giant" multiple g D with the "baby" j catches both.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "number/arithmetic.hpp"
#include "number/primes.hpp"
#include "number/wide.hpp"

namespace tricount::detail {

/// A number of many 64-bit words, least significant first.
template <std::size_t Capacity>
struct Multiplier {
    std::array<std::uint64_t, Capacity> words{};
    std::size_t size = 0;
};

/// The stage 1 multiplier k for the bound B1; log2 k is about 1.44 B1.
template <std::uint32_t B1>
inline constexpr auto stage1_multiplier = [] {
    Multiplier<(2 * B1) / 64 + 2> k;
    k.words[0] = 1;
    k.size = 1;
    for (const std::uint64_t p : primes_below<B1 + 1>()) {
        std::uint64_t power = p;
        while (power * p <= B1) {
            power *= p;
        }
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < k.size; ++i) {
            // (2^64 - 1)^2 + 2^64 - 1 < 2^128: the carry never overflows.
            const u128 product = wide_product(k.words[i], power) + carry;
            k.words[i] = low_word(product);
            carry = high_word(product);
        }
        if (carry != 0) {
            k.words[k.size++] = carry;
        }
    }
    return k;
}();

/// One comparison of stage 2: giant g D against the baby of that index.
struct Stage2Pair {
    std::uint16_t giant;
    std::uint8_t baby;
};

/// The plan of stage 2 for D, B1 and B2: the babies j, and the pairs (g, j) for which
/// g D - j or g D + j is a prime in (B1, B2], ascending in g.
template <std::uint32_t D, std::uint32_t B1, std::uint32_t B2>
struct Stage2Plan {
    // g starts at 1, so g D - j with j < D / 2 never reaches the primes up to D / 2.
    static_assert(B1 >= D / 2, "stage 2 would miss the primes between B1 and D / 2");
    static_assert(D % 6 == 0, "the babies are 1 or 5 modulo 6");
    static constexpr std::uint32_t giant_step = D;
    static constexpr bool is_baby(std::uint32_t j) { return j % 2 == 1 && gcd(j, D) == 1; }

    static constexpr std::size_t baby_count = [] {
        std::size_t count = 0;
        for (std::uint32_t j = 1; j < D / 2; ++j) {
            count += is_baby(j) ? 1U : 0U;
        }
        return count;
    }();
    static_assert(baby_count <= 256, "baby indices are bytes");

    static constexpr std::array<std::uint32_t, baby_count> babies = [] {
        std::array<std::uint32_t, baby_count> result{};
        std::size_t count = 0;
        for (std::uint32_t j = 1; j < D / 2; ++j) {
            if (is_baby(j)) {
                result[count++] = j;
            }
        }
        return result;
    }();

    static constexpr auto pairs = [] {
        const std::array<bool, B2 + D> prime = sieve<B2 + D>();
        const auto wanted = [&](std::uint32_t q) { return q > B1 && q <= B2 && prime[q]; };
        std::array<Stage2Pair, prime_count_below<B2 + D>()> list{};  // at most one per prime
        std::size_t count = 0;
        for (std::uint32_t g = 1; g * D <= B2 + D / 2; ++g) {
            for (std::size_t b = 0; b < baby_count; ++b) {
                const std::uint32_t j = babies[b];
                if (wanted(g * D - j) || wanted(g * D + j)) {
                    list[count++] = {static_cast<std::uint16_t>(g), static_cast<std::uint8_t>(b)};
                }
            }
        }
        return std::pair{list, count};
    }();

    static constexpr std::size_t first_giant = pairs.first[0].giant;
    static constexpr std::size_t giant_count =
        pairs.first[pairs.second - 1].giant + 1 - first_giant;
};

}  // namespace tricount::detail
