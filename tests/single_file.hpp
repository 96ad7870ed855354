// The one-file program's pieces, for the tests to hold to the oracles and to the library.
// tests/single_file.cpp compiles single-file/tricount.cpp as a judge does (C++11, its own
// main renamed) and hands its functions out here, twice: with the compiler's 128-bit product
// and with the file's own on 32-bit halves (TRICOUNT_PORTABLE). C++11, as that file is.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tricount {
namespace single_file {

struct Pieces {
    const char* name;
    /// count_triangular_multiples(n, m), as the program computes it.
    std::uint64_t (*count)(std::uint64_t n, std::uint64_t m);
    /// The program itself in the working folder, its numbers first set back to 0 as at
    /// process start; returns main's status.
    int (*run_program)();
    /// a b: the low word, the high one in high.
    std::uint64_t (*product)(std::uint64_t a, std::uint64_t b, std::uint64_t& high);
    unsigned (*trailing_zeros)(std::uint64_t x);  // x != 0
    std::uint64_t (*square_root)(std::uint64_t x);
    bool (*is_square)(std::uint64_t x, std::uint64_t& root);
    /// a^-1 mod n for a < n, and gcd(a, n).
    std::uint64_t (*inverse_mod)(std::uint64_t a, std::uint64_t n, std::uint64_t& gcd);
    /// a b mod n for a, b < n and odd n, by way of Montgomery's form.
    std::uint64_t (*montgomery_product)(std::uint64_t a, std::uint64_t b, std::uint64_t n);
    /// The strong test to the bases 2, 7 and 61, for odd n in [2^20, 2^32).
    bool (*miller_rabin_2_7_61)(std::uint64_t n);
    /// Baillie-PSW, for odd n >= 2^32.
    bool (*baillie_psw)(std::uint64_t n);
    /// The primes of an odd x >= 1 and their exponents, in any order; returns how many.
    std::size_t (*factorize)(std::uint64_t odd, std::uint64_t* primes, unsigned* exponents);
    /// A divisor d of n, 1 < d < n, for n odd, composite, free of the primes below 2^10 and no
    /// square.
    std::uint64_t (*find_factor)(std::uint64_t n);
    /// The curves of parameters sigma and sigma + 1 at the reach (0, 1 or 2) modulo an odd n:
    /// a divisor of n above 1 that they find, or 0.
    std::uint64_t (*curve_pair)(std::uint64_t n, std::uint64_t sigma, unsigned reach);
    /// The reach's bounds and giant step.
    void (*reach)(unsigned reach, std::uint32_t& b1, std::uint32_t& b2, std::uint32_t& d);
};

/// With the compiler's 128-bit product where it has one.
extern const Pieces native;
/// With the product on 32-bit halves.
extern const Pieces portable;

}  // namespace single_file
}  // namespace tricount
