// Stage 2's comparisons multiplied in the lanes of AVX-512 IFMA (montgomery_avx512.hpp), in two
// 52-bit words a residue for any 64-bit modulus. Gathering each pair's giant and baby into the
// lanes would cost more than the scalar products it spares; instead each giant meets eight
// consecutive babies at a time, and the lanes of babies it is not paired with multiply by 1. A
// product of two words costs a lane less than a scalar Montgomery product costs, and about three
// babies in four are paired.
#include "factor/lanes.hpp"

#if TRICOUNT_HAS_VECTOR_CODE

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

#include "number/arithmetic.hpp"
#include "number/montgomery_avx512.hpp"
#include "number/wide.hpp"

namespace tricount::detail::avx512 {

namespace {

// Running products side by side, each a chain of products that waits on the one before.
constexpr std::size_t chains = 8;

}  // namespace

TRICOUNT_AVX512 std::array<std::uint64_t, 8> stage2_products(
    std::uint64_t n, std::uint64_t bound, std::span<const std::uint64_t> baby_masks,
    std::size_t baby_count, const std::uint64_t* giants, const std::uint64_t* babies) noexcept {
    // Odd: Montgomery's reduction needs it. A multiple of eight babies: whole loads of them.
    assert(n % 2 == 1 && n > 1 && bound >= n && baby_count % 8 == 0);
    const Montgomery104 mod(n, inverse_mod_2_64(n));
    const U64x8 lane_bit = {1, 2, 4, 8, 16, 32, 64, 128};
    const U64x8 one = splat(1);
    const U64x8 bounds = splat(bound);
    std::array<TwoWords, chains> running;
    running.fill({one, U64x8{}});
    std::size_t chain = 0;
    const std::size_t giant_count = baby_masks.size();
    for (std::size_t g = 0; g < giant_count; ++g) {
        const U64x8 giant = splat(giants[g]);
        for (std::size_t first = 0; first < baby_count; first += 8) {
            const std::uint64_t paired = (baby_masks[g] >> first) & 0xFFU;
            if (paired == 0) {
                continue;  // the same for every number: a branch the predictor learns
            }
            const U64x8 baby = load(babies + first);
            // giant - baby, plus the bound where it wraps; 1 in the lanes not paired.
            U64x8 difference = giant - baby;
            difference += bounds & less_than(giant, baby);
            const U64x8 in_pair = nonzero(splat(paired) & lane_bit);
            difference = (difference & in_pair) | (one & ~in_pair);
            running[chain] = mod.mul(running[chain], Montgomery104::split(difference));
            chain = (chain + 1) % chains;
        }
    }
    for (std::size_t width = chains / 2; width != 0; width /= 2) {
        for (std::size_t i = 0; i < width; ++i) {
            running[i] = mod.mul(running[i], running[i + width]);
        }
    }
    // Each lane below n + 2^28, in two words: below n after at most 2^28 / n + 1 subtractions,
    // one for any n that stage 2 is run on.
    std::array<std::uint64_t, 8> products{};
    for (std::size_t lane = 0; lane < products.size(); ++lane) {
        u128 value =
            wide_product(running[0].high[lane], std::uint64_t{1} << 52U) + running[0].low[lane];
        while (value >= n) {
            value = value - n;
        }
        products[lane] = static_cast<std::uint64_t>(value);
    }
    return products;
}

}  // namespace tricount::detail::avx512

#endif
