// The two stages of Pollard's p - 1, apart, so that stage 1 can climb beside other work.
//
// J. M. Pollard, "Theorems on factorization and primality testing", Proc. Cambridge Philos.
// Soc. 76 (1974); P. L. Montgomery, "Speeding the Pollard and elliptic curve methods of
// factorization", Math. Comp. 48 (1987). Stage 1 computes x = 2^k, and p divides x - 1 when
// p - 1 divides k. Stage 2 works with V_m = x^m + x^-m, for which
// V_a - V_b = x^-a (x^(a+b) - 1)(x^(a-b) - 1) x^-b: one comparison of V_gD with V_j finds p
// when x has order g D + j or g D - j modulo p.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "factor/split.hpp"
#include "factor/stages.hpp"
#include "number/arithmetic.hpp"
#include "number/compiler.hpp"
#include "number/montgomery.hpp"

namespace tricount::detail {

/// Stage 1 as a ladder that climbs a few bits at a time: x = 2^k from the top bit of k down,
/// one squaring a bit (multiplying by the base 2 is a doubling). Each squaring waits on the
/// one before, which leaves the multiplier idle most of the time; the curves' stage 1 fills
/// that time by climbing this ladder between its own steps.
template <typename Arithmetic>
class PowerOfTwoLadder {
public:
    /// k least significant word first, its top word not 0; or empty for a ladder that is
    /// already at its top and never climbs.
    PowerOfTwoLadder(const Arithmetic& mod, std::span<const std::uint64_t> k) noexcept
        : mod_(mod), k_(k), x_(mod.add(mod.one(), mod.one())) {
        if (!k.empty()) {
            // The top bit of k is the 2 that x starts at.
            const auto leading = static_cast<unsigned>(std::countl_zero(k.back()));
            word_ = k.back() << leading << 1U;
            bits_in_word_ = 63 - leading;
            word_index_ = k.size() - 1;
            bits_left_ = 64 * word_index_ + bits_in_word_;
        }
    }

    [[nodiscard]] std::uint64_t bits_left() const noexcept { return bits_left_; }

    /// Climbs at most count bits.
    TRICOUNT_ALWAYS_INLINE void climb(std::size_t count) noexcept {
        for (; count != 0 && bits_left_ != 0; --count) {
            if (bits_in_word_ == 0) {
                word_ = k_[--word_index_];
                bits_in_word_ = 64;
            }
            x_ = mod_.square(x_);
            if ((word_ >> 63U) != 0) {
                x_ = mod_.add(x_, x_);
            }
            word_ <<= 1U;
            --bits_in_word_;
            --bits_left_;
        }
    }

    /// 2^k in Montgomery form, once no bits are left.
    [[nodiscard]] std::uint64_t value() const noexcept { return x_; }

private:
    const Arithmetic& mod_;
    std::span<const std::uint64_t> k_;
    std::uint64_t x_;
    std::uint64_t word_ = 0;  // the bits still to climb in the current word, at the top
    std::size_t bits_in_word_ = 0;
    std::size_t word_index_ = 0;
    std::size_t bits_left_ = 0;
};

/// What p - 1 finds on n from x = 2^k, k the plan's multiplier: the gcd of stage 1, and when
/// that is 1, stage 2.
template <typename Arithmetic>
PMinus1Result p_minus_1_from_stage1(const Arithmetic& mod, const StagePlan& plan,
                                    std::uint64_t x) noexcept {
    const std::uint64_t n = mod.modulus();
    // x - 1 in form is (x - 1) R, which shares with n the factors x - 1 does.
    if (const std::uint64_t d = gcd(mod.sub(x, mod.one()), n); d != 1) {
        return {d == n ? 0 : d, false};  // n: every prime at once, which tells nothing
    }

    // Stage 2. x is a power of 2, so a unit modulo the odd n.
    const std::uint64_t two = mod.add(mod.one(), mod.one());
    const std::uint64_t v1 = mod.add(x, mod.to_form(inverse_mod(mod.from_form(x), n)));
    const std::uint64_t v2 = mod.sub(mod.square(v1), two);

    // The babies V_j, stepping over the odd j: V_(j+2) = V_j V_2 - V_(j-2), V_(-1) = V_1.
    std::array<std::uint64_t, max_babies> babies;  // only those of the plan are read
    std::uint64_t previous = v1;
    std::uint64_t current = v1;
    for (std::uint32_t j = 1, b = 0; b < plan.babies.size(); j += 2) {
        if (j == plan.babies[b]) {
            babies[b++] = current;
        }
        previous = std::exchange(current, mod.sub(mod.mul(current, v2), previous));
    }

    // V_D by the ladder (V_m, V_(m+1)), V_2m = V_m^2 - 2 and V_(2m+1) = V_m V_(m+1) - V_1;
    // then the giants, V_((g+1)D) = V_gD V_D - V_((g-1)D) from V_0 = 2.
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
    std::array<std::uint64_t, max_giants> giants;  // V_gD for g from the first giant on
    std::uint64_t giant_before = two;
    std::uint64_t giant = v_d;
    const std::size_t first_giant = plan.first_giant();
    for (std::size_t g = 1; g < first_giant + plan.giant_count(); ++g) {
        if (g >= first_giant) {
            giants[g - first_giant] = giant;
        }
        giant_before = std::exchange(giant, mod.sub(mod.mul(giant, v_d), giant_before));
    }
    const std::uint64_t product = product_of(mod, plan.pairs, [&](const Stage2Pair pair) {
        return mod.sub(giants[pair.giant - first_giant], babies[pair.baby]);
    });
    const std::uint64_t d = gcd(product, n);
    return {d == 1 || d == n ? 0 : d, d != n};
}

}  // namespace tricount::detail
