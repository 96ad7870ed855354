// What each curve of the family finds modulo a prime, from the order of its start point there,
// which the oracle works out by counting the points by brute force. Stage 1 finds p exactly
// when that order divides the stage 1 multiplier k; stage 2 when the order of kP is a prime in
// (B1, B2], and never when it is past every number stage 2 compares.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "factor/curves/sigma_family.hpp"
#include "factor/stages/stages.hpp"
#include "number/montgomery.hpp"
#include "oracle.hpp"

namespace tricount::detail::curve_orders {

using oracle::addmod;
using oracle::inverse_mod_prime;
using oracle::mulmod;
using oracle::submod;

// Suyama's curve and start point for sigma = a / b modulo p, from the formulas: u = a^2 - 5b^2,
// v = 4ab, x0 = u^3 / v^3, A + 2 = (v - u)^3 (3u + v) / (4 u^3 v); B puts (x0, 1) on the curve.
// None when the curve is singular or the point is not defined.
struct StartPoint {
    oracle::MontgomeryCurve curve;
    oracle::CurvePoint point;
};

inline std::optional<StartPoint> suyama(std::uint64_t a, std::uint64_t b, std::uint64_t p) {
    const std::uint64_t u = submod(mulmod(a, a, p), mulmod(5, mulmod(b, b, p), p), p);
    const std::uint64_t v = mulmod(4, mulmod(a, b, p), p);
    const std::uint64_t u3 = mulmod(u, mulmod(u, u, p), p);
    const std::uint64_t v3 = mulmod(v, mulmod(v, v, p), p);
    if (u == 0 || v == 0) {
        return std::nullopt;
    }
    const std::uint64_t v_minus_u = submod(v, u, p);
    const std::uint64_t a_plus_2 =
        mulmod(mulmod(mulmod(v_minus_u, mulmod(v_minus_u, v_minus_u, p), p),
                      addmod(mulmod(3, u, p), v, p), p),
               inverse_mod_prime(mulmod(4, mulmod(u3, v, p), p), p), p);
    const std::uint64_t curve_a = submod(a_plus_2, 2, p);
    if (mulmod(curve_a, curve_a, p) == 4) {
        return std::nullopt;
    }
    const std::uint64_t x0 = mulmod(u3, inverse_mod_prime(v3, p), p);
    const std::uint64_t f =
        mulmod(x0, addmod(addmod(mulmod(x0, x0, p), mulmod(curve_a, x0, p), p), 1, p), p);
    if (f == 0) {
        // (x0, 0) has order 2 on every twist; give it a curve on which it lies.
        return StartPoint{{curve_a, 1, p}, std::array<std::uint64_t, 2>{x0, 0}};
    }
    return StartPoint{{curve_a, f, p}, std::array<std::uint64_t, 2>{x0, 1}};
}

// The order of kP from the order of P, k the stage 1 multiplier for b1: each prime q <= b1
// loses the largest power of q up to b1.
inline std::uint64_t order_after_stage1(std::uint64_t order, std::uint32_t b1) {
    for (std::uint64_t q = 2; q <= b1; ++q) {
        if (!oracle::is_prime_by_trial(q)) {
            continue;
        }
        for (std::uint64_t power = q; power <= b1 && order % q == 0; power *= q) {
            order /= q;
        }
    }
    return order;
}

enum class Reached { stage1, stage2, never, either };

inline Reached reached(std::uint64_t order, std::uint32_t b1, std::uint32_t b2,
                       std::uint32_t giant_step) {
    const std::uint64_t rest = order_after_stage1(order, b1);
    if (rest == 1) {
        return Reached::stage1;
    }
    if (rest > b1 && rest <= b2 && oracle::is_prime_by_trial(rest)) {
        return Reached::stage2;
    }
    // Stage 2 compares the multiples j, g D and g D -/+ j of kP, all below B2 + D; it may
    // happen on a multiple of a smaller order.
    return rest >= std::uint64_t{b2} + giant_step ? Reached::never : Reached::either;
}

inline Reached reached(std::uint64_t order, const StagePlan& bounds) {
    return reached(order, bounds.b1, bounds.b2, bounds.giant_step);
}

// The sigma the family draws curve_number-th modulo p, as plain residues.
inline std::array<std::uint64_t, 2> family_sigma(std::uint64_t p, std::uint64_t curve_number) {
    const Montgomery mod(p);
    SigmaFamily family(mod);
    Sigma sigma{};
    for (std::uint64_t i = 0; i <= curve_number; ++i) {
        EXPECT_EQ(family.next(sigma), 0U) << p;
    }
    return {mod.from_form(sigma.numerator), mod.from_form(sigma.denominator)};
}

/// What one curve of the family finds modulo p at a reach, by the order of its start point.
enum class Find {
    stage1,   // stage 1 reaches the order
    stage2,   // stage 2 does, and not stage 1
    nothing,  // neither
    unknown,  // the oracle cannot tell: a setup that divides by 0 modulo p, or an order whose
              // rest after stage 1 stage 2 may meet on a multiple of a smaller one
};

/// Curve curve_number of the family modulo the prime p (above 6), to the bounds of plan.
inline Find find(std::uint64_t p, std::uint64_t curve_number, const StagePlan& plan) {
    const auto [a, b] = family_sigma(p, curve_number);
    // Every denominator of the setup's formulas (curve_arithmetic.inc), and the start point's
    // y = (u^3 - v^3) / (u^3 + v^3) on the Edwards form, must be a unit modulo p.
    const std::uint64_t u = submod(mulmod(a, a, p), mulmod(5, mulmod(b, b, p), p), p);
    const std::uint64_t v = mulmod(4, mulmod(a, b, p), p);
    const std::uint64_t u3 = mulmod(u, mulmod(u, u, p), p);
    const std::uint64_t v3 = mulmod(v, mulmod(v, v, p), p);
    for (const std::uint64_t unit :
         {a, b, u, v, submod(v, u, p), addmod(mulmod(3, u, p), v, p), submod(a, b, p),
          addmod(a, mulmod(5, b, p), p), addmod(mulmod(a, a, p), mulmod(5, mulmod(b, b, p), p), p),
          addmod(u3, v3, p), submod(u3, v3, p)}) {
        if (unit == 0) {
            return Find::unknown;
        }
    }
    const std::optional<StartPoint> start = suyama(a, b, p);
    if (!start || !start->point || (*start->point)[1] == 0) {
        return Find::unknown;
    }
    const std::uint64_t order =
        oracle::point_order(start->curve, start->point, oracle::point_count(start->curve));
    if (order <= 8) {
        return Find::unknown;  // the table's odd multiples meet themselves
    }
    switch (reached(order, plan)) {
        case Reached::stage1:
            return Find::stage1;
        case Reached::stage2:
            return Find::stage2;
        case Reached::never:
            return Find::nothing;
        case Reached::either:
            break;
    }
    return Find::unknown;
}

/// The ways the curves are searched: eight a batch in the lanes (lane_curves.inc), two a group
/// in the scalar code on signed residues and inverting (ecm.cpp).
enum class Search { lanes, signed_residues, inverting };

/// What a search finds, and the curves it takes through stage 1.
struct SearchOutcome {
    std::uint64_t divisor;  // 0 where it gives up
    unsigned curves;
    std::uint64_t deciding_curve;  // the curve that splits n, or the last it looks at
    bool by_stage2_alone;          // the deciding curve found its prime in stage 2 only
};

/// What the search of the product of the distinct primes finds to the bounds of plan, by the
/// design of the searches: the curves go through stage 1 a group at a time (eight in the lanes,
/// two in the scalar code) and are looked at in the family's order. A curve splits n where the
/// primes it finds are some but not all of them. What it finds is what its stage 2 product
/// shows (stage 1's finds and stage 2's); where that is all of n's primes, the scalar code looks
/// at stage 1's finds alone, and the inverting code, on a plan with a gcd after stage 1, looks at
/// those first. The scalar code gives up at the third curve that finds every prime (whose
/// primes rho finds faster), the lanes never; every search gives up after 200 curves. Nothing
/// where the oracle cannot tell what a curve it looks at finds.
inline std::optional<SearchOutcome> expected_search(const std::vector<std::uint64_t>& primes,
                                                    const StagePlan& plan, Search search) {
    constexpr unsigned max_curves = 200;
    constexpr unsigned whole_finds_to_give_up = 3;
    const unsigned group = search == Search::lanes ? 8 : 2;
    std::uint64_t n = 1;
    for (const std::uint64_t p : primes) {
        n *= p;
    }
    unsigned whole_finds = 0;
    for (unsigned first = 0; first < max_curves; first += group) {
        // A group is set up and goes through stage 1 whole, each curve of it before any is
        // looked at: the product of the primes each curve's stage 1 and both stages find. The
        // inverting search inverts the next group's setups with this one's last stage 2, where
        // a setup that divides by 0 modulo a prime would show that prime.
        const unsigned set_up = search == Search::inverting ? 2 * group : group;
        std::vector<std::uint64_t> stage1(set_up, 1);
        std::vector<std::uint64_t> both(set_up, 1);
        for (unsigned lane = 0; lane < set_up; ++lane) {
            for (const std::uint64_t p : primes) {
                const Find how = find(p, first + lane, plan);
                if (how == Find::unknown) {
                    return std::nullopt;
                }
                stage1[lane] *= how == Find::stage1 ? p : 1;
                both[lane] *= how != Find::nothing ? p : 1;
            }
        }
        for (unsigned lane = 0; lane < group; ++lane) {
            const unsigned curve = first + lane;
            std::uint64_t d = both[lane];
            if (search == Search::inverting && plan.gcd_after_stage1) {
                d = stage1[lane] != 1 ? stage1[lane] : both[lane];
            } else if (search != Search::lanes && d == n) {
                d = stage1[lane];
            }
            if (d != 1 && d != n) {
                return SearchOutcome{d, first + group, curve, stage1[lane] == 1};
            }
            if (search != Search::lanes && d == n && ++whole_finds == whole_finds_to_give_up) {
                return SearchOutcome{0, first + group, curve, false};
            }
        }
    }
    return SearchOutcome{0, max_curves, max_curves - 1, false};
}

}  // namespace tricount::detail::curve_orders
