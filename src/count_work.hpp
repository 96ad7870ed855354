// How a count went, for the tests that bound its work: which method counted the residues.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tricount::detail {

/// How the residues in [1, t] were counted: none where t = 0; one by one in Gray-code order;
/// or meet-in-the-middle, the subset sums of each half sorted and paired.
enum class CountMethod { none, walk, meet_in_the_middle };

struct CountWork {
    std::size_t moduli = 0;  // the prime powers of 2m
    CountMethod method = CountMethod::none;
};

/// tricount::count_triangular_multiples(n, m), telling work how it went.
[[nodiscard]] std::uint64_t count_triangular_multiples(std::uint64_t n, std::uint64_t m,
                                                       CountWork& work) noexcept;

}  // namespace tricount::detail
