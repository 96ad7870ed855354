// Pollard's p - 1 method, with the pairing stage 2 that the elliptic curves use.
//
// J. M. Pollard, "Theorems on factorization and primality testing", Proc. Cambridge Philos.
// Soc. 76 (1974); P. L. Montgomery, "Speeding the Pollard and elliptic curve methods of
// factorization", Math. Comp. 48 (1987). Stage 1 computes x = 2^k, and p divides x - 1 when
// p - 1 divides k. Stage 2 works with V_m = x^m + x^-m, for which
// V_a - V_b = x^-a (x^(a+b) - 1)(x^(a-b) - 1) x^-b: one comparison of V_gD with V_j finds p
// when x has order g D + j or g D - j modulo p. Stage 1's squarings each wait on the last, so
// its time is their latency, while stage 2's products are independent and overlap, so that a
// stage 2 forty times as long as stage 1 pays for itself. A reach finds a prime p at
// once or never: each runs at most once on a number, before the curves.
#include "factor/p_minus_1/p_minus_1.hpp"

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "factor/plans.hpp"
#include "factor/stages/pairs_product.hpp"
#include "factor/stages/stages.hpp"
#include "factor/trial_division/trial_division.hpp"
#include "number/arithmetic.hpp"
#include "number/montgomery.hpp"
#include "tricount/factor.hpp"

namespace tricount::detail {

namespace {

// Terms V_m of a Lucas sequence, m stepping by s: V_(m+s) = V_m V_s - V_(m-s).
struct Progression {
    std::uint64_t previous;  // V_(m-s)
    std::uint64_t current;   // V_m

