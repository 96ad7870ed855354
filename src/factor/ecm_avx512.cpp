// The small elliptic curves eight at a time, one a lane of AVX-512 IFMA (montgomery_avx512.hpp),
// for the numbers below 2^50 that factorize() gives them: products of two primes of about 21 bits,
// most often. The curves and their formulas are those of ecm.cpp: Suyama's family, stage 1 on the
// twisted Edwards form, stage 2 on Montgomery's. A batch of eight, to half the scalar small
// curves' B1, takes about the time of one scalar curve, and splits nineteen such numbers in
// twenty, where a scalar curve splits about one in two.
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

namespace {

constexpr std::size_t lane_count = 8;

// Batches tried before giving up: as many curves as ecm() tries.
constexpr std::uint64_t max_batches = ecm_max_curves / lane_count;
static_assert(max_batches * lane_count == ecm_max_curves);

// A point of -x^2 + y^2 = 1 + d x^2 y^2 in extended coordinates (X : Y : Z : T), a curve a lane.
struct EdwardsPoints {
    U64x8 x;
    U64x8 y;
    U64x8 z;
    U64x8 t;
};

// A point X : Z of Montgomery's form, a curve a lane.
struct MontgomeryPoints {
    U64x8 x;
    U64x8 z;
};

// Q of stage 1's table for d = dn / dd, as the addition reads it: (Y - X) dd, (Y + X) dd,
// 2 dn T and 2 dd Z. The sum comes out scaled by dd Z, which is the same point.
struct Addend {
    U64x8 y_minus_x;
    U64x8 y_plus_x;
    U64x8 two_d_t;
    U64x8 two_z;
};

// 2P as EdwardsCurve::twice computes it (edwards.hpp), with T when WithT.
template <bool WithT>
TRICOUNT_AVX512_INLINE EdwardsPoints twice(const Montgomery52& mod,
                                           const EdwardsPoints& p) noexcept {
    const U64x8 xx = mod.square(p.x);
    const U64x8 yy = mod.square(p.y);
    const U64x8 zz = mod.square(p.z);
    const U64x8 s = mod.add(xx, yy);
    const U64x8 e = mod.sub(mod.square(mod.add(p.x, p.y)), s);
    const U64x8 g = mod.sub(yy, xx);
    const U64x8 minus_f = mod.sub(mod.add(zz, zz), g);
    return {mod.mul(e, minus_f), mod.mul(g, s), mod.mul(minus_f, g),
            WithT ? mod.mul(e, s) : U64x8{}};
}

// P + Q for Q from the table, without T: a doubling follows.
TRICOUNT_AVX512_INLINE EdwardsPoints plus(const Montgomery52& mod, const EdwardsPoints& p,
                                          const Addend& q) noexcept {
    const U64x8 a = mod.mul(mod.sub(p.y, p.x), q.y_minus_x);
    const U64x8 b = mod.mul(mod.add(p.y, p.x), q.y_plus_x);
    const U64x8 c = mod.mul(p.t, q.two_d_t);
    const U64x8 z = mod.mul(p.z, q.two_z);
    const U64x8 e = mod.sub(b, a);
    const U64x8 f = mod.sub(z, c);
    const U64x8 g = mod.add(z, c);
    return {mod.mul(e, f), mod.mul(g, mod.add(b, a)), mod.mul(f, g), U64x8{}};
}

// P + Q for P != Q, both with T, by the addition that does not read d (EdwardsCurve::plus_other).
TRICOUNT_AVX512_INLINE EdwardsPoints plus_other(const Montgomery52& mod, const EdwardsPoints& p,
                                                const EdwardsPoints& q) noexcept {
    const U64x8 a = mod.mul(p.x, q.x);
    const U64x8 b = mod.mul(p.y, q.y);
    const U64x8 c = mod.mul(p.z, q.t);
    const U64x8 d = mod.mul(p.t, q.z);
    const U64x8 e = mod.add(d, c);
    const U64x8 f = mod.sub(mod.add(mod.mul(mod.sub(p.x, p.y), mod.add(q.x, q.y)), b), a);
    const U64x8 g = mod.sub(b, a);
    const U64x8 h = mod.sub(d, c);
    return {mod.mul(e, f), mod.mul(g, h), mod.mul(f, g), mod.mul(e, h)};
}

// Montgomery's form with (A + 2) / 4 = numerator / denominator; the doubling carries the
// denominator into both coordinates.
class MontgomeryCurves {
public:
    TRICOUNT_AVX512_INLINE MontgomeryCurves(const Montgomery52& mod, U64x8 a24_numerator,
                                            U64x8 a24_denominator) noexcept
        : mod_(mod), numerator_(a24_numerator), denominator_(a24_denominator) {}

