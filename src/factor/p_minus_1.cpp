// Pollard's p - 1 method, with the pairing stage 2 that the elliptic curves use (the stages
// are in p_minus_1_stages.hpp). A squaring costs a tenth of a curve's ladder
// step, so the large reach costs about one curve while reaching B1 five times as far. A
// reach finds a prime p at once or never: each runs at most once on a number, before the
// curves.
#include <cstdint>

#include "factor/p_minus_1_stages.hpp"
#include "factor/plans.hpp"
#include "factor/split.hpp"
#include "factor/stages.hpp"
#include "number/montgomery.hpp"

namespace tricount::detail {

namespace {

template <typename Arithmetic>
PMinus1Result p_minus_1_in(const Arithmetic& mod, const StagePlan& plan) noexcept {
    PowerOfTwoLadder ladder(mod, plan.multiplier);
    ladder.climb(ladder.bits_left());
    return p_minus_1_from_stage1(mod, plan, ladder.value());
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
    const StagePlan& plan = p_minus_1_plan(reach);
    return n < LazyMontgomery::lazy_limit ? p_minus_1_in(LazyMontgomery(n), plan)
                                          : p_minus_1_in(Montgomery(n), plan);
}

}  // namespace tricount::detail
