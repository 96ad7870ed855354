// Fuzzes the count and the factorization against the plain oracles, on every road this processor
// has: AVX-512, AVX2 and scalar; and the one-file program's count against the library's.
//
// Input: n and m as 8 little-endian bytes each; a 17th byte, when present, narrows them
// (bit 0: n below 2001, so the scan can check it; bit 1: m below 2^16; bit 2: m below 2^32)
// to reach the small cases as often as the large ones.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "number/roads.hpp"
#include "oracle.hpp"
#include "single_file.hpp"
#include "tricount/count.hpp"
#include "tricount/factor.hpp"

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void check_count(std::uint64_t n, std::uint64_t m) {
    const std::uint64_t count = tricount::count_triangular_multiples(n, m);
    check(count <= n);
    if (n <= 2000) {
        check(count == tricount::oracle::scan_count(n, m));
    }
    if (n != 0) {
        const std::uint64_t before = tricount::count_triangular_multiples(n - 1, m);
        check(count - before == (tricount::oracle::divides_triangular(m, n) ? 1U : 0U));
    }
}

void check_factorization(std::uint64_t m) {
    tricount::oracle::u128 product = 1;
    std::uint64_t previous = 1;
    for (const auto [prime, exponent] : tricount::factorize(m)) {
        check(prime > previous && exponent >= 1);
        check(tricount::oracle::is_prime_reference(prime));
        check(tricount::is_prime(prime));
        for (unsigned i = 0; i < exponent; ++i) {
            product *= prime;
        }
        previous = prime;
    }
    check(product == (m == 0 ? 1 : m));
}

// The AVX2 road and the scalar road, which every processor without vector code takes, against
// the AVX-512 road on the same input: the same factors and the same count.
void check_every_road(std::uint64_t n, std::uint64_t m) {
    using tricount::detail::Road;
    if (tricount::detail::road() != Road::avx512) {
        return;
    }
    const tricount::Factorization widest = tricount::factorize(m);
    const std::uint64_t widest_count = tricount::count_triangular_multiples(n, m);
    for (const Road narrower_road : {Road::avx2, Road::scalar}) {
        tricount::detail::limit_roads(narrower_road);
        const tricount::Factorization narrower = tricount::factorize(m);
        const std::uint64_t narrower_count = tricount::count_triangular_multiples(n, m);
        check_factorization(m);
        tricount::detail::limit_roads(Road::avx512);
        check(widest == narrower);
        check(widest_count == narrower_count);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 16) {
        return 0;
    }
    std::uint64_t n = 0;
    std::uint64_t m = 0;
    std::memcpy(&n, data, sizeof n);
    std::memcpy(&m, data + 8, sizeof m);
    if (size > 16) {
        const std::uint8_t shape = data[16];
        n = (shape & 1U) != 0 ? n % 2001 : n;
        m = (shape & 2U) != 0 ? m % 65536 : (shape & 4U) != 0 ? m % 4294967296ULL : m;
    }
    check_count(n, m);
    check(tricount::single_file::native.count(n, m) == tricount::count_triangular_multiples(n, m));
    check_factorization(m);
    check_every_road(n, m);
    return 0;
}
