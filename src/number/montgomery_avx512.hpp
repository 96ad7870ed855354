// The AVX-512 road's lanes: the lanes, the instructions the road uses (through GCC's and Clang's
// builtins), and arithmetic on eight residues at once, Montgomery's product with R = 2^52 modulo
// an odd n below 2^50, each 52 x 52-bit half product one instruction, and with R = 2^104 in two
// words a residue modulo any odd n below 2^64.
//
// One chain of these products waits more than twice as long as one of 64-bit scalar products,
// but eight independent lanes ride each step: work that is eight chains of the same steps, such
// as eight elliptic curves through the same multiplier, takes about the time of one or two of
// them in scalar arithmetic.
#pragma once

#include "number/compiler.hpp"

#if TRICOUNT_HAS_VECTOR_CODE

#include <cassert>
#include <cstdint>
#include <cstring>

namespace tricount::detail::avx512 {

/// Eight 64-bit lanes, with the operators of GCC's and Clang's vectors.
using U64x8 = std::uint64_t __attribute__((vector_size(64)));
using I64x8 = long long __attribute__((vector_size(64)));

/// All ones in the lanes where a < b, 0 in the others.
[[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 less_than(U64x8 a, U64x8 b) noexcept {
    return __builtin_bit_cast(U64x8, a < b);
}

/// All ones in the lanes where a <= b, 0 in the others.
[[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 at_most(U64x8 a, U64x8 b) noexcept {
    return __builtin_bit_cast(U64x8, a <= b);
}

/// The lesser of a and b in each lane, one vpminuq (Clang makes it of its own builtin only).
[[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 lesser(U64x8 a, U64x8 b) noexcept {
#if defined(__clang__)
    return __builtin_elementwise_min(a, b);
#else
    return a < b ? a : b;
#endif
}

/// Whether any lane of a is not 0, one test of the lanes (vptestmq) and no shuffles.
[[nodiscard]] TRICOUNT_AVX512_INLINE bool any(U64x8 a) noexcept {
#if defined(__clang__)
    return __builtin_reduce_or(a) != 0;
#else
    const auto lanes = __builtin_bit_cast(I64x8, a);
    return __builtin_ia32_ptestmq512(lanes, lanes, 0xFF) != 0;
#endif
}

/// All ones in the lanes where a is not 0, 0 in the others.
[[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 nonzero(U64x8 a) noexcept {
    return __builtin_bit_cast(U64x8, a != 0);
}

/// acc + the low 52 bits of a b, for the low 52 bits of a and b.
[[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 low_product_plus(U64x8 acc, U64x8 a, U64x8 b) noexcept {
    const auto sum = __builtin_bit_cast(I64x8, acc);
#if defined(__clang__)
    return __builtin_bit_cast(U64x8,
                              __builtin_ia32_vpmadd52luq512(sum, __builtin_bit_cast(I64x8, a),
                                                            __builtin_bit_cast(I64x8, b)));
#else
    return __builtin_bit_cast(
        U64x8, __builtin_ia32_vpmadd52luq512_mask(sum, __builtin_bit_cast(I64x8, a),
                                                  __builtin_bit_cast(I64x8, b), 0xFF));
#endif
}

/// acc + bits 52 to 103 of a b, for the low 52 bits of a and b.
[[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 high_product_plus(U64x8 acc, U64x8 a, U64x8 b) noexcept {
    const auto sum = __builtin_bit_cast(I64x8, acc);
#if defined(__clang__)
    return __builtin_bit_cast(U64x8,
                              __builtin_ia32_vpmadd52huq512(sum, __builtin_bit_cast(I64x8, a),
                                                            __builtin_bit_cast(I64x8, b)));
#else
    return __builtin_bit_cast(
        U64x8, __builtin_ia32_vpmadd52huq512_mask(sum, __builtin_bit_cast(I64x8, a),
                                                  __builtin_bit_cast(I64x8, b), 0xFF));
#endif
}

[[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 splat(std::uint64_t x) noexcept {
    return U64x8{x, x, x, x, x, x, x, x};
}

/// The eight words from eight on, one load (the lanes built word by word would be eight).
[[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 load(const std::uint64_t* eight) noexcept {
    U64x8 lanes;
    std::memcpy(&lanes, eight, sizeof lanes);
    return lanes;
}

/// Residues x 2^52 mod n, each lane in [0, 2n), for odd n below 2^50: a product of two is
/// below 4n^2 < n 2^52, which the reduction brings below 2n with no test, as in the scalar
/// lazy arithmetic (montgomery.hpp).
class Montgomery52 {
public:
    using Residue = U64x8;

    static constexpr std::uint64_t limit = std::uint64_t{1} << 50U;

    /// n odd, 1 < n < limit; n_inverse is n^-1 mod 2^64.
    TRICOUNT_AVX512_INLINE Montgomery52(std::uint64_t n, std::uint64_t n_inverse) noexcept
        : n_(splat(n)), two_n_(splat(2 * n)), minus_n_inverse_(splat((0 - n_inverse) & low_52)) {
        // Past the limit the products outgrow the bounds above and come out wrong, silently.
        assert(n % 2 == 1 && n > 1 && n < limit);
    }

    [[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 mul(U64x8 a, U64x8 b) const noexcept {
        // Residues as the class keeps them: past 2n the product outgrows n 2^52, silently.
        assert(!any(at_most(two_n_, a) | at_most(two_n_, b)));
        const U64x8 zero{};
        const U64x8 low = low_product_plus(zero, a, b);
        const U64x8 high = high_product_plus(zero, a, b);
        // q n makes the low half a multiple of 2^52, which carries at most one into the high.
        const U64x8 q = low_product_plus(zero, low, minus_n_inverse_);
        return high_product_plus(high, q, n_) + (low_product_plus(low, q, n_) >> 52U);
    }
    [[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 square(U64x8 a) const noexcept { return mul(a, a); }
    [[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 add(U64x8 a, U64x8 b) const noexcept {
        return below_two_n(a + b);
    }
    [[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 sub(U64x8 a, U64x8 b) const noexcept {
        return below_two_n(a + two_n_ - b);
    }

private:
    static constexpr std::uint64_t low_52 = (std::uint64_t{1} << 52U) - 1;

    // s - 2n where s >= 2n, for s below 4n: the lesser of s and s - 2n, as the latter wraps
    // exactly where s < 2n (one vpminuq).
    [[nodiscard]] TRICOUNT_AVX512_INLINE U64x8 below_two_n(U64x8 s) const noexcept {
        return lesser(s, s - two_n_);
    }

    U64x8 n_;
    U64x8 two_n_;
    U64x8 minus_n_inverse_;  // -n^-1 mod 2^52
};

/// A residue in two 52-bit words: low + high 2^52, low below 2^52.
struct TwoWords {
    U64x8 low;
    U64x8 high;
};

/// Montgomery's product with R = 2^104 modulo any odd n below 2^64, on residues in two words,
/// one word of the multiplier at a time, each followed by a reduction by 2^52. Operands below
/// 2^66 with high words below 2^14 give (a b + q n) / 2^104 < 2^28 + n: the same bounds again.
class Montgomery104 {
public:
    /// n odd, above 1; n_inverse is n^-1 mod 2^64.
    TRICOUNT_AVX512_INLINE Montgomery104(std::uint64_t n, std::uint64_t n_inverse) noexcept
        : n_low_(splat(n & low_52)),
          n_high_(splat(n >> 52U)),
          minus_n_inverse_(splat((0 - n_inverse) & low_52)) {}

    /// x below 2^66 in its two words.
    [[nodiscard]] TRICOUNT_AVX512_INLINE static TwoWords split(U64x8 x) noexcept {
        return {x & splat(low_52), x >> 52U};
    }

    [[nodiscard]] TRICOUNT_AVX512_INLINE TwoWords mul(const TwoWords& a,
                                                      const TwoWords& b) const noexcept {
        // The operands' bound, which the product keeps: words of 52 bits, high words of 14.
        assert(!any(at_most(splat(std::uint64_t{1} << 52U), a.low | b.low) |
                    at_most(splat(std::uint64_t{1} << 14U), a.high | b.high)));
        const U64x8 zero{};
        U64x8 t0 = low_product_plus(zero, a.low, b.low);
        U64x8 t1 = high_product_plus(low_product_plus(zero, a.low, b.high), a.low, b.low);
        U64x8 t2 = high_product_plus(zero, a.low, b.high);
        U64x8 q = low_product_plus(zero, t0, minus_n_inverse_);
        t1 = high_product_plus(low_product_plus(t1, q, n_high_), q, n_low_) +
             (low_product_plus(t0, q, n_low_) >> 52U);
        t2 = high_product_plus(t2, q, n_high_);
        t1 = low_product_plus(t1, a.high, b.low);
        t2 = high_product_plus(low_product_plus(t2, a.high, b.high), a.high, b.low);
        U64x8 t3 = high_product_plus(zero, a.high, b.high);
        q = low_product_plus(zero, t1, minus_n_inverse_);
        t2 = high_product_plus(low_product_plus(t2, q, n_high_), q, n_low_) +
             (low_product_plus(t1, q, n_low_) >> 52U);
        t3 = high_product_plus(t3, q, n_high_);
        return {t2 & splat(low_52), t3 + (t2 >> 52U)};
    }

private:
    static constexpr std::uint64_t low_52 = (std::uint64_t{1} << 52U) - 1;

    U64x8 n_low_;
    U64x8 n_high_;
    U64x8 minus_n_inverse_;  // -n^-1 mod 2^52
};

}  // namespace tricount::detail::avx512

#endif
