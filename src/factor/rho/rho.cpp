// Pollard's rho with Brent's cycle finding and batched gcds.
//
// J. M. Pollard, "A Monte Carlo method for factorization", BIT 15 (1975);
// R. P. Brent, "An improved Monte Carlo factorization algorithm", BIT 20 (1980).
// The walk y <- y^2 + c runs in Montgomery form without converting: that is still a
// polynomial map modulo n, and x - y in form is (x - y) * 2^64, which has the same gcd with n.

#include "factor/rho/rho.hpp"

#include <cassert>
#include "number/arithmetic.hpp"
#include "number/montgomery.hpp"
#include "tricount/factor.hpp"

namespace tricount::detail {

namespace {

// Differences multiplied together between two gcds, each of which costs as much as scores of
// Montgomery products.
constexpr std::uint64_t gcd_batch = 128;

template <typename Arithmetic>
std::uint64_t pollard_brent_in(const Arithmetic& mod) noexcept {
    const std::uint64_t n = mod.modulus();
    const auto distance = [](std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; };
    for (std::uint64_t c = 1;; ++c) {
        const auto step = [&](std::uint64_t y) { return mod.add(mod.square(y), c); };
        std::uint64_t y = mod.one();
        std::uint64_t x = y;
        std::uint64_t saved = y;
        std::uint64_t product = mod.one();
        std::uint64_t divisor = 1;
        for (std::uint64_t length = 1; divisor == 1; length *= 2) {
            x = y;
            for (std::uint64_t i = 0; i < length; ++i) {
                y = step(y);
            }
            for (std::uint64_t done = 0; done < length && divisor == 1; done += gcd_batch) {
                saved = y;
                const std::uint64_t batch = length - done < gcd_batch ? length - done : gcd_batch;
                for (std::uint64_t i = 0; i < batch; ++i) {
                    y = step(y);
                    product = mod.mul(product, distance(x, y));
                }
                divisor = gcd(product, n);
            }
        }
        if (divisor == n) {
            // The batch overshot (or the product hit 0): redo it one difference at a time.
            do {
                saved = step(saved);
                divisor = gcd(distance(x, saved), n);
            } while (divisor == 1);
        }
        if (divisor != n) {
            return divisor;
        }
    }
}

}  // namespace

std::uint64_t pollard_brent(std::uint64_t n) noexcept {
    // A prime has no walk that closes on a factor: the search would never end.
    assert(n % 2 == 1 && n > 1 && !is_prime(n));
    return n < LazyMontgomery::lazy_limit ? pollard_brent_in(LazyMontgomery(n))
                                          : pollard_brent_in(Montgomery(n));
}

}  // namespace tricount::detail
