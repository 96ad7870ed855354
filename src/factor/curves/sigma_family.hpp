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
// So kP can stay in Jacobian coordinates, X / Z^2 and Y / Z^3, with no inversion: a and b
// scale by Z^2 and the root by Z^4. Where kP reaches infinity modulo a prime, Z vanishes
// there, and the curve's setup shows that prime.
#pragma once

#include <cstdint>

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
        : mod_(mod), x_(mod.sub(0, mod.to_form(44))), y_(mod.to_form(240)), z_(mod.one()) {}  // 2P

    /// Sets sigma to the next one and returns 0; or returns n when the multiples of P have
    /// reached infinity modulo every prime of n at once, which no later sigma undoes.
    [[nodiscard]] std::uint64_t next(Sigma& sigma) noexcept {
        if (mod_.from_form(z_) == 0) {
            return mod_.modulus();
        }
        const std::uint64_t zz = mod_.square(z_);
        switch (state_) {
            case State::first:
                sigma = {mod_.to_form(11), mod_.one(), mod_.to_form(168)};
                state_ = State::multiple;
                return 0;
            case State::multiple:
                // (5x + 480) / x, scaled by Z^2.
                sigma = {mod_.add(mod_.mul(mod_.to_form(5), x_), mod_.mul(mod_.to_form(480), zz)),
                         x_, mod_.mul(mod_.to_form(480), mod_.mul(y_, z_))};
                state_ = State::translate;
                return 0;
            case State::translate:
                break;
        }
        // -(3x + 320) / (x + 32), scaled by Z^2.
        sigma = {
            mod_.sub(0, mod_.add(mod_.mul(mod_.to_form(3), x_), mod_.mul(mod_.to_form(320), zz))),
            mod_.add(x_, mod_.mul(mod_.to_form(32), zz)),
            mod_.mul(mod_.to_form(224), mod_.mul(y_, z_))};
        state_ = State::multiple;
        add_p(zz);
        return 0;
    }

private:
    enum class State { first, multiple, translate };

    // kP becomes kP + P by the chord, in Jacobian coordinates; zz = Z^2. With U = 80 Z^2,
    // H = U - X and R = 2240 Z^3 - Y, the slope is R / (Z H), and on Y^2 = X^3 + 284 X^2 + ...
    // X' = R^2 - 284 (Z H)^2 - (X + U) H^2, Y' = R (X H^2 - X') - Y H^3, Z' = Z H.
    void add_p(std::uint64_t zz) noexcept {
        const std::uint64_t u = mod_.mul(mod_.to_form(80), zz);
        const std::uint64_t h = mod_.sub(u, x_);
        const std::uint64_t r = mod_.sub(mod_.mul(mod_.to_form(2240), mod_.mul(zz, z_)), y_);
        const std::uint64_t hh = mod_.square(h);
        const std::uint64_t hhh = mod_.mul(hh, h);
        const std::uint64_t z = mod_.mul(z_, h);
        const std::uint64_t x =
            mod_.sub(mod_.sub(mod_.square(r), mod_.mul(mod_.to_form(284), mod_.square(z))),
                     mod_.mul(mod_.add(x_, u), hh));
        y_ = mod_.sub(mod_.mul(r, mod_.sub(mod_.mul(x_, hh), x)), mod_.mul(y_, hhh));
        x_ = x;
        z_ = z;
    }

    const Arithmetic& mod_;
    std::uint64_t x_;  // the multiple kP, Jacobian
    std::uint64_t y_;
    std::uint64_t z_;
    State state_ = State::first;
};

}  // namespace tricount::detail
