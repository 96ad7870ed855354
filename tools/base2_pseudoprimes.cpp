// Writes src/factor/base2_pseudoprimes.hpp: every odd composite below 2^32 that passes the
// strong test to base 2, found by trying them all. A sieve tells the composites; a Fermat test
// in Montgomery arithmetic, eight numbers side by side, keeps the few that pass it to base 2;
// and the strong test, in plain 64-bit arithmetic, decides those.
//
//     base2_pseudoprimes FILE     writes FILE, in about three minutes
//
// `cmake --build BUILD --target pseudoprimes` runs it on the library's copy, then clang-format,
// which sets the lists in columns. No test runs it (it takes minutes); tests/primality_test.cpp
// checks the list against the definition where it can (each number, and every odd number at
// both ends of the range) and the index against the list. Both are literal tables, which cost
// a compiler far less than working the index out at compile time.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t limit = std::uint64_t{1} << 32U;
// Odd numbers a segment of the sieve: n = base + 2i.
constexpr std::uint64_t segment = std::uint64_t{1} << 18U;
// Numbers whose Fermat tests run side by side.
constexpr std::size_t lanes = 8;

std::vector<std::uint32_t> odd_primes_below_2_16() {
    std::vector<bool> composite(1U << 16U);
    std::vector<std::uint32_t> primes;
    for (std::uint32_t p = 3; p < (1U << 16U); p += 2) {
        if (!composite[p]) {
            primes.push_back(p);
            for (std::uint32_t q = p * p; q < (1U << 16U); q += 2 * p) {
                composite[q] = true;
            }
        }
    }
    return primes;
}

// a b / 2^32 modulo n, below n, for a, b < n < 2^32 odd; minus_inverse = -1/n modulo 2^32.
std::uint32_t montgomery_product(std::uint32_t a, std::uint32_t b, std::uint32_t n,
                                 std::uint32_t minus_inverse) {
    const std::uint64_t t = std::uint64_t{a} * b;
    const auto m = static_cast<std::uint32_t>(t) * minus_inverse;
    const std::uint64_t mn = std::uint64_t{m} * n;
    // t + m n is a multiple of 2^32: the low halves carry exactly when t's is not zero.
    std::uint64_t u = (t >> 32U) + (mn >> 32U) + (static_cast<std::uint32_t>(t) != 0 ? 1 : 0);
    return static_cast<std::uint32_t>(u >= n ? u - n : u);
}

std::uint32_t minus_inverse_of(std::uint32_t n) {
    std::uint32_t x = n;  // right to 3 bits; each Newton step doubles them
    for (int i = 0; i < 4; ++i) {
        x *= 2 - n * x;
    }
    return 0 - x;
}

// 2^(n-1) = 1 (mod n), for eight odd n > 1 below 2^32 at once.
std::array<bool, lanes> fermat_base_2(const std::array<std::uint32_t, lanes>& n) {
    std::array<std::uint32_t, lanes> minus_inverse{};
    std::array<std::uint32_t, lanes> x{};  // 2^k in Montgomery form, k the bits of n - 1 so far
    for (std::size_t j = 0; j < lanes; ++j) {
        minus_inverse[j] = minus_inverse_of(n[j]);
        x[j] = static_cast<std::uint32_t>(limit % n[j]);
    }
    for (unsigned bit = 32; bit-- != 0;) {
        for (std::size_t j = 0; j < lanes; ++j) {
            std::uint32_t y = montgomery_product(x[j], x[j], n[j], minus_inverse[j]);
            if ((((n[j] - 1) >> bit) & 1U) != 0) {
                const std::uint64_t doubled = std::uint64_t{y} * 2;
                y = static_cast<std::uint32_t>(doubled >= n[j] ? doubled - n[j] : doubled);
            }
            x[j] = y;
        }
    }
    std::array<bool, lanes> passes{};
    for (std::size_t j = 0; j < lanes; ++j) {
        passes[j] = x[j] == static_cast<std::uint32_t>(limit % n[j]);
    }
    return passes;
}

bool strong_base_2(std::uint64_t n) {
    std::uint64_t d = n - 1;
    int twos = 0;
    for (; d % 2 == 0; d /= 2) {
        ++twos;
    }
    std::uint64_t x = 1;
    for (std::uint64_t power = 2, e = d; e != 0; e >>= 1U, power = power * power % n) {
        if ((e & 1U) != 0) {
            x = x * power % n;
        }
    }
    if (x == 1 || x == n - 1) {
        return true;
    }
    for (int i = 1; i < twos; ++i) {
        x = x * x % n;
        if (x == n - 1) {
            return true;
        }
    }
    return false;
}

