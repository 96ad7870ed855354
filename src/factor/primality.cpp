// The Baillie-PSW primality test in Montgomery arithmetic.
//
// R. Baillie and S. S. Wagstaff, "Lucas pseudoprimes", Math. Comp. 35 (1980); C. Pomerance,
// J. L. Selfridge and S. S. Wagstaff, "The pseudoprimes to 25 * 10^9", Math. Comp. 35 (1980).
// The Lucas sequence V for P = 1 runs up a ladder of pairs (V_k, V_(k+1)), from
// V_2k = V_k^2 - 2 Q^k and V_(2k+1) = V_k V_(k+1) - P Q^k; U, which the strong test also
// asks about, follows from D U_k = 2 V_(k+1) - P V_k.
#include "factor/primality.hpp"

#include <bit>
#include <utility>

#include "factor/trial_division.hpp"
#include "number/arithmetic.hpp"
#include "number/montgomery.hpp"

namespace tricount::detail {

namespace {

// Selfridge's search tries this many D before asking whether n is a square, which would
// make it endless; most n need one or two.
constexpr std::int64_t square_check_after = 13;

// The residue of a small signed integer modulo n, in Montgomery form.
std::uint64_t signed_form(const Montgomery& mod, std::int64_t a) noexcept {
    const std::uint64_t magnitude =
        a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
    const std::uint64_t form = mod.to_form(magnitude);
    return a < 0 ? mod.sub(0, form) : form;
}

}  // namespace

int jacobi(std::int64_t a, std::uint64_t n) noexcept {
    int result = 1;
    std::uint64_t top =
        (a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a)) % n;
    if (a < 0 && n % 4 == 3) {
        result = -result;  // (-1/n) = (-1)^((n-1)/2)
    }
    while (top != 0) {
        while (top % 2 == 0) {
            top /= 2;
            if (n % 8 == 3 || n % 8 == 5) {
                result = -result;  // (2/n) = -1 exactly for n = 3, 5 (mod 8)
            }
        }
        std::swap(top, n);  // quadratic reciprocity, for odd top and n
        if (top % 4 == 3 && n % 4 == 3) {
            result = -result;
        }
        top %= n;
    }
    return n == 1 ? result : 0;
}

bool is_strong_probable_prime_base_2(std::uint64_t n) noexcept {
    const Montgomery mod(n);
    const auto twos = static_cast<unsigned>(std::countr_zero(n - 1));
    const std::uint64_t odd_part = (n - 1) >> twos;
    const std::uint64_t minus_one = n - mod.one();
    // 2^odd_part, left to right: multiplying by the base is a doubling.
    std::uint64_t x = mod.one();
    for (int bit = 63 - std::countl_zero(odd_part); bit >= 0; --bit) {
        x = mod.square(x);
        if (((odd_part >> static_cast<unsigned>(bit)) & 1U) != 0) {
            x = mod.add(x, x);
        }
    }
    if (x == mod.one() || x == minus_one) {
        return true;
    }
    for (unsigned i = 1; i < twos; ++i) {
        x = mod.square(x);
        if (x == minus_one) {
            return true;
        }
    }
    return false;
}

bool is_strong_lucas_probable_prime(std::uint64_t n) noexcept {
    std::int64_t d = 5;
    for (;;) {
        const int symbol = jacobi(d, n);
        if (symbol == -1) {
            break;
        }
        if (symbol == 0 && static_cast<std::uint64_t>(d < 0 ? -d : d) != n) {  // |d| is small
            return false;
        }
        if (d == square_check_after) {
            const std::uint64_t root = isqrt(n);
            if (root * root == n) {
                return false;
            }
        }
        d = d > 0 ? -(d + 2) : -(d - 2);
    }
    const Montgomery mod(n);
    const std::uint64_t q_form = signed_form(mod, (1 - d) / 4);

    // n + 1 = odd_part 2^twos; n + 1 does not wrap, as n < 2^64 - 1.
    const auto twos = static_cast<unsigned>(std::countr_zero(n + 1));
    const std::uint64_t odd_part = (n + 1) >> twos;
    // The ladder keeps (V_k, V_(k+1), Q^k) from k = 1, where V_2 = P^2 - 2Q.
    std::uint64_t v = mod.one();
    std::uint64_t v_next = mod.sub(mod.one(), mod.add(q_form, q_form));
    std::uint64_t q_power = q_form;
    for (int bit = 62 - std::countl_zero(odd_part); bit >= 0; --bit) {
        if (((odd_part >> static_cast<unsigned>(bit)) & 1U) != 0) {
            const std::uint64_t q_next = mod.mul(q_power, q_form);  // Q^(k+1)
            v = mod.sub(mod.mul(v, v_next), q_power);
            v_next = mod.sub(mod.square(v_next), mod.add(q_next, q_next));
            q_power = mod.mul(q_power, q_next);
        } else {
            v_next = mod.sub(mod.mul(v, v_next), q_power);
            v = mod.sub(mod.square(v), mod.add(q_power, q_power));
            q_power = mod.square(q_power);
        }
    }
    // D U_d = 2 V_(d+1) - P V_d, and D is a unit: U_d = 0 exactly when 2 V_(d+1) = V_d.
    if (mod.add(v_next, v_next) == v || v == 0) {
        return true;
    }
    for (unsigned r = 1; r < twos; ++r) {
        v = mod.sub(mod.square(v), mod.add(q_power, q_power));
        if (v == 0) {
            return true;
        }
        q_power = mod.square(q_power);
    }
    return false;
}

bool is_prime(std::uint64_t n) noexcept {
    if (n < 2) {
        return false;
    }
    if (n % 2 == 0) {
        return n == 2;
    }
    for (const TrialDivisor& divisor : trial_divisors) {
        if (divisor.prime * divisor.prime > n) {
            return true;
        }
        if (divisor.divides(n)) {
            return n == divisor.prime;
        }
        if (divisor.prime >= 67) {
            break;
        }
    }
    // n is not 2^64 - 1 now: 3 divides that.
    return is_strong_probable_prime_base_2(n) && is_strong_lucas_probable_prime(n);
}

}  // namespace tricount::detail
