// Counting the triangular multiples of m without scanning.
//
// m | i(i+1)/2  <=>  2m | i(i+1). As i and i+1 are coprime, each prime power p^e exactly
// dividing 2m must divide one of them whole: i = 0 or i = -1 (mod p^e). By the Chinese
// remainder theorem that leaves 2^k residues modulo N = 2m, k the number of distinct
// primes of N. Each run of N consecutive candidates holds each residue once, so with
// n = qN + t, 0 <= t < N, the count is q 2^k plus the residues r with 1 <= r <= t.
//
// Let e_j be the CRT idempotent of the j-th prime power P_j (e_j = 1 mod P_j, 0 mod the
// others). Choosing -1 on a set S of the P_j and 0 elsewhere gives r_S = -(sum over S of e_j)
// mod N, so r_S lies in [1, t] exactly when a_S = (sum over S of e_j) mod N >= N - t.
// Those a_S are counted meet-in-the-middle: the subset sums of each half of the e_j,
// sorted, are paired with a two-pointer sweep, 2 * 2^(k/2) steps instead of 2^k.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "factor.hpp"
#include "inverse.hpp"
#include "tricount/count.hpp"
#include "wide.hpp"

namespace tricount {

namespace {

using detail::inverse_mod;
using detail::u128;

// 2m < 2^65 adds at most the prime 2 to the primes of m.
constexpr std::size_t max_moduli = detail::max_distinct_primes + 1;
constexpr std::size_t max_half_sums = std::size_t{1} << ((max_moduli + 1) / 2);

// The sums modulo n of every subset of the idempotents, ascending. Each is below n < 2^65,
// so a sum of two stays below 2^66. Each idempotent e doubles the list, merging in the old
// sums plus e modulo n; from a sorted list those are a rotation, the ones that wrap
// (a >= n - e) coming first, so no sort is needed.
std::span<u128> subset_sums(std::span<const u128> idempotents, u128 n,
                            std::array<u128, max_half_sums>& storage) noexcept {
    std::array<u128, max_half_sums> shifted{};
    std::array<u128, max_half_sums> merged{};
    std::size_t size = 1;
    storage[0] = 0;
    for (const u128 e : idempotents) {
        const u128* const begin = storage.data();
        const u128* const end = begin + size;
        const u128* const first_wrapping = std::lower_bound(begin, end, n - e);
        u128* out = shifted.data();
        for (const u128* a = first_wrapping; a != end; ++a) {
            *out++ = *a + e - n;
        }
        for (const u128* a = begin; a != first_wrapping; ++a) {
            *out++ = *a + e;
        }
        std::merge(begin, end, shifted.data(), out, merged.data());
        size *= 2;
        std::copy_n(merged.data(), size, storage.data());
    }
    return {storage.data(), size};
}

// Pairs (a, b) with a + b >= bound; both spans ascending.
std::uint64_t pairs_at_least(std::span<const u128> left, std::span<const u128> right,
                             u128 bound) noexcept {
    std::uint64_t pairs = 0;
    std::size_t first = right.size();  // first index of right that reaches bound with a
    for (const u128 a : left) {
        while (first != 0 && a + right[first - 1] >= bound) {
            --first;
        }
        pairs += right.size() - first;
    }
    return pairs;
}

// Residues r with 1 <= r <= t among the 2^k of modulus n = product of the prime powers.
std::uint64_t residues_up_to(std::span<const u128> prime_powers, u128 n, u128 t) noexcept {
    if (t == 0) {
        return 0;
    }
    std::array<u128, max_moduli> idempotents{};
    for (std::size_t j = 0; j < prime_powers.size(); ++j) {
        const u128 cofactor = n / prime_powers[j];
        // cofactor * y < cofactor * P_j = n: the idempotent needs no reduction.
        idempotents[j] = cofactor * inverse_mod(cofactor, prime_powers[j]);
    }
    const std::size_t half = prime_powers.size() / 2;
    std::array<u128, max_half_sums> left_storage{};
    std::array<u128, max_half_sums> right_storage{};
    const auto left = subset_sums({idempotents.data(), half}, n, left_storage);
    const auto right =
        subset_sums({idempotents.data() + half, prime_powers.size() - half}, n, right_storage);
    // a + b reduced modulo n is at least n - t when a + b lies in [n - t, n) or [2n - t, 2n).
    return pairs_at_least(left, right, n - t) - pairs_at_least(left, right, n) +
           pairs_at_least(left, right, 2 * n - t);
}

}  // namespace

std::uint64_t count_triangular_multiples(std::uint64_t n, std::uint64_t m) noexcept {
    if (m == 0 || n == 0) {
        return 0;
    }
    const u128 modulus = u128{m} * 2;
    std::array<u128, max_moduli> prime_powers{};
    std::size_t k = 0;
    const detail::Factorization factors = detail::factorize(m);
    if (factors.size() == 0 || factors[0].prime != 2) {
        prime_powers[k++] = 2;
    }
    for (const detail::PrimePower& factor : factors) {
        // p^e divides 2m < 2^65, so no power overflows.
        u128 power = factor.prime == 2 ? 2 : 1;
        for (unsigned i = 0; i < factor.exponent; ++i) {
            power *= factor.prime;
        }
        prime_powers[k++] = power;
    }
    const u128 blocks = n / modulus;
    const u128 tail = n % modulus;
    // Each block of `modulus` candidates holds 2^k <= modulus hits, so the count is <= n.
    return static_cast<std::uint64_t>(blocks << k) +
           residues_up_to({prime_powers.data(), k}, modulus, tail);
}

}  // namespace tricount
