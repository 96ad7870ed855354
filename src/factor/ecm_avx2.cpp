// The small elliptic curves eight at a time in AVX2's lanes of doubles (float_lanes_avx2.hpp),
// for processors with AVX2 and FMA but not AVX-512 IFMA, and the numbers below 2^45 that
// factorize() gives the small curves: products of two primes of about 21 bits, most often. The
// curves, their plan and their walks are those of the AVX-512 lanes (ecm_avx512.cpp), which
// say why nothing here inverts; only the arithmetic differs. A product of doubles waits longer
// than a scalar one, but its four multiplications go four lanes at a time beside the scalar
// multiplier's one, and a batch costs a little more than half what a scalar curve to the small
// curves' bounds does for the same chance of a split.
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

// Stage 1 on the Edwards form, as the AVX-512 lanes take it: d = dn / dd for dn = a24's
// denominator less its numerator and dd = a24's numerator, each point of the table as the
// addition reads it, (Y - X) dd, (Y + X) dd, 2 dn T and 2 dd Z, scaled by dd Z, which is the same
// point. Returns the point it reaches on Montgomery's form.
TRICOUNT_AVX2_INLINE Point stage1(const FloatLanes& mod, const CurveStart<F64x8>& curves,
                                  const StagePlan& plan) noexcept {
    const F64x8 dd = curves.a24_numerator;
    const F64x8 dn = mod.sub(curves.a24_denominator, curves.a24_numerator);
    const F64x8 two_dd = mod.add(dd, dd);
    const F64x8 two_dn = mod.add(dn, dn);
    std::array<Addend<F64x8>, 4> odd;
    for (std::size_t i = 0; i < odd.size(); ++i) {
        const ExtendedPoint<F64x8>& p = curves.odd[i];
        odd[i] = {mod.mul(mod.sub(p.y, p.x), dd), mod.mul(mod.add(p.y, p.x), dd),
                  mod.mul(two_dn, p.t), mod.mul(two_dd, p.z)};
    }
    const EdwardsCurve<FloatLanes> edwards(mod);
    const std::array<ExtendedPoint<F64x8>, 1> start = {
        curves.odd[static_cast<std::size_t>(plan.digits.back() / 2)]};
    const std::array<EdwardsCurve<FloatLanes>::Table, 1> table = {edwards.signed_table(odd)};
    const ExtendedPoint<F64x8> q = edwards.multiply<false>(table, start, plan.digits)[0];
    return to_montgomery_form(mod, q);
}

// Stage 2: the product over the plan's pairs of X_g Z_j - X_j Z_g, in four running products.
TRICOUNT_AVX2_INLINE F64x8 stage2(const FloatLanes& mod,
                                  const MontgomeryCurve<FloatLanes, true>& curve, const Point& q,
                                  const StagePlan& plan) noexcept {
    std::array<Point, max_stage2_points> points;  // the first stage2_points() written
    static_cast<void>(stage2_points(plan, curve, q, points));
    const Point* const giants = points.data() + plan.babies.size() - plan.first_giant();
    std::array<F64x8, 4> running = {splat8(1), splat8(1), splat8(1), splat8(1)};
    std::size_t chain = 0;
    for (const Stage2Pair pair : plan.pairs) {
        const Point& g = giants[pair.giant];
        const Point& j = points[pair.baby];
        running[chain] = mod.mul(running[chain], mod.sub(mod.mul(g.x, j.z), mod.mul(j.x, g.z)));
        chain = (chain + 1) % running.size();
    }
    return mod.mul(mod.mul(running[0], running[1]), mod.mul(running[2], running[3]));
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
        const Point q = stage1(mod_, curves, plan);
        // A setup's denominator that shares a prime with n leaves every coordinate 0 modulo
        // that prime from there on, which the product shows like any other find.
        const MontgomeryCurve<FloatLanes, true> curve(mod_, curves.a24_numerator,
                                                      curves.a24_denominator);
        products = stage2(mod_, curve, q, plan);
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
