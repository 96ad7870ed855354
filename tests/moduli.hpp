// Odd moduli for the arithmetic's tests: the borders of the word and of each variant's range,
// and random ones of every size.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace tricount::cases {

inline std::vector<std::uint64_t> odd_moduli() {
    std::vector<std::uint64_t> moduli = {3,
                                         5,
                                         255,
                                         4294967291,
                                         4294967297,
                                         (1ULL << 62U) - 3,
                                         (1ULL << 62U) - 1,
                                         (1ULL << 62U) + 1,
                                         1ULL << 63U | 1U,
                                         UINT64_MAX,
                                         UINT64_MAX - 2,
                                         18446744073709551557ULL};
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 40; ++i) {
        moduli.push_back((random() >> static_cast<unsigned>(i)) | 1U);
    }
    return moduli;
}

}  // namespace tricount::cases
