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
#include "number/compiler.hpp"
#include "number/montgomery.hpp"

namespace tricount::detail {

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

namespace {

// The strong test to base 2 as a ladder for 2^d, n - 1 = d 2^s with d odd, one bit of d a
// step from the top; then the verdict looks at 2^d, 2^(2d), ..., 2^(2^(s-1) d).
class StrongBase2 {
public:
    StrongBase2(const Montgomery& mod, std::uint64_t n) noexcept
        : mod_(mod),
          twos_(static_cast<unsigned>(std::countr_zero(n - 1))),
          odd_part_((n - 1) >> twos_),
          minus_one_(n - mod.one()),
          x_(mod.one()) {}

    [[nodiscard]] std::uint64_t exponent() const noexcept { return odd_part_; }

    // From 2^k to 2^(2k + bit): multiplying by the base is a doubling. Leading zero bits keep
    // x = 1.
    TRICOUNT_ALWAYS_INLINE void step(unsigned bit) noexcept {
        const std::uint64_t square = mod_.square(x_);
        x_ = select(mask(((odd_part_ >> bit) & 1U) != 0), mod_.add(square, square), square);
    }

    [[nodiscard]] bool verdict() const noexcept {
        std::uint64_t x = x_;
        if (x == mod_.one() || x == minus_one_) {
            return true;
        }
        for (unsigned i = 1; i < twos_; ++i) {
            x = mod_.square(x);
            if (x == minus_one_) {
                return true;
            }
        }
        return false;
    }

private:
    const Montgomery& mod_;
    unsigned twos_;
    std::uint64_t odd_part_;
    std::uint64_t minus_one_;
    std::uint64_t x_;
};

// Selfridge's search tries this many D before asking whether n is a square, which would
// make it endless; most n need one or two.
constexpr std::int64_t square_check_after = 13;

// Selfridge's D for n: the first of 5, -7, 9, -11, ... with (D/n) = -1; or 0 when n is
// shown composite first (a D sharing a factor with n, or n a square).
std::int64_t selfridge_d(std::uint64_t n) noexcept {
    std::int64_t d = 5;
    for (;;) {
        const int symbol = jacobi(d, n);
        if (symbol == -1) {
            return d;
        }
        if (symbol == 0 && static_cast<std::uint64_t>(d < 0 ? -d : d) != n) {  // |d| is small
            return 0;
        }
        if (d == square_check_after) {
            const std::uint64_t root = isqrt(n);
            if (root * root == n) {
                return 0;
            }
        }
        d = d > 0 ? -(d + 2) : -(d - 2);
    }
}

// The strong Lucas test for P = 1, Q = (1 - D) / 4 as a ladder of (V_k, V_(k+1)) and
// (Q^k, Q^(k+1)) for k up to d, n + 1 = d 2^s with d odd; the verdict asks about U_d and
// V_(d 2^r), r < s. It starts from k = 0, (V_0, V_1) = (2, P), which a zero bit leaves as it
// is. A step computes both of its outcomes' products and chooses between them by the bit,
// which is as good as random: a branch would be mispredicted half the time. Half of all n
// have D = 5, so Q = -1, and Q^k is 1 or -1 as k is even or odd: two products a step
// instead of four.
template <bool QIsMinusOne>
class StrongLucas {
public:
    // n + 1 does not wrap, as n < 2^64 - 1.
    StrongLucas(const Montgomery& mod, std::uint64_t n, std::int64_t d) noexcept
        : mod_(mod),
          twos_(static_cast<unsigned>(std::countr_zero(n + 1))),
          odd_part_((n + 1) >> twos_),
          v_(mod.add(mod.one(), mod.one())),
          v_next_(mod.one()),
          q_power_(mod.one()),
          q_next_power_(signed_form(mod, (1 - d) / 4)),
          minus_one_(mod.sub(0, mod.one())) {}

    [[nodiscard]] std::uint64_t exponent() const noexcept { return odd_part_; }

    // From k to 2k + bit: V_(2k+1) = V_k V_(k+1) - P Q^k always, and V_(2k+2 bit) =
    // V_(k+bit)^2 - 2 Q^(k+bit).
    TRICOUNT_ALWAYS_INLINE void step(unsigned bit) noexcept {
        const std::uint64_t choice = mask(((odd_part_ >> bit) & 1U) != 0);
        const std::uint64_t odd = mod_.sub(mod_.mul(v_, v_next_), q_power_);
        const std::uint64_t q_half = select(choice, q_next_power_, q_power_);  // Q^(k+bit)
        const std::uint64_t even =
            mod_.sub(mod_.square(select(choice, v_next_, v_)), mod_.add(q_half, q_half));
        v_ = select(choice, odd, even);
        v_next_ = select(choice, even, odd);
        if constexpr (QIsMinusOne) {
            // 2k + bit has the parity of bit.
            q_power_ = select(choice, minus_one_, mod_.one());
            q_next_power_ = select(choice, mod_.one(), minus_one_);
        } else {
            const std::uint64_t q_odd = mod_.mul(q_power_, q_next_power_);  // Q^(2k+1)
            const std::uint64_t q_even = mod_.square(q_half);               // Q^(2k+2 bit)
            q_power_ = select(choice, q_odd, q_even);
            q_next_power_ = select(choice, q_even, q_odd);
        }
    }

