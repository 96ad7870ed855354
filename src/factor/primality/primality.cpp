// The primality test in Montgomery arithmetic: Baillie-PSW, and below 2^32 its base-2 half alone
// with the list of that half's pseudoprimes there.
//
// R. Baillie and S. S. Wagstaff, "Lucas pseudoprimes", Math. Comp. 35 (1980); C. Pomerance,
// J. L. Selfridge and S. S. Wagstaff, "The pseudoprimes to 25 * 10^9", Math. Comp. 35 (1980).
// The Lucas sequences U and V for P and Q have V_2k = V_k^2 - 2 Q^k and D U_k^2 = V_k^2 - 4 Q^k;
// W_k = V_2k / Q^k is the V of P^2 / Q - 2 and 1, whose ladder needs no powers of Q.
#include "factor/primality/primality.hpp"

#include <array>
#include <bit>
#include <cassert>
#include <span>
#include <type_traits>
#include <utility>

#include "factor/base2_pseudoprimes.hpp"
#include "factor/trial_division/trial_division.hpp"
#include "number/arithmetic.hpp"
#include "number/compiler.hpp"
#include "number/montgomery.hpp"

namespace tricount::detail {

namespace {

// The strong test's verdict on x = 2^d in form, n - 1 = d 2^s with s = twos: whether 2^d is 1,
// or one of 2^d, 2^(2d), ..., 2^(2^(s-1) d) is -1.
template <typename Arithmetic>
bool strong_verdict(const Arithmetic& mod, std::uint64_t x, unsigned twos,
                    std::uint64_t minus_one) noexcept {
    x = mod.canonical(x);
    if (x == mod.one() || x == minus_one) {
        return true;
    }
    for (unsigned i = 1; i < twos; ++i) {
        x = mod.canonical(mod.square(x));
        if (x == minus_one) {
            return true;
        }
    }
    return false;
}

// The strong test to base 2: 2^d, n - 1 = d 2^s with d odd, as the product of 2^(2^i) over
// the bits i of d, one bit a step from the lowest; then the verdict looks at 2^d, 2^(2d), ...,
// 2^(2^(s-1) d). The squarings wait only on each other and the products on each other, and
// a bit chooses a factor of 1 where it is 0: no chain waits on a doubling or a choice. Steps
// past the top bit multiply by 1.
template <typename Arithmetic>
class StrongBase2 {
public:
    StrongBase2(const Arithmetic& mod, std::uint64_t n) noexcept
        : mod_(mod),
          twos_(static_cast<unsigned>(std::countr_zero(n - 1))),
          odd_part_((n - 1) >> twos_),
          bits_left_(odd_part_),
          minus_one_(n - mod.one()),
          power_(mod.add(mod.one(), mod.one())),
          x_(mod.one()) {}

    /// One step for each bit of d; the first of them is for bit steps() - 1.
    [[nodiscard]] unsigned steps() const noexcept {
        return static_cast<unsigned>(std::bit_width(odd_part_));
    }

    TRICOUNT_ALWAYS_INLINE void step(unsigned /*bit*/) noexcept {
        x_ = mod_.mul(x_, select(mask((bits_left_ & 1U) != 0), power_, mod_.one()));
        power_ = mod_.square(power_);
        bits_left_ >>= 1U;
    }

    [[nodiscard]] bool verdict() const noexcept {
        return strong_verdict(mod_, x_, twos_, minus_one_);
    }

private:
    const Arithmetic& mod_;
    unsigned twos_;
    std::uint64_t odd_part_;
    std::uint64_t bits_left_;  // of odd_part_, not yet stepped through
    std::uint64_t minus_one_;
    std::uint64_t power_;  // 2^(2^i) for the next bit i
    std::uint64_t x_;
};

// The strong test to base 2 from the top bit of d down, for n below the arithmetic's
// doubling_limit: x -> x^2 2^bit, one product a bit, as the doubling rides on the reduction.
// The top bits go at once: 2^e in form is one reduction for any e with n 2^e <= 2^64.
template <typename Arithmetic>
class StrongBase2FromTop {
public:
    StrongBase2FromTop(const Arithmetic& mod, std::uint64_t n) noexcept
        : mod_(mod),
          twos_(static_cast<unsigned>(std::countr_zero(n - 1))),
          odd_part_((n - 1) >> twos_),
          minus_one_(n - mod.one()) {
        // The first bits of d make an e below 2^head <= room + 1, so n 2^e <= 2^64.
        const auto room = static_cast<unsigned>(64 - std::bit_width(n));
        const auto width = static_cast<unsigned>(std::bit_width(odd_part_));
        const auto fits = static_cast<unsigned>(std::bit_width(room + 1)) - 1;
        const unsigned head = width < fits ? width : fits;
        steps_ = width - head;
        x_ = mod.power_of_two(static_cast<unsigned>(odd_part_ >> steps_));
    }

