// Finding one factor of an odd composite: the routines factorize() chooses between.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "factor/stages.hpp"
#include "number/montgomery_avx512.hpp"

namespace tricount::detail {

/// n odd, composite, greater than 1; returns a divisor d with 1 < d < n. Pollard's rho with
/// Brent's cycle detection: a prime factor p takes about 2 sqrt(p) steps.
[[nodiscard]] std::uint64_t pollard_brent(std::uint64_t n) noexcept;

/// Hart's one-line factoring takes n below this, and gives up after this many steps: a product
/// of two primes of 17 bits takes 185 on average, of 11 and 23 bits 420, where rho is faster.
inline constexpr std::uint64_t one_line_below = std::uint64_t{1} << 34U;
inline constexpr std::uint64_t one_line_steps = 512;

/// n odd and below one_line_below; returns a divisor d with 1 < d < n, or 0 when its steps find
/// none. Hart's one-line factoring, which is quickest where n's two factors are near in size.
[[nodiscard]] std::uint64_t one_line(std::uint64_t n) noexcept;

/// How far p - 1 reaches: see p_minus_1_plan.
enum class PMinus1Reach { small, medium, large };

/// The bounds and stages of each reach (plans.hpp gives them and what each finds).
[[nodiscard]] const StagePlan& p_minus_1_plan(PMinus1Reach reach) noexcept;

/// Stage 1's 2^k and 2^-k modulo n, in the Montgomery form p - 1 keeps for n; x is 0 where
/// stage 1 found a prime, and nothing goes on from it.
struct PMinus1Stage1 {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
};

/// What a run of p - 1 found: a divisor d with 1 < d < n, or 0. The primes of n / d went
/// through both stages when stage 2 found d (or nothing was found): another run with no
/// greater reach would find nothing among them.
struct PMinus1Result {
    std::uint64_t divisor;
    bool both_stages;
    PMinus1Stage1 stage1;
};

/// n odd and composite, with no prime factor below 2^10. Pollard's p - 1: finds the primes p
/// of n for which p - 1 is smooth enough.
[[nodiscard]] PMinus1Result p_minus_1(std::uint64_t n, PMinus1Reach reach) noexcept;
/// p_minus_1(n, PMinus1Reach::large), its stage 1 going on from the small reach's on n (the
/// stage1 of its result, x not 0): 130 bits of the large reach's 574 are the small's.
[[nodiscard]] PMinus1Result p_minus_1_large_after_small(std::uint64_t n,
                                                        const PMinus1Stage1& small) noexcept;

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
/// of them find all its primes at once). Lenstra's elliptic curve method.
[[nodiscard]] std::uint64_t ecm(std::uint64_t n, EcmReach reach) noexcept;

#if TRICOUNT_HAS_AVX512_IFMA
namespace avx512 {
/// Trial division by extended_trial_primes, the primes from trial_limit to extended_trial_limit,
/// eight at a time, from the next-th of them on (counting from 0): the least that divides x, or
/// 0. next then tells where to go on for x / p (at p, which may divide it again), or is past the
/// last of them. Only where available().
[[nodiscard]] TRICOUNT_AVX512 std::uint64_t trial_division(std::uint64_t x,
                                                           std::size_t& next) noexcept;

/// ecm(n, EcmReach::small) for n below 2^50, eight curves at a time in the vector lanes, to the
/// bounds of ecm_lanes_plan; only where available().
[[nodiscard]] TRICOUNT_AVX512 std::uint64_t ecm_small(std::uint64_t n) noexcept;
/// The batch-th eight curves of ecm_small() modulo n, odd, above 1 and below 2^50, for the
/// tests: each lane's stage 2 product (in [0, n)), whose gcd with n is the product of the
/// primes of n that curve found; every one n where the family stopped first.
[[nodiscard]] TRICOUNT_AVX512 std::array<std::uint64_t, 8> ecm_small_trace(
    std::uint64_t n, std::uint64_t batch) noexcept;
}  // namespace avx512

namespace avx2 {
/// avx512::trial_division() in AVX2's lanes of doubles, four primes at a time; only where
/// available().
[[nodiscard]] TRICOUNT_AVX2 std::uint64_t trial_division(std::uint64_t x,
                                                         std::size_t& next) noexcept;

/// ecm(n, EcmReach::small) for n below FloatLanes::limit (2^45), eight curves at a time in
/// lanes of doubles, the same curves to the same bounds as avx512::ecm_small(); only where
/// available().
[[nodiscard]] TRICOUNT_AVX2 std::uint64_t ecm_small(std::uint64_t n) noexcept;
/// As avx512::ecm_small_trace(), for n odd, above 1 and below 2^45.
[[nodiscard]] TRICOUNT_AVX2 std::array<std::uint64_t, 8> ecm_small_trace(
    std::uint64_t n, std::uint64_t batch) noexcept;
}  // namespace avx2
#endif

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
