// The small elliptic curves eight at a time, one a lane of AVX-512 IFMA (montgomery_avx512.hpp),
// for the numbers below 2^50 that factorize() gives them: products of two primes of about 21
// bits, most often. The curves, their formulas and their walks are the scalar code's
// (curve_arithmetic.inc, compiled here for AVX-512): Suyama's family, stage 1 on the twisted
// Edwards form, stage 2 on Montgomery's. A batch of eight, to half the scalar small curves' B1,
// splits nineteen such numbers in twenty, where a scalar curve splits about one in two.
//
// A chain of lane products waits long, and the lanes leave the multiplier idle far more than
// the scalar code does: a product more where it shortens no chain is almost free. So nothing
// here inverts. The curve's d and a24 stay fractions, stage 1's table stays projective
// (scaled by the denominator of d), and stage 2 compares X_g Z_j with X_j Z_g in place of
// bringing every point to Z = 1.
#include "number/montgomery_avx512.hpp"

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

namespace tricount::detail::avx512 {

#define TRICOUNT_CURVE_STEP TRICOUNT_AVX512_INLINE
#define TRICOUNT_CURVE_WALK TRICOUNT_AVX512_INLINE
#include "factor/curve_arithmetic.inc"
#undef TRICOUNT_CURVE_STEP
#undef TRICOUNT_CURVE_WALK

namespace {

constexpr std::size_t lane_count = 8;
static_assert(ecm_lanes_plan.curves_together == lane_count);

// Batches tried before giving up: as many curves as ecm() tries.
constexpr std::uint64_t max_batches = ecm_max_curves / lane_count;
static_assert(max_batches * lane_count == ecm_max_curves);

using Point = MontgomeryPoint<U64x8>;

// The curves of Suyama's family, eight a batch, with what their stage 2 needs modulo n.
class Batches {
public:
    TRICOUNT_AVX512_INLINE explicit Batches(std::uint64_t n) noexcept
        : scalar_(n),
          mod_(n, inverse_mod_2_64(n)),
          // x 2^64 mod n, the scalar form, times 2^40 over 2^52 is x 2^52 mod n, the lanes'.
          to_lanes_(splat((std::uint64_t{1} << 40U) % n)),
          constants_{in_lanes(scalar_.to_form(4)), in_lanes(scalar_.to_form(5)),
                     in_lanes(scalar_.to_form(16)), in_lanes(scalar_.to_form(128))},
          family_(scalar_) {}

    /// The next batch's stage 2 products, a lane each, whose gcd with n is the product of the
    /// primes of n that curve found; false, with nothing written, once the family is stuck
    /// modulo every prime at once (as ecm() stops).
    [[nodiscard]] TRICOUNT_AVX512_INLINE bool next(const StagePlan& plan,
                                                   U64x8& products) noexcept {
        U64x8 a{};
        U64x8 b{};
        U64x8 root{};
        for (std::size_t lane = 0; lane < lane_count; ++lane) {
            Sigma sigma{};
            if (family_.next(sigma) != 0) {
                return false;
            }
            a[lane] = sigma.numerator;
            b[lane] = sigma.denominator;
            root[lane] = sigma.root;
        }
        const CurveStart<U64x8> curves =
            suyama_curve(mod_, constants_, mod_.mul(a, to_lanes_), mod_.mul(b, to_lanes_),
                         mod_.mul(root, to_lanes_));
        const Point q = lanes_stage1(mod_, curves, plan);
        // A setup's denominator that shares a prime with n leaves every coordinate 0 modulo
        // that prime from there on, which the product shows like any other find.
        const MontgomeryCurve<Montgomery52, true> curve(mod_, curves.a24_numerator,
                                                        curves.a24_denominator);
        products = lanes_stage2(mod_, curve, q, plan, U64x8{} + 1);
        return true;
    }

private:
    [[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 in_lanes(std::uint64_t scalar_form) const noexcept {
        return mod_.mul(splat(scalar_form), to_lanes_);
    }

    LazyMontgomery scalar_;
    Montgomery52 mod_;
    U64x8 to_lanes_;
    SetupConstants<U64x8> constants_;
    SigmaFamily<LazyMontgomery> family_;
};

}  // namespace

TRICOUNT_AVX512 std::uint64_t ecm_small(std::uint64_t n) noexcept {
    Batches batches(n);
    U64x8 products{};
    for (std::uint64_t batch = 0; batch < max_batches && batches.next(ecm_lanes_plan, products);
         ++batch) {
        for (std::size_t lane = 0; lane < lane_count; ++lane) {
            if (const std::uint64_t d = gcd(products[lane], n); d != 1 && d != n) {
                return d;
            }
        }
    }
    return 0;
}

TRICOUNT_AVX512 std::array<std::uint64_t, 8> ecm_small_trace(std::uint64_t n,
                                                             std::uint64_t batch) noexcept {
    Batches batches(n);
    U64x8 products{};
    std::array<std::uint64_t, 8> trace{};
    for (std::uint64_t i = 0; i <= batch; ++i) {
        if (!batches.next(ecm_lanes_plan, products)) {
            trace.fill(n);
            return trace;
        }
    }
    for (std::size_t lane = 0; lane < lane_count; ++lane) {
        trace[lane] = products[lane] % n;
    }
    return trace;
}

}  // namespace tricount::detail::avx512

#endif
