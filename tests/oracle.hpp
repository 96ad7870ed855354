// Plain, obviously correct reference answers for the tests: slow by design, and sharing
// no code with the library they check.
#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace tricount::oracle {

/// An unsigned 128-bit integer bit by bit, for compilers that have none: shift-and-add
/// products and restoring division, the schoolbook methods in base 2.
class Wide {
public:
    constexpr Wide() = default;
    constexpr Wide(std::uint64_t low) : low_(low) {}  // a 64-bit value is a 128-bit one
    constexpr Wide(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    [[nodiscard]] constexpr std::uint64_t high() const { return high_; }
    [[nodiscard]] constexpr std::uint64_t low() const { return low_; }
    constexpr explicit operator std::uint64_t() const { return low_; }
    [[nodiscard]] constexpr bool bit(unsigned i) const {
        return (((i < 64 ? low_ : high_) >> (i % 64)) & 1U) != 0;
    }

    friend constexpr auto operator<=>(const Wide&, const Wide&) = default;  // high word first
    friend constexpr bool operator==(const Wide&, const Wide&) = default;

private:
    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

[[nodiscard]] constexpr Wide operator+(Wide a, Wide b) {
    const std::uint64_t low = a.low() + b.low();
    return {a.high() + b.high() + (low < a.low() ? 1U : 0U), low};
}

[[nodiscard]] constexpr Wide operator-(Wide a, Wide b) {
    return {a.high() - b.high() - (a.low() < b.low() ? 1U : 0U), a.low() - b.low()};
}

[[nodiscard]] constexpr Wide operator<<(Wide a, unsigned shift) {
    for (; shift != 0; --shift) {
        a = {(a.high() << 1U) | (a.low() >> 63U), a.low() << 1U};
    }
    return a;
}

[[nodiscard]] constexpr Wide operator>>(Wide a, unsigned shift) {
    for (; shift != 0; --shift) {
        a = {a.high() >> 1U, (a.low() >> 1U) | (a.high() << 63U)};
    }
    return a;
}

[[nodiscard]] constexpr Wide operator*(Wide a, Wide b) {
    Wide product;
    for (unsigned i = 0; i < 128; ++i) {
        if (b.bit(i)) {
            product = product + (a << i);
        }
    }
    return product;
}

/// a / b and a % b for 0 < b < 2^127, so that the running remainder, below b, can be doubled.
constexpr Wide divide(Wide a, Wide b, Wide& remainder) {
    Wide quotient;
    remainder = 0;
    for (unsigned i = 128; i-- != 0;) {
        remainder = (remainder << 1U) + Wide{a.bit(i) ? 1U : 0U};
        quotient = quotient << 1U;
        if (remainder >= b) {
            remainder = remainder - b;
            quotient = quotient + 1;
        }
    }
    return quotient;
}

[[nodiscard]] constexpr Wide operator/(Wide a, Wide b) {
    Wide remainder;
    return divide(a, b, remainder);
}

[[nodiscard]] constexpr Wide operator%(Wide a, Wide b) {
    Wide remainder;
    divide(a, b, remainder);
    return remainder;
}

constexpr Wide& operator+=(Wide& a, Wide b) { return a = a + b; }
constexpr Wide& operator*=(Wide& a, Wide b) { return a = a * b; }

#if defined(__SIZEOF_INT128__)
// Where the compiler has a 128-bit type the tests use it: fast, and no code of ours.
__extension__ typedef unsigned __int128 u128;
#else
using u128 = Wide;
#endif

/// a * b mod n for n >= 1, with a 32-bit-digit long division where there is no 128-bit type.
[[nodiscard]] constexpr std::uint64_t mulmod_by_digits(std::uint64_t a, std::uint64_t b,
                                                       std::uint64_t n) {
    a %= n;
    b %= n;
    // The product as four 32-bit digits, schoolbook.
    constexpr std::uint64_t digit = 0xFFFFFFFFU;
    std::array<std::uint64_t, 4> product{};
    for (unsigned i = 0; i < 2; ++i) {
        std::uint64_t carry = 0;
        for (unsigned j = 0; j < 2; ++j) {
            const std::uint64_t t =
                ((a >> (32 * i)) & digit) * ((b >> (32 * j)) & digit) + product[i + j] + carry;
            product[i + j] = t & digit;
            carry = t >> 32U;
        }
        product[i + 2] = carry;
    }
    // Long division by n, one 32-bit digit at a time (Knuth's algorithm D, as in Hacker's
    // Delight's divlu): n and the product are shifted so that n's top bit is set, which
    // keeps each estimated quotient digit at most two too large.
    const auto shift = static_cast<unsigned>(std::countl_zero(n));
    const std::uint64_t v = n << shift;
    const std::uint64_t v_high = v >> 32U;
    const std::uint64_t v_low = v & digit;
    // The product shifted as well, a 192-bit number top:middle:bottom.
    const std::uint64_t low = product[0] | (product[1] << 32U);
    const std::uint64_t high = product[2] | (product[3] << 32U);
    const std::uint64_t top = shift == 0 ? 0 : high >> (64 - shift);
    const std::uint64_t middle = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
    const std::uint64_t bottom = low << shift;
    // The remainder so far, r < v, then the digits still to bring down, lowest first. As the
    // product is below n^2 < n 2^64, its top two digits are below v.
    const std::array<std::uint64_t, 3> u = {bottom & digit, bottom >> 32U, middle & digit};
    std::uint64_t r = (top << 32U) | (middle >> 32U);
    for (unsigned i = 3; i-- != 0;) {
        // The digit q of (r * 2^32 + u[i]) / v, from r / v_high, then corrected until
        // q v <= r * 2^32 + u[i]: with a divisor of two digits that test is exact.
        std::uint64_t q = r / v_high;
        std::uint64_t rhat = r - q * v_high;
        while (q > digit || q * v_low > ((rhat << 32U) | u[i])) {
            --q;
            rhat += v_high;
            if (rhat > digit) {
                break;
            }
        }
        r = ((r << 32U) | u[i]) - q * v;  // exact modulo 2^64, and below v
    }
    return r >> shift;
}

/// a * b mod n for n >= 1.
[[nodiscard]] constexpr std::uint64_t mulmod(std::uint64_t a, std::uint64_t b, std::uint64_t n) {
#if defined(__SIZEOF_INT128__)
    return static_cast<std::uint64_t>(u128{a} * b % n);
#else
    return mulmod_by_digits(a, b, n);
#endif
}

/// a + b and a - b mod n, for a, b < n.
[[nodiscard]] constexpr std::uint64_t addmod(std::uint64_t a, std::uint64_t b, std::uint64_t n) {
    return a >= n - b ? a - (n - b) : a + b;
}
[[nodiscard]] constexpr std::uint64_t submod(std::uint64_t a, std::uint64_t b, std::uint64_t n) {
    return a >= b ? a - b : a + (n - b);
}

/// T(i) = i(i+1)/2, exact: it never exceeds 2^127.
[[nodiscard]] constexpr u128 triangular(std::uint64_t i) { return u128{i} * (u128{i} + 1) / 2; }

/// Whether m divides T(i); no positive number is a multiple of 0. T(i) is the product of
/// the even one of i and i + 1, halved, and the other: exact, and reduced modulo m.
[[nodiscard]] constexpr bool divides_triangular(std::uint64_t m, std::uint64_t i) {
    if (m == 0) {
        return false;
    }
    const std::uint64_t half_even = i % 2 == 0 ? i / 2 : i / 2 + 1;
    const std::uint64_t odd = i % 2 == 0 ? i + 1 : i;
    return mulmod(half_even, odd, m) == 0;
}

/// The i in (from, to] for which m divides T(i), by testing each one.
[[nodiscard]] constexpr std::uint64_t scan_count(std::uint64_t from, std::uint64_t to,
                                                 std::uint64_t m) {
    std::uint64_t count = 0;
    for (std::uint64_t i = from; i != to;) {
        ++i;
        count += divides_triangular(m, i) ? 1U : 0U;
    }
    return count;
}

/// The i in [1, n] for which m divides T(i).
[[nodiscard]] constexpr std::uint64_t scan_count(std::uint64_t n, std::uint64_t m) {
    return scan_count(0, n, m);
}

/// floor(sqrt(n)), by bisection: the root lies below 2^32, where squares fit 64 bits.
[[nodiscard]] constexpr std::uint64_t isqrt(std::uint64_t n) {
    std::uint64_t low = 0;  // low^2 <= n < (high + 1)^2
    std::uint64_t high = 0xFFFFFFFFU;
    while (low < high) {
        const std::uint64_t middle = low + (high - low + 1) / 2;
        if (middle * middle <= n) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

/// Primality by trial division by every odd number up to the square root.
[[nodiscard]] constexpr bool is_prime_by_trial(std::uint64_t n) {
    if (n < 4) {
        return n >= 2;
    }
    if (n % 2 == 0) {
        return false;
    }
    for (std::uint64_t d = 3; d <= n / d; d += 2) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}

/// base^exponent mod n, by repeated squaring.
[[nodiscard]] constexpr std::uint64_t powmod(std::uint64_t base, std::uint64_t exponent,
                                             std::uint64_t n) {
    std::uint64_t result = 1 % n;
    for (base %= n; exponent != 0; exponent /= 2) {
        if (exponent % 2 == 1) {
            result = mulmod(result, base, n);
        }
        base = mulmod(base, base, n);
    }
    return result;
}

/// Whether odd n > 2 is a strong probable prime to the base: with n - 1 = d 2^s, d odd,
/// base^d = 1 or base^(d 2^r) = -1 (mod n) for some r < s.
[[nodiscard]] constexpr bool is_strong_probable_prime(std::uint64_t n, std::uint64_t base) {
    std::uint64_t odd = n - 1;
    unsigned twos = 0;
    while (odd % 2 == 0) {
        odd /= 2;
        ++twos;
    }
    std::uint64_t x = powmod(base, odd, n);
    if (x == 1 || x == n - 1) {
        return true;
    }
    for (unsigned i = 1; i < twos; ++i) {
        x = mulmod(x, x, n);
        if (x == n - 1) {
            return true;
        }
    }
    return false;
}

/// Miller-Rabin with plain remainders and the twelve primes up to 37 as bases, which no
/// composite below 3.3e24 passes together (Sorenson and Webster, Math. Comp. 86 (2017));
/// so exact for every 64-bit n.
[[nodiscard]] constexpr bool is_prime_reference(std::uint64_t n) {
    constexpr std::array<std::uint64_t, 12> bases = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    if (n < 2) {
        return false;
    }
    for (const std::uint64_t p : bases) {
        if (n % p == 0) {
            return n == p;
        }
    }
    for (const std::uint64_t base : bases) {
        if (!is_strong_probable_prime(n, base)) {
            return false;
        }
    }
    return true;
}

/// The Jacobi symbol (a/n) for odd n > 0, from its definition: the product of Legendre
/// symbols over the primes of n (found by trial division, so n should be modest or have
/// small factors), each by Euler's criterion a^((p-1)/2) = (a/p) (mod p).
[[nodiscard]] constexpr int jacobi_by_definition(std::int64_t a, std::uint64_t n) {
    int result = 1;
    for (std::uint64_t p = 3; n != 1; p += 2) {
        if (p > n / p) {
            p = n;  // what is left is prime
        }
        while (n % p == 0) {
            n /= p;
            const auto residue = static_cast<std::uint64_t>(a % static_cast<std::int64_t>(p) +
                                                            static_cast<std::int64_t>(p)) %
                                 p;
            const std::uint64_t euler = powmod(residue, (p - 1) / 2, p);
            result *= euler == 0 ? 0 : euler == 1 ? 1 : -1;
        }
    }
    return result;
}

/// Whether odd n > 2, not a square, is a strong Lucas probable prime with Selfridge's
/// parameters (the first D of 5, -7, 9, -11, ... with (D/n) = -1, P = 1, Q = (1 - D) / 4):
/// with n + 1 = d 2^s, d odd, U_d = 0 or V_(d 2^r) = 0 (mod n) for some r < s. U_k comes from
/// the matrix power [[P, -Q], [1, 0]]^k, V_k = 2 U_(k+1) - P U_k, and V_2k = V_k^2 - 2 Q^k.
/// False when some D shares a factor with n.
[[nodiscard]] constexpr bool is_strong_lucas_probable_prime(std::uint64_t n) {
    std::int64_t d = 5;
    for (int symbol = jacobi_by_definition(d, n); symbol != -1;
         symbol = jacobi_by_definition(d, n)) {
        if (symbol == 0 && static_cast<std::uint64_t>(d < 0 ? -d : d) != n) {
            return false;
        }
        d = d > 0 ? -(d + 2) : -(d - 2);
    }
    const auto to_residue = [n](std::int64_t x) {
        const std::uint64_t magnitude = static_cast<std::uint64_t>(x < 0 ? -x : x) % n;
        return x < 0 ? (n - magnitude) % n : magnitude;
    };
    const std::uint64_t q = to_residue((1 - d) / 4);
    std::uint64_t odd = n + 1;
    unsigned twos = 0;
    while (odd % 2 == 0) {
        odd /= 2;
        ++twos;
    }
    // M^odd for M = [[1, -Q], [1, 0]]; its left column is (U_(k+1), U_k).
    using Matrix = std::array<std::uint64_t, 4>;  // row by row
    const auto times = [n](const Matrix& x, const Matrix& y) {
        const auto dot = [n](std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t e) {
            return addmod(mulmod(a, b, n), mulmod(c, e, n), n);
        };
        return Matrix{dot(x[0], y[0], x[1], y[2]), dot(x[0], y[1], x[1], y[3]),
                      dot(x[2], y[0], x[3], y[2]), dot(x[2], y[1], x[3], y[3])};
    };
    Matrix power = {1, 0, 0, 1};
    Matrix step = {1, (n - q) % n, 1, 0};
    for (std::uint64_t e = odd; e != 0; e /= 2) {
        if (e % 2 == 1) {
            power = times(power, step);
        }
        step = times(step, step);
    }
    const std::uint64_t u = power[2];
    std::uint64_t v = submod(addmod(power[0], power[0], n), u, n);  // 2 U_(k+1) - U_k, as P = 1
    if (u == 0 || v == 0) {
        return true;
    }
    std::uint64_t q_power = powmod(q, odd, n);
    for (unsigned r = 1; r < twos; ++r) {
        v = submod(mulmod(v, v, n), addmod(q_power, q_power, n), n);
        if (v == 0) {
            return true;
        }
        q_power = mulmod(q_power, q_power, n);
    }
    return false;
}

}  // namespace tricount::oracle

namespace tricount::oracle {

/// The i in [1, n] congruent to one of the residues modulo period, counted class by class:
/// r in [0, period) occurs floor((n - r) / period) + 1 times when 1 <= r <= n, and the class
/// of 0 floor(n / period) times.
template <typename Residues>
[[nodiscard]] constexpr u128 count_in_classes(std::uint64_t n, u128 period,
                                              const Residues& residues) {
    u128 count = 0;
    for (const u128 r : residues) {
        if (r == 0) {
            count += n / period;
        } else if (r <= n) {
            count += (n - r) / period + 1;
        }
    }
    return count;
}

/// The order of an element from a multiple of it: the least divisor d of multiple with
/// vanishes(d), where vanishes(e) says whether the element's e-th power (or multiple) is the
/// identity. Each prime factor of multiple (found by trial division, so it should be modest)
/// is taken out while the element still vanishes.
template <typename Vanishes>
[[nodiscard]] constexpr std::uint64_t order_dividing(std::uint64_t multiple, Vanishes vanishes) {
    std::uint64_t order = multiple;
    std::uint64_t rest = multiple;
    for (std::uint64_t q = 2; rest != 1; ++q) {
        if (q > rest / q) {
            q = rest;
        }
        if (rest % q != 0) {
            continue;
        }
        while (rest % q == 0) {
            rest /= q;
        }
        while (order % q == 0 && vanishes(order / q)) {
            order /= q;
        }
    }
    return order;
}

/// The multiplicative order of 2 modulo an odd prime p.
[[nodiscard]] constexpr std::uint64_t multiplicative_order_of_2(std::uint64_t p) {
    return order_dividing(p - 1, [p](std::uint64_t e) { return powmod(2, e, p) == 1; });
}

/// b^-1 mod p for a prime p not dividing b, by Fermat: b^(p-2).
[[nodiscard]] constexpr std::uint64_t inverse_mod_prime(std::uint64_t b, std::uint64_t p) {
    return powmod(b, p - 2, p);
}

/// The product of p^floor(log_p bound) over the primes p <= bound, modulo m: the stage 1
/// multiplier by its definition.
[[nodiscard]] constexpr std::uint64_t stage1_multiplier_mod(std::uint32_t bound, std::uint64_t m) {
    std::uint64_t result = 1;
    for (std::uint64_t p = 2; p <= bound; ++p) {
        if (!is_prime_by_trial(p)) {
            continue;
        }
        std::uint64_t power = p;
        while (power * p <= bound) {
            power *= p;
        }
        result = mulmod(result, power % m, m);
    }
    return result;
}

}  // namespace tricount::oracle

namespace tricount::oracle {

/// The values on which word arithmetic carries, wraps or changes sign: 0 to 3, 2^32 and 2^63
/// with their neighbours, 2^64 - 2 and 2^64 - 1; then count random values of every size.
inline std::vector<std::uint64_t> borders_and_random(unsigned count, std::uint64_t seed) {
    std::vector<std::uint64_t> values = {0,
                                         1,
                                         2,
                                         3,
                                         0xFFFFFFFFU,
                                         1ULL << 32U,
                                         (1ULL << 32U) + 1,
                                         (1ULL << 63U) - 1,
                                         1ULL << 63U,
                                         (1ULL << 63U) + 1,
                                         UINT64_MAX - 1,
                                         UINT64_MAX};
    std::mt19937_64 random(seed);
    for (unsigned i = 0; i < count; ++i) {
        values.push_back(random() >> (i % 64));
    }
    return values;
}

/// The first prime from a random odd number of the given bits (2 to 63) upward.
inline std::uint64_t random_prime(std::mt19937_64& random, unsigned bits) {
    std::uint64_t candidate = (random() >> (64 - bits)) | (1ULL << (bits - 1)) | 1U;
    while (!is_prime_reference(candidate)) {
        candidate += 2;
    }
    return candidate;
}

}  // namespace tricount::oracle

namespace tricount::oracle {

/// The curve B y^2 = x^3 + A x^2 + x modulo an odd prime p, in plain affine arithmetic: the
/// chord and tangent law of the textbooks, with Fermat inverses.
struct MontgomeryCurve {
    std::uint64_t a;
    std::uint64_t b;
    std::uint64_t p;
};

/// A point of the curve; none is the point at infinity.
using CurvePoint = std::optional<std::array<std::uint64_t, 2>>;

[[nodiscard]] constexpr CurvePoint curve_sum(const MontgomeryCurve& curve, CurvePoint first,
                                             CurvePoint second) {
    if (!first || !second) {
        return first ? first : second;
    }
    const std::uint64_t p = curve.p;
    const auto [x1, y1] = *first;
    const auto [x2, y2] = *second;
    std::uint64_t slope = 0;
    if (x1 != x2) {
        slope = mulmod(submod(y2, y1, p), inverse_mod_prime(submod(x2, x1, p), p), p);
    } else if (y1 == y2 && y1 != 0) {
        // (3x^2 + 2Ax + 1) / (2By)
        const std::uint64_t xx = mulmod(x1, x1, p);
        const std::uint64_t numerator = addmod(
            addmod(addmod(xx, addmod(xx, xx, p), p), mulmod(addmod(curve.a, curve.a, p), x1, p), p),
            1 % p, p);
        slope =
            mulmod(numerator, inverse_mod_prime(mulmod(addmod(curve.b, curve.b, p), y1, p), p), p);
    } else {
        return std::nullopt;  // P + (-P)
    }
    // x3 = B slope^2 - A - x1 - x2, y3 = slope (x1 - x3) - y1
    const std::uint64_t x3 = submod(
        submod(submod(mulmod(curve.b, mulmod(slope, slope, p), p), curve.a, p), x1, p), x2, p);
    return std::array{x3, submod(mulmod(slope, submod(x1, x3, p), p), y1, p)};
}

[[nodiscard]] constexpr CurvePoint curve_multiple(const MontgomeryCurve& curve, CurvePoint point,
                                                  std::uint64_t k) {
    CurvePoint result;
    for (; k != 0; k /= 2) {
        if (k % 2 == 1) {
            result = curve_sum(curve, result, point);
        }
        point = curve_sum(curve, point, point);
    }
    return result;
}

/// The number of points, the one at infinity included, by brute force for a prime p > 6:
/// p + 1 plus the sum of the Legendre symbols of f(x) / B = (x^3 + A x^2 + x) / B over every
/// x. The squares and f are stepped by finite differences, a few additions a residue.
[[nodiscard]] inline std::uint64_t point_count(const MontgomeryCurve& curve) {
    const std::uint64_t p = curve.p;
    // p is small (the vector holds one byte a residue), so it and every residue fit a size_t.
    std::vector<std::uint8_t> square(static_cast<std::size_t>(p), 0);
    for (std::uint64_t x = 1, xx = 1; x < p; ++x) {
        square[static_cast<std::size_t>(xx)] = 1;
        xx = addmod(xx, addmod(addmod(x, x, p), 1, p), p);  // (x + 1)^2 = x^2 + 2x + 1
    }
    const auto symbol = [&](std::uint64_t t) -> std::int64_t {
        return t == 0 ? 0 : square[static_cast<std::size_t>(t)] != 0 ? 1 : -1;
    };
    // f(x + 1) - f(x) = 3x^2 + (3 + 2A) x + A + 2, whose own difference is 6x + 6 + 2A.
    std::int64_t sum = 0;
    std::uint64_t f = 0;
    std::uint64_t first_difference = addmod(curve.a, 2, p);
    std::uint64_t second_difference = addmod(addmod(curve.a, curve.a, p), 6, p);
    for (std::uint64_t x = 0; x < p; ++x) {
        sum += symbol(f);
        f = addmod(f, first_difference, p);
        first_difference = addmod(first_difference, second_difference, p);
        second_difference = addmod(second_difference, 6, p);
    }
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(p + 1) + symbol(curve.b) * sum);
}

/// The order of a point, from a multiple of it such as the point count.
[[nodiscard]] inline std::uint64_t point_order(const MontgomeryCurve& curve, CurvePoint point,
                                               std::uint64_t multiple) {
    return order_dividing(multiple,
                          [&](std::uint64_t e) { return !curve_multiple(curve, point, e); });
}

}  // namespace tricount::oracle