    /// How many steps the bits below the head take; the first of them is for bit steps() - 1.
    [[nodiscard]] unsigned steps() const noexcept { return steps_; }

    TRICOUNT_ALWAYS_INLINE void step(unsigned bit) noexcept {
        x_ = mod_.square_doubled_if(x_, static_cast<unsigned>(odd_part_ >> bit) & 1U);
    }

    [[nodiscard]] bool verdict() const noexcept {
        return strong_verdict(mod_, x_, twos_, minus_one_);
    }

private:
    const Arithmetic& mod_;
    unsigned twos_;
    std::uint64_t odd_part_;
    std::uint64_t minus_one_;
    unsigned steps_;
    std::uint64_t x_;  // 2^(the bits of d stepped through so far)
};

constexpr TrialDivisor wieferich_1093 = TrialDivisor::of(1093);
constexpr TrialDivisor wieferich_3511 = TrialDivisor::of(3511);

// Selfridge's D are each 1 (mod 4), and for such D reciprocity gives (D/n) = (n/|D|), which
// depends on n mod |D| alone. So the first of them are read off tables, each n mod |D| a
// multiplication by a constant and all of them side by side: no division, and no branch on
// the symbols, which are as good as random.
constexpr std::array<std::int64_t, 8> listed_d = {5, -7, 9, -11, 13, -15, 17, -19};

constexpr std::int64_t next_d(std::int64_t d) noexcept { return d > 0 ? -(d + 2) : -(d - 2); }

constexpr std::uint64_t magnitude(std::int64_t d) noexcept {
    return d < 0 ? 0 - static_cast<std::uint64_t>(d) : static_cast<std::uint64_t>(d);
}

// Bit r of a listed D's masks is set where (r/|D|) is -1 or 0 (the search stops there), and
// where it is 0: r and |D| share a factor.
struct SymbolMasks {
    std::uint64_t stops = 0;
    std::uint64_t zero = 0;
};

constexpr auto listed_masks = [] {
    std::array<SymbolMasks, listed_d.size()> masks{};
    for (std::size_t i = 0; i < listed_d.size(); ++i) {
        const std::uint64_t modulus = magnitude(listed_d[i]);
        for (std::uint64_t r = 0; r < modulus; ++r) {
            const int symbol = jacobi(static_cast<std::int64_t>(r), modulus);
            masks[i].stops |= static_cast<std::uint64_t>(symbol != 1) << r;
            masks[i].zero |= static_cast<std::uint64_t>(symbol == 0) << r;
        }
    }
    return masks;
}();

// Bit i of each set for listed_d[i].
template <std::size_t... I>
SymbolMasks listed_symbols(std::uint64_t n, std::index_sequence<I...>) noexcept {
    const std::array<std::uint64_t, sizeof...(I)> residues = {n % magnitude(listed_d[I])...};
    return {((((listed_masks[I].stops >> residues[I]) & 1U) << I) | ...),
            ((((listed_masks[I].zero >> residues[I]) & 1U) << I) | ...)};
}

// Selfridge's search tries this many D before asking whether n is a square, which would
// make it endless; most n need one or two.
constexpr std::int64_t square_check_after = 13;

}  // namespace

SelfridgeSearch selfridge_search(std::uint64_t n) noexcept {
    assert(n % 2 == 1 && n >= 3);
    std::int64_t d = 5;
    unsigned square_checks = 0;
    if (n > magnitude(listed_d.back())) {
        const SymbolMasks symbols = listed_symbols(n, std::make_index_sequence<listed_d.size()>{});
        if (symbols.stops != 0) {
            const auto first = static_cast<unsigned>(std::countr_zero(symbols.stops));
            return {((symbols.zero >> first) & 1U) != 0 ? 0 : listed_d[first], 0};  // |D| < n
        }
        ++square_checks;
        const std::uint64_t root = isqrt(n);
        if (root * root == n) {
            return {0, square_checks};
        }
        d = next_d(listed_d.back());
    }
    for (;;) {
        const int symbol = jacobi(d, n);
        if (symbol == -1) {
            return {d, square_checks};
        }
        if (symbol == 0 && magnitude(d) != n) {  // |d| is small
            return {0, square_checks};
        }
        if (d == square_check_after) {
            ++square_checks;
            const std::uint64_t root = isqrt(n);
            if (root * root == n) {
                return {0, square_checks};
            }
        }
        d = next_d(d);
    }
}

namespace {

// 1/Q in Montgomery form for a small Q, or 0 (which no inverse is) when Q shares a factor
// with n. Halvings take the twos of Q; for its odd part q, R/q = (R + j n)/q with the j < q
// that makes the division exact, and the quotient, below n, is then the numerator times
// q^-1 modulo 2^64.
template <typename Arithmetic>
std::uint64_t inverse_of_small(const Arithmetic& mod, std::int64_t q) noexcept {
    const std::uint64_t n = mod.modulus();
    std::uint64_t magnitude =
        q < 0 ? 0 - static_cast<std::uint64_t>(q) : static_cast<std::uint64_t>(q);
    std::uint64_t inverse = mod.one();
    for (; magnitude % 2 == 0; magnitude /= 2) {
        inverse = mod.half(inverse);
    }
    if (magnitude != 1) {
        const std::uint64_t n_residue = n % magnitude;
        std::uint64_t residue = inverse % magnitude;  // of R + j n
        std::uint64_t j = 0;
        for (; residue != 0 && j != magnitude; ++j) {
            residue += n_residue;
            residue -= residue >= magnitude ? magnitude : 0;
        }
        if (residue != 0) {
            return 0;  // no j: q and n share a factor
        }
        inverse = (inverse + j * n) * inverse_mod_2_64(magnitude);
    }
    return q < 0 ? mod.sub(0, inverse) : inverse;
}

// The strong Lucas test for P = 1 and Q = (1 - D) / 4, on W_k = V_2k / Q^k: the V of P' =
// P^2 / Q - 2 and Q' = 1, whose ladder of (W_k, W_(k+1)) needs no powers of Q, two products
// a step. With n + 1 = d 2^s, d odd, the test asks whether U_d = 0 or V_(d 2^r) = 0 for an
// r < s. As D U_d^2 = V_d^2 - 4 Q^d, W_d = 2 exactly when U_d^2 = 0, and W_d = -2 exactly when
// V_d^2 = 0: for squarefree n, U_d = 0 and V_d = 0. And for r >= 1, V_(d 2^r) = 0 exactly when
// W_(d 2^(r-1)) = 0. The ladder starts from k = 0, (W_0, W_1) = (2, P'), which a zero bit
// leaves as it is.
//
// A step from k to 2k + bit makes W_(2k+1) = W_k W_(k+1) - P' and W_(2k+2 bit) = W_(k+bit)^2 - 2,
// and the pair (W_k, W_(k+1)) is (even, odd) of the step before after a 0 bit, (odd, even)
// after a 1. The ladder keeps them unordered: their product needs no order, and the one to
// square is the odd one exactly where the bit differs from the one before, which the exponent
// tells in advance. So the product chooses nothing, the square's choice is made before its
// operands arrive, and a bit as good as random needs no branch.
template <typename Arithmetic>
class StrongLucas {
public:
    // n + 1 does not wrap, as n < 2^64 - 1. q_inverse is 1/Q in form.
    StrongLucas(const Arithmetic& mod, std::uint64_t n, std::uint64_t q_inverse) noexcept
        : mod_(mod),
          twos_(static_cast<unsigned>(std::countr_zero(n + 1))),
          odd_part_((n + 1) >> twos_),
          flips_(odd_part_ ^ (odd_part_ >> 1U)),
          two_(mod.add(mod.one(), mod.one())),
          p_prime_(mod.sub(q_inverse, two_)),
          odd_(p_prime_),
          even_(two_) {}

