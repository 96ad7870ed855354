// Factorization below 2^64: trial division by the primes below 2^10, a deterministic
// Miller-Rabin test, a perfect-square check, then splitting what is left by elliptic curves
// or Pollard's rho.
#include "factor.hpp"

#include <bit>
#include <limits>

#include "arithmetic.hpp"
#include "montgomery.hpp"
#include "primes.hpp"
#include "split.hpp"

namespace tricount::detail {

namespace {

constexpr std::uint64_t trial_limit = 1024;

// Divisibility by an odd p without dividing: x * p^-1 mod 2^64 maps the multiples of p
// one to one onto 0 ... floor((2^64 - 1) / p), which is then x / p.
struct TrialDivisor {
    std::uint64_t prime;
    std::uint64_t inverse;  // prime^-1 mod 2^64
    std::uint64_t max_quotient;
};

constexpr auto trial_divisors = [] {
    constexpr auto primes = primes_below<trial_limit>();
    std::array<TrialDivisor, primes.size() - 1> divisors{};
    for (std::size_t i = 1; i < primes.size(); ++i) {
        const std::uint64_t p = primes[i];
        divisors[i - 1] = {p, inverse_mod_2_64(p), std::numeric_limits<std::uint64_t>::max() / p};
    }
    return divisors;
}();

// Every odd composite below this has a prime factor below trial_limit.
constexpr std::uint64_t trial_proves_prime_below = trial_limit * trial_limit;

// Strong-probable-prime bases that no composite below 2^64 passes together
// (J. Sinclair, 2011; verified against Feitsma's list of base-2 pseudoprimes).
constexpr std::array<std::uint64_t, 7> miller_rabin_bases = {2,      325,     9375,      28178,
                                                             450775, 9780504, 1795265022};

bool is_strong_probable_prime(std::uint64_t n) noexcept {
    const Montgomery mod(n);
    const unsigned twos = static_cast<unsigned>(std::countr_zero(n - 1));
    const std::uint64_t odd_part = (n - 1) >> twos;
    const std::uint64_t minus_one = n - mod.one();
    for (const std::uint64_t base : miller_rabin_bases) {
        const std::uint64_t a = base % n;
        if (a == 0) {
            continue;
        }
        std::uint64_t x = mod.pow(mod.to_form(a), odd_part);
        if (x == mod.one() || x == minus_one) {
            continue;
        }
        for (unsigned i = 1; i < twos && x != minus_one; ++i) {
            x = mod.square(x);
        }
        if (x != minus_one) {
            return false;
        }
    }
    return true;
}

// Below 2^48 the smaller factor is under 2^24, where rho's expected 2^12 steps cost less
// than one elliptic curve; above, the curves win, by about 5 to 1 for factors near 2^32.
constexpr std::uint64_t rho_below = 1ULL << 48U;

// x odd, composite, not a square, with no prime factor below trial_limit.
std::uint64_t find_divisor(std::uint64_t x) noexcept {
    if (x >= rho_below) {
        if (const std::uint64_t divisor = ecm(x); divisor != 0) {
            return divisor;
        }
    }
    return pollard_brent(x);
}

// The odd part of a number with no prime factor below trial_limit, split into primes.
// Each of its primes exceeds 2^10, so there are at most six of them, and at most six
// pending pieces.
void split_into_primes(std::uint64_t cofactor, Factorization& result) noexcept {
    std::array<std::uint64_t, 8> pending{};
    std::size_t count = 0;
    pending[count++] = cofactor;
    while (count != 0) {
        const std::uint64_t x = pending[--count];
        if (x < trial_proves_prime_below || is_prime(x)) {
            result.multiply(x, 1);
            continue;
        }
        const std::uint64_t root = isqrt(x);
        const std::uint64_t divisor = root * root == x ? root : find_divisor(x);
        pending[count++] = divisor;
        pending[count++] = x / divisor;
    }
}

}  // namespace

void Factorization::multiply(std::uint64_t prime, unsigned exponent) noexcept {
    std::size_t i = 0;
    while (i < size_ && powers_[i].prime < prime) {
        ++i;
    }
    if (i < size_ && powers_[i].prime == prime) {
        powers_[i].exponent += exponent;
        return;
    }
    for (std::size_t j = size_; j > i; --j) {
        powers_[j] = powers_[j - 1];
    }
    powers_[i] = {prime, exponent};
    ++size_;
}

bool is_prime(std::uint64_t n) noexcept {
    if (n < 2) {
        return false;
    }
    if (n % 2 == 0) {
        return n == 2;
    }
    for (const TrialDivisor& d : trial_divisors) {
        if (d.prime * d.prime > n) {
            return true;
        }
        if (n * d.inverse <= d.max_quotient) {
            return n == d.prime;
        }
        if (d.prime > 64) {
            break;
        }
    }
    return is_strong_probable_prime(n);
}

Factorization factorize(std::uint64_t m) noexcept {
    Factorization result;
    if (m < 2) {
        return result;
    }
    if (const auto twos = static_cast<unsigned>(std::countr_zero(m)); twos != 0) {
        result.multiply(2, twos);
        m >>= twos;
    }
    for (const TrialDivisor& d : trial_divisors) {
        if (d.prime * d.prime > m) {
            break;
        }
        unsigned exponent = 0;
        while (m * d.inverse <= d.max_quotient) {
            m *= d.inverse;
            ++exponent;
        }
        if (exponent != 0) {
            result.multiply(d.prime, exponent);
        }
    }
    if (m != 1) {
        split_into_primes(m, result);
    }
    return result;
}

}  // namespace tricount::detail
