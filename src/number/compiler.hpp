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
// that the library's sqrt would bring.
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

// The vector code, AVX-512 IFMA's lanes and AVX2's, built on x86-64 by GCC and Clang through
// their own builtins (no <immintrin.h>, whose parse would cost every unit that includes it),
// outside Windows, whose GCC does not align the stack for 32- and 64-byte vectors. Compiled for
// every such target, run only where the processor has it (number/roads.hpp).
// TRICOUNT_NO_LANES leaves it out: the scalar road alone, as other processors take it (the
// benchmarks build it so).
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32) && !defined(TRICOUNT_PORTABLE) && \
    !defined(TRICOUNT_NO_LANES)
#define TRICOUNT_HAS_VECTOR_CODE 1

// For functions that use AVX-512 IFMA and DQ: each must be compiled for them, and only called
// once avx512::available() said yes.
#define TRICOUNT_AVX512 __attribute__((target("avx512f,avx512dq,avx512ifma")))
#define TRICOUNT_AVX512_INLINE \
    __attribute__((target("avx512f,avx512dq,avx512ifma"), always_inline)) inline

// For functions that use AVX2 and FMA, on the same terms with avx2::available().
#define TRICOUNT_AVX2 __attribute__((target("avx2,fma")))
#define TRICOUNT_AVX2_INLINE __attribute__((target("avx2,fma"), always_inline)) inline
#else
#define TRICOUNT_HAS_VECTOR_CODE 0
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
