// Links the library as a user's program would, at whatever standard from C++11 on its build
// chooses, and checks a few answers worked out by hand: counts, and the seven primes of
// 2^64 - 1. Where the build names the standard it means to compile (TRICOUNT_DOWNSTREAM_CXX, the
// year: 11, 14, 17, 20), the compiler must be at that one and no other.
#include <tricount/count.hpp>
#include <tricount/factor.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#if defined(_MSVC_LANG)
#define DOWNSTREAM_CPLUSPLUS _MSVC_LANG
#else
#define DOWNSTREAM_CPLUSPLUS __cplusplus
#endif
#if defined(TRICOUNT_DOWNSTREAM_CXX)
// The value of __cplusplus each standard sets.
static_assert(TRICOUNT_DOWNSTREAM_CXX != 11 || DOWNSTREAM_CPLUSPLUS == 201103L, "not C++11");
static_assert(TRICOUNT_DOWNSTREAM_CXX != 14 || DOWNSTREAM_CPLUSPLUS == 201402L, "not C++14");
static_assert(TRICOUNT_DOWNSTREAM_CXX != 17 || DOWNSTREAM_CPLUSPLUS == 201703L, "not C++17");
static_assert(TRICOUNT_DOWNSTREAM_CXX != 20 || DOWNSTREAM_CPLUSPLUS == 202002L, "not C++20");
#endif

#if DOWNSTREAM_CPLUSPLUS <= 201703L
// Valid up to C++17 and not in C++20, where u8 literals are of char8_t: what a C++17 project
// breaks on if a library moves it to C++20.
const char* const written_in_cxx17 = u8"T(i) = i(i+1)/2";
#endif

int main() {
    struct Case {
        std::uint64_t n;
        std::uint64_t m;
        std::uint64_t count;
    };
    const Case cases[] = {
        {10, 3, 6},                                // 3, 6, 15, 21, 36, 45
        {100, 7, 28},                              //
        {UINT64_MAX, 1, UINT64_MAX},               // every candidate
        {UINT64_MAX, 3, 12297829382473034410ULL},  // i = 0, 2 (mod 3)
    };
    int failures = 0;
    for (const Case& c : cases) {
        const std::uint64_t got = tricount::count_triangular_multiples(c.n, c.m);
        if (got != c.count) {
            std::printf("count(%llu, %llu) = %llu, expected %llu\n",
                        static_cast<unsigned long long>(c.n), static_cast<unsigned long long>(c.m),
                        static_cast<unsigned long long>(got),
                        static_cast<unsigned long long>(c.count));
            ++failures;
        }
    }

    // 2^64 - 1 = 3 * 5 * 17 * 257 * 641 * 65537 * 6700417, each once.
    const std::uint64_t primes[] = {3, 5, 17, 257, 641, 65537, 6700417};
    const tricount::Factorization factors = tricount::factorize(UINT64_MAX);
    std::size_t i = 0;
    for (const tricount::PrimePower& power : factors) {
        if (i == 7 || power.prime != primes[i] || power.exponent != 1 ||
            !tricount::is_prime(power.prime)) {
            std::printf("factorize(2^64 - 1): %llu^%u where %llu^1 belongs\n",
                        static_cast<unsigned long long>(power.prime), power.exponent,
                        static_cast<unsigned long long>(i < 7 ? primes[i] : 0));
            ++failures;
        }
        ++i;
    }
    if (i != 7 || factors.size() != 7 || tricount::is_prime(UINT64_MAX)) {
        std::printf("factorize(2^64 - 1) gave %llu primes, not 7\n",
                    static_cast<unsigned long long>(i));
        ++failures;
    }
#if DOWNSTREAM_CPLUSPLUS >= 201703L
    // Structured bindings, from C++17: 720 = 2^4 3^2 5.
    const tricount::PrimePower powers_of_720[] = {{2, 4}, {3, 2}, {5, 1}};
    std::size_t j = 0;
    for (const auto [prime, exponent] : tricount::factorize(720)) {
        if (j == 3 || prime != powers_of_720[j].prime || exponent != powers_of_720[j].exponent) {
            std::printf("factorize(720): %llu^%u\n", static_cast<unsigned long long>(prime),
                        exponent);
            ++failures;
        }
        ++j;
    }
#endif

    // The comparisons, at every standard: 720 = 2^4 3^2 5 and 1440 = 2^5 3^2 5.
    const tricount::Factorization f720 = tricount::factorize(720);
    if (!(f720 == tricount::factorize(720)) || f720 != tricount::factorize(720) ||
        f720 == tricount::factorize(1440) || !(f720[0] != tricount::factorize(1440)[0]) ||
        !(f720[1] == tricount::factorize(1440)[1])) {
        std::printf("the comparisons of 720 and 1440 are wrong\n");
        ++failures;
    }
    // Bound to a reference, max_primes needs a definition below C++17 too.
    if (std::max(f720.size(), tricount::Factorization::max_primes) != 15) {
        std::printf("max_primes is not 15\n");
        ++failures;
    }

#if DOWNSTREAM_CPLUSPLUS <= 201703L
    if (written_in_cxx17[0] != 'T') {
        ++failures;
    }
#endif

    if (failures == 0) {
        std::printf("downstream (C++ %ld): every answer right\n",
                    static_cast<long>(DOWNSTREAM_CPLUSPLUS));
    }
    return failures == 0 ? 0 : 1;
}
