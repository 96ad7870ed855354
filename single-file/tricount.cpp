// tricount 1.2.0: how many of the triangular numbers T(1), ..., T(n) are multiples of m.
//
// Reads n and m from "problem.in" and writes the count and a line break to "problem.out".
// It prints nothing and exits with status 0 whatever the file holds: a number that is missing
// or unreadable reads as 0, one past 2^64 - 1 as 2^64 - 1 (and m is then not read), and m = 0
// counts nothing. The count is exact for every n and m below 2^64 (T(i) is never reduced
// modulo 2^64) and takes microseconds whatever n is.
//
// The whole program in one file of standard C++11, for judges that take one source file:
//
//     g++ -std=c++11 -O2 tricount.cpp -o tricount
//
// GCC and Clang build it with no warning, 32- or 64-bit, MinGW too, at every standard from
// C++11 on; Visual C++ takes its own 128-bit product.
//
// The count. m divides T(i) = i(i+1)/2 exactly when N = 2m divides i(i+1). As i and i + 1
// share no prime, each prime power P that exactly divides N divides one of them whole: i = 0
// or i = -1 (mod P). By the Chinese remainder theorem these choices make 2^k residues modulo
// N, k the number of distinct primes of N, and every N consecutive i hold each once. So with
// n = qN + t, 0 <= t < N, the count is q 2^k plus the number of those residues in [1, t].
//
// Factoring m, cheapest first: trial division by the odd primes to 1051; a primality test exact
// below 2^64 (Miller-Rabin to the bases 2, 7 and 61 below 2^32, Baillie-PSW above); Hart's
// one-line factoring below 2^34; Fermat's one step; Lenstra's elliptic curves, two at a time.
// All in Montgomery's arithmetic on 64-bit words.
//
// The sections, each on what the ones before it give: words; arithmetic modulo n; tables;
// primality; finding a factor; factorization; the count; the program.
#include <cmath>
#include <cstdint>
#include <fstream>
#if defined(_MSC_VER) && defined(_M_X64) && !defined(TRICOUNT_PORTABLE)
#include <intrin.h>
#endif

namespace {

typedef std::uint64_t u64;
typedef std::uint32_t u32;

// ---------------------------------------------------------------------------------------------
// Words

// The 128-bit product a b: returns the low word and puts the high one in hi. The only code
// that differs by compiler; TRICOUNT_PORTABLE asks for the standard C++ form everywhere.
#if defined(__SIZEOF_INT128__) && !defined(TRICOUNT_PORTABLE)
__extension__ typedef unsigned __int128 u128;
inline u64 mul_wide(u64 a, u64 b, u64& hi) {
    const u128 product = static_cast<u128>(a) * b;
    hi = static_cast<u64>(product >> 64);
    return static_cast<u64>(product);
}
#elif defined(_MSC_VER) && defined(_M_X64) && !defined(TRICOUNT_PORTABLE)
inline u64 mul_wide(u64 a, u64 b, u64& hi) { return _umul128(a, b, &hi); }
#else
// On 32-bit halves, a b = ah bh 2^64 + (ah bl + al bh) 2^32 + al bl. The middle sum is at most
// (2^32 - 1)^2 + 2 (2^32 - 1) < 2^64, so it cannot overflow.
inline u64 mul_wide(u64 a, u64 b, u64& hi) {
    const u64 al = a & 0xffffffffU, ah = a >> 32, bl = b & 0xffffffffU, bh = b >> 32;
    const u64 low = al * bl, cross = al * bh;
    const u64 middle = (low >> 32) + (cross & 0xffffffffU) + ah * bl;
    hi = ah * bh + (cross >> 32) + (middle >> 32);
    return (middle << 32) | (low & 0xffffffffU);
}
#endif

// The trailing zeros of x != 0: x & -x is its lowest set bit 2^i, and the top six bits of
// 2^i times this de Bruijn constant are distinct for each i.
inline unsigned trailing_zeros(u64 x) {
    static const unsigned char position[64] = {
        0,  1,  48, 2,  57, 49, 28, 3,  61, 58, 50, 42, 38, 29, 17, 4,  62, 55, 59, 36, 53, 51,
        43, 22, 45, 39, 33, 30, 24, 18, 12, 5,  63, 47, 56, 27, 60, 41, 37, 16, 54, 35, 52, 21,
        44, 32, 23, 11, 46, 26, 40, 15, 34, 20, 31, 10, 25, 14, 19, 9,  13, 8,  7,  6};
    return position[((x & (0 - x)) * 0x03f79d71b4cb0a89U) >> 58];
}

// gcd(a, n) for n odd: binary, as every factor 2 of a is foreign to n.
inline u64 gcd(u64 a, u64 n) {
    if (a == 0) {
        return n;
    }
    a >>= trailing_zeros(a);
    while (a != n) {
        const u64 difference = a > n ? a - n : n - a;
        n = a < n ? a : n;
        a = difference >> trailing_zeros(difference);
    }
    return n;
}

// floor(sqrt(x)). The double's root is within one of the true one; the loops mend it.
inline u64 square_root(u64 x) {
    u64 r = static_cast<u64>(std::sqrt(static_cast<double>(x)));
    while (r > 0xffffffffU || r * r > x) {
        --r;
    }
    while (r < 0xffffffffU && (r + 1) * (r + 1) <= x) {
        ++r;
    }
    return r;
}

// Squares are rare, and most numbers are ruled out by their residues modulo 64 and 63.
bool is_square(u64 x, u64& root) {
    const u64 squares_mod_64 = 0x0202021202030213U, squares_mod_63 = 0x0402483012450293U;
    if ((squares_mod_64 >> (x & 63) & 1) == 0 || (squares_mod_63 >> (x % 63) & 1) == 0) {
        return false;
    }
    root = square_root(x);
    return root * root == x;
}

// The bits of x, up to its highest set one.
inline unsigned bit_length(u64 x) {
    unsigned bits = 0;
    for (; x != 0; x >>= 1) {
        ++bits;
    }
    return bits;
}

// bit ? a : b for a bit of data, without a branch, which would be mispredicted half the time.
inline u64 choose(u64 bit, u64 a, u64 b) { return b ^ ((a ^ b) & (0 - bit)); }

// a^-1 mod 2^64 for odd a, by Newton's step x -> x (2 - a x), which doubles the bits of x
// that are right; 3a xor 2 is right to 5 bits for every odd a.
inline u64 inverse_mod_2_64(u64 a) {
    u64 x = (3 * a) ^ 2;
    for (int i = 0; i < 4; ++i) {
        x *= 2 - a * x;
    }
    return x;
}

// a^-1 mod n, for a < n, by Euclid's algorithm; g is gcd(a, n), and when it is not 1 the
// result is no inverse. The cofactors alternate in sign and never exceed n in size, so their
// sizes are kept and the sign read from the number of steps.
inline u64 inverse_mod(u64 a, u64 n, u64& g) {
    u64 r0 = n, r1 = a, s0 = 0, s1 = 1;
    bool negative = true;  // the sign of s0's cofactor, once a step has been taken
    while (r1 != 0) {
        const u64 q = r0 / r1, r2 = r0 - q * r1, s2 = s0 + q * s1;
        r0 = r1;
        r1 = r2;
        s0 = s1;
        s1 = s2;
        negative = !negative;
    }
    g = r0;
    return negative && s0 != 0 ? n - s0 : s0;
}

// ---------------------------------------------------------------------------------------------
// Arithmetic modulo an odd n in Montgomery's form: a number X is held as X 2^64 mod n, in
// [0, n). For a b < n 2^64 and q = a b n^-1 mod 2^64, q n has the low word of a b, so
// (a b - q n) / 2^64, the product's form, is the difference of the high words: in (-n, n).
struct Modulus {
    u64 n, inverse, one, r2;  // n^-1 mod 2^64, 2^64 mod n, 2^128 mod n

