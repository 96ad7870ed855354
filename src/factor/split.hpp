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

/// n odd and composite, with no prime factor below 2^10 and not a perfect square; returns
/// a divisor d with 1 < d < n, or 0 when none of its curves splits n. Lenstra's elliptic
/// curve method.
[[nodiscard]] std::uint64_t ecm(std::uint64_t n, EcmReach reach) noexcept;

}  // namespace tricount::detail
