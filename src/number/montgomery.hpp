// Arithmetic modulo an odd 64-bit number in Montgomery form.
//
// P. L. Montgomery, "Modular multiplication without trial division", Math. Comp. 44
// (1985). A residue x is held as x * 2^64 mod n, so a product needs two 64x64 -> 128
// multiplications and no division. The reduction is the "subtracting" variant, valid
// for every odd n < 2^64, including n > 2^63 where the textbook sum t + q*n overflows.
//
// The lazy variant, for n < 2^62, keeps residues in [0, 2n) rather than [0, n): there is
// room below 2^64 for a sum of two, and a product of two, below 4n^2 <= n 2^64, reduces
// into (-n, n) and so needs one unconditional addition instead of a test.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "number/arithmetic.hpp"
#include "number/wide.hpp"

namespace tricount::detail {

template <bool Lazy>
class BasicMontgomery {
public:
    using Residue = std::uint64_t;

    /// Residues of the lazy variant lie in [0, 2 modulus), and it needs modulus below this.
    static constexpr std::uint64_t lazy_limit = std::uint64_t{1} << 62U;

    /// modulus odd and greater than 1 (and below lazy_limit for the lazy variant).
    constexpr explicit BasicMontgomery(std::uint64_t modulus) noexcept
        : BasicMontgomery(modulus, without_to_form) {
        // R^2 mod n is 2^64 in form: from 2 in form, 2R, six squarings reach 2^(2^6).
        std::uint64_t power = add(one_, one_);
        for (int i = 0; i < 6; ++i) {
            power = square(power);
        }
        r_squared_ = power;
    }

    /// Where to_form() and r_squared() are never asked for, as by a test that builds all it
    /// needs from one(): six dependent squarings fewer to set up.
    struct WithoutToForm {};
    static constexpr WithoutToForm without_to_form{};
    constexpr BasicMontgomery(std::uint64_t modulus, WithoutToForm) noexcept
        : n_(modulus),
          n_inverse_(inverse_mod_2_64(modulus)),
          // 2^64 - n = 2^64 (mod n), and already below n past 2^63: no division there.
          one_(modulus >> 63U != 0 ? 0 - modulus : (0 - modulus) % modulus) {}

    [[nodiscard]] constexpr std::uint64_t modulus() const noexcept { return n_; }
    /// 1 in Montgomery form, below n.
    [[nodiscard]] constexpr std::uint64_t one() const noexcept { return one_; }
    /// 2^64 in Montgomery form, 2^128 mod n (below 2n in the lazy variant).
    [[nodiscard]] constexpr std::uint64_t r_squared() const noexcept { return r_squared_; }

    /// Any x; result in Montgomery form. Most x here are small constants, below n: no division.
    [[nodiscard]] constexpr std::uint64_t to_form(std::uint64_t x) const noexcept {
        return mul(x < n_ ? x : x % n_, r_squared_);
    }
    /// x in Montgomery form; the same residue in Montgomery form below n, where the lazy variant
    /// holds it below 2n: for comparing residues.
    [[nodiscard]] constexpr std::uint64_t canonical(std::uint64_t x) const noexcept {
        if constexpr (Lazy) {
            return x >= n_ ? x - n_ : x;
        } else {
            return x;
        }
    }
    /// x in Montgomery form; result the plain residue in [0, n).
    [[nodiscard]] constexpr std::uint64_t from_form(std::uint64_t x) const noexcept {
        const std::uint64_t residue = reduce(x, 0);
        if constexpr (Lazy) {
            return residue >= n_ ? residue - n_ : residue;
        } else {
            return residue;
        }
    }

    /// a, b residues in Montgomery form; result in Montgomery form.
    [[nodiscard]] constexpr std::uint64_t mul(std::uint64_t a, std::uint64_t b) const noexcept {
        const u128 t = wide_product(a, b);
        return reduce(low_word(t), high_word(t));
    }
    [[nodiscard]] constexpr std::uint64_t square(std::uint64_t a) const noexcept {
        return mul(a, a);
    }
    /// sub(mul(a, b), c). c comes off the product's high word while the reduction still
    /// multiplies, which spares the chain a subtraction.
    [[nodiscard]] constexpr std::uint64_t mul_sub(std::uint64_t a, std::uint64_t b,
                                                  std::uint64_t c) const noexcept {
        const u128 t = wide_product(a, b);
        // (hi - c mod n) 2^64 + lo is t - c 2^64 modulo n 2^64, and still below n 2^64: in the
        // lazy variant too, where a b < 4 n^2 <= n 2^64 keeps hi below n.
        return reduce(low_word(t), sub_mod(high_word(t), canonical(c), n_));
    }

    [[nodiscard]] constexpr std::uint64_t add(std::uint64_t a, std::uint64_t b) const noexcept {
        if constexpr (Lazy) {
            const std::uint64_t sum = a + b;  // below 4n <= 2^64
            return sum >= 2 * n_ ? sum - 2 * n_ : sum;
        } else {
            // a + b >= n exactly when a >= n - b, that is when a - (n - b) does not wrap;
            // testing that way never overflows.
            const std::uint64_t gap = n_ - b;
            const std::uint64_t reduced = a - gap;
            return reduced > a ? a + b : reduced;
        }
    }
    /// a in Montgomery form, bit 0 or 1; a 2^bit in Montgomery form. Without a branch: the bits
    /// of an exponent are as good as random, and a mispredicted branch costs more than an add.
    [[nodiscard]] constexpr std::uint64_t double_if(std::uint64_t a,
                                                    std::uint64_t bit) const noexcept {
        return add(a, a & (0 - bit));
    }

