// Lenstra's elliptic curve method, with bounds for factors of about 21 and of 32 bits.
//
// H. W. Lenstra, "Factoring integers with elliptic curves", Ann. of Math. 126 (1987).
// Suyama's parametrization gives group orders divisible by 12, and its parameters are drawn
// from a family whose curves split more (sigma_family.hpp); those curves are also twisted
// Edwards curves with a = -1. Stage 1 multiplies a point by every prime power up to B1, on
// the Edwards form, where that is cheapest; stage 2 catches one further prime up to B2 on
// Montgomery's form with X:Z coordinates: the baby-step giant-step continuation, one
// comparison per pair of primes g*D -/+ j (curve_arithmetic.inc has the formulas and the
// walks). Below SignedMontgomery's limit, where every number factorize() gives the small curves
// lies, the curves never invert: on signed residues a sum or a difference is one instruction,
// and the products that a projective table and stage 2's cross products add cost less than an
// inversion's chain of divisions. Above it, residues lie in [0, n), and the curves bring every
// point to Z = 1 by batch inversions, which a curve's setup, its table and its stage 2 share.
#include "factor/curves/ecm.hpp"

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "factor/curves/curves.hpp"
#include "factor/curves/sigma_family.hpp"
#include "factor/plans.hpp"
#include "factor/stages/pairs_product.hpp"
#include "factor/stages/stages.hpp"
#include "factor/trial_division/trial_division.hpp"
#include "number/arithmetic.hpp"
#include "number/montgomery.hpp"
#include "number/signed_montgomery.hpp"
#include "tricount/factor.hpp"