    [[nodiscard]] bool verdict() const noexcept {
        std::uint64_t v = v_;
        std::uint64_t q_power = q_power_;
        // D U_d = 2 V_(d+1) - P V_d, and D is a unit: U_d = 0 exactly when 2 V_(d+1) = V_d.
        if (mod_.add(v_next_, v_next_) == v || v == 0) {
            return true;
        }
        for (unsigned r = 1; r < twos_; ++r) {
            v = mod_.sub(mod_.square(v), mod_.add(q_power, q_power));
            if (v == 0) {
                return true;
            }
            q_power = mod_.square(q_power);
        }
        return false;
    }

private:
    // The residue of a small signed integer modulo n, in Montgomery form.
    static std::uint64_t signed_form(const Montgomery& mod, std::int64_t a) noexcept {
        const std::uint64_t magnitude =
            a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
        const std::uint64_t form = mod.to_form(magnitude);
        return a < 0 ? mod.sub(0, form) : form;
    }

    const Montgomery& mod_;
    unsigned twos_;
    std::uint64_t odd_part_;
    std::uint64_t v_;
    std::uint64_t v_next_;
    std::uint64_t q_power_;       // Q^k
    std::uint64_t q_next_power_;  // Q^(k+1)
    std::uint64_t minus_one_;
};

template <typename Ladder>
[[nodiscard]] Ladder climbed(Ladder ladder) noexcept {
    for (int bit = 63 - std::countl_zero(ladder.exponent()); bit >= 0; --bit) {
        ladder.step(static_cast<unsigned>(bit));
    }
    return ladder;
}

// Calls climb with the Lucas ladder for n and Selfridge's d, of the kind that suits its Q.
template <typename Climb>
bool with_lucas_ladder(const Montgomery& mod, std::uint64_t n, std::int64_t d, Climb climb) {
    switch (d) {
        case 5:
            return climb(StrongLucas<true>(mod, n, d));
        default:
            return climb(StrongLucas<false>(mod, n, d));
    }
}

// The test on n: the two ladders climb side by side, in the time of the Lucas ladder alone,
// as each is a chain of dependent products that leaves the multiplier idle most of the time.
// A prime near 2^64 takes two thirds of the time of one ladder after the other, a composite
// that the base-2 test refuses alone 1.7 times as long, and a square is refused by the Jacobi
// symbols before either climbs. After each step comes work of the caller's for the idle
// multiplier, which stops the climb, and fails the test, by returning true.
template <typename Beside>
bool climbed_side_by_side(std::uint64_t n, Beside beside) noexcept {
    // n is not 2^64 - 1: 3 divides that.
    const std::int64_t d = selfridge_d(n);
    if (d == 0) {
        return false;
    }
    const Montgomery mod(n);
    return with_lucas_ladder(mod, n, d, [&](auto lucas) {
        StrongBase2 base2(mod, n);
        for (int bit = 63 - std::countl_zero(base2.exponent() | lucas.exponent()); bit >= 0;
             --bit) {
            base2.step(static_cast<unsigned>(bit));
            lucas.step(static_cast<unsigned>(bit));
            if (beside()) {
                return false;
            }
        }
        return base2.verdict() && lucas.verdict();
    });
}

}  // namespace

bool is_strong_probable_prime_base_2(std::uint64_t n) noexcept {
    const Montgomery mod(n);
    return climbed(StrongBase2(mod, n)).verdict();
}

bool is_strong_lucas_probable_prime(std::uint64_t n) noexcept {
    const std::int64_t d = selfridge_d(n);
    if (d == 0) {
        return false;
    }
    const Montgomery mod(n);
    return climbed(StrongLucas<false>(mod, n, d)).verdict();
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
    return passes_baillie_psw(n);
}

SievedVerdict baillie_psw_beside_trial_division(std::uint64_t n) noexcept {
    // Three trial divisors a step: a ladder step of n near 2^64 leaves the multiplier idle
    // for more than three products, and the 51 steps of a 51-bit n try them all.
    constexpr std::size_t per_step = 3;
    constexpr std::size_t end = trial_divisors.size();
    static_assert((end - first_beside_baillie_psw) % per_step == 0);
    const auto any_divides = [n](std::size_t first) {
        bool found = false;
        for (std::size_t i = first; i != first + per_step; ++i) {
            found |= trial_divisors[i].divides(n);
        }
        return found;
    };
    std::size_t next = first_beside_baillie_psw;
    const bool verdict = climbed_side_by_side(n, [&] {
        if (next == end) {
            return false;
        }
        if (any_divides(next)) {
            return true;
        }
        next += per_step;
        return false;
    });
    // What a small n's ladders left, or all of them when Selfridge's search refused n.
    while (next != end && !any_divides(next)) {
        next += per_step;
    }
    return {next, next == end && verdict};
}

bool passes_baillie_psw(std::uint64_t n) noexcept {
    return climbed_side_by_side(n, [] { return false; });
}

}  // namespace tricount::detail
