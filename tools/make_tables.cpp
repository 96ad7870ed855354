// Writes src/factor/plans.hpp: the small primes and the plans of the stages that p - 1 and
// the elliptic curves share, worked out from their definitions. The library reads them as
// literal tables, so that no compiler has to evaluate them; tests/stages_test.cpp checks each
// table against its definition again, with code of its own.
//
//     make_tables FILE            writes FILE
//     make_tables --check FILE    exits 1 when FILE is not what it would write
//
// The bounds of each reach are chosen here, by time per call (docs/experiments.md has the
// figures behind each).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "factor/stages/stages.hpp"  // the sizes every plan must fit

namespace {

// Whether each number below limit is prime, by Eratosthenes.
std::vector<bool> sieve(std::uint32_t limit) {
    std::vector<bool> prime(limit, true);
    prime[0] = false;
    prime[1] = false;
    for (std::uint32_t p = 2; p * p < limit; ++p) {
        if (prime[p]) {
            for (std::uint32_t multiple = p * p; multiple < limit; multiple += p) {
                prime[multiple] = false;
            }
        }
    }
    return prime;
}

// The primes p with low <= p < high, ascending.
std::vector<unsigned> primes_between(std::uint32_t low, std::uint32_t high) {
    const std::vector<bool> prime = sieve(high);
    std::vector<unsigned> primes;
    for (std::uint32_t p = low; p < high; ++p) {
        if (prime[p]) {
            primes.push_back(p);
        }
    }
    return primes;
}

std::uint32_t gcd(std::uint32_t a, std::uint32_t b) {
    while (b != 0) {
        const std::uint32_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// The largest power of p up to bound, 1 for p above it.
std::uint64_t largest_power(std::uint32_t p, std::uint32_t bound) {
    std::uint64_t power = 1;
    while (power * p <= bound) {
        power *= p;
    }
    return power;
}

// The stage 1 multiplier k, the product of p^floor(log_p B1) over the primes p <= B1, as
// 64-bit words, least significant first; divided by the multiplier of `done` (a smaller B1),
// which divides it.
std::vector<std::uint64_t> multiplier(std::uint32_t b1, std::uint32_t done = 1) {
    const std::vector<bool> prime = sieve(b1 + 1);
    std::vector<std::uint64_t> words = {1};
    for (std::uint32_t p = 2; p <= b1; ++p) {
        if (!prime[p]) {
            continue;
        }
        const std::uint64_t power = largest_power(p, b1) / largest_power(p, done);
        std::uint64_t carry = 0;
        for (std::uint64_t& word : words) {
            // In 32-bit halves: every partial sum stays below 2^64 as power < 2^32.
            const std::uint64_t low = (word & 0xFFFFFFFFU) * power + carry;
            const std::uint64_t high = (word >> 32U) * power + (low >> 32U);
            word = (high << 32U) | (low & 0xFFFFFFFFU);
            carry = high >> 32U;
        }
        if (carry != 0) {
            words.push_back(carry);
        }
    }
    return words;
}

// k in width-4 non-adjacent form, least significant digit first: each digit 0 or odd in
// [-7, 7], and k - digit divisible by 16 wherever the digit is not 0.
std::vector<int> window_digits(std::vector<std::uint64_t> k) {
    k.push_back(0);  // subtracting a negative digit may carry past the top
    const auto is_zero = [&k] {
        for (const std::uint64_t word : k) {
            if (word != 0) {
                return false;
            }
        }
        return true;
    };
    std::vector<int> digits;
    while (!is_zero()) {
        int digit = 0;
        if ((k[0] & 1U) != 0) {
            digit = static_cast<int>(k[0] & 15U);
            digit = digit >= 8 ? digit - 16 : digit;
            if (digit > 0) {
                k[0] -= static_cast<std::uint64_t>(digit);
            } else {
                const std::uint64_t before = k[0];
                k[0] += static_cast<std::uint64_t>(-digit);
                for (std::size_t i = 1; k[0] < before && i < k.size() && ++k[i] == 0; ++i) {
                }
            }
        }
        digits.push_back(digit);
        for (std::size_t i = 0; i + 1 < k.size(); ++i) {
            k[i] = (k[i] >> 1U) | (k[i + 1] << 63U);
        }
        k.back() >>= 1U;
    }
    return digits;
}

struct Reach {
    const char* name;
    std::uint32_t b1;
    std::uint32_t b2;
    std::uint32_t giant_step;
    bool digits;  // the curves' stage 1 reads signed digits, p - 1's the words
    // The curves only: how many go through stage 1 side by side (a curve fills the time a
    // doubling leaves the multiplier idle in the next, but a second one runs for nothing after
    // the first splits), and whether a gcd follows stage 1, which pays where stage 1 splits
    // often.
    unsigned curves_together;
    bool gcd_after_stage1;
    const char* why;
};

// Each stage 2 comparison covers g D - j and g D + j for a baby j < D / 2 coprime to D.
struct Plan {
    std::vector<unsigned> babies;
    std::vector<std::pair<unsigned, unsigned>> pairs;  // giant g, index of the baby
};

Plan stage2_plan(const Reach& reach) {
    const std::uint32_t d = reach.giant_step;
    Plan plan;
    for (std::uint32_t j = 1; j < d / 2; j += 2) {
        if (gcd(j, d) == 1) {
            plan.babies.push_back(j);
        }
    }
    const std::vector<bool> prime = sieve(reach.b2 + d);
    const auto wanted = [&](std::uint32_t q) { return q > reach.b1 && q <= reach.b2 && prime[q]; };
    for (std::uint32_t g = 1; g * d <= reach.b2 + d / 2; ++g) {
        for (std::size_t b = 0; b < plan.babies.size(); ++b) {
            const std::uint32_t j = plan.babies[b];
            if (wanted(g * d - j) || wanted(g * d + j)) {
                plan.pairs.emplace_back(g, static_cast<unsigned>(b));
            }
        }
    }
    return plan;
}

// Numbers as a C++ initializer, wrapped at 100 columns with the given indent.
template <typename Values, typename Print>
void write_list(std::ostream& out, const Values& values, Print print) {
    std::string line = "   ";
    for (const auto& value : values) {
        std::ostringstream item;
        item << ' ';
        print(item, value);
        item << ',';
        if (line.size() + item.str().size() > 100) {
            out << line << '\n';
            line = "   ";
        }
        line += item.str();
    }
    out << line << '\n';
}

std::string tables() {
    const Reach reaches[] = {
        {"p_minus_1_small", 90, 3600, 120, false, 0, false,
         "finds three in ten primes of 21 bits and five in six of 14 bits; bounds by time"},
        {"p_minus_1_medium", 400, 8000, 210, false, 0, false,
         "finds two in five primes of 21 bits"},
        {"p_minus_1_large", 400, 16000, 420, false, 0, false,
         "finds one in nine primes of 32 bits; bounds by time"},
        {"ecm_small", 40, 800, 60, true, 2, false,
         "for 21-bit factors, two curves at a time through stage 1; bounds by time"},
        {"ecm_lanes", 30, 600, 60, true, 8, true,
         "for 21-bit factors, eight curves at a time in vector lanes (AVX-512's or AVX2's): a "
         "batch splits 19 in 20 products of two; bounds by time"},
        {"ecm_large", 140, 7000, 210, true, 2, false,
         "for factors of 24 to 32 bits; bounds by time"},
    };
    std::ostringstream out;
    out << "// The small primes and the plans of the stages of p - 1 and the elliptic curves, as "
           "literal\n"
           "// tables. Generated by tools/make_tables.cpp from their definitions; do not edit. "
           "Change\n"
           "// the generator and run `cmake --build --preset debug --target tables`.\n"
           "#pragma once\n\n"
           "#include <cstdint>\n\n"
           "#include \"factor/stages/stages.hpp\"\n"
           "#include \"number/compiler.hpp\"\n\n"
           "namespace tricount::detail {\n\n"
           "// clang-format off\n\n";
    out << "/// The odd primes below 2^10, ascending.\n"
           "inline constexpr std::uint16_t small_odd_primes[] = {\n";
    write_list(out, primes_between(3, 1U << 10U), [](std::ostream& o, unsigned p) { o << p; });
    out << "};\n\n";

    // Below 2^11 + 64 there are more than the seven primes past 2^11 that the 144 take.
    out << "/// The first 144 primes past 2^10, ascending: every prime below 2^11, and\n"
           "/// seven past it that fill eighteen blocks of eight.\n"
           "inline constexpr std::uint16_t short_trial_primes[] = {\n";
    std::vector<unsigned> short_trial_primes = primes_between(1U << 10U, (1U << 11U) + 64U);
    short_trial_primes.resize(144);
    write_list(out, short_trial_primes, [](std::ostream& o, unsigned p) { o << p; });
    out << "};\n\n";

    // Only the vector code reads these: a build without it never compiles them.
    out << "#if TRICOUNT_HAS_VECTOR_CODE\n"
           "/// The primes from 2^10 to 2^14, ascending: the lanes' trial divisors.\n"
           "inline constexpr std::uint16_t extended_trial_primes[] = {\n";
    write_list(out, primes_between(1U << 10U, 1U << 14U),
               [](std::ostream& o, unsigned p) { o << p; });
    out << "};\n"
           "#endif\n\n";

    for (const Reach& reach : reaches) {
        const std::string name = reach.name;
        const std::vector<std::uint64_t> k = multiplier(reach.b1);
        out << "// " << name << ": B1 = " << reach.b1 << ", B2 = " << reach.b2
            << ", D = " << reach.giant_step << "; " << reach.why << ".\n";
        out << "inline constexpr std::uint64_t " << name << "_multiplier[] = {\n";
        write_list(out, k, [](std::ostream& o, std::uint64_t w) { o << w << "U"; });
        out << "};\n";
        if (reach.digits) {
            out << "inline constexpr std::int16_t " << name << "_digits[] = {\n";
            write_list(out, window_digits(k), [](std::ostream& o, int d) { o << d; });
            out << "};\n";
        }
        const Plan plan = stage2_plan(reach);
        const unsigned first = plan.pairs.front().first;
        const unsigned last = plan.pairs.back().first;
        if (plan.babies.size() > tricount::detail::max_babies ||
            last + 1 - first > tricount::detail::max_giants) {
            std::fprintf(stderr, "make_tables: %s has too many babies or giants\n", reach.name);
            return {};
        }
        out << "inline constexpr std::uint8_t " << name << "_babies[] = {\n";
        write_list(out, plan.babies, [](std::ostream& o, unsigned j) { o << j; });
        out << "};\n";
        out << "inline constexpr Stage2Pair " << name << "_pairs[] = {\n";
        write_list(out, plan.pairs, [](std::ostream& o, const auto& pair) {
            o << '{' << pair.first << ", " << pair.second << '}';
        });
        out << "};\n";
        std::vector<std::uint64_t> masks(last + 1 - first);
        for (const auto& [giant, baby] : plan.pairs) {
            masks[giant - first] |= std::uint64_t{1} << baby;
        }
        out << "inline constexpr std::uint64_t " << name << "_baby_masks[] = {\n";
        write_list(out, masks, [](std::ostream& o, std::uint64_t mask) { o << mask << "U"; });
        out << "};\n";
        out << "inline constexpr StagePlan " << name << "_plan = {" << reach.b1 << ", " << reach.b2
            << ", " << reach.giant_step << ", " << name << "_multiplier, "
            << (reach.digits ? name + "_digits" : std::string("{}")) << ", " << name << "_babies, "
            << name << "_pairs, " << name << "_baby_masks, " << reach.curves_together << ", "
            << (reach.gcd_after_stage1 ? "true" : "false") << "};\n\n";
    }
    // The large reach goes on from where the small reach's stage 1 stopped.
    out << "// p_minus_1_large_after_small: the large reach's multiplier over the small reach's.\n"
           "inline constexpr std::uint64_t p_minus_1_large_after_small_multiplier[] = {\n";
    const auto b1_of = [&reaches](std::string_view name) {
        std::uint32_t b1 = 0;
        for (const Reach& reach : reaches) {
            b1 = name == reach.name ? reach.b1 : b1;
        }
        return b1;
    };
    write_list(out, multiplier(b1_of("p_minus_1_large"), b1_of("p_minus_1_small")),
               [](std::ostream& o, std::uint64_t w) { o << w << "U"; });
    out << "};\n\n";
    out << "// clang-format on\n\n"
           "}  // namespace tricount::detail\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: make_tables [--check] FILE\n");
        return 2;
    }
    const std::string text = tables();
    if (text.empty()) {
        return 1;
    }
    const char* path = argv[argc - 1];
    if (check) {
        std::ifstream file(path, std::ios::binary);
        const std::string current(std::istreambuf_iterator<char>(file), {});
        if (current != text) {
            std::fprintf(stderr, "make_tables: %s is not what the generator writes\n", path);
            return 1;
        }
        return 0;
    }
    std::ofstream(path, std::ios::binary) << text;
    return 0;
}
