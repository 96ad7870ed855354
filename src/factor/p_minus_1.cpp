// Pollard's p - 1 method, with the pairing stage 2 that the elliptic curves use.
//
// J. M. Pollard, "Theorems on factorization and primality testing", Proc. Cambridge Philos.
// Soc. 76 (1974); P. L. Montgomery, "Speeding the Pollard and elliptic curve methods of
// factorization", Math. Comp. 48 (1987). Stage 1 computes x = 2^k, and p divides x - 1 when
// p - 1 divides k. Stage 2 works with V_m = x^m + x^-m, for which
// V_a - V_b = x^-a (x^(a+b) - 1)(x^(a-b) - 1) x^-b: one comparison of V_gD with V_j finds p
// when x has order g D + j or g D - j modulo p. A squaring costs a tenth of a curve's ladder
// step, so the large reach costs about one curve while reaching B1 five times as far. A
// reach finds a prime p at once or never: each runs at most once on a number, before the
// curves.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "factor/split.hpp"
#include "factor/stages.hpp"
#include "number/arithmetic.hpp"
#include "number/montgomery.hpp"

namespace tricount::detail {

namespace {

template <std::uint32_t B1, std::uint32_t B2, std::uint32_t D, typename Arithmetic>
PMinus1Result p_minus_1_in(const Arithmetic& mod) noexcept {
    const std::uint64_t n = mod.modulus();

    // Stage 1, left to right from the top bit of k: multiplying by the base 2 is a doubling.
    constexpr auto& k = stage1_multiplier<B1>;
    std::uint64_t x = mod.add(mod.one(), mod.one());
    const std::uint64_t top = k.words[k.size - 1];
    for (int bit = 62 - std::countl_zero(top); bit >= 0; --bit) {
        x = mod.square(x);
        if (((top >> static_cast<unsigned>(bit)) & 1U) != 0) {
            x = mod.add(x, x);
        }
    }
    for (std::size_t w = k.size - 1; w-- != 0;) {
        for (int bit = 63; bit >= 0; --bit) {
            x = mod.square(x);
            if (((k.words[w] >> static_cast<unsigned>(bit)) & 1U) != 0) {
                x = mod.add(x, x);
            }
        }
    }
    // x - 1 in form is (x - 1) R, which shares with n the factors x - 1 does.
    if (const std::uint64_t d = gcd(mod.sub(x, mod.one()), n); d != 1) {
        return {d == n ? 0 : d, false};  // n: every prime at once, which tells nothing
    }

    // Stage 2. x is a power of 2, so a unit modulo the odd n.
    using Plan = Stage2Plan<D, B1, B2>;
    const std::uint64_t two = mod.add(mod.one(), mod.one());
    const std::uint64_t v1 = mod.add(x, mod.to_form(inverse_mod(mod.from_form(x), n)));
    const std::uint64_t v2 = mod.sub(mod.square(v1), two);

    // The babies V_j, stepping over the odd j: V_(j+2) = V_j V_2 - V_(j-2), V_(-1) = V_1.
    std::array<std::uint64_t, Plan::baby_count> babies{};
    std::uint64_t previous = v1;
    std::uint64_t current = v1;
    for (std::uint32_t j = 1, b = 0; b < Plan::baby_count; j += 2) {
        if (j == Plan::babies[b]) {
            babies[b++] = current;
        }
        previous = std::exchange(current, mod.sub(mod.mul(current, v2), previous));
    }

    // V_D by the ladder (V_m, V_(m+1)), V_2m = V_m^2 - 2 and V_(2m+1) = V_m V_(m+1) - V_1;
    // then the giants, V_((g+1)D) = V_gD V_D - V_((g-1)D) from V_0 = 2.
    std::uint64_t low = v1;
    std::uint64_t high = v2;
    for (int bit = 62 - std::countl_zero(std::uint64_t{D}); bit >= 0; --bit) {
        const std::uint64_t middle = mod.sub(mod.mul(low, high), v1);
        if (((D >> static_cast<unsigned>(bit)) & 1U) != 0) {
            low = middle;
            high = mod.sub(mod.square(high), two);
        } else {
            high = middle;
            low = mod.sub(mod.square(low), two);
        }
    }
    const std::uint64_t v_d = low;
    std::uint64_t giant_before = two;
    std::uint64_t giant = v_d;
    for (std::size_t g = 1; g < Plan::first_giant; ++g) {
        giant_before = std::exchange(giant, mod.sub(mod.mul(giant, v_d), giant_before));
    }

    std::uint64_t product = mod.one();
    const auto& [pairs, count] = Plan::pairs;
    std::size_t g = Plan::first_giant;
    for (std::size_t i = 0; i < count; ++i) {
        for (; g < pairs[i].giant; ++g) {
            giant_before = std::exchange(giant, mod.sub(mod.mul(giant, v_d), giant_before));
        }
        product = mod.mul(product, mod.sub(giant, babies[pairs[i].baby]));
    }
    const std::uint64_t d = gcd(product, n);
    return {d == 1 || d == n ? 0 : d, d != n};
}

template <std::uint32_t B1, std::uint32_t B2, std::uint32_t D>
PMinus1Result p_minus_1_to(std::uint64_t n) noexcept {
    return n < LazyMontgomery::lazy_limit ? p_minus_1_in<B1, B2, D>(LazyMontgomery(n))
                                          : p_minus_1_in<B1, B2, D>(Montgomery(n));
}

}  // namespace

PMinus1Result p_minus_1(std::uint64_t n, PMinus1Reach reach) noexcept {
    constexpr StageBounds small = p_minus_1_bounds(PMinus1Reach::small);
    constexpr StageBounds medium = p_minus_1_bounds(PMinus1Reach::medium);
    constexpr StageBounds large = p_minus_1_bounds(PMinus1Reach::large);
    switch (reach) {
        case PMinus1Reach::small:
            return p_minus_1_to<small.b1, small.b2, 210>(n);
        case PMinus1Reach::medium:
            return p_minus_1_to<medium.b1, medium.b2, 210>(n);
        case PMinus1Reach::large:
            break;
    }
    return p_minus_1_to<large.b1, large.b2, 420>(n);
}

}  // namespace tricount::detail
