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

}  // namespace tricount::detail