    explicit Modulus(u64 odd) : n(odd), inverse(inverse_mod_2_64(odd)), one((0 - odd) % odd) {
        if (n >> 32 == 0) {
            r2 = one * one % n;
        } else {
            r2 = add(one, one);  // 2 in this form; six squarings make 2^64
            for (int i = 0; i < 6; ++i) {
                r2 = mul(r2, r2);
            }
        }
    }
    u64 mul(u64 a, u64 b) const {
        u64 high, q_high;
        const u64 low = mul_wide(a, b, high);
        mul_wide(low * inverse, n, q_high);
        return high >= q_high ? high - q_high : high - q_high + n;
    }
    u64 add(u64 a, u64 b) const {
        const u64 c = n - b;
        return a >= c ? a - c : a + b;
    }
    u64 sub(u64 a, u64 b) const { return a >= b ? a - b : a - b + n; }
    u64 in(u64 x) const { return mul(x, r2); }  // x < n into this form
    // The form of 1/X for X held as x = X R, R = 2^64, or 0 with g = gcd(x, n) > 1: with
    // y = x^-1 mod n, 1/X = R y is held as R^2 y.
    u64 invert(u64 x, u64& g) const {
        const u64 y = inverse_mod(x, n, g);
        return g == 1 ? mul(mul(y, r2), r2) : 0;
    }
};

// ---------------------------------------------------------------------------------------------
// Tables: the small primes for trial division, and the plans of the curves.

const unsigned small_prime_count = 176;   // the odd primes to 1051, a multiple of 8
const unsigned sieve_size = 9500;         // past every g D + j of stage 2
const unsigned max_multiplier_words = 5;  // k of a B1 up to 200 has fewer than 300 bits
const unsigned max_giants = 80;

// p divides x exactly when x p^-1 mod 2^64 <= (2^64 - 1) / p: multiplying by p^-1 maps the
// multiples of p onto 0 ... (2^64 - 1) / p, one to one, and so every other x above them.
struct SmallPrime {
    u64 inverse, limit, p, square;
};

// One reach of the elliptic curves. Stage 1 multiplies a point by k, the product of the
// largest powers of the primes up to B1 that do not exceed it. Stage 2 catches one more prime
// q in (B1, B2]: with q = g D + j or g D - j, |j| < D/2, the point's multiples g D ("giants")
// and j ("babies") have the same x exactly when q times the point is 0. D / 2 is an odd
// multiple of 3, so the babies, the odd j coprime to D, are all 1 or 5 modulo 6.
struct Plan {
    u32 b1, b2, d, curves;  // the curves to try at this reach before the next; the last, all
    u64 multiplier[max_multiplier_words];  // k, least significant word first
    unsigned bits;                         // k's length
    unsigned babies;
    u32 baby[32];              // the babies, ascending
    signed char baby_of[128];  // the index of each odd j < D / 2 among the babies, or -1
    u32 giants;                // g D for g = 1, 2, ...
    u32 pairs[max_giants];     // for each giant, bit i where it meets baby i at a prime
};

// Marks the odd composites below limit by Eratosthenes' sieve: bit q / 2 of the words, q odd.
void sieve(u64* bits, u32 limit) {
    for (u32 i = 3; i * i < limit; i += 2) {
        for (u32 j = i * i; (bits[i >> 7] >> (i >> 1 & 63) & 1) == 0 && j < limit; j += 2 * i) {
            bits[j >> 7] |= u64{1} << (j >> 1 & 63);
        }
    }
}

inline u32 odd_prime(const u64* bits, u32 q) { return (bits[q >> 7] >> (q >> 1 & 63) & 1) ^ 1; }

// Made at the first number that needs them: the small primes at the first trial division,
// the plans at the first curve, which most m never reach.
struct SmallPrimes {
    SmallPrime p[small_prime_count];

