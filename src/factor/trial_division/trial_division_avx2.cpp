// Trial division past trial_limit, by the primes from 2^10 to 2^14, four at a time in AVX2's
// lanes of doubles (float_lanes_avx2.hpp), for processors without AVX-512 IFMA. x = hi 2^32 + lo
// is congruent modulo p to v = hi (2^32 mod p) + lo, below 2^47 and exact out of one fused
// multiply-add. v / p rounded to an integer q, from v times 1/p rounded, is within
// 1/2 + 2^-14 of v / p, so v - q p, exact out of another, lies within p of 0: it is 0 exactly
// where p divides v, and so x.
#include "factor/lanes.hpp"

#if TRICOUNT_HAS_VECTOR_CODE

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "factor/plans.hpp"
#include "factor/trial_division/trial_division.hpp"
#include "number/float_lanes_avx2.hpp"

namespace tricount::detail::avx2 {

namespace {

// Eight vectors of divisors a test of the lanes: one branch, well predicted, for 32 primes.
constexpr std::size_t block = 32;

constexpr std::size_t prime_count = std::size(extended_trial_primes);
static_assert(prime_count % block == 0, "whole blocks: 1,728 primes from 2^10 to 2^14");
static_assert(extended_trial_primes[prime_count - 1] < extended_trial_limit);

// The divisors as the lanes load them, four a vector: p, 1 / p and 2^32 mod p.
struct Divisors {
    alignas(32) std::array<double, prime_count> prime;
    alignas(32) std::array<double, prime_count> reciprocal;
    alignas(32) std::array<double, prime_count> two_32;
};

constexpr Divisors divisors = [] {
    Divisors result{};
    for (std::size_t i = 0; i < prime_count; ++i) {
        const std::uint64_t p = extended_trial_primes[i];
        result.prime[i] = static_cast<double>(p);
        result.reciprocal[i] = 1.0 / static_cast<double>(p);
        result.two_32[i] = static_cast<double>((std::uint64_t{1} << 32U) % p);
    }
    return result;
}();

// All ones in the lanes of the four divisors from first on that divide hi 2^32 + lo.
TRICOUNT_AVX2_INLINE F64x4 dividing(F64x4 hi, F64x4 lo, std::size_t first) noexcept {
    const F64x4 prime = load_aligned(&divisors.prime[first]);
    const F64x4 v = fused_multiply_add(hi, load_aligned(&divisors.two_32[first]), lo);
    const F64x4 quotient = nearest_integer(v * load_aligned(&divisors.reciprocal[first]));
    return zero_lanes(fused_multiply_add(-quotient, prime, v));
}

}  // namespace

TRICOUNT_AVX2 std::uint64_t trial_division(std::uint64_t x, std::size_t& next) noexcept {
    assert(next <= prime_count);
    const F64x4 hi = splat(static_cast<double>(x >> 32U));
    const F64x4 lo = splat(static_cast<double>(x & 0xFFFFFFFFU));
    for (std::size_t first = next - next % block; first < prime_count; first += block) {
        F64x4 divides{};
        for (std::size_t i = 0; i < block; i += 4) {
            divides = either(divides, dividing(hi, lo, first + i));
        }
        if (sign_bits(divides) == 0) {
            continue;
        }
        for (std::size_t i = first; i < first + block; i += 4) {
            if (const int lanes = sign_bits(dividing(hi, lo, i)); lanes != 0) {
                next = i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(lanes)));
                return extended_trial_primes[next];  // it may divide x / p again
            }
        }
    }
    next = prime_count;
    return 0;
}

}  // namespace tricount::detail::avx2

#endif
