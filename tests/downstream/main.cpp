// Links the installed library and checks a few answers worked out by hand: counts, and the
// seven primes of 2^64 - 1.
#include <tricount/count.hpp>
#include <tricount/factor.hpp>

#include <cstdint>
#include <cstdio>

// Runs the table of counts, then walks the factorization of 2^64 - 1 beside the list of expected
// primes, which must come in ascending order. Both parts add to one tally of failures and carry on
// after a miss, so one run reports them all; the exit status is 0 only when the tally is.
int main() {
    struct Case {
        std::uint64_t n;
        std::uint64_t m;
        std::uint64_t count;
    };
    // For 7 the hits are i = 0 and 6 (mod 7), 14 of each up to 100, which makes 28.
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
    std::size_t i = 0;
    for (const auto [prime, exponent] : tricount::factorize(UINT64_MAX)) {
        if (i == 7 || prime != primes[i] || exponent != 1 || !tricount::is_prime(prime)) {
            std::printf("factorize(2^64 - 1): %llu^%u where %llu^1 belongs\n",
                        static_cast<unsigned long long>(prime), exponent,
                        static_cast<unsigned long long>(i < 7 ? primes[i] : 0));
            ++failures;
        }
        ++i;
    }
    // A list that stops early passes every comparison in the loop, so its length needs a check of
    // its own. The composite 2^64 - 1 must also be refused as a prime.
    if (i != 7 || tricount::is_prime(UINT64_MAX)) {
        std::printf("factorize(2^64 - 1) gave %zu primes, not 7\n", i);
        ++failures;
    }

    if (failures == 0) {
        std::printf("downstream: every answer right\n");
    }
    return failures == 0 ? 0 : 1;
}
