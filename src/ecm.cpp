// Lenstra's elliptic curve method, sized for factors below 2^32.
//
// H. W. Lenstra, "Factoring integers with elliptic curves", Ann. of Math. 126 (1987).
// Curves are in Montgomery's form By^2 = x^3 + Ax^2 + x with X:Z coordinates, so neither
// doubling nor differential addition needs an inversion (P. L. Montgomery, "Speeding the
// Pollard and elliptic curve methods of factorization", Math. Comp. 48 (1987)). Suyama's
// parametrization gives group orders divisible by 12. Stage 1 multiplies a point by every
// prime power up to B1; stage 2 catches one further prime up to B2 with the baby-step
// giant-step continuation, one product per pair of primes g*D -/+ j.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "arithmetic.hpp"
#include "compiler.hpp"
#include "montgomery.hpp"
#include "primes.hpp"
#include "split.hpp"
#include "wide.hpp"

namespace tricount::detail {

namespace {

// Bounds for factors near 2^32, chosen by measuring B1 from 125 to 400 and B2 from 15 B1
// to 40 B1: about six curves find such a factor on average.
constexpr std::uint32_t stage1_bound = 200;
constexpr std::uint32_t stage2_bound = 5000;
constexpr std::uint32_t giant_step = 2 * 3 * 5 * 7;  // D
constexpr std::uint64_t max_curves = 200;

// The stage 1 multiplier k, the product of p^floor(log_p B1) over the primes p <= B1, as
// 64-bit words, least significant first. log2 k is about 1.44 B1.
constexpr auto stage1_multiplier = [] {
    constexpr auto primes = primes_below<stage1_bound + 1>();
    std::array<std::uint64_t, (2 * stage1_bound) / 64 + 2> words{};
    std::size_t size = 1;
    words[0] = 1;
    for (const std::uint64_t p : primes) {
        std::uint64_t power = p;
        while (power * p <= stage1_bound) {
            power *= p;
        }
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // (2^64 - 1)^2 + 2^64 - 1 < 2^128: the carry never overflows.
            const u128 product = wide_product(words[i], power) + carry;
            words[i] = low_word(product);
            carry = high_word(product);
        }
        if (carry != 0) {
            words[size++] = carry;
        }
    }
    return std::pair{words, size};
}();

// The odd j < D/2 coprime to D: the baby steps. A prime q > D is g*D - j or g*D + j.
constexpr auto baby_steps = [] {
    std::array<std::uint32_t, 24> steps{};  // phi(210) / 2
    std::size_t count = 0;
    for (std::uint32_t j = 1; j < giant_step / 2; j += 2) {
        if (j % 3 != 0 && j % 5 != 0 && j % 7 != 0) {
            steps[count++] = j;
        }
    }
    return steps;
}();

struct Stage2Pair {
    std::uint16_t giant;  // g
    std::uint8_t baby;    // index of j in baby_steps
};

// The (g, j) for which g*D - j or g*D + j is a prime in (B1, B2], ascending in g.
constexpr auto stage2_pairs = [] {
    constexpr auto primes = primes_below<stage2_bound + giant_step>();
    std::array<bool, stage2_bound + giant_step> prime{};
    for (const std::uint32_t p : primes) {
        prime[p] = true;
    }
    const auto wanted = [&](std::uint32_t q) {
        return q > stage1_bound && q <= stage2_bound && prime[q];
    };
    std::array<Stage2Pair, primes.size()> pairs{};  // at most one pair per prime
    std::size_t count = 0;
    for (std::uint32_t g = 1; g * giant_step <= stage2_bound + giant_step / 2; ++g) {
        for (std::size_t b = 0; b < baby_steps.size(); ++b) {
            const std::uint32_t j = baby_steps[b];
            if (wanted(g * giant_step - j) || wanted(g * giant_step + j)) {
                pairs[count++] = {static_cast<std::uint16_t>(g), static_cast<std::uint8_t>(b)};
            }
        }
    }
    return std::pair{pairs, count};
}();

struct Point {
    std::uint64_t x;
    std::uint64_t z;
};

// Montgomery-form arithmetic on one curve modulo n; a24 = (A + 2) / 4 in Montgomery form.
class Curve {
public:
    Curve(const Montgomery& mod, std::uint64_t a24) noexcept : mod_(mod), a24_(a24) {}

    // 2P: 2 squarings and 3 products.
    [[nodiscard]] Point twice(Point p) const noexcept {
        return twice_from(mod_.add(p.x, p.z), mod_.sub(p.x, p.z));
    }