    template <typename Arithmetic>
    void advance(const Arithmetic& mod, std::uint64_t v_step) noexcept {
        previous = std::exchange(current, mod.mul_sub(current, v_step, previous));
    }
};

// k's trailing zeros that stage 1 starts past: 2^6 divides k for B1 >= 64.
constexpr int stage1_trailing_zeros = 6;
static_assert(std::countr_zero(p_minus_1_small_multiplier[0]) >= stage1_trailing_zeros &&
              std::countr_zero(p_minus_1_medium_multiplier[0]) >= stage1_trailing_zeros &&
              std::countr_zero(p_minus_1_large_multiplier[0]) >= stage1_trailing_zeros);

// Where stage 1 starts: x = a^m and y = a^-m for the multiplier m from its bit first_bit on,
// a^(2^first_bit) and its inverse given. From 2, m is k; from the small reach's 2^k, the
// large reach's k over it.
struct Stage1Start {
    std::span<const std::uint64_t> multiplier;
    unsigned first_bit;
    std::uint64_t x_power;
    std::uint64_t y_power;
};

// From 2: 2^64 = R is R^2 mod n in form, and 1/R is 1.
template <typename Arithmetic>
Stage1Start from_two(const Arithmetic& mod, const StagePlan& plan) noexcept {
    return {plan.multiplier, stage1_trailing_zeros, mod.r_squared(), 1};
}

template <typename Arithmetic>
PMinus1Result p_minus_1_in(const Arithmetic& mod, const StagePlan& plan,
                           const Stage1Start& start) noexcept {
    const std::uint64_t n = mod.modulus();

    // Stage 1: x = 2^k, and beside it y = 2^-k, which hands stage 2 the inverse that Euclid's
    // algorithm would find only in a long chain of divisions. From the lowest bit of
    // k, each is the product of b^(2^i) over its set bits i, b = 2 or 1/2: a chain of squarings
    // beside a chain of products, neither waiting on the bit, nor a branch guessing it (left to
    // right, a doubling or a halving followed the squaring of each set bit on the chain). From
    // 2, the climb starts at b^(2^6), as 2^6 divides k.
    const std::span<const std::uint64_t> k = start.multiplier;
    const std::uint64_t two = mod.add(mod.one(), mod.one());
    std::uint64_t x = mod.one();
    std::uint64_t y = mod.one();
    std::uint64_t x_power = start.x_power;
    std::uint64_t y_power = start.y_power;
    for (std::size_t w = 0; w < k.size(); ++w) {
        const auto end = static_cast<unsigned>(w + 1 < k.size() ? 64 : std::bit_width(k[w]));
        for (unsigned bit = w == 0 ? start.first_bit : 0; bit < end; ++bit) {
            const std::uint64_t set = mask(((k[w] >> bit) & 1U) != 0);
            x = mod.mul(x, select(set, x_power, mod.one()));
            y = mod.mul(y, select(set, y_power, mod.one()));
            x_power = mod.square(x_power);
            y_power = mod.square(y_power);
        }
    }
    // x - 1 in form is (x - 1) R, which shares with n the factors x - 1 does.
    if (const std::uint64_t d = gcd(mod.sub(x, mod.one()), n); d != 1) {
        return {d == n ? 0 : d, false, {}};  // n: every prime at once, which tells nothing
    }

    // Stage 2.
    const std::uint64_t v1 = mod.add(x, y);
    const std::uint64_t v2 = mod.sub(mod.square(v1), two);

    // V_D by the ladder (V_m, V_(m+1)), V_2m = V_m^2 - 2 and V_(2m+1) = V_m V_(m+1) - V_1.
    const std::uint32_t giant_step = plan.giant_step;
    std::uint64_t low = v1;
    std::uint64_t high = v2;
    for (int bit = 30 - std::countl_zero(giant_step); bit >= 0; --bit) {
        const std::uint64_t middle = mod.sub(mod.mul(low, high), v1);
        if (((giant_step >> static_cast<unsigned>(bit)) & 1U) != 0) {
            low = middle;
            high = mod.sub(mod.square(high), two);
        } else {
            high = middle;
            low = mod.sub(mod.square(low), two);
        }
    }
    const std::uint64_t v_d = low;

    // The babies V_j over the odd j and the giants V_gD, each a progression V_(m+s) =
    // V_m V_s - V_(m-s), whose every term waits on the one before. So the babies go as two
    // progressions stepping by 4, from V_1 and V_3 (V_(-3) = V_3, V_(-1) = V_1), and the
    // giants, which the small reach has twice as many of as steps of babies, as two stepping
    // by 2D, from V_0 = 2 and V_D (V_(-2D) = V_2D, V_(-D) = V_D): four chains fill the wait
    // of one.
    const std::uint64_t v3 = mod.mul_sub(v1, v2, v1);
    const std::uint64_t v4 = mod.mul_sub(v2, v2, two);
    const std::uint64_t v_2d = mod.mul_sub(v_d, v_d, two);
    std::array<Progression, 2> odd = {Progression{v3, v1}, Progression{v1, v3}};
    std::array<Progression, 2> giant = {Progression{v_2d, two}, Progression{v_d, v_d}};
    std::array<std::uint64_t, max_babies> babies;  // only those of the plan are read
    std::array<std::uint64_t, max_giants> giants;  // V_gD for g from the first giant on
    const std::size_t baby_count = plan.babies.size();
    const std::size_t first_giant = plan.first_giant();
    const std::size_t giant_end = first_giant + plan.giant_count();
    for (std::uint32_t j = 1, b = 0, g = 0; b < baby_count || g < giant_end; j += 4, g += 2) {
        for (std::uint32_t side = 0; side < 2 && b < baby_count; ++side) {
            babies[b] = odd[side].current;  // kept where it is a baby, as in the curves' stage 2
            b += static_cast<std::uint32_t>(j + 2 * side == plan.babies[b]);
            odd[side].advance(mod, v4);
        }
        for (std::uint32_t side = 0; side < 2 && g + side < giant_end; ++side) {
            if (g + side >= first_giant) {
                giants[g + side - first_giant] = giant[side].current;
            }
            giant[side].advance(mod, v_2d);
        }
    }
    const std::uint64_t product = pairs_product(mod, plan, giants.data(), babies.data());
    const std::uint64_t d = gcd(product, n);
    return {d == 1 || d == n ? 0 : d, d != n, {x, y}};
}

}  // namespace

const StagePlan& p_minus_1_plan(PMinus1Reach reach) noexcept {
    switch (reach) {
        case PMinus1Reach::small:
            return p_minus_1_small_plan;
        case PMinus1Reach::medium:
            return p_minus_1_medium_plan;
        case PMinus1Reach::large:
            break;
    }
    return p_minus_1_large_plan;
}

PMinus1Result p_minus_1(std::uint64_t n, PMinus1Reach reach) noexcept {
    // A prime tells nothing, and a trial divisor would be found by every reach at once.
    assert(n % 2 == 1 && !is_prime(n) &&
           least_dividing(trial_divisors, n) == trial_divisors.size());
    const StagePlan& plan = p_minus_1_plan(reach);
    if (n < LazyMontgomery::lazy_limit) {
        const LazyMontgomery mod(n);
        return p_minus_1_in(mod, plan, from_two(mod, plan));
    }
    const Montgomery mod(n);
    return p_minus_1_in(mod, plan, from_two(mod, plan));
}

PMinus1Result p_minus_1_large_after_small(std::uint64_t n, const PMinus1Stage1& small) noexcept {
    assert(n % 2 == 1 && small.x != 0);
    const Stage1Start start = {p_minus_1_large_after_small_multiplier, 0, small.x, small.y};
    return n < LazyMontgomery::lazy_limit
               ? p_minus_1_in(LazyMontgomery(n), p_minus_1_large_plan, start)
               : p_minus_1_in(Montgomery(n), p_minus_1_large_plan, start);
}

}  // namespace tricount::detail
