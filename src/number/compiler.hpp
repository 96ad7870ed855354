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
// where it did). Not for constant evaluation.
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

}  // namespace tricount::detail::x86_64
#else
#define TRICOUNT_HAS_X86_64_ASM 0
#endif

// AVX-512 IFMA, eight 52-bit multiply-adds an instruction, through GCC's and Clang's own
// builtins (no <immintrin.h>, which would cost the one-file build much of its compile budget),
// on x86-64 outside Windows, whose GCC does not align the stack for 64-byte vectors. Compiled
// for every such target, run only where the processor has it: lanes.hpp asks at run time.
// TRICOUNT_NO_LANES leaves them out (the one-file build does, for its compile cost).
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32) && !defined(TRICOUNT_PORTABLE) && \
    !defined(TRICOUNT_NO_LANES)
#define TRICOUNT_HAS_IFMA_LANES 1
#else
#define TRICOUNT_HAS_IFMA_LANES 0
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
