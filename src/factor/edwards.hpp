// Stage 1 of the elliptic curve method on a twisted Edwards curve -x^2 + y^2 = 1 + d x^2 y^2.
//
// H. Hisil, K. K.-H. Wong, G. Carter, E. Dawson, "Twisted Edwards curves revisited",
// ASIACRYPT 2008: in extended coordinates (X : Y : Z : T), x = X / Z, y = Y / Z, T = XY / Z,
// a doubling costs 4 squarings and 3 products (4 with T, which only an addition reads) and
// adding an affine point 6 products. With the multiplier in signed digits of width 4, one
// digit in five is nonzero, so a bit costs about 8.4 products against 10 on Montgomery's
// ladder. The table of P, 3P, 5P, 7P is built by the same paper's dedicated addition, which
// does not read d, so the setup brings it to Z = 1 with the inversion that gives d. The curve
// is birational to the Montgomery curve B v^2 = u^3 + A u^2 + u with -1 = (A + 2) / B and
// d = (A - 2) / B, by u = (1 + y) / (1 - y), which stage 2 goes on with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "number/compiler.hpp"

namespace tricount::detail {

/// A point in extended coordinates; t is meaningful only where an addition reads it.
struct ExtendedPoint {
    std::uint64_t x;
    std::uint64_t y;
    std::uint64_t z;
    std::uint64_t t;
};

/// A point with Z = 1, in Montgomery form.
struct AffinePoint {
    std::uint64_t x;
    std::uint64_t y;
};

/// -x^2 + y^2 = 1 + d x^2 y^2 modulo n. Only the table of stage 1 reads d, so the curve's
/// arithmetic and the odd multiples of its start point need not wait on it.
template <typename Arithmetic>
class EdwardsCurve {
public:
    explicit EdwardsCurve(const Arithmetic& mod) noexcept : mod_(mod) {}

    /// 2P, with T when WithT.
    template <bool WithT>
    [[nodiscard]] TRICOUNT_ALWAYS_INLINE ExtendedPoint twice(ExtendedPoint p) const noexcept {
        // With s = x^2 + y^2 and g = y^2 - x^2: X = e f, Y = -g s, Z = f g, T = -e s for
        // f = g - 2 z^2, here all negated, which is the same point and saves a negation.
        const std::uint64_t xx = mod_.square(p.x);
        const std::uint64_t yy = mod_.square(p.y);
        const std::uint64_t zz = mod_.square(p.z);
        const std::uint64_t s = mod_.add(xx, yy);
        const std::uint64_t e = mod_.sub(mod_.square(mod_.add(p.x, p.y)), s);
        const std::uint64_t g = mod_.sub(yy, xx);
        const std::uint64_t minus_f = mod_.sub(mod_.add(zz, zz), g);
        return {mod_.mul(e, minus_f), mod_.mul(g, s), mod_.mul(minus_f, g),
                WithT ? mod_.mul(e, s) : 0};
    }

    /// P + Q for Q given as y - x, y + x and 2d x y with Z = 1, without T: a doubling follows.
    [[nodiscard]] TRICOUNT_ALWAYS_INLINE ExtendedPoint
    plus_affine(ExtendedPoint p, std::uint64_t q_y_minus_x, std::uint64_t q_y_plus_x,
                std::uint64_t q_two_d_t) const noexcept {
        const std::uint64_t a = mod_.mul(mod_.sub(p.y, p.x), q_y_minus_x);
        const std::uint64_t b = mod_.mul(mod_.add(p.y, p.x), q_y_plus_x);
        const std::uint64_t c = mod_.mul(p.t, q_two_d_t);
        const std::uint64_t z = mod_.add(p.z, p.z);
        const std::uint64_t e = mod_.sub(b, a);
        const std::uint64_t f = mod_.sub(z, c);
        const std::uint64_t g = mod_.add(z, c);
        return {mod_.mul(e, f), mod_.mul(g, mod_.add(b, a)), mod_.mul(f, g), 0};
    }

