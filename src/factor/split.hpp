// Finding one factor of an odd composite: the routines factorize() chooses between.
#pragma once

#include <cstdint>

namespace tricount::detail {

/// n odd, composite, greater than 1; returns a divisor d with 1 < d < n. Pollard's rho with
/// Brent's cycle detection: a prime factor p takes about 2 sqrt(p) steps.
[[nodiscard]] std::uint64_t pollard_brent(std::uint64_t n) noexcept;

/// How far p - 1 reaches: see p_minus_1_bounds.
enum class PMinus1Reach { small, medium, large };

/// The stage 1 and stage 2 bounds of a search.
struct StageBounds {
    std::uint32_t b1;
    std::uint32_t b2;
};

/// Measured over random primes: the small reach finds more than a quarter of the primes of
/// 21 bits and the medium reach two in five, the large reach one in seven primes of 32 bits.
[[nodiscard]] constexpr StageBounds p_minus_1_bounds(PMinus1Reach reach) noexcept {
    switch (reach) {
        case PMinus1Reach::small:
            return {120, 2400};
        case PMinus1Reach::medium:
            return {400, 8000};
        case PMinus1Reach::large:
            break;
    }
    return {1000, 15000};
}

/// What a run of p - 1 found: a divisor d with 1 < d < n, or 0. The primes of n / d went
/// through both stages when stage 2 found d (or nothing was found): another run with no
/// greater reach would find nothing among them.
struct PMinus1Result {
    std::uint64_t divisor;
    bool both_stages;
};

/// n odd and composite, with no prime factor below 2^10. Pollard's p - 1: finds the primes p
/// of n for which p - 1 is smooth enough.
[[nodiscard]] PMinus1Result p_minus_1(std::uint64_t n, PMinus1Reach reach) noexcept;

/// How far the elliptic curves reach: bounds for factors of about 21 and 32 bits.
enum class EcmReach { small, large };

/// The curves' stage bounds, and stage 2's giant step D (see stages.hpp).
struct EcmBounds {
    std::uint32_t b1;
    std::uint32_t b2;
    std::uint32_t giant_step;
};

/// Measured over products of two primes of the size: for 32 bits the mean cost is flat within
/// 10% for B1 from 125 to 350 and B2 from 25 B1 to 50 B1, and one curve in five or six splits
/// such a product; B1 = 60 is half the cost of B1 = 200 for 21-bit primes.
[[nodiscard]] constexpr EcmBounds ecm_bounds(EcmReach reach) noexcept {
    switch (reach) {
        case EcmReach::small:
            return {60, 1500, 120};
        case EcmReach::large:
            break;
    }
    return {175, 5250, 210};
}

/// n odd and composite, with no prime factor below 2^10 and not a perfect square; returns
/// a divisor d with 1 < d < n, or 0 when none of its curves splits n. Lenstra's elliptic
/// curve method.
[[nodiscard]] std::uint64_t ecm(std::uint64_t n, EcmReach reach) noexcept;

/// One curve of ecm() taken apart, for the tests: a value for each stage whose gcd with n is
/// the product of the primes of n found by then. The setup's is 1, or the product of its
/// denominators, or the divisor that stopped the family; stage 1's is the Z of its point on
/// Montgomery's form; stage 2's the product of its comparisons, run even after stage 1 found
/// a prime (and 0 modulo that prime too). Both stages are 0 when the setup failed.
struct CurveTrace {
    std::uint64_t setup;
    std::uint64_t stage1;
    std::uint64_t stage2;
};

/// The curve ecm() tries curve_number-th (from 0) modulo n, odd and above 1; with
/// full_arithmetic, on residues in [0, n) even below 2^62.
[[nodiscard]] CurveTrace ecm_curve_trace(std::uint64_t n, EcmReach reach,
                                         std::uint64_t curve_number, bool full_arithmetic) noexcept;

}  // namespace tricount::detail
