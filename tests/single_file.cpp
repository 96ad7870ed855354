// Compiles the one-file program as a judge does and hands its pieces to the tests
// (single_file.hpp). Built twice: TRICOUNT_PIECES names the table, and TRICOUNT_PORTABLE, where
// defined, asks the file for its product on 32-bit halves.
// Its main, renamed for each build, so that both can link into one test.
#define TRICOUNT_JOIN(a, b) TRICOUNT_JOIN_(a, b)
#define TRICOUNT_JOIN_(a, b) a##b
#define TRICOUNT_MAIN TRICOUNT_JOIN(single_file_main_, TRICOUNT_PIECES)
#define main TRICOUNT_MAIN
#include "../single-file/tricount.cpp"  // NOLINT(bugprone-suspicious-include): the program
#undef main

#include "single_file.hpp"

namespace {

int run_program() {
    n = 0;
    m = 0;
    s = 0;
    return TRICOUNT_MAIN();
}

std::uint64_t montgomery_product(std::uint64_t a, std::uint64_t b, std::uint64_t modulus) {
    const Modulus mod(modulus);
    return mod.mul(mod.mul(mod.in(a), mod.in(b)), 1);
}

bool miller_rabin(std::uint64_t odd) { return miller_rabin_2_7_61(Modulus(odd)); }

bool baillie_psw_of(std::uint64_t odd) { return baillie_psw(Modulus(odd)); }

std::size_t factorize(std::uint64_t odd, std::uint64_t* primes, unsigned* exponents) {
    const Factorization f = factorize_odd(odd);
    for (unsigned i = 0; i < f.size; ++i) {
        primes[i] = f.prime[i];
        exponents[i] = f.exponent[i];
    }
    return f.size;
}

std::uint64_t curve_pair(std::uint64_t odd, std::uint64_t sigma, unsigned reach) {
    return curves(Modulus(odd), sigma, plans()[reach]);
}

void reach(unsigned index, std::uint32_t& b1, std::uint32_t& b2, std::uint32_t& d) {
    const Plan& plan = plans()[index];
    b1 = plan.b1;
    b2 = plan.b2;
    d = plan.d;
}

}  // namespace

const tricount::single_file::Pieces tricount::single_file::TRICOUNT_PIECES = {
#if defined(TRICOUNT_PORTABLE)
    "portable",
#else
    "native",
#endif
    count_triangular_multiples,
    run_program,
    mul_wide,
    trailing_zeros,
    square_root,
    is_square,
    inverse_mod,
    montgomery_product,
    miller_rabin,
    baillie_psw_of,
    factorize,
    find_factor,
    curve_pair,
    reach,
};
