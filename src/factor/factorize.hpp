// Factorization of 64-bit numbers into primes: the ladder behind tricount::factorize(), and the
// work it did, for the tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "tricount/factor.hpp"

namespace tricount::detail {

/// How the library builds a Factorization, which its users only read.
struct FactorizationBuilder {
    /// Multiplies factors by prime^exponent, keeping the primes ascending.
    static void multiply(Factorization& factors, std::uint64_t prime, unsigned exponent) noexcept;
};

/// How often each method ran in one factorization, for the tests that bound the work: a
/// longer road to the same factors passes every test of the factors alone.
struct FactorizeWork {
    unsigned primality_tests = 0;  // the primality test, on m (beside trial division) or a piece
    unsigned extended_trial_scans = 0;    // trial division past 2^10 in the vector lanes
    std::array<unsigned, 3> p_minus_1{};  // runs of each reach, small, medium, large
    unsigned p_minus_1_resumed = 0;       // runs of the large reach from the small one's stage 1
    unsigned small_curves = 0;            // runs of the small curves, scalar or in the lanes
    unsigned large_curves = 0;
    unsigned one_line = 0;  // runs of Hart's one-line factoring, which rho follows where it fails
    unsigned rho = 0;
    // Within the finders:
    unsigned curves = 0;          // scalar curves through stage 1, small and large
    unsigned lane_curves = 0;     // curves through stage 1 in the lanes, eight a batch
    unsigned one_line_steps = 0;  // multipliers k that Hart's one-line factoring tried
    unsigned lucas_tests = 0;     // primality tests that climbed the Lucas ladder (above 2^32)

    friend bool operator==(const FactorizeWork&, const FactorizeWork&) = default;
};

/// factorize(m), adding the work it took to work.
[[nodiscard]] Factorization factorize(std::uint64_t m, FactorizeWork& work) noexcept;

}  // namespace tricount::detail