    [[nodiscard]] TRICOUNT_AVX512_INLINE MontgomeryPoints
    twice(const MontgomeryPoints& p) const noexcept {
        const U64x8 plus2 = mod_.square(mod_.add(p.x, p.z));
        const U64x8 minus2 = mod_.square(mod_.sub(p.x, p.z));
        const U64x8 four_xz = mod_.sub(plus2, minus2);
        const U64x8 scaled_minus2 = mod_.mul(denominator_, minus2);
        return {mod_.mul(scaled_minus2, plus2),
                mod_.mul(four_xz, mod_.add(scaled_minus2, mod_.mul(numerator_, four_xz)))};
    }

    // P + Q from P, Q and P - Q.
    [[nodiscard]] TRICOUNT_AVX512_INLINE MontgomeryPoints
    sum(const MontgomeryPoints& p, const MontgomeryPoints& q,
        const MontgomeryPoints& difference) const noexcept {
        const U64x8 u = mod_.mul(mod_.sub(p.x, p.z), mod_.add(q.x, q.z));
        const U64x8 v = mod_.mul(mod_.add(p.x, p.z), mod_.sub(q.x, q.z));
        return {mod_.mul(difference.z, mod_.square(mod_.add(u, v))),
                mod_.mul(difference.x, mod_.square(mod_.sub(u, v)))};
    }

