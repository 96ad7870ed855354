// The inputs the benchmarks and bench/instructions.sh measure: the hard families of 64-bit
// divisors, drawn from fixed seeds so every run measures the same numbers. Nothing here calls
// the library (the primes come from the tests' oracle), so that any revision of it can be
// measured on the same numbers (bench/compare.sh).
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "../tests/oracle.hpp"

namespace tricount::bench {

struct Family {
    std::string name;
    std::vector<std::uint64_t> divisors;
};

inline std::uint64_t random_prime(std::mt19937_64& random, unsigned bits) {
    for (;;) {
        const std::uint64_t candidate = (random() >> (64 - bits)) | (1ULL << (bits - 1)) | 1U;
        if (oracle::is_prime_reference(candidate)) {
            return candidate;
        }
    }
}

// Each kind of m: its name, the members that lead it, how many it has in the families
// instructions are counted on, and how to draw more of it until there are `size`.
struct Kind {
    const char* name;
    std::vector<std::uint64_t> leading;
    std::size_t size;
    void (*fill)(std::mt19937_64& random, std::vector<std::uint64_t>& divisors, std::size_t size);
};

// In the order the families were first drawn in from one seed, which keeps their numbers.
inline std::vector<Kind> kinds() {
    return {
        {"two_primes_of_32_bits",
         {18446743979220271189ULL},
         200,
         [](std::mt19937_64& random, std::vector<std::uint64_t>& divisors, std::size_t size) {
             while (divisors.size() < size) {
                 const std::uint64_t p = random_prime(random, 32);
                 const std::uint64_t q = random_prime(random, 32);
                 if (p != q) {
                     divisors.push_back(p * q);
                 }
             }
         }},
        {"prime_squares_near_2_64",
         {},
         20,
         [](std::mt19937_64& random, std::vector<std::uint64_t>& divisors, std::size_t size) {
             while (divisors.size() < size) {
                 const std::uint64_t p = random_prime(random, 32);
                 divisors.push_back(p * p);
             }
         }},
        {"three_primes_of_21_bits",
         {},
         50,
         [](std::mt19937_64& random, std::vector<std::uint64_t>& divisors, std::size_t size) {
             while (divisors.size() < size) {
                 divisors.push_back(random_prime(random, 21) * random_prime(random, 21) *
                                    random_prime(random, 21));
             }
         }},
        // 2*3*...*47 and 3*5*...*53: fifteen distinct primes, the most below 2^64 (2m then has
        // fifteen and sixteen); and the first fourteen primes times one more prime, of which
        // there are fewer than two hundred.
        {"fifteen_small_primes",
         {614889782588491410ULL, 16294579238595022365ULL},
         20,
         [](std::mt19937_64&, std::vector<std::uint64_t>& divisors, std::size_t size) {
             const std::uint64_t first_fourteen = 13082761331670030ULL;
             for (std::uint64_t p = 53; divisors.size() < size && p <= UINT64_MAX / first_fourteen;
                  p += 2) {
                 if (oracle::is_prime_reference(p)) {
                     divisors.push_back(first_fourteen * p);
                 }
             }
         }},
        {"primes",
         {18446744073709551557ULL, 4294967291ULL},
         20,
         [](std::mt19937_64& random, std::vector<std::uint64_t>& divisors, std::size_t size) {
             while (divisors.size() < size) {
                 divisors.push_back(random_prime(random, 8 + static_cast<unsigned>(random() % 57)));
             }
         }},
        {"random_8_to_64_bits",
         {},
         100,
         [](std::mt19937_64& random, std::vector<std::uint64_t>& divisors, std::size_t size) {
             while (divisors.size() < size) {
                 const unsigned bits = 8 + static_cast<unsigned>(random() % 57);
                 divisors.push_back((random() >> (64 - bits)) | (1ULL << (bits - 1)));
             }
         }},
        // The kinds of m that bench/peers.sh compares with the factoring tools, beside the two
        // 32-bit primes, three 21-bit primes and prime squares above.
        {"uniform_40_to_64_bits",
         {},
         100,
         [](std::mt19937_64& random, std::vector<std::uint64_t>& divisors, std::size_t size) {
             while (divisors.size() < size) {
                 if (const std::uint64_t m = random(); m >= 1ULL << 40U) {
                     divisors.push_back(m);
                 }
             }
         }},
        // bits(p) + bits(q) <= 64 keeps the product below 2^64.
        {"prime_12_16_bits_times_48_52",
         {},
         50,
         [](std::mt19937_64& random, std::vector<std::uint64_t>& divisors, std::size_t size) {
             while (divisors.size() < size) {
                 const unsigned small_bits = 12 + static_cast<unsigned>(random() % 5);
                 const unsigned large_bits =
                     48 + static_cast<unsigned>(random() % (64 - small_bits - 47));
                 divisors.push_back(random_prime(random, small_bits) *
                                    random_prime(random, large_bits));
             }
         }},
        {"prime_24_bits_times_40_bits",
         {},
         50,
         [](std::mt19937_64& random, std::vector<std::uint64_t>& divisors, std::size_t size) {
             while (divisors.size() < size) {
                 divisors.push_back(random_prime(random, 24) * random_prime(random, 40));
             }
         }},
        {"primes_near_2_64",
         {},
         30,
         [](std::mt19937_64& random, std::vector<std::uint64_t>& divisors, std::size_t size) {
             while (divisors.size() < size) {
                 divisors.push_back(random_prime(random, 64));
             }
         }},
        // Below 2^34, where Hart's one-line factoring and rho split what trial division leaves.
        {"two_primes_of_13_to_17_bits",
         {},
         50,
         [](std::mt19937_64& random, std::vector<std::uint64_t>& divisors, std::size_t size) {
             while (divisors.size() < size) {
                 const auto bits = [&random] { return 13 + static_cast<unsigned>(random() % 5); };
                 const unsigned p_bits = bits();
                 divisors.push_back(random_prime(random, p_bits) * random_prime(random, bits()));
             }
         }},
    };
}

/// The families instructions are counted on: a few dozen of each kind, from one seed.
inline std::vector<Family> families() {
    std::mt19937_64 random(20261215);
    std::vector<Family> result;
    for (const Kind& kind : kinds()) {
        Family family{kind.name, kind.leading};
        kind.fill(random, family.divisors, kind.size);
        result.push_back(family);
    }
    return result;
}

/// The families widened to `size` members of each kind (the fifteen small primes to all there
/// are), each from a seed of its own: what the timings run in turn. A branch predictor learns
/// the branches of a few dozen calls repeated in turn, and they then cost less than in the one
/// call a run of the program makes, on a predictor that has learned nothing; it cannot learn
/// those of thousands.
inline std::vector<Family> cold_families(std::size_t size = 2000) {
    std::vector<Family> result;
    std::uint64_t seed = 20261216;
    for (const Kind& kind : kinds()) {
        std::mt19937_64 random(seed++);
        Family family{kind.name, kind.leading};
        kind.fill(random, family.divisors, size);
        result.push_back(family);
    }
    return result;
}

/// Products of two distinct 32-bit primes, enough of them for the 99.9th percentile of the
/// cost of a call (bench/calls.sh); from a seed of their own, so that the 3,000 are the first
/// of the 15,000.
inline Family many_two_primes_of_32_bits(std::size_t count = 3000) {
    std::mt19937_64 random(32032);
    Family many{count == 3000 ? "many_two_primes_of_32_bits"
                              : "many_two_primes_of_32_bits_" + std::to_string(count),
                {}};
    while (many.divisors.size() < count) {
        const std::uint64_t p = random_prime(random, 32);
        const std::uint64_t q = random_prime(random, 32);
        if (p != q) {
            many.divisors.push_back(p * q);
        }
    }
    return many;
}

}  // namespace tricount::bench