    // P + Q from P, Q and P - Q: 2 squarings and 4 products.
    [[nodiscard]] Point sum(Point p, Point q, Point difference) const noexcept {
        return sum_from(mod_.add(p.x, p.z), mod_.sub(p.x, p.z), mod_.add(q.x, q.z),
                        mod_.sub(q.x, q.z), difference);
    }

    // kP and (k+1)P for k >= 1 by Montgomery's ladder: the two stay P apart.
    [[nodiscard]] std::pair<Point, Point> ladder(Point p, std::uint64_t k) const noexcept {
        Point low = p;
        Point high = twice(p);
        for (int bit = 62 - std::countl_zero(k); bit >= 0; --bit) {
            step(low, high, p, ((k >> static_cast<unsigned>(bit)) & 1U) != 0);
        }
        return {low, high};
    }

    // The stage 1 multiple k (x : 1); with the difference's Z = 1 each step saves a product.
    [[nodiscard]] Point stage1(std::uint64_t x) const noexcept {
        const auto& [words, size] = stage1_multiplier;
        const Point p{x, mod_.one()};
        Point low = p;
        Point high = twice(p);
        const std::uint64_t top = words[size - 1];
        for (int bit = 62 - std::countl_zero(top); bit >= 0; --bit) {
            step(low, high, p, ((top >> static_cast<unsigned>(bit)) & 1U) != 0);
        }
        for (std::size_t w = size - 1; w-- != 0;) {
            for (int bit = 63; bit >= 0; --bit) {
                step(low, high, p, ((words[w] >> static_cast<unsigned>(bit)) & 1U) != 0);
            }
        }
        return low;
    }

private:
    // The point (X : Z) given as X + Z and X - Z.
    [[nodiscard]] TRICOUNT_ALWAYS_INLINE Point twice_from(std::uint64_t plus,
                                                          std::uint64_t minus) const noexcept {
        const std::uint64_t plus2 = mod_.square(plus);
        const std::uint64_t minus2 = mod_.square(minus);
        const std::uint64_t four_xz = mod_.sub(plus2, minus2);
        return {mod_.mul(plus2, minus2),
                mod_.mul(four_xz, mod_.add(minus2, mod_.mul(a24_, four_xz)))};
    }

    [[nodiscard]] TRICOUNT_ALWAYS_INLINE Point sum_from(std::uint64_t p_plus, std::uint64_t p_minus,
                                                        std::uint64_t q_plus, std::uint64_t q_minus,
                                                        Point difference) const noexcept {
        const std::uint64_t u = mod_.mul(p_minus, q_plus);
        const std::uint64_t v = mod_.mul(p_plus, q_minus);
        const std::uint64_t x = mod_.square(mod_.add(u, v));
        return {difference.z == mod_.one() ? x : mod_.mul(difference.z, x),
                mod_.mul(difference.x, mod_.square(mod_.sub(u, v)))};
    }

    // One ladder step: (low, high) = (jP, (j+1)P) becomes (2jP, (2j+1)P) or ((2j+1)P, (2j+2)P).
    // The sum and the doubling share the sums and differences of the coordinates.
    TRICOUNT_ALWAYS_INLINE void step(Point& low, Point& high, Point p, bool bit) const noexcept {
        const std::uint64_t low_plus = mod_.add(low.x, low.z);
        const std::uint64_t low_minus = mod_.sub(low.x, low.z);
        const std::uint64_t high_plus = mod_.add(high.x, high.z);
        const std::uint64_t high_minus = mod_.sub(high.x, high.z);
        const Point between = sum_from(low_plus, low_minus, high_plus, high_minus, p);
        if (bit) {
            high = twice_from(high_plus, high_minus);
            low = between;
        } else {
            low = twice_from(low_plus, low_minus);
            high = between;
        }
    }

