// Plain, obviously correct reference answers for the tests: slow by design, and sharing
// no code with the library they check.
#pragma once

#include <array>
#include <cstdint>
#include <random>

namespace tricount::oracle {

__extension__ typedef unsigned __int128 u128;

/// T(i) = i(i+1)/2, exact: it never exceeds 2^127.
[[nodiscard]] constexpr u128 triangular(std::uint64_t i) { return u128{i} * (u128{i} + 1) / 2; }

/// Whether m divides T(i); no positive number is a multiple of 0.
[[nodiscard]] constexpr bool divides_triangular(std::uint64_t m, std::uint64_t i) {
    return m != 0 && triangular(i) % m == 0;
}

/// The i in (from, to] for which m divides T(i), by testing each one.
[[nodiscard]] constexpr std::uint64_t scan_count(std::uint64_t from, std::uint64_t to,
                                                 std::uint64_t m) {
    std::uint64_t count = 0;
    for (std::uint64_t i = from; i != to;) {
        ++i;
        count += divides_triangular(m, i) ? 1U : 0U;
    }
    return count;
}

/// The i in [1, n] for which m divides T(i).
[[nodiscard]] constexpr std::uint64_t scan_count(std::uint64_t n, std::uint64_t m) {
    return scan_count(0, n, m);
}

/// Primality by trial division by every odd number up to the square root.
[[nodiscard]] constexpr bool is_prime_by_trial(std::uint64_t n) {
    if (n < 4) {
        return n >= 2;
    }
    if (n % 2 == 0) {
        return false;
    }
    for (std::uint64_t d = 3; d <= n / d; d += 2) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}

/// Miller-Rabin with plain 128-bit remainders and the twelve primes up to 37 as bases,
/// which no composite below 3.3e24 passes together (Sorenson and Webster, Math. Comp. 86
/// (2017)); so exact for every 64-bit n.
[[nodiscard]] constexpr bool is_prime_reference(std::uint64_t n) {
    constexpr std::array<std::uint64_t, 12> bases = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    if (n < 2) {
        return false;
    }
    for (const std::uint64_t p : bases) {
        if (n % p == 0) {
            return n == p;
        }
    }
    const auto mulmod = [n](std::uint64_t a, std::uint64_t b) {
        return static_cast<std::uint64_t>(u128{a} * b % n);
    };
    std::uint64_t odd = n - 1;
    unsigned twos = 0;
    while (odd % 2 == 0) {
        odd /= 2;
        ++twos;
    }
    for (const std::uint64_t base : bases) {
        std::uint64_t x = 1;
        std::uint64_t power = base;
        for (std::uint64_t e = odd; e != 0; e /= 2) {
            if (e % 2 == 1) {
                x = mulmod(x, power);
            }
            power = mulmod(power, power);
        }
        if (x == 1 || x == n - 1) {
            continue;
        }
        bool witness = true;
        for (unsigned i = 1; i < twos && witness; ++i) {
            x = mulmod(x, x);
            witness = x != n - 1;
        }
        if (witness) {
            return false;
        }
    }
    return true;
}

}  // namespace tricount::oracle

namespace tricount::oracle {

/// The i in [1, n] congruent to one of the residues modulo period, counted class by class:
/// r in [0, period) occurs floor((n - r) / period) + 1 times when 1 <= r <= n, and the class
/// of 0 floor(n / period) times.
template <typename Residues>
[[nodiscard]] constexpr u128 count_in_classes(std::uint64_t n, u128 period,
                                              const Residues& residues) {
    u128 count = 0;
    for (const u128 r : residues) {
        if (r == 0) {
            count += n / period;
        } else if (r <= n) {
            count += (n - r) / period + 1;
        }
    }
    return count;
}

/// b^-1 mod p for a prime p not dividing b, by Fermat: b^(p-2).
[[nodiscard]] constexpr std::uint64_t inverse_mod_prime(std::uint64_t b, std::uint64_t p) {
    std::uint64_t result = 1;
    std::uint64_t power = b % p;
    for (std::uint64_t e = p - 2; e != 0; e /= 2) {
        if (e % 2 == 1) {
            result = static_cast<std::uint64_t>(u128{result} * power % p);
        }
        power = static_cast<std::uint64_t>(u128{power} * power % p);
    }
    return result;
}

}  // namespace tricount::oracle

namespace tricount::oracle {

/// The first prime from a random odd number of the given bits (2 to 63) upward.
inline std::uint64_t random_prime(std::mt19937_64& random, unsigned bits) {
    std::uint64_t candidate = (random() >> (64 - bits)) | (1ULL << (bits - 1)) | 1U;
    while (!is_prime_reference(candidate)) {
        candidate += 2;
    }
    return candidate;
}

}  // namespace tricount::oracle
