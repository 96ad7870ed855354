// Lenstra's elliptic curves at two reaches, for the pieces the ladder gives them; and the curves
// taken apart, for the tests.
#pragma once

#include <cstdint>

#include "factor/stages/stages.hpp"

namespace tricount::detail {

/// How far the elliptic curves reach: bounds for factors of about 21 and 32 bits.
enum class EcmReach { small, large };

/// The bounds and stages of each reach (plans.hpp gives them and what each finds).
[[nodiscard]] const StagePlan& ecm_plan(EcmReach reach) noexcept;

/// Curves tried at a reach before giving up, which then leaves the number to rho.
inline constexpr std::uint64_t ecm_max_curves = 200;
/// Curves that find every prime of n at once, in both stages, before giving up the same way: a
/// number whose primes every curve finds together has only primes small for the reach's
/// bounds (five near 2^10.5, say), which rho finds in a few dozen steps.
inline constexpr std::uint64_t ecm_max_whole_finds = 3;

/// n odd and composite, with no prime factor below 2^10 and not a perfect square; returns
/// a divisor d with 1 < d < n, or 0 when none of its curves splits n (or ecm_max_whole_finds
/// of them find all its primes at once), and adds the curves it took through stage 1 to
/// curves. Lenstra's elliptic curve method.
[[nodiscard]] std::uint64_t ecm(std::uint64_t n, EcmReach reach, unsigned& curves) noexcept;

/// ecm()'s two ways of running its curves to the bounds of plan, on the same terms: below
/// SignedMontgomery's limit (2^57) on signed residues, never inverting, and for any n on
/// residues in [0, n), every point brought to Z = 1. ecm() takes the first below that limit
/// and the second above it; the tests take each on both sides.
[[nodiscard]] std::uint64_t ecm_signed(std::uint64_t n, const StagePlan& plan,
                                       unsigned& curves) noexcept;
[[nodiscard]] std::uint64_t ecm_inverting(std::uint64_t n, const StagePlan& plan,
                                          unsigned& curves) noexcept;

/// One curve of ecm() taken apart, for the tests (a probe): a value for each stage whose gcd
/// with n is the product of the primes of n found by then. The setup's is 1, or the product of
/// its denominators and of the Z of stage 1's table, or n when the family stopped; stage 1's is
/// the Z of its point on Montgomery's form; stage 2's the product of its comparisons, run even
/// after stage 1 found a prime (and 0 modulo that prime too). Both stages are 0 when the setup
/// failed.
struct CurveTrace {
    std::uint64_t setup;
    std::uint64_t stage1;
    std::uint64_t stage2;
};

/// The curve ecm() tries curve_number-th (from 0) modulo n, odd and above 1; where inverting,
/// as ecm() runs it above SignedMontgomery's limit whatever n: on residues in [0, n), its
/// points brought to Z = 1.
[[nodiscard]] CurveTrace ecm_curve_trace(std::uint64_t n, EcmReach reach,
                                         std::uint64_t curve_number, bool inverting) noexcept;
/// The same curve in the scalar code, as ecm() runs it below SignedMontgomery's limit (2^57),
/// to the bounds of plan: for holding the vector lanes' curves, which have bounds of their own,
/// to the scalar ones. n below that limit.
[[nodiscard]] CurveTrace ecm_curve_trace(std::uint64_t n, const StagePlan& plan,
                                         std::uint64_t curve_number) noexcept;

}  // namespace tricount::detail
