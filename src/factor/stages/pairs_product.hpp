// The product at the end of stage 2, shared by p - 1 and the inverting curves: giant - baby over
// the plan's pairs, whose gcd with n shows the primes stage 2 found.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "factor/lanes.hpp"
#include "factor/stages/stages.hpp"
#include "number/montgomery.hpp"

namespace tricount::detail {

/// giants[i] is the giant plan.first_giant() + i, babies[i] the baby of index i, residues of
/// mod. The product in the form of mod, times a unit where the vector lanes make it (their
/// arithmetic has its own R): only its gcd with the modulus means anything.
template <typename Arithmetic>
[[nodiscard]] std::uint64_t pairs_product(const Arithmetic& mod, const StagePlan& plan,
                                          const std::uint64_t* giants,
                                          const std::uint64_t* babies) noexcept {
#if TRICOUNT_HAS_VECTOR_CODE
    if (plan.babies.size() % 8 == 0 && avx512::available()) {
        const std::uint64_t n = mod.modulus();
        const std::uint64_t bound = std::is_same_v<Arithmetic, LazyMontgomery> ? 2 * n : n;
        const std::array<std::uint64_t, 8> products =
            avx512::stage2_products(n, bound, plan.baby_masks, plan.babies.size(), giants, babies);
        return product_of(mod, products, [](std::uint64_t x) { return x; });
    }
#endif
    const std::size_t first_giant = plan.first_giant();
    return product_of(mod, plan.pairs, [&](const Stage2Pair pair) {
        return mod.sub(giants[pair.giant - first_giant], babies[pair.baby]);
    });
}

}  // namespace tricount::detail
