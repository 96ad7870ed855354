// Factorization of 64-bit numbers into primes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tricount::detail {

struct PrimePower {
    std::uint64_t prime;
    unsigned exponent;

    friend bool operator==(const PrimePower&, const PrimePower&) = default;
};

/// The distinct primes of a number below 2^64 number at most 15: 2*3*5*...*53 > 2^64.
inline constexpr std::size_t max_distinct_primes = 15;

/// A factorization held in place, primes ascending, each with its exponent.
class Factorization {
public:
    [[nodiscard]] const PrimePower* begin() const noexcept { return powers_.data(); }
    [[nodiscard]] const PrimePower* end() const noexcept { return powers_.data() + size_; }
    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] const PrimePower& operator[](std::size_t i) const noexcept { return powers_[i]; }

    /// Multiplies the factorization by prime^exponent, keeping the primes ascending.
    void multiply(std::uint64_t prime, unsigned exponent) noexcept;

private:
    std::array<PrimePower, max_distinct_primes> powers_{};
    std::size_t size_ = 0;
};

/// The prime factorization of m; empty for m = 0 and m = 1.
[[nodiscard]] Factorization factorize(std::uint64_t m) noexcept;

/// How often each method ran in one factorization, for the tests that bound the work: a
/// longer road to the same factors passes every test of the factors alone.
struct FactorizeWork {
    unsigned primality_tests = 0;         // Baillie-PSW, on m (beside trial division) or on a piece
    unsigned extended_trial_scans = 0;    // trial division past 2^10 in the vector lanes
    std::array<unsigned, 3> p_minus_1{};  // runs of each reach, small, medium, large
    unsigned p_minus_1_resumed = 0;       // runs of the large reach from the small one's stage 1
    unsigned small_curves = 0;            // runs of the small curves, scalar or in the lanes
    unsigned large_curves = 0;
    unsigned rho = 0;

    friend bool operator==(const FactorizeWork&, const FactorizeWork&) = default;
};

/// factorize(m), adding the work it took to work.
[[nodiscard]] Factorization factorize(std::uint64_t m, FactorizeWork& work) noexcept;

}  // namespace tricount::detail