    SmallPrimes() {
        u64 bits[9] = {};  // to 1151
        sieve(bits, 1151);
        unsigned count = 0;
        for (u32 q = 3; count < small_prime_count; q += 2) {
            if (odd_prime(bits, q) != 0) {
                const SmallPrime prime = {inverse_mod_2_64(q), ~u64{0} / q, q, u64{q} * q};
                p[count++] = prime;
            }
        }
    }
};

const SmallPrime* small_primes() {
    static const SmallPrimes made;
    return made.p;
}

struct Plans {
    Plan reach[3];

    Plans() {
        u64 bits[sieve_size / 128 + 1] = {};
        sieve(bits, sieve_size);
        // The reaches: for factors of about 16, 21 and 32 bits.
        const u32 reaches[3][4] = {{25, 500, 30, 4}, {45, 1500, 90, 2}, {150, 9000, 210, 0}};
        for (int r = 0; r < 3; ++r) {
            plan(reach[r], reaches[r][0], reaches[r][1], reaches[r][2], reaches[r][3], bits);
        }
    }

    static void plan(Plan& plan, u32 b1, u32 b2, u32 d, u32 curves, const u64* bits) {
        plan.b1 = b1;
        plan.b2 = b2;
        plan.d = d;
        plan.curves = curves;
        u64* k = plan.multiplier;
        unsigned words = 1;
        k[0] = 1;
        for (u32 p = 2; p <= b1; ++p) {
            if (p != 2 && ((p & 1) == 0 || odd_prime(bits, p) == 0)) {
                continue;
            }
            u64 power = p, carry = 0;
            while (power * p <= b1) {
                power *= p;
            }
            for (unsigned i = 0; i < words; ++i) {
                u64 high;
                k[i] = mul_wide(k[i], power, high) + carry;
                carry = high + (k[i] < carry);
            }
            if (carry != 0) {
                k[words++] = carry;
            }
        }
        plan.bits = 64 * (words - 1) + bit_length(k[words - 1]);
        plan.babies = 0;
        for (u32 j = 1; j < d / 2; j += 2) {
            plan.baby_of[j] = -1;
            if (gcd(d, j) == 1) {
                plan.baby[plan.babies] = j;
                plan.baby_of[j] = static_cast<signed char>(plan.babies++);
            }
        }
        // Without a branch, which the primes would mislead half the time: every g D + j and
        // g D - j lies below the sieve's end.
        plan.giants = (b2 + d / 2) / d;
        for (u32 g = 0; g < plan.giants; ++g) {
            plan.pairs[g] = 0;
            for (unsigned i = 0; i < plan.babies; ++i) {
                const u32 below = (g + 1) * d - plan.baby[i], above = below + 2 * plan.baby[i];
                const u32 catches = (static_cast<u32>(below > b1) & static_cast<u32>(below <= b2) &
                                     odd_prime(bits, below)) |
                                    (static_cast<u32>(above > b1) & static_cast<u32>(above <= b2) &
                                     odd_prime(bits, above));
                plan.pairs[g] |= catches << i;
            }
        }
    }
};

const Plan* plans() {
    static const Plans made;
    return made.reach;
}

// ---------------------------------------------------------------------------------------------
// Primality

// Whether x = a^d passes the strong test to base a, for n - 1 = d 2^s with d odd: a prime n has
// x = 1 or x^(2^r) = -1 for some r < s, as the only square roots of 1 modulo a prime are 1, -1.
bool strong(const Modulus& mod, u64 x, unsigned s) {
    const u64 minus_one = mod.n - mod.one;
    bool passes = x == mod.one || x == minus_one;
    for (unsigned r = 1; r < s && !passes; ++r) {
        x = mod.mul(x, x);
        passes = x == minus_one;
    }
    return passes;
}

// The strong probable-prime test to the bases 2, 7 and 61 at once, for odd n in [2^20, 2^32): no
// composite below 4,759,123,141 passes all three (Jaeschke). 2^d climbs from d's top bit (a
// squaring doubles the exponent, a doubling adds 1); 7^d and 61^d from its lowest, each
// beside the squarings of its base. The five chains wait on no one but themselves.
bool miller_rabin_2_7_61(const Modulus& mod) {
    const u64 n = mod.n;
    const unsigned s = trailing_zeros(n - 1);
    const u64 d = (n - 1) >> s;
    const unsigned bits = bit_length(d);
    u64 x2 = mod.one, x7 = mod.one, x61 = mod.one;
    u64 p7 = 7 * mod.one % n, p61 = 61 * mod.one % n;
    for (unsigned i = 0; i < bits; ++i) {
        x2 = mod.mul(x2, x2);
        x2 = choose(d >> (bits - 1 - i) & 1, mod.add(x2, x2), x2);
        x7 = mod.mul(x7, choose(d >> i & 1, p7, mod.one));
        x61 = mod.mul(x61, choose(d >> i & 1, p61, mod.one));
        p7 = mod.mul(p7, p7);
        p61 = mod.mul(p61, p61);
    }
    return strong(mod, x2, s) && strong(mod, x7, s) && strong(mod, x61, s);
}

// The Jacobi symbol (a / b) for odd b, by quadratic reciprocity.
int jacobi(u64 a, u64 b) {
    int sign = 1;
    a %= b;
    while (a != 0) {
        while ((a & 1) == 0) {
            a >>= 1;
            sign = (b & 7) == 3 || (b & 7) == 5 ? -sign : sign;
        }
        const u64 t = a;
        a = b % t;
        sign = (t & 3) == 3 && (b & 3) == 3 ? -sign : sign;
        b = t;
    }
    return b == 1 ? sign : 0;
}

// The Baillie-PSW test for odd n >= 2^20 (used from 2^32): the strong test to base 2 and the
// strong Lucas test with Selfridge's parameters. No composite below 2^64 passes both: every
// base-2 strong pseudoprime there is known, and none passes the second.
bool baillie_psw(const Modulus& mod) {
    const u64 n = mod.n;
    // D = 5, -7, 9, -11, ..., the first with (D / n) = -1; each D is 1 modulo 4, so that
    // (D / n) = (n / |D|). A square has no such D, and is caught on the way.
    u64 size = 5;
    bool negative = false;
    for (;; size += 2, negative = !negative) {
        const int symbol = jacobi(n, size);
        if (symbol == 0) {
            return false;  // |D| < n shares a prime with n
        }
        if (symbol < 0) {
            break;
        }
        if (size == 21) {
            const u64 r = square_root(n);
            if (r * r == n) {
                return false;
            }
        }
    }
    // P = 1 and Q = (1 - D) / 4.
    const u64 q = negative ? mod.in((size + 1) / 4) : n - mod.in((size - 1) / 4);

    // n - 1 = d 2^s and n + 1 = k 2^t, d and k odd, by way of (n + 1) / 2, which cannot wrap.
    const u64 half = (n >> 1) + 1;
    const unsigned s = trailing_zeros(n - 1), t = 1 + trailing_zeros(half);
    const u64 d = (n - 1) >> s, k = half >> (t - 1);
    // Both powers climb in one loop, from the top bit, each chain beside the other; a leading 0
    // bit changes neither. x = 2^j (a squaring doubles j, a doubling adds 1). The Lucas
    // sequences V_j = a^j + b^j, a and b the roots of z^2 - z + Q, go in pairs, with Q^j:
    // (V_j, V_j+1) becomes (V_2j, V_2j+1) or (V_2j+1, V_2j+2), where V_2j = V_j^2 - 2 Q^j and
    // V_2j+1 = V_j V_j+1 - Q^j; (Q^j, Q^j+1) likewise, so no step waits on two products.
    u64 x = mod.one, v = mod.add(mod.one, mod.one), v_next = mod.one, qj = mod.one, qj_next = q;
    for (unsigned bit = bit_length(d | k); bit-- != 0;) {
        x = mod.mul(x, x);
        x = choose(d >> bit & 1, mod.add(x, x), x);
        const u64 b = k >> bit & 1;
        const u64 middle = mod.sub(mod.mul(v, v_next), qj);
        const u64 w = choose(b, v_next, v), qw = choose(b, qj_next, qj);
        const u64 square = mod.sub(mod.mul(w, w), mod.add(qw, qw));
        const u64 q_middle = mod.mul(qj, qj_next), q_square = mod.mul(qw, qw);
        v = choose(b, middle, square);
        v_next = choose(b, square, middle);
        qj = choose(b, q_middle, q_square);
        qj_next = choose(b, q_square, q_middle);
    }
    if (!strong(mod, x, s)) {
        return false;
    }
    // U_k = 0 exactly when D U_k = 2 V_k+1 - V_k is, as D is prime to n; then V_k 2^r = 0 for
    // some r < t.
    bool passes = mod.add(v_next, v_next) == v || v == 0;
    for (unsigned r = 1; r < t && !passes; ++r) {
        v = mod.sub(mod.mul(v, v), mod.add(qj, qj));
        qj = mod.mul(qj, qj);
        passes = v == 0;
    }
    return passes;
}

// Whether an odd n >= 2^20 is prime.
bool is_prime_large(u64 n) {
    const Modulus mod(n);
    return n >> 32 == 0 ? miller_rabin_2_7_61(mod) : baillie_psw(mod);
}

// ---------------------------------------------------------------------------------------------
// Finding a factor of an odd composite n that is no prime power's square

// Hart's one-line factoring, in Lehman's form, for n below 2^34. For k = 1, 2, ... take the
// least a with a^2 >= 4kn; if a^2 - 4kn is a square b^2, then (a - b)(a + b) = 4kn, and
// gcd(a + b, n) is a factor unless it is 1 or n. Where n = pq with q/p near u/v for small u and
// v, k = uv makes 4kn = (vq + up)^2 - (vq - up)^2 with the first square the least above 4kn.
// The k here are multiples of 315 = 3^2 5 7, whose many divisors make many such uv, and each a
// goes up to the least that Lehman's congruences allow: a odd for even k, a = k + n modulo 4
// for odd k, and modulo 8 where 4 divides k + n. Returns 0 when its 512 steps find nothing.
u64 one_line(u64 n) {
    const u64 multiplier = 315;
    u64 four_k_n = 0;
    for (u64 k = multiplier; k <= 512 * multiplier; k += multiplier) {
        four_k_n += 4 * multiplier * n;  // below 2^54, with a root below 2^27
        u64 a = static_cast<u64>(std::sqrt(static_cast<double>(four_k_n)));
        a -= a * a > four_k_n ? 1 : 0;  // the double's root is within 1 of the true one
        a += a * a < four_k_n ? 1 : 0;
        a += a * a < four_k_n ? 1 : 0;
        const u64 k_plus_n = k + n;
        a = (k & 1) == 0 ? a | 1 : a + ((k_plus_n - a) & ((k_plus_n & 3) == 0 ? 7 : 3));
        const u64 excess = a * a - four_k_n;
        u64 b;
        if (is_square(excess, b)) {
            const u64 d = gcd(a + b, n);
            if (d != 1 && d != n) {
                return d;
            }
        }
    }
    return 0;
}

// A point of a Montgomery curve B y^2 = x^3 + A x^2 + x, as X : Z with x = X / Z; y is never
// needed.
struct Point {
    u64 x, z;
};

// x(P + Q) from x(P), x(Q) and x(P - Q).
Point add(const Modulus& mod, Point p, Point q, Point difference) {
    const u64 a = mod.mul(mod.sub(p.x, p.z), mod.add(q.x, q.z));
    const u64 b = mod.mul(mod.add(p.x, p.z), mod.sub(q.x, q.z));
    const u64 plus = mod.add(a, b), minus = mod.sub(a, b);
    const Point sum = {mod.mul(difference.z, mod.mul(plus, plus)),
                       mod.mul(difference.x, mod.mul(minus, minus))};
    return sum;
}

// x(2P), with a24 = (A + 2) / 4.
Point twice(const Modulus& mod, Point p, u64 a24) {
    const u64 plus = mod.add(p.x, p.z), minus = mod.sub(p.x, p.z);
    const u64 square_plus = mod.mul(plus, plus), square_minus = mod.mul(minus, minus);
    const u64 product = mod.sub(square_plus, square_minus);  // 4 X Z
    const Point doubled = {mod.mul(square_plus, square_minus),
                           mod.mul(product, mod.add(square_minus, mod.mul(a24, product)))};
    return doubled;
}

// Swaps a and b where mask is all ones, and leaves them where it is 0.
inline void swap(u64& a, u64& b, u64 mask) {
    const u64 t = (a ^ b) & mask;
    a ^= t;
    b ^= t;
}

// k P on two curves at once by Montgomery's ladder, k of the given bits, for P = x : 1 on each:
// (j P, (j + 1) P) becomes (2j P, (2j + 1) P) or ((2j + 1) P, (2j + 2) P), the difference
// always P, so that a sum costs a product less than add's. Each step waits on three products
// in a row; the other curve's step fills the wait. The pair is swapped by masks, as a branch
// would follow the bits of k.
void ladder(const Modulus& mod, const u64* a24, const u64* x, const u64* k, unsigned bits,
            Point* result) {
    Point low[2], high[2];
    for (int c = 0; c < 2; ++c) {
        const Point p = {x[c], mod.one};
        low[c] = p;
        high[c] = twice(mod, p, a24[c]);
    }
    u64 swapped = 0;
    for (unsigned bit = bits - 1; bit-- != 0;) {
        const u64 b = k[bit / 64] >> (bit % 64) & 1, mask = 0 - (b ^ swapped);
        swapped = b;
        for (int c = 0; c < 2; ++c) {
            Point l = low[c], h = high[c];
            swap(l.x, h.x, mask);
            swap(l.z, h.z, mask);
            // high = low + high, as in add(); low = 2 low, as in twice().
            const u64 low_plus = mod.add(l.x, l.z), low_minus = mod.sub(l.x, l.z);
            const u64 a = mod.mul(low_minus, mod.add(h.x, h.z));
            const u64 e = mod.mul(low_plus, mod.sub(h.x, h.z));
            const u64 plus = mod.add(a, e), minus = mod.sub(a, e);
            h.x = mod.mul(plus, plus);
            h.z = mod.mul(x[c], mod.mul(minus, minus));
            const u64 square_plus = mod.mul(low_plus, low_plus);
            const u64 square_minus = mod.mul(low_minus, low_minus);
            const u64 product = mod.sub(square_plus, square_minus);
            l.x = mod.mul(square_plus, square_minus);
            l.z = mod.mul(product, mod.add(square_minus, mod.mul(a24[c], product)));
            low[c] = l;
            high[c] = h;
        }
    }
    for (int c = 0; c < 2; ++c) {
        result[c] = swapped != 0 ? high[c] : low[c];
    }
}

// Stage 2 from Q, the point stage 1 left: gcd(n, the product over the plan's pairs of
// x(giant) - x(baby)), every point made affine by one inversion for all.
u64 stage2(const Modulus& mod, u64 a24, Point q, const Plan& plan) {
    const u32 half = plan.d / 2;
    // The babies first, then the giants.
    Point point[32 + max_giants];
    const Point q2 = twice(mod, q, a24), q3 = add(mod, q2, q, q), q6 = twice(mod, q3, a24);
    const Point q5 = add(mod, q3, q2, q);
    // The odd multiples j Q with j = 1 and 5 modulo 6, in two chains side by side (a = j Q,
    // b = (j + 4) Q), each point from the one 6 below and the one 12 below: on to D/2 - 2 and
    // D/2 - 4, from which D/2 = (D/2 - 2) + 2 follows.
    Point a = q, a_next = add(mod, q6, q, q5), b = q5, b_next = add(mod, q5, q6, q);
    for (u32 j = 1;; j += 6) {
        if (plan.baby_of[j] >= 0) {
            point[plan.baby_of[j]] = a;
        }
        if (j + 2 == half) {
            break;
        }
        if (plan.baby_of[j + 4] >= 0) {
            point[plan.baby_of[j + 4]] = b;
        }
        if (j + 8 == half) {
            a = a_next;  // and b stays at (D/2 - 4) Q
            continue;
        }
        const Point a_after = add(mod, a_next, q6, a), b_after = add(mod, b_next, q6, b);
        a = a_next;
        a_next = a_after;
        b = b_next;
        b_next = b_after;
    }
    // The giants g D Q from g = 1, in two chains side by side (odd g and even g), each from the
    // one 2D below and the one 4D below.
    Point* giant = point + plan.babies;  // giant[i] = (i + 1) D Q
    giant[0] = twice(mod, add(mod, a, q2, b), a24);
    giant[1] = twice(mod, giant[0], a24);
    giant[2] = add(mod, giant[1], giant[0], giant[0]);
    giant[3] = twice(mod, giant[1], a24);
    for (u32 i = 4; i < plan.giants; ++i) {
        giant[i] = add(mod, giant[i - 2], giant[1], giant[i - 4]);
    }

    // 1 / Z for every point: the running products of the Zs, one inversion of the last, and
    // back again.
    const unsigned points = plan.babies + plan.giants;
    u64 prefix[32 + max_giants], x[32 + max_giants];
    prefix[0] = point[0].z;
    for (unsigned i = 1; i < points; ++i) {
        prefix[i] = mod.mul(prefix[i - 1], point[i].z);
    }
    u64 g;
    u64 inverse = mod.invert(prefix[points - 1], g);
    if (g != 1) {
        return g;  // some j Q or g D Q is 0 modulo a prime
    }
    for (unsigned i = points; i-- > 1;) {
        x[i] = mod.mul(point[i].x, mod.mul(inverse, prefix[i - 1]));
        inverse = mod.mul(inverse, point[i].z);
    }
    x[0] = mod.mul(point[0].x, inverse);

    // Three running products, so that none waits on the one before.
    const u64* giant_x = x + plan.babies;
    u64 p0 = mod.one, p1 = p0, p2 = p0;
    for (u32 i = 0; i < plan.giants; ++i) {
        for (u32 pairs = plan.pairs[i]; pairs != 0; pairs &= pairs - 1) {
            const u64 product = mod.mul(p0, mod.sub(giant_x[i], x[trailing_zeros(pairs)]));
            p0 = p1;
            p1 = p2;
            p2 = product;
        }
    }
    return gcd(mod.mul(mod.mul(p0, p1), p2), mod.n);
}

// Two curves, Suyama's of parameters sigma and sigma + 1, whose group orders modulo every prime
// are multiples of 12, through stage 1 together and stage 2 each. Returns a divisor d of n, 1 < d <
// n; or n where a curve found every prime of n at once, and 0 where it found none.
u64 curves(const Modulus& mod, u64 sigma, const Plan& plan) {
    // u = sigma^2 - 5, v = 4 sigma; the point x = u^3 / v^3 on the curve with
    // (A + 2) / 4 = (v - u)^3 (3u + v) / (16 u^3 v): their denominators w = 16 u^3 v^4 inverted
    // together for both curves.
    u64 numerator[2], u3[2], v3[2], denominator[2], w[2];
    for (int c = 0; c < 2; ++c) {
        const u64 s = mod.in(sigma + static_cast<u64>(c)), u = mod.sub(mod.mul(s, s), mod.in(5));
        const u64 v = mod.add(mod.add(s, s), mod.add(s, s)), v_u = mod.sub(v, u);
        u3[c] = mod.mul(mod.mul(u, u), u);
        v3[c] = mod.mul(mod.mul(v, v), v);
        numerator[c] =
            mod.mul(mod.mul(mod.mul(v_u, v_u), v_u), mod.add(mod.add(mod.add(u, u), u), v));
        denominator[c] = mod.mul(u3[c], v);
        for (int i = 0; i < 4; ++i) {
            denominator[c] = mod.add(denominator[c], denominator[c]);
        }
        w[c] = mod.mul(denominator[c], v3[c]);
    }
    u64 g;
    const u64 inverse = mod.invert(mod.mul(w[0], w[1]), g);
    if (g != 1) {
        return g;
    }
    u64 a24[2], x[2];
    for (int c = 0; c < 2; ++c) {
        const u64 inverse_w = mod.mul(inverse, w[1 - c]);
        a24[c] = mod.mul(mod.mul(numerator[c], v3[c]), inverse_w);
        x[c] = mod.mul(mod.mul(u3[c], denominator[c]), inverse_w);
    }
    Point q[2];
    ladder(mod, a24, x, plan.multiplier, plan.bits, q);
    bool whole = false;
    for (int c = 0; c < 2; ++c) {
        g = gcd(q[c].z, mod.n);
        g = g == 1 ? stage2(mod, a24[c], q[c], plan) : g;
        if (g != 1 && g != mod.n) {
            return g;
        }
        whole = whole || g == mod.n;
    }
    return whole ? mod.n : 0;
}

// A divisor d of n, 1 < d < n, for n odd, composite, free of the primes below 2^10 and no
// square.
u64 find_factor(u64 n) {
    const Modulus mod(n);
    u64 d = n >> 34 == 0 ? one_line(n) : 0;
    // Fermat's one step: with a the least above sqrt(n), n = a^2 - b^2 = (a - b)(a + b) where
    // its two factors lie within about 2^(bits/4 + 1.5) of each other, as neighbouring primes
    // do. a^2 may wrap to 0 at a = 2^32; a^2 - n, below 2^33, does not.
    u64 a = square_root(n) + 1, b;
    d = d == 0 && is_square(a * a - n, b) ? a - b : d;
    // The curves, from the reach for the least prime n can have on. A pair that finds every
    // prime of n at once says that they are small for its reach: the next pair takes the one
    // below, and after three such pairs at the least reach, trial division takes over.
    const Plan* const plan = plans();
    unsigned r = n >> 44 == 0 ? 0 : 1, tried = 0, whole = 0;
    for (u64 sigma = 6; d == 0 && whole < 3 && sigma < 10006; sigma += 2) {
        d = curves(mod, sigma, plan[r]);
        tried += 2;
        if (d == n) {
            d = 0;
            whole += r == 0 ? 1 : 0;
            r -= r == 0 ? 0 : 1;
            tried = 0;
        } else if (tried >= plan[r].curves && r < 2) {
            ++r;
            tried = 0;
        }
    }
    // Never reached but where every prime is small; it ends, as n has a prime below 2^32.
    for (u64 p = 1051; d == 0; p += 2) {
        d = n % p == 0 ? p : 0;
    }
    return d;
}

// ---------------------------------------------------------------------------------------------
// Factorization

// The distinct primes of a number below 2^64 number at most 15: 2 3 5 ... 53 > 2^64.
struct Factorization {
    u64 prime[15];
    unsigned exponent[15];
    unsigned size;
};

void add_prime(Factorization& f, u64 p, unsigned e) {
    for (unsigned i = 0; i < f.size; ++i) {
        if (f.prime[i] == p) {
            f.exponent[i] += e;
            return;
        }
    }
    f.prime[f.size] = p;
    f.exponent[f.size++] = e;
}

// The primes of n, odd and free of the primes below 2^10, each e times over.
void factor_rough(u64 n, unsigned e, Factorization& f) {
    u64 root;
    if (is_square(n, root)) {
        factor_rough(root, 2 * e, f);
    } else if (n >> 20 == 0 || is_prime_large(n)) {
        add_prime(f, n, e);  // below 2^20, a composite would have a prime factor below 2^10
    } else {
        const u64 d = find_factor(n);
        factor_rough(d, e, f);
        factor_rough(n / d, e, f);
    }
}

// The primes of an odd x, with their exponents.
Factorization factorize_odd(u64 x) {
    Factorization f;
    f.size = 0;
    // A square's root first: the square of a prime then costs one test of the prime.
    unsigned e = 1;
    u64 root;
    while (x != 1 && is_square(x, root)) {
        x = root;
        e *= 2;
    }
    if (e > 1 && x >> 20 != 0 && is_prime_large(x)) {
        add_prime(f, x, e);
        return f;
    }
    // Eight primes at a time, whose tests do not wait on each other, while their least is at
    // most sqrt(x). A prime past sqrt(x) that divides x is x itself, as x has no smaller one.
    const SmallPrime* small = small_primes();
    for (unsigned i = 0; i < small_prime_count && small[i].square <= x; i += 8) {
        bool divides = false;
        for (unsigned j = i; j < i + 8; ++j) {
            divides |= x * small[j].inverse <= small[j].limit;
        }
        for (unsigned j = i; divides && j < i + 8; ++j) {
            unsigned a = 0;
            for (; x * small[j].inverse <= small[j].limit; ++a) {
                x *= small[j].inverse;  // an exact division
            }
            if (a != 0) {
                add_prime(f, small[j].p, a * e);
            }
        }
    }
    if (x != 1) {
        factor_rough(x, e, f);
    }
    return f;
}

// ---------------------------------------------------------------------------------------------
// The count

// Residues modulo N < 2^65 and their sums, below 2^66, in two words.
struct Wide {
    u64 high, low;
};

inline Wide operator+(Wide a, Wide b) {
    const Wide sum = {a.high + b.high + (a.low + b.low < a.low), a.low + b.low};
    return sum;
}
inline Wide operator-(Wide a, Wide b) {
    const Wide difference = {a.high - b.high - (a.low < b.low), a.low - b.low};
    return difference;
}
inline bool operator<(Wide a, Wide b) {
    return a.high < b.high || (a.high == b.high && a.low < b.low);
}
inline Wide wide(u64 x) {
    const Wide w = {0, x};
    return w;
}

const unsigned max_half = 256;  // 2^8 subset sums of half the at most 16 idempotents

// The sums modulo N of every subset of e[0 .. k), ascending, into sums; returns how many.
// Each idempotent doubles the list, merging in the old sums plus e modulo N: from a sorted
// list those are a rotation, the ones that wrap (a >= N - e) first, so no sort is needed. The
// merge fills the list from its top, where no old sum is left to read.
unsigned subset_sums(const Wide* e, unsigned k, Wide modulus, Wide* sums) {
    Wide shifted[max_half / 2];
    unsigned size = 1;
    sums[0] = wide(0);
    for (unsigned j = 0; j < k; ++j) {
        unsigned wrap = 0;
        while (wrap < size && sums[wrap] < modulus - e[j]) {
            ++wrap;
        }
        unsigned out = 0;
        for (unsigned i = wrap; i < size; ++i) {
            shifted[out++] = sums[i] + e[j] - modulus;
        }
        for (unsigned i = 0; i < wrap; ++i) {
            shifted[out++] = sums[i] + e[j];
        }
        for (unsigned a = size, b = size, top = 2 * size; b != 0;) {
            const bool old = a != 0 && shifted[b - 1] < sums[a - 1];
            sums[--top] = old ? sums[a - 1] : shifted[b - 1];
            a -= old ? 1 : 0;
            b -= old ? 0 : 1;
        }
        size *= 2;
    }
    return size;
}

// The pairs (a, b), a from left and b from right (both ascending), with a + b >= bound.
u64 pairs_at_least(const Wide* left, unsigned left_size, const Wide* right, unsigned right_size,
                   Wide bound) {
    u64 pairs = 0;
    unsigned first = right_size;  // the first b that reaches the bound with a
    for (unsigned i = 0; i < left_size; ++i) {
        while (first != 0 && !(left[i] + right[first - 1] < bound)) {
            --first;
        }
        pairs += right_size - first;
    }
    return pairs;
}

// How many of T(1), ..., T(n) are multiples of m.
u64 count_triangular_multiples(u64 n, u64 m) {
    if (m == 0 || n == 0) {
        return 0;
    }
    // N = 2m = 2^b o, o odd. The idempotent of a prime power P of N is c (c^-1 mod P),
    // c = N / P: it is 1 modulo P and 0 modulo the others.
    Wide e[16];
    unsigned k = 0;
    unsigned b = 1;
    u64 odd = m;
    while ((odd & 1) == 0) {
        odd >>= 1;
        ++b;
    }
    // P = 2^b, c = o.
    const u64 mask = b == 64 ? ~u64{0} : (u64{1} << b) - 1;
    e[k].low = mul_wide(odd, inverse_mod_2_64(odd) & mask, e[k].high);
    ++k;
    // An odd P = p^a, c = 2d with d = m / P: y = c^-1 mod P is below P, so d y < d P = m.
    const Factorization f = factorize_odd(odd);
    unsigned largest = 0;
    for (unsigned i = 1; i < f.size; ++i) {
        largest = f.prime[i] > f.prime[largest] ? i : largest;
    }
    const Wide modulus = wide(m) + wide(m);
    for (unsigned i = 0; i < f.size; ++i) {
        if (i == largest) {
            continue;
        }
        u64 power = f.prime[i], g;
        for (unsigned a = 1; a < f.exponent[i]; ++a) {
            power *= f.prime[i];
        }
        const u64 d = m / power, d_mod = d % power;
        const u64 c_mod = d_mod >= power - d_mod ? d_mod - (power - d_mod) : 2 * d_mod;
        const u64 dy = d * inverse_mod(c_mod, power, g);
        e[k++] = wide(dy) + wide(dy);
    }
    // The idempotents sum to 1 modulo N, being 1 modulo each P: the largest prime's, whose
    // inverse would take Euclid the most steps, is 1 less the others.
    if (f.size != 0) {
        Wide others = wide(0);
        for (unsigned j = 0; j < k; ++j) {
            others = others + e[j];
            others = others < modulus ? others : others - modulus;
        }
        e[k++] = wide(1) < others ? modulus + wide(1) - others : wide(1) - others;
    }

    // Each block of N candidates holds 2^k of them, so blocks 2^k <= n cannot overflow.
    u64 blocks = 0, t = n;
    if (m >> 63 == 0) {
        blocks = n / (2 * m);
        t = n % (2 * m);
    }
    if (t == 0) {
        return blocks << k;
    }
    // Choosing -1 on a set S of the prime powers and 0 on the rest is the residue
    // r = -a mod N, a = (the sum over S of the idempotents) mod N, and 1 <= r <= t exactly
    // when a >= N - t. The sums are counted meet-in-the-middle: each half's sums sorted, those
    // of a pair, below 2N, reduce to at least N - t when they lie in [N - t, N) or [2N - t, 2N).
    Wide sums[2 * max_half];  // both halves' sums side by side, so that few take few pages
    Wide* const left = sums;
    const unsigned left_size = subset_sums(e, k / 2, modulus, left);
    Wide* const right = sums + left_size;
    const unsigned right_size = subset_sums(e + k / 2, k - k / 2, modulus, right);
    const Wide bound = modulus - wide(t);
    return (blocks << k) + pairs_at_least(left, left_size, right, right_size, bound) -
           pairs_at_least(left, left_size, right, right_size, modulus) +
           pairs_at_least(left, left_size, right, right_size, modulus + bound);
}

// ---------------------------------------------------------------------------------------------
// The program

std::ifstream q;
std::ofstream o;
u64 n, m, s;

}  // namespace

int main() {
    q.open("problem.in");
    // Formatted extraction: leading whitespace skipped, an optional sign, base 10. A number that
    // is missing or does not parse reads as 0 and fails the stream, as does one past 2^64 - 1
    // (read as 2^64 - 1); m is then left at 0.
    q >> n >> m;
    q.close();

    s = count_triangular_multiples(n, m);

    o.open("problem.out");
    o << s << std::endl;
    o.close();
    return 0;
}