    const Montgomery& mod_;
    std::uint64_t a24_;
};

// Replaces each value (Montgomery form) by its inverse with one modular inversion
// (Montgomery's trick: 3 products a value). When one value shares a factor with n, returns
// the product of all, whose gcd with n then shows it; otherwise returns 0.
template <std::size_t Size>
std::uint64_t invert_all(const Montgomery& mod, std::array<std::uint64_t, Size>& values,
                         std::size_t count) noexcept {
    std::array<std::uint64_t, Size> prefix{};  // prefix[i] = values[0] ... values[i]
    std::uint64_t running = mod.one();
    for (std::size_t i = 0; i < count; ++i) {
        running = mod.mul(running, values[i]);
        prefix[i] = running;
    }
    const std::uint64_t plain = mod.from_form(running);
    if (gcd(plain, mod.modulus()) != 1) {
        return running;
    }
    // (x R)^-1 in Montgomery form is x^-1 R = to_form(from_form(x R)^-1).
    std::uint64_t inverse = mod.to_form(inverse_mod(plain, mod.modulus()));
    for (std::size_t i = count; i-- != 0;) {
        const std::uint64_t value = values[i];
        values[i] = i == 0 ? inverse : mod.mul(inverse, prefix[i - 1]);
        inverse = mod.mul(inverse, value);
    }
    return 0;
}

constexpr std::size_t first_giant = stage2_pairs.first[0].giant;
constexpr std::size_t giant_count =
    stage2_pairs.first[stage2_pairs.second - 1].giant + 1 - first_giant;

// Stage 2 for the stage 1 point q: the product over the (g, j) pairs of x(gD q) - x(j q),
// which vanishes modulo p when gD q = +-j q on the curve modulo p. All the points are
// brought to Z = 1 by one batch inversion, so a pair costs one subtraction and one product.
std::uint64_t stage2_product(const Montgomery& mod, const Curve& curve, Point q) noexcept {
    constexpr std::size_t babies = baby_steps.size();
    std::array<Point, babies + giant_count> points{};
    const Point two_q = curve.twice(q);
    Point previous = q;  // (j - 2) q, with (-1) q = q
    Point current = q;   // j q
    for (std::uint32_t j = 1, b = 0; b < babies; j += 2) {
        if (j == baby_steps[b]) {
            points[b++] = current;
        }
        const Point next = curve.sum(current, two_q, previous);
        previous = std::exchange(current, next);
    }
    const Point step = curve.ladder(q, giant_step).first;
    auto [giant, giant_next] = curve.ladder(step, first_giant);  // g D q and (g + 1) D q
    for (std::size_t g = 0; g < giant_count; ++g) {
        points[babies + g] = giant;
        const Point after = curve.sum(giant_next, step, giant);
        giant = std::exchange(giant_next, after);
    }

    std::array<std::uint64_t, babies + giant_count> x{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        x[i] = points[i].z;
    }
    if (const std::uint64_t shared = invert_all(mod, x, x.size()); shared != 0) {
        return shared;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        x[i] = mod.mul(points[i].x, x[i]);
    }
    std::uint64_t product = mod.one();
    const auto& [pairs, count] = stage2_pairs;
    for (std::size_t i = 0; i < count; ++i) {
        product =
            mod.mul(product, mod.sub(x[babies + pairs[i].giant - first_giant], x[pairs[i].baby]));
    }
    return product;
}

}  // namespace

std::uint64_t ecm(std::uint64_t n) noexcept {
    const Montgomery mod(n);
    const std::uint64_t five = mod.to_form(5);
    const std::uint64_t sixteen = mod.to_form(16);
    for (std::uint64_t sigma = 6; sigma < 6 + max_curves; ++sigma) {
        // Suyama: u = sigma^2 - 5, v = 4 sigma, the point x = u^3 / v^3 and
        // a24 = (v - u)^3 (3u + v) / (16 u^3 v). One inversion serves both denominators.
        const std::uint64_t s = mod.to_form(sigma);
        const std::uint64_t u = mod.sub(mod.square(s), five);
        const std::uint64_t v = mod.to_form(4 * sigma);
        const std::uint64_t u3 = mod.mul(mod.square(u), u);
        const std::uint64_t v3 = mod.mul(mod.square(v), v);
        const std::uint64_t v_minus_u = mod.sub(v, u);
        const std::uint64_t numerator = mod.mul(mod.mul(mod.square(v_minus_u), v_minus_u),
                                                mod.add(mod.add(mod.add(u, u), u), v));
        const std::uint64_t a24_denominator = mod.mul(sixteen, mod.mul(u3, v));
        const std::uint64_t both = mod.from_form(mod.mul(a24_denominator, v3));
        if (const std::uint64_t d = gcd(both, n); d != 1) {
            if (d != n) {
                return d;
            }
            continue;
        }
        const std::uint64_t inverse = mod.to_form(inverse_mod(both, n));
        const Curve curve(mod, mod.mul(numerator, mod.mul(inverse, v3)));
        const Point q = curve.stage1(mod.mul(u3, mod.mul(inverse, a24_denominator)));

        std::uint64_t d = gcd(q.z, n);
        if (d == 1) {
            d = gcd(stage2_product(mod, curve, q), n);
        }
        if (d != 1 && d != n) {
            return d;
        }
    }
    return 0;
}

}  // namespace tricount::detail
