// What the compiler offers beyond standard C++, each behind a feature test, all in one place.
// Everything else in tricount is standard C++20 and builds with any conforming compiler.
#pragma once

// unsigned __int128, a GCC and Clang extension on 64-bit targets: the fastest 64x64 -> 128
// product. TRICOUNT_PORTABLE forces the standard C++ path where it exists too, so that path
// is built and tested everywhere.
#if defined(__SIZEOF_INT128__) && !defined(TRICOUNT_PORTABLE)
#define TRICOUNT_HAS_INT128 1
#else
#define TRICOUNT_HAS_INT128 0
#endif

// GNU inline assembly on x86-64 (GCC and Clang), for the one instruction the compiler may not
// choose on its own: a conditional move where it would be free to branch (arithmetic.hpp says
// where it did), and the square root. Not for constant evaluation.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(TRICOUNT_PORTABLE)
#define TRICOUNT_HAS_X86_64_ASM 1
#include <cstdint>
namespace tricount::detail::x86_64 {

// a where choice is nonzero, b where it is 0.
inline std::uint64_t move_if_nonzero(std::uint64_t choice, std::uint64_t a,
                                     std::uint64_t b) noexcept {
    asm("test %[choice], %[choice]\n\tcmovnz %[a], %[result]"
        : [result] "+r"(b)
        : [choice] "r"(choice), [a] "r"(a)
        : "cc");
    return b;
}

// a - b, plus m where the subtraction borrows: its borrow drives the move.
inline std::uint64_t sub_plus_if_borrow(std::uint64_t a, std::uint64_t b,
                                        std::uint64_t m) noexcept {
    std::uint64_t wrapped;  // a - b + m
    asm("sub %[b], %[a]\n\t"
        "lea (%[a], %[m]), %[wrapped]\n\t"
        "cmovae %[a], %[wrapped]"
        : [a] "+r"(a), [wrapped] "=&r"(wrapped)
        : [b] "r"(b), [m] "r"(m)
        : "cc");
    return wrapped;
}

// The square root of x, correctly rounded: the one instruction, without the errno handling
// that the library's sqrt would bring (and, in the one-file build, <cmath>).
inline double square_root(double x) noexcept {
    double root;
    asm("sqrtsd %[x], %[root]" : [root] "=x"(root) : [x] "x"(x));
    return root;
}

// |a - b| into distance and the lesser of a and b into lesser: the borrow of a - b drives both
// moves.
inline void distance_and_lesser(std::uint64_t a, std::uint64_t b, std::uint64_t& distance,
                                std::uint64_t& lesser) noexcept {
    std::uint64_t reverse = b;  // b - a
    distance = a;
    lesser = b;
    asm("sub %[a], %[reverse]\n\t"
        "sub %[b], %[distance]\n\t"
        "cmovb %[reverse], %[distance]\n\t"
        "cmovb %[a], %[lesser]"
        : [distance] "+&r"(distance), [reverse] "+&r"(reverse), [lesser] "+&r"(lesser)
        : [a] "r"(a), [b] "r"(b)
        : "cc");
}

}  // namespace tricount::detail::x86_64
#else
#define TRICOUNT_HAS_X86_64_ASM 0
#endif

// AVX-512 IFMA, eight 52-bit multiply-adds an instruction, and AVX-512 DQ's eight 64-bit
// products; on processors without them, AVX2's four fused multiply-adds of doubles. Through
// GCC's and Clang's own builtins (no <immintrin.h>, whose parse would cost every unit that
// includes this header), on x86-64 outside Windows, whose GCC does not align the stack for 32- and
// 64-byte vectors. Compiled for every such target, run only where the processor has them:
// avx512::available() and avx2::available() ask at run time. The arithmetic on them is in
// montgomery_avx512.hpp and float_lanes_avx2.hpp.
// TRICOUNT_NO_LANES leaves the vector code out: the scalar road alone, as other processors
// take it (the benchmarks build it so).
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32) && !defined(TRICOUNT_PORTABLE) && \
    !defined(TRICOUNT_NO_LANES)
#define TRICOUNT_HAS_AVX512_IFMA 1
#define TRICOUNT_HAS_AVX2_LANES 1
#include <cstdint>
#include <cstring>

