// Pollard's p - 1 at three reaches, which the ladder tries before the curves.
#pragma once

#include <cstdint>

#include "factor/stages/stages.hpp"

namespace tricount::detail {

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

}  // namespace tricount::detail