namespace tricount::detail {

namespace {

using Point = MontgomeryPoint<std::uint64_t>;
template <typename Arithmetic>
using Curve = MontgomeryCurve<Arithmetic, false>;

// Replaces each value (Montgomery form) by its inverse with one modular inversion
// (Montgomery's trick: 3 products a value). When one value shares a factor with n, returns
// the product of all, whose gcd with n then shows it, or n where that product is 0 modulo n;
// otherwise returns 0. The values at even
// and at odd places go in two chains of running products: each product waits on the one
// before, and two chains halve that wait.
template <typename Arithmetic, std::size_t Size>
std::uint64_t invert_all(const Arithmetic& mod, std::array<std::uint64_t, Size>& values,
                         std::size_t count) noexcept {
    // prefix[i]: the product of values[j] for j <= i of the parity of i, for i < count.
    std::array<std::uint64_t, Size> prefix;
    std::uint64_t even = mod.one();
    std::uint64_t odd = mod.one();
    std::size_t i = 0;
    for (; i + 1 < count; i += 2) {
        prefix[i] = even = mod.mul(even, values[i]);
        prefix[i + 1] = odd = mod.mul(odd, values[i + 1]);
    }
    if (i < count) {
        prefix[i] = even = mod.mul(even, values[i]);
    }
    const std::uint64_t all = mod.mul(even, odd);
    // Euclid's algorithm shows a shared factor itself (the inverse comes out 0), so no gcd
    // is spent on the common case. (x R)^-1 in form is x^-1 R = to_form(from_form(x R)^-1).
    const std::uint64_t plain_inverse = inverse_mod(mod.from_form(all), mod.modulus());
    if (plain_inverse == 0) {
        // Every prime of n shared, as where a curve's stage 1 found them all: a product of 0
        // would read as none shared, and the curves would go on from inverses of 0.
        return all != 0 ? all : mod.modulus();
    }
    const std::uint64_t inverse = mod.to_form(plain_inverse);
    // The inverses of the two chains' products, each taken down its chain.
    std::uint64_t even_inverse = mod.mul(inverse, odd);
    std::uint64_t odd_inverse = mod.mul(inverse, even);
    const auto unwind = [&](std::size_t place, std::uint64_t& chain_inverse) {
        const std::uint64_t value = values[place];
        values[place] = place < 2 ? chain_inverse : mod.mul(chain_inverse, prefix[place - 2]);
        chain_inverse = mod.mul(chain_inverse, value);
    };
    i = count;
    if (i % 2 != 0) {
        unwind(--i, even_inverse);
    }
    while (i != 0) {
        i -= 2;
        unwind(i + 1, odd_inverse);
        unwind(i, even_inverse);
    }
    return 0;
}

// Stage 2 for the stage 1 point q: the product over the plan's (g, j) pairs of x(gD q) - x(j q),
// which vanishes modulo p when gD q = +-j q on the curve modulo p. All the points are brought
// to Z = 1 by one batch inversion, so a pair costs one subtraction and one product. In two
// parts, so that the inversion can take in other values too: the points (stage2_points); then
// the product, from the inverses of their Z.

// z_inverses[i] is 1 / points[i].z, in form.
template <typename Arithmetic, std::size_t Size>
std::uint64_t stage2_finish(const StagePlan& plan, const Arithmetic& mod,
                            const std::array<Point, max_stage2_points>& points,
                            const std::array<std::uint64_t, Size>& z_inverses) noexcept {
    const std::size_t babies = plan.babies.size();
    std::array<std::uint64_t, max_stage2_points> x;
    const std::size_t count = babies + plan.giant_count();
    for (std::size_t i = 0; i < count; ++i) {
        x[i] = mod.mul(points[i].x, z_inverses[i]);
    }
    return pairs_product(mod, plan, x.data() + babies, x.data());
}

template <typename Arithmetic>
std::uint64_t stage2_product(const StagePlan& plan, const Arithmetic& mod,
                             const Curve<Arithmetic>& curve, Point q) noexcept {
    std::array<Point, max_stage2_points> points;  // the first count written
    const std::size_t count = stage2_points(plan, curve, q, points);
    std::array<std::uint64_t, max_stage2_points> z;
    for (std::size_t i = 0; i < count; ++i) {
        z[i] = points[i].z;
    }
    if (const std::uint64_t shared = invert_all(mod, z, count); shared != 0) {
        return shared;
    }
    return stage2_finish(plan, mod, points, z);
}

// A curve of the family up to its one inversion. Its odd multiples for stage 1's table do not
// read d, so one inversion serves a24, d and the table (Montgomery's trick).
using Setup = CurveStart<std::uint64_t>;

// What the inversion takes: with their inverses come a24, d = (1 - a24) / a24 and the table.
constexpr std::size_t denominator_count = 6;
template <typename Residue>
std::array<Residue, denominator_count> denominators(const CurveStart<Residue>& setup) noexcept {
    return {setup.a24_denominator, setup.a24_numerator, setup.odd[0].z,
            setup.odd[1].z,        setup.odd[2].z,      setup.odd[3].z};
}

template <typename Arithmetic>
SetupConstants<std::uint64_t> setup_constants(const Arithmetic& mod) noexcept {
    return {mod.to_form(4), mod.to_form(5), mod.to_form(16), mod.to_form(128)};
}

template <typename Arithmetic>
Setup set_up(const Arithmetic& mod, const SetupConstants<std::uint64_t>& constants,
             const Sigma& sigma) noexcept {
    return suyama_curve(mod, constants, sigma.numerator, sigma.denominator, sigma.root);
}

// A curve carried through stage 1: its Montgomery form for stage 2 and the stage 1 point on it.
struct Stage1Outcome {
    std::uint64_t a24 = 0;
    Point q{};
};

// The curves go through stage 1 Width at a time. It is a chain of doublings, each waiting on
// the one before, that leaves the multiplier idle much of the time: a second curve stepping
// through the same multiplier fills it. The curves of a group share their setups' inversion.

// inverses: those of each setup's denominators() in turn, from index first on.
template <std::size_t Width, typename Arithmetic, std::size_t Size>
std::array<Stage1Outcome, Width> stage1_from(const Arithmetic& mod,
                                             const std::array<Setup, Width>& setups,
                                             const std::array<std::uint64_t, Size>& inverses,
                                             std::size_t first, const StagePlan& plan) noexcept {
    const EdwardsCurve<Arithmetic> edwards(mod);
    std::array<typename EdwardsCurve<Arithmetic>::Table, Width> tables;
    std::array<ExtendedPoint<std::uint64_t>, Width> start{};
    std::array<Stage1Outcome, Width> outcomes{};
    const auto top = static_cast<std::size_t>(plan.digits.back() / 2);
    for (std::size_t lane = 0; lane < Width; ++lane) {
        const Setup& setup = setups[lane];
        const std::size_t at = first + lane * denominator_count;
        outcomes[lane].a24 = mod.mul(setup.a24_numerator, inverses[at]);
        const std::uint64_t edwards_d =
            mod.mul(mod.sub(setup.a24_denominator, setup.a24_numerator), inverses[at + 1]);
        const std::uint64_t two_d = mod.add(edwards_d, edwards_d);
        // The odd multiples at Z = 1, as the affine addition reads them.
        std::array<Addend<std::uint64_t>, 4> odd{};
        for (std::size_t i = 0; i < setup.odd.size(); ++i) {
            const std::uint64_t inverse = inverses[at + 2 + i];
            const std::uint64_t x = mod.mul(setup.odd[i].x, inverse);
            const std::uint64_t y = mod.mul(setup.odd[i].y, inverse);
            odd[i] = {mod.sub(y, x), mod.add(y, x), mod.mul(two_d, mod.mul(x, y)), 0};
            if (i == top) {
                start[lane] = {x, y, mod.one(), 0};
            }
        }
        tables[lane] = edwards.signed_table(odd);
    }
    const std::array<ExtendedPoint<std::uint64_t>, Width> kp =
        edwards.template multiply<true>(tables, start, plan.digits);
    for (std::size_t lane = 0; lane < Width; ++lane) {
        outcomes[lane].q = to_montgomery_form(mod, kp[lane]);
    }
    return outcomes;
}

// Writes the denominators of setups into values from place on; returns where they end.
template <std::size_t Width, std::size_t Size>
std::size_t place_denominators(const std::array<Setup, Width>& setups,
                               std::array<std::uint64_t, Size>& values,
                               std::size_t place) noexcept {
    for (const Setup& setup : setups) {
        for (const std::uint64_t denominator : denominators(setup)) {
            values[place++] = denominator;
        }
    }
    return place;
}

// The groups of curves one after another. A curve's stage 2 and the next group's setups each
// end in a modular inversion, a long chain of Euclid's divisions, and neither waits on the
// other: they share one, the next setups' denominators inverted with the group's last Z.
template <std::size_t Width, typename Arithmetic>
std::uint64_t ecm_in(const StagePlan& plan, const Arithmetic& mod, unsigned& curves) noexcept {
    const std::uint64_t n = mod.modulus();
    SigmaFamily family(mod);
    const SetupConstants<std::uint64_t> constants = setup_constants(mod);
    std::array<Setup, Width> setups{};
    std::uint64_t drawn = 0;
    // Sets up the next group of curves; false once ecm_max_curves are drawn, or when the family
    // is stuck modulo every prime at once.
    const auto draw = [&] {
        if (drawn + Width > ecm_max_curves) {
            return false;
        }
        for (Setup& setup : setups) {
            Sigma sigma{};
            if (family.next(sigma) != 0) {
                return false;
            }
            setup = set_up(mod, constants, sigma);
        }
        drawn += Width;
        return true;
    };
    if (!draw()) {
        return 0;
    }
    std::array<std::uint64_t, max_stage2_points + Width * denominator_count> inverses;
    std::size_t setup_inverses = 0;  // where the setups' inverses start in inverses
    bool inverted = false;           // whether they are there
    std::uint64_t whole_finds = 0;
    for (;;) {
        if (!inverted) {
            setup_inverses = 0;
            const std::size_t count = place_denominators(setups, inverses, 0);
            if (const std::uint64_t shared = invert_all(mod, inverses, count); shared != 0) {
                // A denominator of a setup shares a factor with n.
                if (const std::uint64_t d = gcd(shared, n); d != n) {
                    return d;
                }
                if (!draw()) {
                    return 0;
                }
                continue;
            }
        }
        const std::array<Stage1Outcome, Width> outcomes =
            stage1_from<Width>(mod, setups, inverses, setup_inverses, plan);
        curves += Width;
        const bool more = draw();
        inverted = false;
        // Stage 1 alone splits about one large curve in a hundred. Its point is then at infinity
        // modulo p, and so is every multiple, which stage 2's batch inversion shows before the
        // pairs: cheaper than a gcd after every stage 1. The small curves' stage 1 splits
        // often enough to keep its gcd. Each curve's stage 2 has its own inversion, so that
        // none is spent on a curve after the one that splits n; the last one's inverts the
        // next setups' denominators too.
        for (std::size_t lane = 0; lane < Width; ++lane) {
            const Stage1Outcome& outcome = outcomes[lane];
            std::uint64_t d = plan.gcd_after_stage1 ? gcd(outcome.q.z, n) : 1;
            if (d == 1) {
                const Curve<Arithmetic> curve(mod, outcome.a24);
                std::array<Point, max_stage2_points> points;  // the first count written
                const std::size_t count = stage2_points(plan, curve, outcome.q, points);
                for (std::size_t i = 0; i < count; ++i) {
                    inverses[i] = points[i].z;
                }
                const bool with_setups = more && lane + 1 == Width;
                const std::size_t total =
                    with_setups ? place_denominators(setups, inverses, count) : count;
                if (const std::uint64_t shared = invert_all(mod, inverses, total); shared != 0) {
                    // A Z of stage 2 or a denominator of the next setups shares a factor with
                    // n. Where the gcd is n, stage 2 goes on alone, and the setups are
                    // inverted anew.
                    d = gcd(shared, n);
                    if (d == n) {
                        d = gcd(stage2_product(plan, mod, curve, outcome.q), n);
                    }
                } else {
                    d = gcd(stage2_finish(plan, mod, points, inverses), n);
                    setup_inverses = count;
                    inverted = with_setups;
                }
            }
            // Stage 2 takes in what stage 1 found and reaches further: on a number made of a
            // few primes near 2^12, or of a prime's power beside another prime, it finds every
            // one of them on many curves, and only stage 1, which reaches fewer, parts them.
            if (d == n && !plan.gcd_after_stage1) {
                d = gcd(outcome.q.z, n);
            }
            if (d != 1 && d != n) {
                return d;
            }
            if (d == n && ++whole_finds == ecm_max_whole_finds) {
                return 0;
            }
        }
        if (!more) {
            return 0;
        }
    }
}

// Below SignedMontgomery's limit the curves run on signed residues with no inversion, as the
// vector lanes run them: a24 and d stay fractions, stage 1's table projective, and stage 2
// compares X_g Z_j with X_j Z_g. Above it, on residues in [0, n), where a sum or a difference
// costs a test, they bring their points to Z = 1 (ecm_in). Either way two curves go through
// stage 1 side by side, its chain of doublings leaving the multiplier idle for much of each step,
// and each then has its own stage 2, so that none runs after the curve that splits n.
constexpr std::size_t curves_together = 2;
static_assert(ecm_small_plan.curves_together == curves_together &&
              ecm_large_plan.curves_together == curves_together);
static_assert(ecm_max_curves % curves_together == 0);

using SignedResidue = SignedMontgomery::Residue;
using SignedSetups = std::array<CurveStart<SignedResidue>, curves_together>;

// Suyama's family drawn in the lazy arithmetic, whose residues, below 2n, are the signed
// arithmetic's as they stand, and set up on signed residues.
class SignedCurves {
public:
    explicit SignedCurves(std::uint64_t n) noexcept
        : lazy_(n),
          mod_(n),
          family_(lazy_),
          constants_{signed_constant(4), signed_constant(5), signed_constant(16),
                     signed_constant(128)} {}

