// The two stages that Pollard's p - 1 and the elliptic curve method share. Stage 1 raises a
// group element to k, the product of p^floor(log_p B1) over the primes p <= B1; it finds p when
// the element's order modulo p divides k. Stage 2 allows one more prime q in (B1, B2]: with D
// a multiple of 6 and q = g D - j or g D + j for a j < D / 2 coprime to D, one comparison of
// the "giant" multiple g D with the "baby" j catches both. Each reach's plan is a literal
// table in plans.hpp, written by tools/make_tables.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tricount::detail {

/// One comparison of stage 2: giant g D against the baby of that index.
struct Stage2Pair {
    std::uint16_t giant;
    std::uint8_t baby;
};

/// The babies and giants of any plan fit arrays of these sizes.
inline constexpr std::size_t max_babies = 48;
static_assert(max_babies <= 64, "a word holds a bit for each baby");
inline constexpr std::size_t max_giants = 40;
inline constexpr std::size_t max_stage2_points = max_babies + max_giants;

/// A reach of p - 1 or of the curves: its bounds, and what its two stages step through.
struct StagePlan {
    std::uint32_t b1;
    std::uint32_t b2;
    std::uint32_t giant_step;  // D
    /// k, least significant word first.
    std::span<const std::uint64_t> multiplier;
    /// k in width-4 non-adjacent form, least significant first (the curves' plans only): every
    /// digit 0 or odd in [-7, 7], at most one of any four consecutive digits not 0, the last
    /// positive.
    std::span<const std::int16_t> digits;
    /// The odd j < D / 2 coprime to D, ascending.
    std::span<const std::uint8_t> babies;
    /// The pairs (g, j) for which g D - j or g D + j is a prime in (B1, B2], ascending in g.
    std::span<const Stage2Pair> pairs;
    /// The pairs again, a word for each giant from the first: bit i where (g, babies[i]) is one.
    std::span<const std::uint64_t> baby_masks;
    /// The curves' plans only: how many curves go through stage 1 side by side, and whether a
    /// gcd follows stage 1, where it splits often enough to pay for it.
    std::uint32_t curves_together;
    bool gcd_after_stage1;

    [[nodiscard]] constexpr std::size_t first_giant() const noexcept { return pairs.front().giant; }
    [[nodiscard]] constexpr std::size_t giant_count() const noexcept {
        return pairs.back().giant + 1 - first_giant();
    }
};

}  // namespace tricount::detail