// For functions that use AVX-512 IFMA: each must be compiled for it, and only called once
// avx512::available() said yes.
#define TRICOUNT_AVX512 __attribute__((target("avx512f,avx512dq,avx512ifma")))
#define TRICOUNT_AVX512_INLINE \
    __attribute__((target("avx512f,avx512dq,avx512ifma"), always_inline)) inline

// For functions that use AVX2 and FMA, on the same terms.
#define TRICOUNT_AVX2 __attribute__((target("avx2,fma")))
#define TRICOUNT_AVX2_INLINE __attribute__((target("avx2,fma"), always_inline)) inline

namespace tricount::detail {

/// The vector code a run may take, widest first: AVX-512 IFMA's lanes, AVX2's, or none.
enum class VectorCode : unsigned char { avx512, avx2, none };

// Set by limit_vector_code(). Read and written with the compilers' atomic builtins rather than
// through <atomic>, whose header the one-file build would pay for.
inline unsigned char widest_vector_code = static_cast<unsigned char>(VectorCode::avx512);

/// Keeps the vector code to widest or narrower, so that the code of a processor without the
/// wider lanes runs as it would there, or lifts the limit again: for the tests and the
/// benchmarks, which hold every road to the same standard on one machine. The program never
/// limits it. It holds for the calls that start after it; every road is exact, so a call that
/// overlaps it still is.
inline void limit_vector_code(VectorCode widest) noexcept {
    __atomic_store_n(&widest_vector_code, static_cast<unsigned char>(widest), __ATOMIC_RELAXED);
}

/// The limit limit_vector_code() set last.
[[nodiscard]] inline VectorCode vector_code_limit() noexcept {
    return static_cast<VectorCode>(__atomic_load_n(&widest_vector_code, __ATOMIC_RELAXED));
}

/// All the vector code or none of it: the scalar road, or the processor's own.
inline void switch_vector_code(bool on) noexcept {
    limit_vector_code(on ? VectorCode::avx512 : VectorCode::none);
}

/// Whether the limit lets code of this width run.
[[nodiscard]] inline bool vector_code_allowed(VectorCode width) noexcept {
    return static_cast<unsigned char>(vector_code_limit()) <= static_cast<unsigned char>(width);
}

}  // namespace tricount::detail

namespace tricount::detail::avx2 {

/// Whether the AVX2 code runs: this processor has AVX2 and FMA, its system keeps the 256-bit
/// registers, and the limit allows it. Its arithmetic is exact only in IEEE doubles, which
/// -ffast-math gives up: there it never runs.
[[nodiscard]] inline bool available() noexcept {
#if defined(__FAST_MATH__)
    return false;
#else
    return vector_code_allowed(VectorCode::avx2) && __builtin_cpu_supports("avx2") != 0 &&
           __builtin_cpu_supports("fma") != 0;
#endif
}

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

}  // namespace tricount::detail::avx2

namespace tricount::detail::avx512 {

/// Whether the AVX-512 code runs: this processor has AVX-512 IFMA and DQ (every one with IFMA so
/// far has DQ), its system keeps the 512-bit registers, and the limit allows it.
[[nodiscard]] inline bool available() noexcept {
    return vector_code_allowed(VectorCode::avx512) && __builtin_cpu_supports("avx512ifma") != 0 &&
           __builtin_cpu_supports("avx512dq") != 0;
}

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

}  // namespace tricount::detail::avx512
#else
#define TRICOUNT_HAS_AVX512_IFMA 0
#define TRICOUNT_HAS_AVX2_LANES 0
#endif

// Forced inlining, for the few small steps of the inner loops that compilers would
// otherwise leave as calls. Spelled only where the compiler knows the attribute: Visual C++
// warns on attributes it does not know.
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(gnu::always_inline)
#define TRICOUNT_ALWAYS_INLINE [[gnu::always_inline]]
#elif __has_cpp_attribute(msvc::forceinline)
#define TRICOUNT_ALWAYS_INLINE [[msvc::forceinline]]
#endif
#endif
#ifndef TRICOUNT_ALWAYS_INLINE
#define TRICOUNT_ALWAYS_INLINE
#endif
