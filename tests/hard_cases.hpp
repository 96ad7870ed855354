// The hard divisors of 64 bits, with their factorizations worked out beforehand.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tricount::cases {

struct HardDivisor {
    std::string name;
    std::uint64_t m;
    std::vector<std::pair<std::uint64_t, unsigned>> factors;  // prime, exponent; ascending

    friend void PrintTo(const HardDivisor& c, std::ostream* out) { *out << c.name; }
};

inline const std::vector<HardDivisor>& hard_divisors() {
    static const std::vector<HardDivisor> cases = {
        // the two largest primes below 2^32
        {"two_primes_near_2_32", 18446743979220271189ULL, {{4294967279, 1}, {4294967291, 1}}},
        {"prime_square_near_2_64", 18446744030759878681ULL, {{4294967291, 2}}},
        {"prime_cube_near_2_64", 18446598518342697919ULL, {{2642239, 3}}},
        {"three_primes_near_2_21",
         9223156534167466489ULL,
         {{2097131, 1}, {2097133, 1}, {2097143, 1}}},
        // Chernick's (6k+1)(12k+1)(18k+1), k = 242160: a Carmichael number
        {"carmichael_near_2_64",
         18404023255395111361ULL,
         {{1452961, 1}, {2905921, 1}, {4358881, 1}}},
        {"carmichael_1729", 1729, {{7, 1}, {13, 1}, {19, 1}}},
        // composite pieces just past 2^20 and 2^28 that trial division alone must not take for
        // primes: the first primes past 2^10, and two primes past 2^14 that p - 1 finds
        // together (p - 1 is 90-smooth), beside one it never finds
        {"three_primes_past_2_10", 1106558897, {{1031, 1}, {1033, 1}, {1039, 1}}},
        {"two_primes_past_2_14_found_together",
         1158698685242630251ULL,
         {{16417, 1}, {16433, 1}, {4294967291, 1}}},
        // primes near 2^12 and 2^10.5, which every curve of the scalar code finds together in
        // stage 2, and beyond 2^50 in stage 1 too (on signed residues, and past 2^57 inverting)
        {"primes_near_2_12_beside_three_below_2_10",
         16850849849917908297ULL,
         {{3, 1}, {11, 1}, {521, 1}, {2579, 1}, {3373, 1}, {7963, 1}, {14149, 1}}},
        {"five_primes_near_2_10_5",
         3699195223983271ULL,
         {{1171, 1}, {1181, 1}, {1223, 1}, {1361, 1}, {1607, 1}}},
        {"six_primes_near_2_10_5_past_2_57",
         5913516732475020881ULL,
         {{1061, 1}, {1093, 1}, {1103, 1}, {1289, 1}, {1747, 1}, {2053, 1}}},
        {"a_prime_past_2_14_squared_and_one_near_2_32",
         1156724546476995011ULL,
         {{16411, 2}, {4294967291, 1}}},
        // Both sides of 2^28, below which a piece that trial division to 2^14 cleared is prime:
        // the largest prime below 2^28 beside one that p - 1 splits off, and products of two
        // primes past 2^14, 16411^2 the least composite such a piece can be, left whole when
        // p - 1 splits off the prime beside them (neither of theirs is found where that one is)
        {"largest_prime_below_2_28_beside_a_30_bit_prime",
         288231871068435779ULL,
         {{268435399, 1}, {1073747621, 1}}},
        {"the_first_prime_past_2_14_squared_beside_a_15_bit_prime",
         8833995529721ULL,
         {{16411, 2}, {32801, 1}}},
        {"the_first_prime_past_2_14_squared_beside_a_30_bit_prime",
         289182698209278941ULL,
         {{16411, 2}, {1073747621, 1}}},
        // and composite pieces below 2^28 that the scan has not cleared: it stopped at a prime of
        // its last block, and the rest of the piece is made of the primes after it
        {"a_prime_of_the_scans_last_block_and_the_square_of_the_last",
         4392410988409ULL,
         {{16369, 1}, {16381, 2}}},
        {"three_primes_of_the_scans_last_block",
         4387584457807ULL,
         {{16363, 1}, {16369, 1}, {16381, 1}}},
        {"two_primes_past_2_14_beside_a_15_bit_prime",
         8839378501831ULL,
         {{16411, 1}, {16421, 1}, {32801, 1}}},
        {"two_primes_past_2_14_beside_a_30_bit_prime",
         289358910931361251ULL,
         {{16411, 1}, {16421, 1}, {1073747621, 1}}},
        {"two_other_primes_past_2_14_beside_a_30_bit_prime",
         289656844332342391ULL,
         {{16421, 1}, {16427, 1}, {1073806273, 1}}},
        // Both sides of 2^50, below which the small curves split a piece, and of 2^34, below which
        // rho does: products of two safe primes (no reach of p - 1 finds them), alone and beside
        // a prime that trial division finds first
        {"two_primes_just_below_2_50", 1125898944081733ULL, {{1835027, 1}, {613559879, 1}}},
        {"two_primes_just_above_2_50", 1125900155199553ULL, {{1835027, 1}, {613560539, 1}}},
        {"two_primes_just_below_2_50_beside_1031",
         1160801811348266723ULL,
         {{1031, 1}, {1835027, 1}, {613559879, 1}}},
        {"two_primes_just_above_2_50_beside_3",
         3377700465598659ULL,
         {{3, 1}, {1835027, 1}, {613560539, 1}}},
        {"two_primes_just_below_2_34", 17164620241ULL, {{122939, 1}, {139619, 1}}},
        {"two_primes_just_above_2_34", 17197076137ULL, {{122939, 1}, {139883, 1}}},
        // a strong pseudoprime to every prime base up to 23
        {"strong_pseudoprime", 3825123056546413051ULL, {{149491, 1}, {747451, 1}, {34233211, 1}}},
        {"two_to_the_64_minus_1",
         18446744073709551615ULL,
         {{3, 1}, {5, 1}, {17, 1}, {257, 1}, {641, 1}, {65537, 1}, {6700417, 1}}},
        {"two_to_the_63", 9223372036854775808ULL, {{2, 63}}},
        {"three_to_the_40", 12157665459056928801ULL, {{3, 40}}},
        {"largest_prime_below_2_64", 18446744073709551557ULL, {{18446744073709551557ULL, 1}}},
        {"largest_prime_below_2_63", 9223372036854775783ULL, {{9223372036854775783ULL, 1}}},
        {"largest_prime_below_2_32", 4294967291, {{4294967291, 1}}},
        {"fifteen_primes_from_2",
         614889782588491410ULL,
         {{2, 1},
          {3, 1},
          {5, 1},
          {7, 1},
          {11, 1},
          {13, 1},
          {17, 1},
          {19, 1},
          {23, 1},
          {29, 1},
          {31, 1},
          {37, 1},
          {41, 1},
          {43, 1},
          {47, 1}}},
        // odd, so 2m has sixteen distinct primes
        {"fifteen_primes_from_3",
         16294579238595022365ULL,
         {{3, 1},
          {5, 1},
          {7, 1},
          {11, 1},
          {13, 1},
          {17, 1},
          {19, 1},
          {23, 1},
          {29, 1},
          {31, 1},
          {37, 1},
          {41, 1},
          {43, 1},
          {47, 1},
          {53, 1}}},
        {"unbalanced_semiprime", 3 * 6148914691236517199ULL, {{3, 1}, {6148914691236517199ULL, 1}}},
        // p - 1 at the large reach finds the first two together; the smaller one parts them
        {"three_primes_two_found_together",
         2219099267423282681ULL,
         {{1069583, 1}, {1332803, 1}, {1556669, 1}}},
        // just below 2^62, where the lazy arithmetic takes over, and just above it
        {"two_primes_below_2_62",
         2147483647ULL * 2147483629ULL,
         {{2147483629, 1}, {2147483647, 1}}},
        {"two_primes_above_2_62",
         2147483659ULL * 2147483693ULL,
         {{2147483659, 1}, {2147483693, 1}}},
    };
    return cases;
}

}  // namespace tricount::cases