    [[nodiscard]] const SignedMontgomery& arithmetic() const noexcept { return mod_; }
    [[nodiscard]] SignedResidue one() const noexcept {
        return SignedMontgomery::from_lazy(lazy_.one());
    }

    /// The next group of curves; false once the family is stuck modulo every prime at once.
    [[nodiscard]] bool draw(SignedSetups& setups) noexcept {
        for (CurveStart<SignedResidue>& setup : setups) {
            Sigma sigma{};
            if (family_.next(sigma) != 0) {
                return false;
            }
            setup = suyama_curve(mod_, constants_, SignedMontgomery::from_lazy(sigma.numerator),
                                 SignedMontgomery::from_lazy(sigma.denominator),
                                 SignedMontgomery::from_lazy(sigma.root));
        }
        return true;
    }

    /// Stage 2's product for the curve of setup from its stage 1 point, q.
    [[nodiscard]] SignedResidue stage2(const CurveStart<SignedResidue>& setup,
                                       const MontgomeryPoint<SignedResidue>& q,
                                       const StagePlan& plan) const noexcept {
        return projective_stage2(mod_, setup, q, plan, one());
    }

private:
    [[nodiscard]] SignedResidue signed_constant(std::uint64_t x) const noexcept {
        return SignedMontgomery::from_lazy(lazy_.to_form(x));
    }

