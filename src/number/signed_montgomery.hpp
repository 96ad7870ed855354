// Montgomery arithmetic on signed residues, for the small moduli the small curves work with.
//
// A residue x R mod n (R = 2^64, as in montgomery.hpp) is held as any integer congruent to it
// and small in magnitude, negative ones too, so that a sum or a difference is one addition or
// subtraction with no reduction. The product reduces t = a b, |t| < n 2^63, by q = t n^-1
// mod 2^64 taken as a signed word, |q| <= 2^63: t - q n has a zero low word, and its high word,
// (t - q n) / 2^64, lies in (-n, n). So a product is two signed 64 x 64 -> 128 multiplications
// and a low one, with no test and no correction, and sums of up to eight products may be
// multiplied again wherever 64 n^2 <= n 2^63, that is for n up to 2^57.
#pragma once

#include <cassert>
#include <cstdint>

#include "number/arithmetic.hpp"
#include "number/wide.hpp"

namespace tricount::detail {

class SignedMontgomery {
public:
    using Residue = std::int64_t;

    /// Moduli below this, for operands of a product below 8n in magnitude.
    static constexpr std::uint64_t limit = std::uint64_t{1} << 57U;

    /// modulus odd, greater than 1 and below limit.
    constexpr explicit SignedMontgomery(std::uint64_t modulus) noexcept
        : n_(static_cast<std::int64_t>(modulus)), n_inverse_(inverse_mod_2_64(modulus)) {}

    [[nodiscard]] constexpr std::uint64_t modulus() const noexcept {
        return static_cast<std::uint64_t>(n_);
    }

    /// A residue of LazyMontgomery for the same modulus, in [0, 2n): the same R, so the same
    /// residue here.
    [[nodiscard]] static constexpr Residue from_lazy(std::uint64_t x) noexcept {
        return static_cast<Residue>(x);
    }

    /// a in Montgomery form; the same residue in [0, n), in Montgomery form: for a gcd with n,
    /// which R, a unit, leaves as it is.
    [[nodiscard]] constexpr std::uint64_t canonical(Residue a) const noexcept {
        const std::int64_t reduced = a % n_;  // in (-n, n), with a's sign
        return static_cast<std::uint64_t>(reduced < 0 ? reduced + n_ : reduced);
    }

    /// a, b in Montgomery form, |a b| < n 2^63; result in Montgomery form, in (-n, n).
    [[nodiscard]] constexpr Residue mul(Residue a, Residue b) const noexcept {
        // The bound the operands keep: past it the high word leaves (-n, n), silently.
        assert(product_in_bound(a, b));
        const SignedWords t = signed_wide_product(a, b);
        const auto q = static_cast<std::int64_t>(t.low * n_inverse_);
        return t.high - signed_wide_product(q, n_).high;
    }
    [[nodiscard]] constexpr Residue square(Residue a) const noexcept { return mul(a, a); }
    [[nodiscard]] constexpr Residue add(Residue a, Residue b) const noexcept { return a + b; }
    [[nodiscard]] constexpr Residue sub(Residue a, Residue b) const noexcept { return a - b; }

private:
    // |a b| < n 2^63, from the exact product of the magnitudes: below 2^126, so that its
    // quotient by 2^63 fits a word.
    [[nodiscard]] constexpr bool product_in_bound(Residue a, Residue b) const noexcept {
        const auto magnitude = [](Residue x) {
            return x < 0 ? 0 - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
        };
        const u128 t = wide_product(magnitude(a), magnitude(b));
        return ((high_word(t) << 1U) | (low_word(t) >> 63U)) < modulus();
    }

    std::int64_t n_;
    std::uint64_t n_inverse_;  // n^-1 mod 2^64
};

}  // namespace tricount::detail