    [[nodiscard]] constexpr std::uint64_t sub(std::uint64_t a, std::uint64_t b) const noexcept {
        return sub_mod(a, b, Lazy ? 2 * n_ : n_);
    }

    /// Modulus below this for square_doubled_if: 8 n^2 <= n 2^64 in the lazy variant, 2 n^2 <=
    /// n 2^64 in the full one, so that a doubled square still reduces in one step.
    static constexpr std::uint64_t doubling_limit = std::uint64_t{1} << (Lazy ? 61U : 63U);

    /// a^2 2^bit in Montgomery form, bit 0 or 1, for n below doubling_limit. The doubling costs
    /// the chain of products nothing: the reduction's factor is lo 2^bit n^-1 = lo (n^-1 2^bit)
    /// mod 2^64, and the shifted high word is wanted only at the end.
    [[nodiscard]] constexpr std::uint64_t square_doubled_if(std::uint64_t a,
                                                            unsigned bit) const noexcept {
        const u128 t = wide_product(a, a);
        const std::uint64_t high = (high_word(t) << bit) | ((low_word(t) >> 63U) & bit);
        return reduce_by(low_word(t) * (n_inverse_ << bit), high);
    }

    /// 2^e in Montgomery form, 2^(64 + e) mod n, for n 2^e <= 2^64: one reduction of one^2 2^e,
    /// which that bound keeps below n 2^64, in place of squarings from 2.
    [[nodiscard]] constexpr std::uint64_t power_of_two(unsigned e) const noexcept {
        const u128 t = wide_product(one_, one_);
        const std::uint64_t high =
            e == 0 ? high_word(t) : (high_word(t) << e) | (low_word(t) >> (64U - e));
        return reduce(low_word(t) << e, high);
    }

    /// a / 2 mod n, a residue as the variant keeps them. Halving commutes with the form, as n
    /// is odd; for odd a, (a + n) / 2 = floor(a / 2) + floor(n / 2) + 1 needs no 65th bit, and
    /// stays below n for a below n, below 2n for a below 2n.
    [[nodiscard]] constexpr std::uint64_t half(std::uint64_t a) const noexcept {
        return (a & 1U) == 0 ? a >> 1U : (a >> 1U) + (n_ >> 1U) + 1;
    }

    /// base in Montgomery form; base^exponent in Montgomery form.
    [[nodiscard]] constexpr std::uint64_t pow(std::uint64_t base,
                                              std::uint64_t exponent) const noexcept {
        std::uint64_t result = one_;
        for (; exponent != 0; exponent >>= 1U) {
            if ((exponent & 1U) != 0) {
                result = mul(result, base);
            }
            base = square(base);
        }
        return result;
    }

private:
    // Returns (hi*2^64 + lo) / 2^64 mod n for hi*2^64 + lo < n*2^64 (lazy: < 4n^2). With
    // q = lo/n mod 2^64, t - q*n has zero low word and lies in (-n 2^64, n 2^64), so the high
    // words' difference lies in (-n, n): one conditional addition of n brings it into [0, n),
    // or an unconditional one into (0, 2n).
    [[nodiscard]] constexpr std::uint64_t reduce(std::uint64_t lo,
                                                 std::uint64_t hi) const noexcept {
        return reduce_by(lo * n_inverse_, hi);
    }
    // The reduction given its factor q = lo n^-1 mod 2^64.
    [[nodiscard]] constexpr std::uint64_t reduce_by(std::uint64_t q,
                                                    std::uint64_t hi) const noexcept {
        // Past it, the difference leaves (-n, n) and the residue comes out wrong, silently.
        assert(hi < n_);
        const std::uint64_t qn_hi = high_word(wide_product(q, n_));
        if constexpr (Lazy) {
            return hi - qn_hi + n_;
        } else {
            return sub_mod(hi, qn_hi, n_);  // both below n
        }
    }

    std::uint64_t n_;
    std::uint64_t n_inverse_;      // n^-1 mod 2^64
    std::uint64_t one_;            // 2^64 mod n
    std::uint64_t r_squared_ = 0;  // 2^128 mod n
};

/// The product of term(item) over the items, in Montgomery form. Four running products side by
/// side: each is a chain of multiplications that waits on its last result, and four chains keep
/// the multiplier busy where one would leave it idle most of the time.
template <typename Arithmetic, typename Items, typename Term>
[[nodiscard]] constexpr std::uint64_t product_of(const Arithmetic& mod, const Items& items,
                                                 Term term) noexcept {
    const std::size_t size = items.size();
    std::uint64_t first = mod.one();
    std::uint64_t second = mod.one();
    std::uint64_t third = mod.one();
    std::uint64_t fourth = mod.one();
    std::size_t i = 0;
    for (; i < size % 4; ++i) {
        first = mod.mul(first, term(items[i]));
    }
    for (; i < size; i += 4) {
        first = mod.mul(first, term(items[i]));
        second = mod.mul(second, term(items[i + 1]));
        third = mod.mul(third, term(items[i + 2]));
        fourth = mod.mul(fourth, term(items[i + 3]));
    }
    return mod.mul(mod.mul(first, second), mod.mul(third, fourth));
}

/// Residues in [0, n): any odd n > 1.
using Montgomery = BasicMontgomery<false>;
/// Residues in [0, 2n): odd n below 2^62, a little cheaper.
using LazyMontgomery = BasicMontgomery<true>;

}  // namespace tricount::detail