    LazyMontgomery lazy_;
    SignedMontgomery mod_;
    SigmaFamily<LazyMontgomery> family_;
    SetupConstants<SignedResidue> constants_;
};

std::uint64_t signed_ecm(std::uint64_t n, const StagePlan& plan, unsigned& curves) noexcept {
    SignedCurves family(n);
    const SignedMontgomery& mod = family.arithmetic();
    SignedSetups setups;
    std::uint64_t whole_finds = 0;
    for (std::uint64_t drawn = 0; drawn < ecm_max_curves && family.draw(setups);
         drawn += curves_together) {
        const std::array<MontgomeryPoint<SignedResidue>, curves_together> reached =
            projective_stage1<curves_together>(mod, setups, plan);
        curves += curves_together;
        for (std::size_t i = 0; i < curves_together; ++i) {
            const SignedResidue product = family.stage2(setups[i], reached[i], plan);
            std::uint64_t d = gcd(mod.canonical(product), n);
            if (d == n) {
                d = gcd(mod.canonical(reached[i].z), n);  // what stage 1 alone found, as above
            }
            if (d != 1 && d != n) {
                return d;
            }
            if (d == n && ++whole_finds == ecm_max_whole_finds) {
                return 0;
            }
        }
    }
    return 0;
}

// The curve goes through stage 1 in its lane beside the others of its group, as ecm_in() runs
// it. Each setup is inverted alone, so that the trace's setup value is its own curve's; where
// another curve of the group fails its setup, or the family stops before it, the traced curve
// takes that lane too.
template <std::size_t Width, typename Arithmetic>
CurveTrace trace_in(const StagePlan& plan, const Arithmetic& mod,
                    std::uint64_t curve_number) noexcept {
    const std::size_t lane = curve_number % Width;
    const std::uint64_t first = curve_number - lane;
    SigmaFamily family(mod);
    const SetupConstants<std::uint64_t> constants = setup_constants(mod);
    std::array<Setup, Width> setups{};
    std::array<std::uint64_t, Width * denominator_count> inverses{};
    std::array<bool, Width> ready{};
    for (std::uint64_t i = 0; i < first + Width; ++i) {
        Sigma sigma{};
        if (const std::uint64_t d = family.next(sigma); d != 0) {
            if (i <= curve_number) {
                return {d, 0, 0};
            }
            break;
        }
        if (i < first) {
            continue;
        }
        const Setup setup = set_up(mod, constants, sigma);
        std::array<std::uint64_t, denominator_count> own = denominators(setup);
        if (const std::uint64_t shared = invert_all(mod, own, own.size()); shared != 0) {
            if (i == curve_number) {
                return {mod.from_form(shared), 0, 0};
            }
            continue;
        }
        const auto at = static_cast<std::size_t>(i - first);  // below Width
        setups[at] = setup;
        for (std::size_t j = 0; j < own.size(); ++j) {
            inverses[at * denominator_count + j] = own[j];
        }
        ready[at] = true;
    }
    for (std::size_t other = 0; other < Width; ++other) {
        if (!ready[other]) {
            setups[other] = setups[lane];
            for (std::size_t j = 0; j < denominator_count; ++j) {
                inverses[other * denominator_count + j] = inverses[lane * denominator_count + j];
            }
        }
    }
    const Stage1Outcome outcome = stage1_from<Width>(mod, setups, inverses, 0, plan)[lane];
    const Curve<Arithmetic> curve(mod, outcome.a24);
    return {1, mod.from_form(outcome.q.z),
            mod.from_form(stage2_product(plan, mod, curve, outcome.q))};
}

// The curve curve_number-th, beside the other of its group, as signed_ecm() runs it. Its
// setup's value is 1 where the denominators ecm_in() would invert are units modulo n, and their
// product otherwise (where signed_ecm() carries on, every coordinate 0 modulo the primes they
// share with n); n where the family stopped before its group.
CurveTrace signed_trace(std::uint64_t n, const StagePlan& plan,
                        std::uint64_t curve_number) noexcept {
    SignedCurves curves(n);
    const SignedMontgomery& mod = curves.arithmetic();
    SignedSetups setups;
    for (std::uint64_t group = 0; group <= curve_number / curves_together; ++group) {
        if (!curves.draw(setups)) {
            return {n, 0, 0};
        }
    }
    const std::size_t lane = curve_number % curves_together;
    const CurveStart<SignedResidue>& setup = setups[lane];
    SignedResidue shared = curves.one();
    for (const SignedResidue denominator : denominators(setup)) {
        shared = mod.mul(shared, denominator);
    }
    if (const std::uint64_t denominators = mod.canonical(shared); gcd(denominators, n) != 1) {
        return {denominators, 0, 0};
    }
    const MontgomeryPoint<SignedResidue> reached =
        projective_stage1<curves_together>(mod, setups, plan)[lane];
    const SignedResidue product = curves.stage2(setup, reached, plan);
    return {1, mod.canonical(reached.z), mod.canonical(product)};
}

}  // namespace

const StagePlan& ecm_plan(EcmReach reach) noexcept {
    switch (reach) {
        case EcmReach::small:
            return ecm_small_plan;
        case EcmReach::large:
            break;
    }
    return ecm_large_plan;
}

std::uint64_t ecm(std::uint64_t n, EcmReach reach, unsigned& curves) noexcept {
    const StagePlan& plan = ecm_plan(reach);
    return n < SignedMontgomery::limit ? ecm_signed(n, plan, curves)
                                       : ecm_inverting(n, plan, curves);
}

// What ecm() asks of n: a prime has no factor to find, and the family's setup needs its
// constants (4, 5, 16, 128 and the curves' small sigma) units; a square would leave every curve
// finding both of its primes at once.
bool curves_may_take(std::uint64_t n) noexcept {
    return n % 2 == 1 && !is_prime(n) &&
           least_dividing(trial_divisors, n) == trial_divisors.size() &&
           square_root_if_square(n) == 0;
}

std::uint64_t ecm_signed(std::uint64_t n, const StagePlan& plan, unsigned& curves) noexcept {
    // Past the limit the signed products outgrow their bound and come out wrong, silently.
    assert(curves_may_take(n) && n < SignedMontgomery::limit);
    return signed_ecm(n, plan, curves);
}

std::uint64_t ecm_inverting(std::uint64_t n, const StagePlan& plan, unsigned& curves) noexcept {
    assert(curves_may_take(n));
    return ecm_in<curves_together>(plan, Montgomery(n), curves);
}

CurveTrace ecm_curve_trace(std::uint64_t n, EcmReach reach, std::uint64_t curve_number,
                           bool inverting) noexcept {
    const StagePlan& plan = ecm_plan(reach);
    return n < SignedMontgomery::limit && !inverting
               ? signed_trace(n, plan, curve_number)
               : trace_in<curves_together>(plan, Montgomery(n), curve_number);
}

CurveTrace ecm_curve_trace(std::uint64_t n, const StagePlan& plan,
                           std::uint64_t curve_number) noexcept {
    return signed_trace(n, plan, curve_number);
}

}  // namespace tricount::detail
