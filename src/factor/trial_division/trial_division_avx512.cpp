// Trial division past trial_limit, by the primes from 2^10 to 2^14, eight at a time in vector
// lanes of AVX-512 (montgomery_avx512.hpp): x p^-1 mod 2^64 against floor((2^64 - 1) / p), as
// TrialDivisor does, on AVX-512 DQ's 64-bit products. All 1,728 of them cost less than p - 1 or
// a curve takes to find such a prime.
#include "factor/lanes.hpp"

#if TRICOUNT_HAS_VECTOR_CODE

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "factor/plans.hpp"
#include "factor/trial_division/trial_division.hpp"
#include "number/arithmetic.hpp"
#include "number/montgomery_avx512.hpp"

namespace tricount::detail::avx512 {

namespace {

// Four vectors of divisors a test of the lanes: one branch, well predicted, for 32 primes.
constexpr std::size_t block = 32;

constexpr std::size_t prime_count = std::size(extended_trial_primes);
static_assert(prime_count % block == 0, "whole blocks: 1,728 primes from 2^10 to 2^14");
static_assert(extended_trial_primes[0] > trial_limit &&
              extended_trial_primes[prime_count - 1] < extended_trial_limit);

// The divisors as the lanes load them: the inverses, eight a vector, and their bounds.
struct Divisors {
    alignas(64) std::array<std::uint64_t, prime_count> inverse;
    alignas(64) std::array<std::uint64_t, prime_count> max_quotient;
};

constexpr Divisors divisors = [] {
    Divisors result{};
    for (std::size_t i = 0; i < prime_count; ++i) {
        const TrialDivisor divisor = TrialDivisor::of(extended_trial_primes[i]);
        result.inverse[i] = divisor.inverse;
        result.max_quotient[i] = divisor.max_quotient;
    }
    return result;
}();

}  // namespace

TRICOUNT_AVX512 std::uint64_t trial_division(std::uint64_t x, std::size_t& next) noexcept {
    assert(next <= prime_count);
    const U64x8 xs = splat(x);
    for (std::size_t first = next - next % block; first < prime_count; first += block) {
        const std::uint64_t* const inverse = &divisors.inverse[first];
        const std::uint64_t* const max_quotient = &divisors.max_quotient[first];
        U64x8 divides{};
        for (std::size_t i = 0; i < block; i += 8) {
            divides |= at_most(xs * load(inverse + i), load(max_quotient + i));
        }
        if (!any(divides)) {
            continue;
        }
        for (std::size_t i = first; i < first + block; ++i) {
            if (x * divisors.inverse[i] <= divisors.max_quotient[i]) {
                next = i;  // the prime may divide x / p again
                return inverse_mod_2_64(divisors.inverse[i]);
            }
        }
    }
    next = prime_count;
    return 0;
}

}  // namespace tricount::detail::avx512

#endif
