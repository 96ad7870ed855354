// Hart's one-line factoring, in Lehman's form, for small n whose two factors are near in size.
//
// W. B. Hart, "A one line factoring algorithm", J. Aust. Math. Soc. 92 (2012); R. S. Lehman,
// "Factoring large integers", Math. Comp. 28 (1974). For k = 1, 2, ... it takes the least a with
// a^2 >= 4 k n and asks whether a^2 - 4 k n is a square b^2; then (a - b)(a + b) = 4 k n, and
// gcd(a + b, n) is a factor of n unless it is 1 or n. Where n = p q with q / p near u / v for
// small u and v, k = u v makes 4 k n = (v q + u p)^2 - (v q - u p)^2, and the first square is the
// least above 4 k n when v q - u p is small: then a + b = 2 v q. Lehman shows that k up to
// n^(1/3) suffices where n has no factor below n^(1/3). The ks here are the multiples of
// 315 = 3^2 5 7, whose many divisors make many such u v, and each a is moved up to the least
// that Lehman's congruences modulo 2, 4 and 8 allow. The steps do not wait on each other, so
// they overlap where rho's steps each wait on the last.
#include "factor/one_line/one_line.hpp"

#include <cassert>

#include "number/arithmetic.hpp"
#include "tricount/factor.hpp"

namespace tricount::detail {

namespace {

constexpr std::uint64_t one_line_multiplier = 315;

// 4 k n stays below 2^62 for every k the steps reach, so that a is below 2^31 + 8 and a^2
// fits a word.
static_assert(one_line_steps * one_line_multiplier * 4 <=
              (std::uint64_t{1} << 62U) / one_line_below);

// The least a' >= a with a'^2 - 4 k n a possible square, for odd n: a odd for even k; for odd k,
// a = k + n modulo 4, and modulo 8 where 4 divides k + n.
constexpr std::uint64_t lehman_residue(std::uint64_t a, std::uint64_t k, std::uint64_t n) noexcept {
    if (k % 2 == 0) {
        return a | 1U;
    }
    const std::uint64_t k_plus_n = k + n;
    return a + ((k_plus_n - a) & (k_plus_n % 4 == 0 ? 7U : 3U));
}

}  // namespace

std::uint64_t one_line(std::uint64_t n, unsigned& steps) noexcept {
    // Odd: the residues below assume it. Below the limit: 4 k n must fit a word.
    assert(n % 2 == 1 && n > 1 && n < one_line_below && !is_prime(n));
    const std::uint64_t four_n = 4 * n;
    std::uint64_t four_k_n = 0;
    unsigned step = 0;
    for (std::uint64_t k = one_line_multiplier; k <= one_line_steps * one_line_multiplier;
         k += one_line_multiplier) {
        ++step;
        four_k_n += one_line_multiplier * four_n;
        // ceil(sqrt(4 k n)), or one more where the portable square root errs. The steps take
        // their roots without a branch: a mispredicted one would stall the steps that overlap.
        auto a = static_cast<std::uint64_t>(square_root(static_cast<double>(four_k_n)) + 0.9999999);
        a += a * a < four_k_n ? 1 : 0;
        a = lehman_residue(a, k, n);
        // Below 2^36; a square's root comes out within far less than a unit of itself, and the
        // truncation a unit short at most.
        const std::uint64_t excess = a * a - four_k_n;
        auto b = static_cast<std::uint64_t>(square_root(static_cast<double>(excess)));
        b += (b + 1) * (b + 1) <= excess ? 1 : 0;
        if (b * b != excess) {
            continue;
        }
        // Where the square pairs n's factors with k's alone, the gcd is 1 or n: on to the next k.
        if (const std::uint64_t d = gcd(a + b, n); d != 1 && d != n) {
            steps += step;
            return d;
        }
    }
    steps += step;
    return 0;
}

}  // namespace tricount::detail
