// The AVX2 road's lanes of doubles, for processors with AVX2 and FMA but not AVX-512 IFMA: the
// lanes, the instructions the road uses (through GCC's and Clang's builtins), and arithmetic on
// eight residues at once, modulo an odd n below 2^45, as integers in (-4n, 4n), each exact in a
// double, a product reduced by a quotient that floating point estimates. No Montgomery form: a
// residue is its own value.
//
// The product of a and b, |a b| < 16 n^2: h = a b rounded and l = a b - h exactly (one fused
// multiply-add: the error of a rounded product is itself a double). q = h / n rounded, in
// three roundings of relative error at most 2^-52 each, is within 1/2 + 48 n 2^-52 < 7/8 of
// a b / n, so a b - q n lies within 7n/8 of 0, whatever the rounding mode. As |l| <= 16 n^2
// 2^-52 < n/8, h - q n is an integer below n in magnitude, exact out of one fused multiply-add,
// and adding l gives a b - q n exactly: below n in magnitude, with no test.
//
// Sums and differences are exact and unreduced. Each operand of a product in the curves'
// formulas (curve_arithmetic.inc) is a sum or difference of at most four products, and so below
// 4n in magnitude: the bound above.
#pragma once

#include "number/compiler.hpp"

#if TRICOUNT_HAS_VECTOR_CODE

#include <cassert>
#include <cstdint>
#include <cstring>

namespace tricount::detail::avx2 {

/// Four doubles, with the operators of GCC's and Clang's vectors, and four 64-bit integers,
/// which their comparisons give.
using F64x4 = double __attribute__((vector_size(32)));
using I64x4 = long long __attribute__((vector_size(32)));

/// A bit for each lane whose sign bit is set, lane 0's the lowest (vmovmskpd).
[[nodiscard]] TRICOUNT_AVX2_INLINE int sign_bits(F64x4 a) noexcept {
    return __builtin_ia32_movmskpd256(a);
}

/// Four doubles from an address on a 32-byte boundary: one aligned load.
[[nodiscard]] TRICOUNT_AVX2_INLINE F64x4 load_aligned(const double* four) noexcept {
    F64x4 lanes;
    std::memcpy(&lanes, __builtin_assume_aligned(four, 32), sizeof lanes);
    return lanes;
}

/// All ones in the lanes where a is 0 (of either sign), as the doubles sign_bits() reads.
[[nodiscard]] TRICOUNT_AVX2_INLINE F64x4 zero_lanes(F64x4 a) noexcept {
    return __builtin_bit_cast(F64x4, a == 0.0);
}

/// The bits set in either a or b.
[[nodiscard]] TRICOUNT_AVX2_INLINE F64x4 either(F64x4 a, F64x4 b) noexcept {
    return __builtin_bit_cast(F64x4, __builtin_bit_cast(I64x4, a) | __builtin_bit_cast(I64x4, b));
}

/// a b + c in each lane, rounded once (vfmadd).
[[nodiscard]] TRICOUNT_AVX2_INLINE F64x4 fused_multiply_add(F64x4 a, F64x4 b, F64x4 c) noexcept {
    return __builtin_ia32_vfmaddpd256(a, b, c);
}

/// Each lane rounded to the nearest integer, whatever the rounding mode (vroundpd).
[[nodiscard]] TRICOUNT_AVX2_INLINE F64x4 nearest_integer(F64x4 a) noexcept {
    constexpr int to_nearest_quietly = 0x08;  // _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC
    return __builtin_ia32_roundpd256(a, to_nearest_quietly);
}

[[nodiscard]] TRICOUNT_AVX2_INLINE F64x4 splat(double x) noexcept { return F64x4{x, x, x, x}; }

/// Eight residues: lanes 0 to 3, then 4 to 7.
struct F64x8 {
    F64x4 low;
    F64x4 high;
};

class FloatLanes {
public:
    using Residue = F64x8;

    static constexpr std::uint64_t limit = std::uint64_t{1} << 45U;

    /// n odd, 1 < n < limit.
    TRICOUNT_AVX2_INLINE explicit FloatLanes(std::uint64_t n) noexcept
        : n_(splat(static_cast<double>(n))), reciprocal_(splat(1.0 / static_cast<double>(n))) {
        // Past the limit the quotient strays, and the products come out wrong, silently.
        assert(n % 2 == 1 && n > 1 && n < limit);
    }

    /// a, b below 4n in magnitude; the result below n.
    [[nodiscard]] TRICOUNT_AVX2_INLINE F64x8 mul(F64x8 a, F64x8 b) const noexcept {
        return {mul(a.low, b.low), mul(a.high, b.high)};
    }
    [[nodiscard]] TRICOUNT_AVX2_INLINE F64x8 square(F64x8 a) const noexcept { return mul(a, a); }
    [[nodiscard]] TRICOUNT_AVX2_INLINE F64x8 add(F64x8 a, F64x8 b) const noexcept {
        return {a.low + b.low, a.high + b.high};
    }
    [[nodiscard]] TRICOUNT_AVX2_INLINE F64x8 sub(F64x8 a, F64x8 b) const noexcept {
        return {a.low - b.low, a.high - b.high};
    }

private:
    [[nodiscard]] TRICOUNT_AVX2_INLINE F64x4 mul(F64x4 a, F64x4 b) const noexcept {
        // The proof's bound: the curves' formulas keep it, and past it a product is wrong.
        assert(product_in_bound(a, b));
        const F64x4 rounded = a * b;
        const F64x4 error = fused_multiply_add(a, b, -rounded);
        const F64x4 quotient = nearest_integer(rounded * reciprocal_);
        return fused_multiply_add(-quotient, n_, rounded) + error;
    }

    // |a b| < 16 n^2 in every lane, up to the product's rounding.
    [[nodiscard]] TRICOUNT_AVX2_INLINE bool product_in_bound(F64x4 a, F64x4 b) const noexcept {
        for (int i = 0; i < 4; ++i) {
            const double product = a[i] * b[i];
            if ((product < 0 ? -product : product) >= 16 * n_[i] * n_[i]) {
                return false;
            }
        }
        return true;
    }

    F64x4 n_;
    F64x4 reciprocal_;  // 1 / n, rounded
};

}  // namespace tricount::detail::avx2

#endif
