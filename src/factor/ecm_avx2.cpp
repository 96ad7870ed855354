// The small elliptic curves eight at a time in AVX2's lanes of doubles (float_lanes_avx2.hpp),
// for processors with AVX2 and FMA but not AVX-512 IFMA, and the numbers below 2^45 that
// factorize() gives the small curves: products of two primes of about 21 bits, most often. The
// curves, their plan and their walks are those of the AVX-512 lanes (ecm_avx512.cpp), which
// say why nothing here inverts; only the arithmetic differs. A product of doubles waits longer
// than a scalar one, but its four multiplications go four lanes at a time beside the scalar
// multiplier's one: a batch, which splits nineteen products of two 21-bit primes in twenty,
// takes about 0.6 of the time the scalar curves take to split one.
#include "number/float_lanes_avx2.hpp"

#if TRICOUNT_HAS_AVX512_IFMA

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "factor/plans.hpp"
#include "factor/sigma_family.hpp"
#include "factor/split.hpp"
#include "factor/stages.hpp"
#include "number/arithmetic.hpp"
#include "number/montgomery.hpp"

namespace tricount::detail::avx2 {

#define TRICOUNT_CURVE_STEP TRICOUNT_AVX2_INLINE
#define TRICOUNT_CURVE_WALK TRICOUNT_AVX2_INLINE
#include "factor/curve_arithmetic.inc"
#undef TRICOUNT_CURVE_STEP
#undef TRICOUNT_CURVE_WALK

namespace {

constexpr std::size_t lane_count = 8;
static_assert(ecm_lanes_plan.curves_together == lane_count);

// Batches tried before giving up: as many curves as ecm() tries.
constexpr std::uint64_t max_batches = ecm_max_curves / lane_count;
static_assert(max_batches * lane_count == ecm_max_curves);

using Point = MontgomeryPoint<F64x8>;

TRICOUNT_AVX2_INLINE F64x8 splat8(double x) noexcept { return {splat(x), splat(x)}; }

TRICOUNT_AVX2_INLINE F64x8 to_lanes(const std::array<std::uint64_t, lane_count>& values) noexcept {
    F64x8 lanes{};
    for (std::size_t i = 0; i < lane_count / 2; ++i) {
        lanes.low[i] = static_cast<double>(values[i]);
        lanes.high[i] = static_cast<double>(values[i + lane_count / 2]);
    }
    return lanes;
}

// Each lane, below n in magnitude, as its residue in [0, n).
TRICOUNT_AVX2_INLINE std::array<std::uint64_t, lane_count> from_lanes(F64x8 lanes,
                                                                      std::uint64_t n) noexcept {
    std::array<std::uint64_t, lane_count> values{};
    for (std::size_t i = 0; i < lane_count; ++i) {
        const auto value =
            static_cast<std::int64_t>(i < lane_count / 2 ? lanes.low[i] : lanes.high[i - 4]);
        values[i] =
            static_cast<std::uint64_t>(value < 0 ? value + static_cast<std::int64_t>(n) : value);
    }
    return values;
}

// The curves of Suyama's family, eight a batch, drawn in the scalar arithmetic as the other
// roads draw them and carried into the lanes as plain residues.
class Batches {
public:
    TRICOUNT_AVX2_INLINE explicit Batches(std::uint64_t n) noexcept
        : scalar_(n),
          mod_(n),
          constants_{splat8(static_cast<double>(4 % n)), splat8(static_cast<double>(5 % n)),
                     splat8(static_cast<double>(16 % n)), splat8(static_cast<double>(128 % n))},
          family_(scalar_) {}

    /// The next batch's stage 2 products, a lane each, below n in magnitude, whose gcd with n
    /// is the product of the primes of n that curve found; false, with nothing written, once
    /// the family is stuck modulo every prime at once (as ecm() stops).
    [[nodiscard]] TRICOUNT_AVX2_INLINE bool next(const StagePlan& plan, F64x8& products) noexcept {
        std::array<std::uint64_t, lane_count> a{};
        std::array<std::uint64_t, lane_count> b{};
        std::array<std::uint64_t, lane_count> root{};
        for (std::size_t lane = 0; lane < lane_count; ++lane) {
            Sigma sigma{};
            if (family_.next(sigma) != 0) {
                return false;
            }
            a[lane] = plain(sigma.numerator);
            b[lane] = plain(sigma.denominator);
            root[lane] = plain(sigma.root);
        }
        const CurveStart<F64x8> curves =
            suyama_curve(mod_, constants_, to_lanes(a), to_lanes(b), to_lanes(root));
        const Point q = lanes_stage1(mod_, curves, plan);
        // A setup's denominator that shares a prime with n leaves every coordinate 0 modulo
        // that prime from there on, which the product shows like any other find.
        const MontgomeryCurve<FloatLanes, true> curve(mod_, curves.a24_numerator,
                                                      curves.a24_denominator);
        products = lanes_stage2(mod_, curve, q, plan, splat8(1));
        return true;
    }

private:
    // A residue of the scalar form as its value in [0, n).
    [[nodiscard]] std::uint64_t plain(std::uint64_t scalar_form) const noexcept {
        return scalar_.canonical(scalar_.from_form(scalar_form));
    }

    LazyMontgomery scalar_;
    FloatLanes mod_;
    SetupConstants<F64x8> constants_;
    SigmaFamily<LazyMontgomery> family_;
};

}  // namespace

TRICOUNT_AVX2 std::uint64_t ecm_small(std::uint64_t n) noexcept {
    Batches batches(n);
    F64x8 products{};
    for (std::uint64_t batch = 0; batch < max_batches && batches.next(ecm_lanes_plan, products);
         ++batch) {
        for (const std::uint64_t product : from_lanes(products, n)) {
            if (const std::uint64_t d = gcd(product, n); d != 1 && d != n) {
                return d;
            }
        }
    }
    return 0;
}

TRICOUNT_AVX2 std::array<std::uint64_t, 8> ecm_small_trace(std::uint64_t n,
                                                           std::uint64_t batch) noexcept {
    Batches batches(n);
    F64x8 products{};
    for (std::uint64_t i = 0; i <= batch; ++i) {
        if (!batches.next(ecm_lanes_plan, products)) {
            std::array<std::uint64_t, 8> stopped{};
            stopped.fill(n);
            return stopped;
        }
    }
    return from_lanes(products, n);
}

}  // namespace tricount::detail::avx2

#endif