// The pseudoprimes among the odd numbers of [first, last), segment-aligned from first.
void search(std::uint64_t first, std::uint64_t last, const std::vector<std::uint32_t>& primes,
            std::vector<std::uint32_t>& found) {
    std::vector<std::uint8_t> composite(segment);
    std::vector<std::uint32_t> candidates;
    for (std::uint64_t base = first; base < last; base += 2 * segment) {
        std::fill(composite.begin(), composite.end(), 0);
        const std::uint64_t end = std::min(last, base + 2 * segment);
        for (const std::uint32_t p : primes) {
            const std::uint64_t square = std::uint64_t{p} * p;
            if (square >= end) {
                break;
            }
            // The first odd multiple of p, from p^2 on, at or past base.
            std::uint64_t q = std::max(square, (base + p - 1) / p * p);
            q += q % 2 == 0 ? p : 0;
            for (; q < end; q += 2 * std::uint64_t{p}) {
                composite[static_cast<std::size_t>((q - base) / 2)] = 1;
            }
        }
        candidates.clear();
        for (std::uint64_t n = base; n < end; n += 2) {
            if (n > 1 && composite[static_cast<std::size_t>((n - base) / 2)] != 0) {
                candidates.push_back(static_cast<std::uint32_t>(n));
            }
        }
        while (candidates.size() % lanes != 0) {
            candidates.push_back(9);  // composite, and 2^8 = 4 (mod 9): never kept
        }
        for (std::size_t i = 0; i < candidates.size(); i += lanes) {
            std::array<std::uint32_t, lanes> batch{};
            std::copy_n(candidates.begin() + static_cast<std::ptrdiff_t>(i), lanes, batch.begin());
            const std::array<bool, lanes> passes = fermat_base_2(batch);
            for (std::size_t j = 0; j < lanes; ++j) {
                if (passes[j] && strong_base_2(batch[j])) {
                    found.push_back(batch[j]);
                }
            }
        }
    }
}

}  // namespace

// Numbers as the items of a braced list, four spaces in, at most 100 columns.
void write_list(std::ofstream& out, const std::vector<std::uint32_t>& numbers) {
    std::string line = "   ";
    for (const std::uint32_t x : numbers) {
        const std::string item = " " + std::to_string(x) + ",";
        if (line.size() + item.size() > 100) {
            out << line << "\n";
            line = "   ";
        }
        line += item;
    }
    out << line << "\n";
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: base2_pseudoprimes FILE\n");
        return 2;
    }
    std::vector<std::uint32_t> found;
    search(1, limit, odd_primes_below_2_16(), found);
    // Bucket b starts at the first listed x with x >> bucket_shift >= b.
    constexpr unsigned bucket_shift = 20;
    std::vector<std::uint32_t> starts;
    for (std::uint64_t bucket = 0, i = 0; bucket <= (limit >> bucket_shift); ++bucket) {
        while (i < found.size() && (found[static_cast<std::size_t>(i)] >> bucket_shift) < bucket) {
            ++i;
        }
        starts.push_back(static_cast<std::uint32_t>(i));
    }
    std::ofstream out(argv[1]);
    out << "// The odd composites below 2^32 that pass the strong test to base 2,\n"
           "// ascending, and an index of them by their top bits. Written by\n"
           "// tools/base2_pseudoprimes.cpp; not to be edited.\n"
           "#pragma once\n\n"
           "#include <array>\n#include <cstdint>\n\n"
           "namespace tricount::detail {\n\n"
           "inline constexpr std::array<std::uint32_t, "
        << found.size() << "> base_2_pseudoprimes = {\n";
    write_list(out, found);
    out << "};\n\n"
           "/// The listed x with x >> pseudoprime_bucket_shift = b are those from index\n"
           "/// pseudoprime_buckets[b] up to pseudoprime_buckets[b + 1].\n"
           "inline constexpr unsigned pseudoprime_bucket_shift = "
        << bucket_shift
        << ";\n"
           "inline constexpr std::array<std::uint16_t, "
        << starts.size() << "> pseudoprime_buckets = {\n";
    write_list(out, starts);
    out << "};\n\n}  // namespace tricount::detail\n";
    return out ? 0 : 1;
}
