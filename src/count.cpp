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
// sorted, are paired with a two-pointer sweep, 2 * 2^(k/2) steps instead of 2^k. For the
// few primes most m have, walking all 2^k sums one addition at a time costs less.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "count_work.hpp"
#include "number/arithmetic.hpp"
#include "number/wide.hpp"
#include "tricount/count.hpp"
#include "tricount/factor.hpp"

namespace tricount {

namespace {

using detail::u128;

// 2m < 2^65 adds at most the prime 2 to the primes of m.
constexpr std::size_t max_moduli = Factorization::max_primes + 1;
constexpr std::size_t max_half_sums = std::size_t{1} << ((max_moduli + 1) / 2);

// The sums modulo N = modulus of every subset of the idempotents, ascending. Each is below N <
// 2^65, so a sum of two stays below 2^66. Each idempotent e doubles the list, merging in the old
// sums plus e modulo N; from a sorted list those are a rotation, the ones that wrap
// (a >= N - e) coming first, so no sort is needed. The search and the merge are written out, the
// merge without a branch (docs/experiments.md has the standard algorithms' figure).
std::span<u128> subset_sums(std::span<const u128> idempotents, u128 modulus,
                            std::array<u128, max_half_sums>& storage) noexcept {
    // Not zeroed (4 KiB each): only entries already written are ever read.
    std::array<u128, max_half_sums> shifted;
    std::array<u128, max_half_sums> merged;
    std::size_t size = 1;
    storage[0] = 0;
    for (const u128 e : idempotents) {
        const u128* const begin = storage.data();
        const u128* const end = begin + size;
        const u128* first_wrapping = begin;
        while (first_wrapping != end && *first_wrapping < modulus - e) {
            ++first_wrapping;
        }
        u128* out = shifted.data();
        for (const u128* a = first_wrapping; a != end; ++a) {
            *out++ = *a + e - modulus;
        }
        for (const u128* a = begin; a != first_wrapping; ++a) {
            *out++ = *a + e;
        }
        // Each list ends in a sentinel above every sum (size <= max_half_sums / 2 here), so
        // the merge needs no test for its ends, and none of its choices is a branch.
        storage[size] = shifted[size] = u128{0} - u128{1};
        std::size_t from_old = 0;
        std::size_t from_shifted = 0;
        for (std::size_t i = 0; i < 2 * size; ++i) {
            const bool old_first = storage[from_old] <= shifted[from_shifted];
            merged[i] = old_first ? storage[from_old] : shifted[from_shifted];
            from_old += static_cast<std::size_t>(old_first);
            from_shifted += static_cast<std::size_t>(!old_first);
        }
        size *= 2;
        for (std::size_t i = 0; i < size; ++i) {
            storage[i] = merged[i];
        }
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

// Up to this many idempotents, walking all 2^k subset sums costs less than sorting the halves',
// which is what most m need: for uniform m of 40 to 64 bits, 2m has seven primes or fewer 98
// times in 100. The bound was chosen by time (docs/experiments.md).
constexpr std::size_t walk_up_to = 7;

// The subset sums a_S >= bound, one by one in Gray-code order: the s-th subset differs from
// the one before by the idempotent of s's lowest set bit j, which it holds exactly when bit
// j + 1 of s is clear. Each step is one addition or subtraction modulo N.
std::uint64_t sums_at_least_by_walk(std::span<const u128> idempotents, u128 modulus,
                                    u128 bound) noexcept {
    std::uint64_t count = 0;
    u128 sum = 0;
    const std::uint64_t subsets = std::uint64_t{1} << idempotents.size();
    for (std::uint64_t s = 1; s != subsets; ++s) {
        const auto j = static_cast<unsigned>(std::countr_zero(s));
        const u128 e = idempotents[j];
        if (((s >> (j + 1)) & 1U) == 0) {
            sum = sum + e;
            sum = sum >= modulus ? sum - modulus : sum;
        } else {
            sum = sum < e ? sum + modulus - e : sum - e;
        }
        count += static_cast<std::uint64_t>(sum >= bound);
    }
    return count;
}

// Residues r with 1 <= r <= t among the 2^k modulo N = modulus, given the k idempotents.
std::uint64_t residues_up_to(std::span<const u128> idempotents, u128 modulus, std::uint64_t t,
                             detail::CountWork& work) noexcept {
    work.moduli = idempotents.size();
    if (t == 0) {
        return 0;
    }
    if (idempotents.size() <= walk_up_to) {
        work.method = detail::CountMethod::walk;
        return sums_at_least_by_walk(idempotents, modulus, modulus - t);
    }
    work.method = detail::CountMethod::meet_in_the_middle;
    const std::size_t half = idempotents.size() / 2;
    std::array<u128, max_half_sums> left_storage;
    std::array<u128, max_half_sums> right_storage;
    const auto left = subset_sums(idempotents.first(half), modulus, left_storage);
    const auto right = subset_sums(idempotents.subspan(half), modulus, right_storage);
    // a + b reduced modulo N is at least N - t when a + b lies in [N - t, N) or [2N - t, 2N).
    return pairs_at_least(left, right, modulus - t) - pairs_at_least(left, right, modulus) +
           pairs_at_least(left, right, modulus + modulus - t);
}

}  // namespace

std::uint64_t count_triangular_multiples(std::uint64_t n, std::uint64_t m) noexcept {
    detail::CountWork work;
    return detail::count_triangular_multiples(n, m, work);
}

std::uint64_t detail::count_triangular_multiples(std::uint64_t n, std::uint64_t m,
                                                 CountWork& work) noexcept {
    if (m == 0 || n == 0) {
        return 0;
    }
    // The idempotent of the prime power P of 2m is c (c^-1 mod P), c = 2m / P. It is below
    // c P = 2m, and each one is worked out in 64 bits.
    std::array<u128, max_moduli> idempotents;  // not zeroed: only the first k are read
    std::size_t k = 0;

    // P = 2^(a+1), with a the twos of m (a <= 63) and c the odd part of m.
    const auto twos = static_cast<unsigned>(std::countr_zero(m));
    const std::uint64_t odd_part = m >> twos;
    idempotents[k++] =
        detail::wide_product(odd_part, detail::inverse_mod_power_of_2(odd_part, twos + 1));

    // An odd P = p^e, with c = 2d and d = m / P. As y = c^-1 mod P is below P, d y is below
    // d P = m, and the idempotent is d y doubled.
    const Factorization factors = factorize(odd_part);
    for (std::size_t j = 0; j + 1 < factors.size(); ++j) {
        std::uint64_t power = factors[j].prime;
        for (unsigned i = 1; i < factors[j].exponent; ++i) {
            power *= factors[j].prime;
        }
        const std::uint64_t d = m / power;
        const std::uint64_t d_mod = d % power;
        const std::uint64_t c_mod = d_mod >= power - d_mod ? d_mod - (power - d_mod) : 2 * d_mod;
        const std::uint64_t dy = d * detail::inverse_mod(c_mod, power);
        idempotents[k++] = u128{dy} + dy;
    }
    // The idempotents sum to 1 modulo 2m, as the sum is 1 modulo each P: the last, of the
    // largest prime, whose inverse would take Euclid the most steps, is 1 less the others.
    const u128 modulus = u128{m} + m;
    if (factors.size() != 0) {
        u128 others = 0;  // below 2m
        for (std::size_t j = 0; j < k; ++j) {
            others = others + idempotents[j];
            if (others >= modulus) {
                others = others - modulus;
            }
        }
        idempotents[k++] = others <= 1 ? u128{1} - others : modulus + 1 - others;
    }

    // n = blocks (2m) + tail, and each block of 2m candidates holds 2^k hits: blocks 2^k <= n.
    std::uint64_t blocks = 0;
    std::uint64_t tail = n;
    if (m < std::uint64_t{1} << 63U) {
        blocks = n / (2 * m);
        tail = n % (2 * m);
    }
    return (blocks << k) + residues_up_to({idempotents.data(), k}, modulus, tail, work);
}

}  // namespace tricount
