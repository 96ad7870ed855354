// The Suyama parameters the elliptic curve method draws its curves from.
//
// Suyama's curve for sigma (u = sigma^2 - 5, v = 4 sigma) has A + 2 = (v - u)^3 (v + 3u) /
// (4 u^3 v) and the start point x0 = u^3 / v^3 on B y^2 = x^3 + A x^2 + x. Up to a square,
// -(A + 2) / B is (sigma - 5)(sigma + 1)(sigma + 3)(3 sigma - 5). Where that is a square too,
// the point (1, sqrt((A + 2) / B)) of order 4 is defined over Q(i); such curves, sigma = 11
// the first of them, split about 8% more primes than the others at the same bounds (measured
// over 20,000 primes of 32 bits, for every curve of the family up to height 2^63, against
// 400 integer sigma; the spread among the integer sigma is no more than chance).
//
// R. Barbulescu, J. W. Bos, C. Bouvier, T. Kleinjung, P. L. Montgomery, "Finding ECM-friendly
// curves through a study of Galois properties", ANTS X (2012), describe the effect.
//
// The quartic s^2 = (sigma - 5)(sigma + 1)(sigma + 3)(3 sigma - 5) is, by sigma = 5 + 480 / X,
// the curve E: Y^2 = (X + 60)(X + 80)(X + 144) with P = (80, 2240), sigma = 11, of infinite
// order. Every kP gives sigma = (5X + 480) / X, and every kP + T, for the point T = (-60, 0) of
// order 2, gives sigma = -(3X + 320) / (X + 32); k = 1 with T gives the singular sigma = -5,
// and the other two points of order 2 give the same curves again. The multiples are worked
// out modulo n, so the family never runs dry, and sigma stays a fraction: Suyama's formulas
// are homogeneous in (u, v) and so in sigma's numerator and denominator. With sigma = a / b,
// the square root of (a - 5b)(a + b)(a + 3b)(3a - 5b) is 480 Y for kP and 224 Y for kP + T.
#pragma once

#include <cstdint>

#include "number/arithmetic.hpp"

namespace tricount::detail {

/// sigma = a / b, and w with w^2 = (a - 5b)(a + b)(a + 3b)(3a - 5b), all in Montgomery form.
struct Sigma {
    std::uint64_t numerator;
    std::uint64_t denominator;
    std::uint64_t root;
};

/// The sigma of the family above modulo n, in order: P, then 2P, 2P + T, 3P, 3P + T, ...
template <typename Arithmetic>
class SigmaFamily {
public:
    explicit SigmaFamily(const Arithmetic& mod) noexcept
        : mod_(mod), x_(mod.sub(0, mod.to_form(44))), y_(mod.to_form(240)) {}  // 2P

    /// Sets sigma to the next one and returns 0; or, when the chord to the next multiple has
    /// no inverse slope modulo n, returns the gcd that showed it (a divisor of n, maybe n).
    [[nodiscard]] std::uint64_t next(Sigma& sigma) noexcept {
        switch (state_) {
            case State::first:
                sigma = {mod_.to_form(11), mod_.one(), mod_.to_form(168)};
                state_ = State::multiple;
                return 0;
            case State::multiple:
                sigma = {mod_.add(mod_.mul(mod_.to_form(5), x_), mod_.to_form(480)), x_,
                         mod_.mul(mod_.to_form(480), y_)};
                state_ = State::translate;
                return 0;
            case State::translate:
                break;
        }
        sigma = {mod_.sub(0, mod_.add(mod_.mul(mod_.to_form(3), x_), mod_.to_form(320))),
                 mod_.add(x_, mod_.to_form(32)), mod_.mul(mod_.to_form(224), y_)};
        state_ = State::multiple;
        return add_p();
    }

private:
    enum class State { first, multiple, translate };

    // (x, y) becomes (x, y) + P by the chord: slope (y - 2240) / (x - 80).
    std::uint64_t add_p() noexcept {
        const std::uint64_t p_x = mod_.to_form(80);
        const std::uint64_t run = mod_.from_form(mod_.sub(x_, p_x));
        const std::uint64_t inverse = inverse_mod(run, mod_.modulus());
        if (inverse == 0) {
            return gcd(run, mod_.modulus());
        }
        const std::uint64_t slope =
            mod_.mul(mod_.sub(y_, mod_.to_form(2240)), mod_.to_form(inverse));
        const std::uint64_t x = mod_.sub(mod_.sub(mod_.square(slope), mod_.to_form(284 + 80)), x_);
        y_ = mod_.sub(mod_.mul(slope, mod_.sub(x_, x)), y_);
        x_ = x;
        return 0;
    }

    const Arithmetic& mod_;
    std::uint64_t x_;  // the multiple kP, affine
    std::uint64_t y_;
    State state_ = State::first;
};

}  // namespace tricount::detail