    // kP and (k+1)P, k >= 1; k is a constant of the plan, so its bits branch predictably.
    [[nodiscard]] TRICOUNT_AVX512_INLINE std::pair<MontgomeryPoints, MontgomeryPoints> ladder(
        const MontgomeryPoints& p, std::uint64_t k) const noexcept {
        MontgomeryPoints low = p;
        MontgomeryPoints high = twice(p);
        for (int bit = 62 - std::countl_zero(k); bit >= 0; --bit) {
            const MontgomeryPoints between = sum(high, low, p);
            if (((k >> static_cast<unsigned>(bit)) & 1U) != 0) {
                low = between;
                high = twice(high);
            } else {
                high = between;
                low = twice(low);
            }
        }
        return {low, high};
    }

private:
    const Montgomery52& mod_;
    U64x8 numerator_;
    U64x8 denominator_;
};

// A batch of curves after their setup: d = d_numerator / d_denominator on the Edwards form,
// (A + 2) / 4 = d_denominator / (d_numerator + d_denominator) on Montgomery's, and the odd
// multiples P, 3P, 5P, 7P of the start point.
struct Curves {
    U64x8 d_numerator;
    U64x8 d_denominator;
    std::array<EdwardsPoints, 4> odd;
};

// Suyama's curve for each lane's sigma = a / b, as set_up() in ecm.cpp works it out, with
// every fraction left as one. The constants are in lane form.
struct SetupConstants {
    U64x8 four;
    U64x8 five;
    U64x8 sixteen;
    U64x8 one_hundred_28;
};

TRICOUNT_AVX512_INLINE Curves set_up(const Montgomery52& mod, const SetupConstants& k, U64x8 a,
                                     U64x8 b, U64x8 root) noexcept {
    const U64x8 aa = mod.square(a);
    const U64x8 bb = mod.square(b);
    const U64x8 u = mod.sub(aa, mod.mul(k.five, bb));
    const U64x8 v = mod.mul(k.four, mod.mul(a, b));
    const U64x8 u3 = mod.mul(mod.square(u), u);
    const U64x8 v3 = mod.mul(mod.square(v), v);
    const U64x8 v_minus_u = mod.sub(v, u);
    const U64x8 a24_numerator =
        mod.mul(mod.mul(mod.square(v_minus_u), v_minus_u), mod.add(mod.add(mod.add(u, u), u), v));
    const U64x8 a24_denominator = mod.mul(k.sixteen, mod.mul(u3, v));
    const U64x8 c_numerator = mod.mul(mod.mul(k.one_hundred_28, mod.square(mod.mul(aa, bb))), root);
    const U64x8 c_denominator = mod.mul(mod.mul(mod.sub(a, b), mod.add(a, mod.mul(k.five, b))),
                                        mod.mul(u3, mod.add(aa, mod.mul(k.five, bb))));
    const U64x8 x_numerator = mod.mul(c_numerator, u3);
    const U64x8 x_denominator = mod.mul(c_denominator, v3);
    const U64x8 y_numerator = mod.sub(u3, v3);
    const U64x8 y_denominator = mod.add(u3, v3);
    const EdwardsPoints p = {
        mod.mul(x_numerator, y_denominator), mod.mul(y_numerator, x_denominator),
        mod.mul(x_denominator, y_denominator), mod.mul(x_numerator, y_numerator)};
    // d = (1 - a24) / a24 for a24 = (A + 2) / 4.
    Curves curves = {mod.sub(a24_denominator, a24_numerator), a24_numerator, {}};
    const EdwardsPoints p2 = twice<true>(mod, p);
    curves.odd[0] = p;
    curves.odd[1] = plus_other(mod, p2, p);
    curves.odd[2] = plus_other(mod, curves.odd[1], p2);
    curves.odd[3] = plus_other(mod, curves.odd[2], p2);
    return curves;
}

// Stage 1 on the Edwards form, as EdwardsCurve::multiply; the point it reaches on Montgomery's
// form, u = (1 + y) / (1 - y).
TRICOUNT_AVX512_INLINE MontgomeryPoints stage1(const Montgomery52& mod, const Curves& curves,
                                               const StagePlan& plan) noexcept {
    // For digit j the entry (j + 7) / 2 holds jP; -P = (-X : Y : Z : -T).
    std::array<Addend, 8> table;
    const U64x8 two_dd = mod.add(curves.d_denominator, curves.d_denominator);
    const U64x8 two_dn = mod.add(curves.d_numerator, curves.d_numerator);
    for (std::size_t i = 0; i < curves.odd.size(); ++i) {
        const EdwardsPoints& p = curves.odd[i];
        const U64x8 y_minus_x = mod.mul(mod.sub(p.y, p.x), curves.d_denominator);
        const U64x8 y_plus_x = mod.mul(mod.add(p.y, p.x), curves.d_denominator);
        const U64x8 two_d_t = mod.mul(two_dn, p.t);
        const U64x8 two_z = mod.mul(two_dd, p.z);
        table[4 + i] = {y_minus_x, y_plus_x, two_d_t, two_z};
        table[3 - i] = {y_plus_x, y_minus_x, mod.sub(U64x8{}, two_d_t), two_z};
    }
    const std::span<const std::int16_t> digits = plan.digits;
    EdwardsPoints q = curves.odd[static_cast<std::size_t>(digits.back() / 2)];
    for (std::size_t i = digits.size() - 1; i-- != 0;) {
        const int digit = digits[i];
        if (digit == 0) {
            q = twice<false>(mod, q);
        } else {
            q = plus(mod, twice<true>(mod, q), table[static_cast<std::size_t>((digit + 7) / 2)]);
        }
    }
    return {mod.add(q.z, q.y), mod.sub(q.z, q.y)};
}

// Stage 2, as stage2_points() in ecm.cpp walks it: the babies j q and giants g D q by the same
// progressions, then the product over the plan's pairs of X_g Z_j - X_j Z_g, which vanishes
// modulo p where g D q = +-j q modulo p.
TRICOUNT_AVX512_INLINE U64x8 stage2(const Montgomery52& mod, const MontgomeryCurves& curve,
                                    const MontgomeryPoints& q, const StagePlan& plan) noexcept {
    const std::size_t babies = plan.babies.size();
    const std::size_t first_giant = plan.first_giant();
    const std::size_t giant_count = plan.giant_count();
    std::array<MontgomeryPoints, max_babies> baby_points;
    std::array<MontgomeryPoints, max_giants> giant_points;
    const MontgomeryPoints two_q = curve.twice(q);
    const MontgomeryPoints three_q = curve.sum(two_q, q, q);
    const MontgomeryPoints five_q = curve.sum(three_q, two_q, q);
    const MontgomeryPoints six_q = curve.twice(three_q);
    const MontgomeryPoints step = curve.ladder(q, plan.giant_step).first;
    auto [giant, giant_next] = curve.ladder(step, first_giant);
    std::array<MontgomeryPoints, 2> previous = {five_q, q};
    std::array<MontgomeryPoints, 2> current = {q, five_q};
    for (std::uint32_t j = 1, b = 0, g = 0; b < babies || g < giant_count; j += 6, ++g) {
        for (std::size_t side = 0; side < 2 && b < babies; ++side) {
            baby_points[b] = current[side];
            b += static_cast<std::uint32_t>(j + 4 * side == plan.babies[b]);
            previous[side] =
                std::exchange(current[side], curve.sum(current[side], six_q, previous[side]));
        }
        if (g < giant_count) {
            giant_points[g] = giant;
            const MontgomeryPoints after = curve.sum(giant_next, step, giant);
            giant = std::exchange(giant_next, after);
        }
    }
    // Four running products, as product_of() keeps: each waits on the one before.
    std::array<U64x8, 4> running = {U64x8{} + 1, U64x8{} + 1, U64x8{} + 1, U64x8{} + 1};
    std::size_t chain = 0;
    for (const Stage2Pair pair : plan.pairs) {
        const MontgomeryPoints& g = giant_points[pair.giant - first_giant];
        const MontgomeryPoints& j = baby_points[pair.baby];
        running[chain] = mod.mul(running[chain], mod.sub(mod.mul(g.x, j.z), mod.mul(j.x, g.z)));
        chain = (chain + 1) % running.size();
    }
    return mod.mul(mod.mul(running[0], running[1]), mod.mul(running[2], running[3]));
}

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
        const Curves curves = set_up(mod_, constants_, mod_.mul(a, to_lanes_),
                                     mod_.mul(b, to_lanes_), mod_.mul(root, to_lanes_));
        const MontgomeryPoints q = stage1(mod_, curves, plan);
        // A setup's denominator that shares a prime with n leaves every coordinate 0 modulo
        // that prime from there on, which the product shows like any other find.
        const MontgomeryCurves curve(mod_, curves.d_denominator,
                                     mod_.add(curves.d_numerator, curves.d_denominator));
        products = stage2(mod_, curve, q, plan);
        return true;
    }

private:
    [[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 in_lanes(std::uint64_t scalar_form) const noexcept {
        return mod_.mul(splat(scalar_form), to_lanes_);
    }

    LazyMontgomery scalar_;
    Montgomery52 mod_;
    U64x8 to_lanes_;
    SetupConstants constants_;
    SigmaFamily<LazyMontgomery> family_;
};

}  // namespace

TRICOUNT_AVX512 std::uint64_t ecm_small(std::uint64_t n) noexcept {
    Batches batches(n);
    U64x8 products{};
    for (std::uint64_t batch = 0; batch < max_batches && batches.next(ecm_avx512_plan, products);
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
        if (!batches.next(ecm_avx512_plan, products)) {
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
