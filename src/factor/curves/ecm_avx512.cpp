// The small elliptic curves eight at a time, one a lane of AVX-512 IFMA (montgomery_avx512.hpp),
// for the numbers below 2^50 that factorize() gives them: products of two primes of about 21
// bits, most often. The curves and their formulas are the scalar code's (curve_arithmetic.inc,
// compiled here for AVX-512): Suyama's family, stage 1 on the twisted Edwards form, stage 2 on
// Montgomery's. Their walks in lanes are shared with AVX2's (lane_curves.inc). A batch of eight, to
// three quarters of the scalar small curves' B1, splits nineteen such numbers in twenty, where a
// scalar curve splits about two in five.
//
// A chain of lane products waits long, and the lanes leave the multiplier idle far more than
// the scalar code does: a product more where it shortens no chain is almost free. So nothing
// here inverts. The curve's d and a24 stay fractions, stage 1's table stays projective
// (scaled by the denominator of d), and stage 2 compares X_g Z_j with X_j Z_g in place of
// bringing every point to Z = 1.
#include "factor/lanes.hpp"

#if TRICOUNT_HAS_VECTOR_CODE

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "factor/curves/sigma_family.hpp"
#include "factor/plans.hpp"
#include "factor/stages/stages.hpp"
#include "number/arithmetic.hpp"
#include "number/montgomery.hpp"
#include "number/montgomery_avx512.hpp"

#define TRICOUNT_CURVE_NAMESPACE tricount::detail::avx512
#define TRICOUNT_CURVE_STEP TRICOUNT_AVX512_INLINE
#define TRICOUNT_CURVE_WALK TRICOUNT_AVX512_INLINE
#include "factor/curves/lane_curves.inc"
#undef TRICOUNT_CURVE_NAMESPACE
#undef TRICOUNT_CURVE_STEP
#undef TRICOUNT_CURVE_WALK

namespace tricount::detail::avx512 {

namespace {

// Residues of the scalar form, x 2^64 mod n, as the lanes' x 2^52 mod n: the family's curves
// drawn in the scalar arithmetic enter the lanes here, and the stage 2 products leave them.
class IfmaLanes {
public:
    using Arithmetic = Montgomery52;

    TRICOUNT_AVX512_INLINE explicit IfmaLanes(const LazyMontgomery& scalar) noexcept
        : mod_(scalar.modulus(), inverse_mod_2_64(scalar.modulus())),
          // x 2^64 times 2^40 over 2^52 is x 2^52.
          to_lanes_(splat((std::uint64_t{1} << 40U) % scalar.modulus())) {}

    [[nodiscard]] TRICOUNT_AVX512_INLINE const Montgomery52& arithmetic() const noexcept {
        return mod_;
    }

    [[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 constant(std::uint64_t scalar_form) const noexcept {
        return mod_.mul(splat(scalar_form), to_lanes_);
    }

    [[nodiscard]] TRICOUNT_AVX512_INLINE U64x8
    residues(const std::array<std::uint64_t, 8>& scalar_forms) const noexcept {
        return mod_.mul(load(scalar_forms.data()), to_lanes_);
    }

    // Each lane as it stands, x 2^52 mod n in [0, 2n): 2^52 is a unit.
    [[nodiscard]] TRICOUNT_AVX512_INLINE static std::array<std::uint64_t, 8> values(
        U64x8 lanes) noexcept {
        return std::bit_cast<std::array<std::uint64_t, 8>>(lanes);
    }

private:
    Montgomery52 mod_;
    U64x8 to_lanes_;
};

static_assert(ecm_small_below == Montgomery52::limit,
              "the door tells the ladder the lanes' own limit");

}  // namespace

TRICOUNT_AVX512 std::uint64_t ecm_small(std::uint64_t n, unsigned& curves) noexcept {
    assert(n % 2 == 1 && n > 1 && n < ecm_small_below);
    return lanes_ecm_small<IfmaLanes>(n, curves);
}

TRICOUNT_AVX512 std::array<std::uint64_t, 8> ecm_small_trace(std::uint64_t n,
                                                             std::uint64_t batch) noexcept {
    return lanes_ecm_small_trace<IfmaLanes>(n, batch);
}

}  // namespace tricount::detail::avx512

#endif