    /// P + Q for P != Q, both with T, and the sum with T, without d: the dedicated addition
    /// of Hisil, Wong, Carter and Dawson, 9 products.
    [[nodiscard]] ExtendedPoint plus_other(ExtendedPoint p, ExtendedPoint q) const noexcept {
        const std::uint64_t a = mod_.mul(p.x, q.x);
        const std::uint64_t b = mod_.mul(p.y, q.y);
        const std::uint64_t c = mod_.mul(p.z, q.t);
        const std::uint64_t d = mod_.mul(p.t, q.z);
        const std::uint64_t e = mod_.add(d, c);
        const std::uint64_t f =
            mod_.sub(mod_.add(mod_.mul(mod_.sub(p.x, p.y), mod_.add(q.x, q.y)), b), a);
        const std::uint64_t g = mod_.sub(b, a);  // b + a A with a = -1
        const std::uint64_t h = mod_.sub(d, c);
        return {mod_.mul(e, f), mod_.mul(g, h), mod_.mul(f, g), mod_.mul(e, h)};
    }

    /// P, 3P, 5P, 7P, the multiples stage 1's table holds, in extended coordinates.
    [[nodiscard]] std::array<ExtendedPoint, 4> odd_multiples(ExtendedPoint p) const noexcept {
        const ExtendedPoint p2 = twice<true>(p);
        std::array<ExtendedPoint, 4> odd{p, plus_other(p2, p), {}, {}};
        odd[2] = plus_other(odd[1], p2);
        odd[3] = plus_other(odd[2], p2);
        return odd;
    }

    /// k P on each of Width curves modulo n, for k given by its width-4 signed digits
    /// (StagePlan::digits), from the odd multiples of each P (odd_multiples) brought to Z = 1,
    /// and its curve's 2d. A doubling waits on its squarings and they on the doubling before,
    /// which leaves the multiplier idle for much of each step; the lanes, independent and
    /// stepping through the same digits, fill that time.
    template <std::size_t Width>
    [[nodiscard]] std::array<ExtendedPoint, Width> multiply(
        const std::array<std::array<AffinePoint, 4>, Width>& odd,
        const std::array<std::uint64_t, Width>& two_d,
        std::span<const std::int16_t> digits) const noexcept;

private:
    const Arithmetic& mod_;
};

template <typename Arithmetic>
template <std::size_t Width>
std::array<ExtendedPoint, Width> EdwardsCurve<Arithmetic>::multiply(
    const std::array<std::array<AffinePoint, 4>, Width>& odd,
    const std::array<std::uint64_t, Width>& two_d,
    std::span<const std::int16_t> digits) const noexcept {
    // For digit j the entry (j + 7) / 2 holds jP as y - x, y + x, 2d x y; -P = (-x, y).
    std::array<std::array<std::array<std::uint64_t, 3>, 8>, Width> tables{};
    std::array<ExtendedPoint, Width> q{};
    for (std::size_t lane = 0; lane < Width; ++lane) {
        auto& table = tables[lane];
        for (std::size_t i = 0; i < odd[lane].size(); ++i) {
            const AffinePoint& p = odd[lane][i];
            const std::uint64_t two_d_t = mod_.mul(two_d[lane], mod_.mul(p.x, p.y));
            const std::uint64_t y_minus_x = mod_.sub(p.y, p.x);
            const std::uint64_t y_plus_x = mod_.add(p.y, p.x);
            table[4 + i] = {y_minus_x, y_plus_x, two_d_t};
            table[3 - i] = {y_plus_x, y_minus_x, mod_.sub(0, two_d_t)};
        }
        const AffinePoint& top = odd[lane][static_cast<std::size_t>(digits.back() / 2)];
        q[lane] = {top.x, top.y, mod_.one(), 0};
    }
    for (std::size_t i = digits.size() - 1; i-- != 0;) {
        const int digit = digits[i];
        if (digit == 0) {
            for (ExtendedPoint& point : q) {
                point = twice<false>(point);
            }
        } else {
            const auto entry = static_cast<std::size_t>((digit + 7) / 2);
            for (std::size_t lane = 0; lane < Width; ++lane) {
                const auto& add = tables[lane][entry];
                q[lane] = plus_affine(twice<true>(q[lane]), add[0], add[1], add[2]);
            }
        }
    }
    return q;
}

}  // namespace tricount::detail
