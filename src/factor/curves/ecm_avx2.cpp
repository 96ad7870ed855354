// The small elliptic curves eight at a time in AVX2's lanes of doubles (float_lanes_avx2.hpp),
// for processors with AVX2 and FMA but not AVX-512 IFMA, and the numbers below 2^45 that
// factorize() gives the small curves: products of two primes of about 21 bits, most often. The
// curves, their plan and their walks (lane_curves.inc) are those of the AVX-512 lanes
// (ecm_avx512.cpp), which say why nothing here inverts; only the arithmetic differs. A product of
// doubles waits longer than a scalar one, but its four multiplications go four lanes at a time
// beside the scalar multiplier's one, and a batch splits nineteen products of two 21-bit primes
// in twenty (docs/performance.md has its time against the scalar curves').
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
#include "number/float_lanes_avx2.hpp"
#include "number/montgomery.hpp"

#define TRICOUNT_CURVE_NAMESPACE tricount::detail::avx2
#define TRICOUNT_CURVE_STEP TRICOUNT_AVX2_INLINE
#define TRICOUNT_CURVE_WALK TRICOUNT_AVX2_INLINE
#include "factor/curves/lane_curves.inc"
#undef TRICOUNT_CURVE_NAMESPACE
#undef TRICOUNT_CURVE_STEP
#undef TRICOUNT_CURVE_WALK

namespace tricount::detail::avx2 {

namespace {

// Residues of the scalar form as lanes of plain values: the family's curves drawn in the scalar
// arithmetic enter the lanes here, and the stage 2 products leave them.
class DoubleLanes {
public:
    using Arithmetic = FloatLanes;

    TRICOUNT_AVX2_INLINE explicit DoubleLanes(const LazyMontgomery& scalar) noexcept
        : scalar_(scalar), mod_(scalar.modulus()) {}

    [[nodiscard]] TRICOUNT_AVX2_INLINE const FloatLanes& arithmetic() const noexcept {
        return mod_;
    }

    [[nodiscard]] TRICOUNT_AVX2_INLINE F64x8 constant(std::uint64_t scalar_form) const noexcept {
        const double value = plain(scalar_form);
        return {splat(value), splat(value)};
    }

    [[nodiscard]] TRICOUNT_AVX2_INLINE F64x8
    residues(const std::array<std::uint64_t, 8>& scalar_forms) const noexcept {
        F64x8 lanes{};
        for (std::size_t i = 0; i < 4; ++i) {
            lanes.low[i] = plain(scalar_forms[i]);
            lanes.high[i] = plain(scalar_forms[i + 4]);
        }
        return lanes;
    }

    // Each lane, below n in magnitude, as its residue in [0, n).
    [[nodiscard]] TRICOUNT_AVX2_INLINE std::array<std::uint64_t, 8> values(
        F64x8 lanes) const noexcept {
        const auto n = static_cast<std::int64_t>(scalar_.modulus());
        std::array<std::uint64_t, 8> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto value = static_cast<std::int64_t>(i < 4 ? lanes.low[i] : lanes.high[i - 4]);
            values[i] = static_cast<std::uint64_t>(value < 0 ? value + n : value);
        }
        return values;
    }

private:
    // A residue of the scalar form as its value in [0, n), which a double holds exactly.
    [[nodiscard]] TRICOUNT_AVX2_INLINE double plain(std::uint64_t scalar_form) const noexcept {
        return static_cast<double>(scalar_.canonical(scalar_.from_form(scalar_form)));
    }

    LazyMontgomery scalar_;
    FloatLanes mod_;
};

static_assert(ecm_small_below == FloatLanes::limit,
              "the door tells the ladder the lanes' own limit");

}  // namespace

TRICOUNT_AVX2 std::uint64_t ecm_small(std::uint64_t n, unsigned& curves) noexcept {
    assert(n % 2 == 1 && n > 1 && n < ecm_small_below);
    return lanes_ecm_small<DoubleLanes>(n, curves);
}

TRICOUNT_AVX2 std::array<std::uint64_t, 8> ecm_small_trace(std::uint64_t n,
                                                           std::uint64_t batch) noexcept {
    return lanes_ecm_small_trace<DoubleLanes>(n, batch);
}

}  // namespace tricount::detail::avx2

#endif