    [[nodiscard]] std::uint64_t exponent() const noexcept { return odd_part_; }

    TRICOUNT_ALWAYS_INLINE void step(unsigned bit) noexcept {
        const std::uint64_t flip = mask(((flips_ >> bit) & 1U) != 0);
        const std::uint64_t odd = mod_.mul_sub(odd_, even_, p_prime_);
        const std::uint64_t root = select(flip, odd_, even_);
        even_ = mod_.mul_sub(root, root, two_);
        odd_ = odd;
    }

    [[nodiscard]] bool verdict() const noexcept {
        std::uint64_t w = odd_;  // W_d: d is odd, and its last bit left W_k in odd_
        const std::uint64_t two = mod_.canonical(two_);
        if (mod_.canonical(w) == two || mod_.canonical(w) == mod_.canonical(mod_.sub(0, two_))) {
            return true;
        }
        for (unsigned r = 1; r < twos_; ++r) {
            if (mod_.canonical(w) == 0) {
                return true;
            }
            w = mod_.mul_sub(w, w, two_);
        }
        return false;
    }

private:
    const Arithmetic& mod_;
    unsigned twos_;
    std::uint64_t odd_part_;
    std::uint64_t flips_;  // bit i: bit i of odd_part_ differs from bit i + 1
    std::uint64_t two_;
    std::uint64_t p_prime_;
    std::uint64_t odd_;   // W_(2k+1) of the last step
    std::uint64_t even_;  // W_(2k+2 bit) of the last step
};

// The base-2 ladder for an arithmetic: from the top, where there is room for the doubling.
template <typename Arithmetic>
using StrongBase2For = std::conditional_t<std::is_same_v<Arithmetic, LazyMontgomery>,
                                          StrongBase2FromTop<Arithmetic>, StrongBase2<Arithmetic>>;

// Below 2^32 the strong test to base 2 errs only on its pseudoprimes there, which are
// listed: a number is looked for among the few that share its top bits.
constexpr std::uint64_t listed_below = std::uint64_t{1} << 32U;
static_assert(pseudoprime_buckets.size() == (listed_below >> pseudoprime_bucket_shift) + 1);

bool is_listed_base_2_pseudoprime(std::uint64_t n) noexcept {
    const auto bucket = static_cast<std::size_t>(n >> pseudoprime_bucket_shift);
    for (std::size_t i = pseudoprime_buckets[bucket]; i != pseudoprime_buckets[bucket + 1]; ++i) {
        if (base_2_pseudoprimes[i] == n) {
            return true;
        }
    }
    return false;
}

// Whether trial_divisors[next] divides n, where next is not past them; next moves on when it
// does not.
TRICOUNT_ALWAYS_INLINE inline bool divisor_beside(std::uint64_t n, std::size_t& next) noexcept {
    if (next == trial_divisors.size()) {
        return false;
    }
    if (trial_divisors[next].divides(n)) {
        return true;
    }
    ++next;
    return false;
}

// The base-2 ladder alone, with the trial divisors beside it as below.
SievedVerdict climbed_alone_below_2_32(std::uint64_t n, std::size_t next) noexcept {
    const LazyMontgomery mod(n, LazyMontgomery::without_to_form);
    StrongBase2FromTop base2(mod, n);
    for (unsigned bit = base2.steps(); bit-- != 0;) {
        base2.step(bit);
        if (divisor_beside(n, next)) {
            return {next, false, false};
        }
    }
    return {next, base2.verdict() && !is_listed_base_2_pseudoprime(n), false};
}

// The test on n. Below 2^32 the strong test to base 2 and the list decide, one ladder. Above,
// the two ladders of Baillie-PSW climb side by side, in about the time of either alone, as
// each is a few chains of dependent products that leave the multiplier idle much of the time;
// a square is refused by the Jacobi symbols before either climbs. After each step the trial
// divisor trial_divisors[next] is tried in that idle time, where next is not past them, and a
// divisor stops the climb and fails the test, next then at it. (next goes in and out by value:
// held through a reference, it would be written to memory every step.) The ladders need no
// to_form(), and below 2^61 climb in the lazy arithmetic, which spares each product its
// conditional subtraction (the verdicts compare canonical residues) and leaves room for the
// base-2 ladder's doubling in its reductions: one product a bit there, not two.
SievedVerdict climbed_side_by_side(std::uint64_t n, std::size_t next) noexcept {
    if (n < listed_below) {
        return climbed_alone_below_2_32(n, next);
    }
    // n is not 2^64 - 1: 3 divides that. A square p^2 divides a base-2 probable prime only
    // for a Wieferich prime p, 2^(p-1) = 1 (mod p^2), and below 2^32 those are 1093 and 3511:
    // without them, what reaches the Lucas verdict is squarefree.
    if (wieferich_1093.divides(n) || wieferich_3511.divides(n)) {
        return {next, false, true};
    }
    const std::int64_t d = selfridge_d(n);
    if (d == 0) {
        return {next, false, true};
    }
    const auto climb = [&](const auto& mod) -> SievedVerdict {
        const std::uint64_t q_inverse = inverse_of_small(mod, (1 - d) / 4);
        if (q_inverse == 0) {
            return {next, false, true};
        }
        StrongLucas lucas(mod, n, q_inverse);
        StrongBase2For<std::remove_cvref_t<decltype(mod)>> base2(mod, n);
        const unsigned lucas_steps = static_cast<unsigned>(std::bit_width(lucas.exponent()));
        for (unsigned bit = lucas_steps > base2.steps() ? lucas_steps : base2.steps();
             bit-- != 0;) {
            if (bit < base2.steps()) {
                base2.step(bit);
            }
            lucas.step(bit);
            if (divisor_beside(n, next)) {
                return {next, false, true};
            }
        }
        return {next, base2.verdict() && lucas.verdict(), true};
    };
    return n < LazyMontgomery::doubling_limit
               ? climb(LazyMontgomery(n, LazyMontgomery::without_to_form))
               : climb(Montgomery(n, Montgomery::without_to_form));
}

}  // namespace

bool is_strong_probable_prime_base_2(std::uint64_t n) noexcept {
    const Montgomery mod(n, Montgomery::without_to_form);
    StrongBase2 base2(mod, n);
    for (unsigned bit = base2.steps(); bit-- != 0;) {
        base2.step(bit);
    }
    return base2.verdict();
}

bool is_strong_lucas_probable_prime(std::uint64_t n) noexcept {
    const std::int64_t d = selfridge_d(n);
    if (d == 0) {
        return false;
    }
    const Montgomery mod(n, Montgomery::without_to_form);
    const std::uint64_t q_inverse = inverse_of_small(mod, (1 - d) / 4);
    if (q_inverse == 0) {
        return false;
    }
    StrongLucas lucas(mod, n, q_inverse);
    for (int bit = 63 - std::countl_zero(lucas.exponent()); bit >= 0; --bit) {
        lucas.step(static_cast<unsigned>(bit));
    }
    return lucas.verdict();
}

SievedVerdict primality_beside_trial_division(std::uint64_t n, std::size_t first) noexcept {
    assert(n % 2 == 1 && n >= 3 && first <= trial_divisors.size());
    // One trial divisor a step: the ladders' steps keep the multiplier nearly busy, and more a
    // step cost a prime more than they spare the composites they stop early. The test is exact
    // whatever n's small primes: a prime has none of them to find. Of a composite, the divisors
    // a small n's ladders left, or all of them when Selfridge's search refused n.
    const SievedVerdict climbed = climbed_side_by_side(n, first);
    if (climbed.probable_prime) {
        return {trial_divisors.size(), true, climbed.lucas};
    }
    // The divisors the ladders did not reach. n is above 2^20, past the square of each.
    const std::size_t next =
        climbed.next + least_dividing(std::span(trial_divisors).subspan(climbed.next), n);
    return {next, false, climbed.lucas};
}

SievedVerdict primality_test(std::uint64_t n) noexcept {
    // Baillie-PSW is exact only for n free of the primes up to 67 (which is_prime() divides
    // out first): below 67^2 such an n is prime, and the test's tables would misread it.
    assert(n % 2 == 1 && n > std::uint64_t{67} * 67);
    return climbed_side_by_side(n, trial_divisors.size());
}

}  // namespace tricount::detail

namespace tricount {

bool is_prime(std::uint64_t x) noexcept {
    if (x < 2) {
        return false;
    }
    if (x % 2 == 0) {
        return x == 2;
    }
    for (const detail::TrialDivisor& divisor :
         std::span(detail::trial_divisors).first(detail::first_beside_baillie_psw)) {
        if (divisor.prime * divisor.prime > x) {
            return true;
        }
        if (divisor.divides(x)) {
            return x == divisor.prime;
        }
    }
    return detail::passes_primality_test(x);
}

}  // namespace tricount
