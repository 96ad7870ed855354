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
// products, through GCC's and Clang's own builtins (no <immintrin.h>, which would cost the
// one-file build much of its compile budget), on x86-64 outside Windows, whose GCC does not
// align the stack for 64-byte vectors. Compiled for every such target, run only where the
// processor has them: lanes_available() asks at run time. The lanes' arithmetic is in
// lanes.hpp.
// TRICOUNT_NO_LANES leaves them out (the one-file build does, for its compile cost).
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32) && !defined(TRICOUNT_PORTABLE) && \
    !defined(TRICOUNT_NO_LANES)
#define TRICOUNT_HAS_IFMA_LANES 1
#include <cstdint>

// For functions that use the lanes: each must be compiled for them, and only called once
// lanes_available() said yes.
#define TRICOUNT_IFMA __attribute__((target("avx512f,avx512dq,avx512ifma")))
#define TRICOUNT_IFMA_INLINE \
    __attribute__((target("avx512f,avx512dq,avx512ifma"), always_inline)) inline

namespace tricount::detail::lanes {

/// Eight 64-bit lanes, with the operators of GCC's and Clang's vectors.
using Lanes = std::uint64_t __attribute__((vector_size(64)));
using SignedLanes = long long __attribute__((vector_size(64)));

// Set by switch_lanes(false). Read and written with the compilers' atomic builtins rather
// than through <atomic>, whose header the one-file build would pay for.
inline bool lanes_switched_off = false;

/// Whether the lanes run: this processor has AVX-512 IFMA and DQ (every one with IFMA so far
/// has DQ), its system keeps the 512-bit registers, and the lanes are not switched off.
[[nodiscard]] inline bool lanes_available() noexcept {
    return !__atomic_load_n(&lanes_switched_off, __ATOMIC_RELAXED) &&
           __builtin_cpu_supports("avx512ifma") != 0 && __builtin_cpu_supports("avx512dq") != 0;
}

/// Switches the lanes off, so that the scalar code runs as on a processor without them, or on
/// again where the processor has them: for the tests and the benchmarks, which hold both roads
/// to the same standard on one machine. The program never switches them. It holds for the calls
/// that start after it; both roads are exact, so a call that overlaps it still is.
inline void switch_lanes(bool on) noexcept {
    __atomic_store_n(&lanes_switched_off, !on, __ATOMIC_RELAXED);
}

/// All ones in the lanes where a < b, 0 in the others.
[[nodiscard]] TRICOUNT_IFMA_INLINE Lanes less_than(Lanes a, Lanes b) noexcept {
    return __builtin_bit_cast(Lanes, a < b);
}

/// All ones in the lanes where a <= b, 0 in the others.
[[nodiscard]] TRICOUNT_IFMA_INLINE Lanes at_most(Lanes a, Lanes b) noexcept {
    return __builtin_bit_cast(Lanes, a <= b);
}

/// The lesser of a and b in each lane, one vpminuq (Clang makes it of its own builtin only).
[[nodiscard]] TRICOUNT_IFMA_INLINE Lanes lesser(Lanes a, Lanes b) noexcept {
#if defined(__clang__)
    return __builtin_elementwise_min(a, b);
#else
    return a < b ? a : b;
#endif
}

/// Whether any lane of a is not 0, one test of the lanes (vptestmq) and no shuffles.
[[nodiscard]] TRICOUNT_IFMA_INLINE bool any(Lanes a) noexcept {
#if defined(__clang__)
    return __builtin_reduce_or(a) != 0;
#else
    const auto lanes = __builtin_bit_cast(SignedLanes, a);
    return __builtin_ia32_ptestmq512(lanes, lanes, 0xFF) != 0;
#endif
}

/// All ones in the lanes where a is not 0, 0 in the others.
[[nodiscard]] TRICOUNT_IFMA_INLINE Lanes nonzero(Lanes a) noexcept {
    return __builtin_bit_cast(Lanes, a != 0);
}

/// acc + the low 52 bits of a b, for the low 52 bits of a and b.
[[nodiscard]] TRICOUNT_IFMA_INLINE Lanes low_product_plus(Lanes acc, Lanes a, Lanes b) noexcept {
    const auto sum = __builtin_bit_cast(SignedLanes, acc);
#if defined(__clang__)
    return __builtin_bit_cast(Lanes,
                              __builtin_ia32_vpmadd52luq512(sum, __builtin_bit_cast(SignedLanes, a),
                                                            __builtin_bit_cast(SignedLanes, b)));
#else
    return __builtin_bit_cast(
        Lanes, __builtin_ia32_vpmadd52luq512_mask(sum, __builtin_bit_cast(SignedLanes, a),
                                                  __builtin_bit_cast(SignedLanes, b), 0xFF));
#endif
}

/// acc + bits 52 to 103 of a b, for the low 52 bits of a and b.
[[nodiscard]] TRICOUNT_IFMA_INLINE Lanes high_product_plus(Lanes acc, Lanes a, Lanes b) noexcept {
    const auto sum = __builtin_bit_cast(SignedLanes, acc);
#if defined(__clang__)
    return __builtin_bit_cast(Lanes,
                              __builtin_ia32_vpmadd52huq512(sum, __builtin_bit_cast(SignedLanes, a),
                                                            __builtin_bit_cast(SignedLanes, b)));
#else
    return __builtin_bit_cast(
        Lanes, __builtin_ia32_vpmadd52huq512_mask(sum, __builtin_bit_cast(SignedLanes, a),
                                                  __builtin_bit_cast(SignedLanes, b), 0xFF));
#endif
}

}  // namespace tricount::detail::lanes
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
