// Factorization below 2^64: a perfect-square check, trial division by the primes below 2^10,
// most of it beside the primality test, then splitting what is left: pieces below 2^22 by trial
// division to 2^11, the rest by trial division on to 2^14 (in vector lanes, where the processor
// has them), Pollard's p - 1, elliptic curves, Hart's one-line factoring and Pollard's rho.
#include "factor/factorize.hpp"

#include <bit>
#include <iterator>
#include <utility>

#include "factor/curves/ecm.hpp"
#include "factor/lanes.hpp"
#include "factor/one_line/one_line.hpp"
#include "factor/p_minus_1/p_minus_1.hpp"
#include "factor/plans.hpp"
#include "factor/primality/primality.hpp"
#include "factor/rho/rho.hpp"
#include "factor/trial_division/trial_division.hpp"
#include "number/arithmetic.hpp"

namespace tricount::detail {

namespace {

// The 171 odd primes below 2^10 go in 19 blocks of this many.
constexpr std::size_t trial_block = 9;

// Every odd composite below this has a prime factor below trial_limit.
constexpr std::uint64_t trial_proves_prime_below = trial_limit * trial_limit;

// A composite piece still to split, and what is known of it: trial division in the lanes
// has ruled out its primes below the extended_trial_next-th past trial_limit; Pollard's p - 1 at
// the reaches below pm1_from found none of its primes, and those from pm1_below on find all of
// them together, so that only a reach in between can split it.
struct Piece {
    static constexpr int no_reach = static_cast<int>(PMinus1Reach::large) + 1;

    std::uint64_t x;
    unsigned exponent = 1;  // of x in the number factored
    std::size_t extended_trial_next = 0;
    int pm1_from = 0;
    int pm1_below = no_reach;
};

// Whether piece.x is prime by what trial division showed: a composite below trial_limit^2
// has a prime factor below trial_limit, and one below extended_trial_limit^2 a prime factor below
// extended_trial_limit, which the lanes' trial division rules out once run to its end on piece.x
// or on a multiple of it.
bool proved_prime_by_trial(const Piece& piece) noexcept {
    if (piece.x < trial_proves_prime_below) {
        return true;
    }
#if TRICOUNT_HAS_VECTOR_CODE
    return piece.extended_trial_next == std::size(extended_trial_primes) &&
           piece.x < extended_trial_limit * extended_trial_limit;
#else
    return false;
#endif
}

// A piece below this, free of the trial divisors, is prime unless a short trial divisor divides
// it. Up to 144 tests that do not wait on each other take less time than the primality test's
// chain of squarings.
constexpr std::uint64_t short_trial_settles_below = short_trial_limit * short_trial_limit;

// The ladder below was measured on the families of bench/cases.hpp, whole calls counted.
// Below 2^34 the smaller factor is below 2^17, where rho needs a few hundred steps, and Hart's
// one-line factoring fewer where the factors are near in size.
constexpr std::uint64_t rho_below = std::uint64_t{1} << 34U;
static_assert(rho_below <= one_line_below);
// Below 2^50 the smaller factor is below 2^25, which the small curves find.
constexpr std::uint64_t small_curves_below = std::uint64_t{1} << 50U;
#if TRICOUNT_HAS_VECTOR_CODE
static_assert(small_curves_below <= avx512::ecm_small_below,
              "the lanes' curves take every number the small curves are offered");
#endif

// Trial division on past trial_limit, where the vector code makes it cheap: eight or four primes
// at a time up to 2^14, where p - 1 takes longer to find one of them, and misses one in six.
std::uint64_t extended_trial_division(Piece& piece, FactorizeWork& work) noexcept {
#if TRICOUNT_HAS_VECTOR_CODE
    if (piece.extended_trial_next != std::size(extended_trial_primes)) {
        if (avx512::available()) {
            ++work.extended_trial_scans;
            return avx512::trial_division(piece.x, piece.extended_trial_next);
        }
        if (avx2::available()) {
            ++work.extended_trial_scans;
            return avx2::trial_division(piece.x, piece.extended_trial_next);
        }
    }
#endif
    static_cast<void>(piece);
    static_cast<void>(work);
    return 0;
}

// The small curves: eight at a time in the vector code where the processor has it, to bounds of
// their own (in AVX2's lanes of doubles, for the numbers below their limit); else the scalar
// code's, two at a time.
std::uint64_t small_curves(std::uint64_t x, FactorizeWork& work) noexcept {
    ++work.small_curves;
#if TRICOUNT_HAS_VECTOR_CODE
    if (avx512::available()) {
        return avx512::ecm_small(x, work.lane_curves);
    }
    if (x < avx2::ecm_small_below && avx2::available()) {
        return avx2::ecm_small(x, work.lane_curves);
    }
#endif
    return ecm(x, EcmReach::small, work.curves);
}

// Runs p - 1 on piece.x at the given reach, when it can still split it, and records what the
// run showed about the primes of the quotient (in piece) and of the divisor (in divisor).
// stage1 carries the small reach's stage 1 on piece.x to the large reach: the small reach
// writes it, where its stage 1 found nothing, and the large goes on from it.
std::uint64_t try_p_minus_1(Piece& piece, Piece& divisor, PMinus1Reach reach, PMinus1Stage1& stage1,
                            FactorizeWork& work) noexcept {
    const int level = static_cast<int>(reach);
    if (level < piece.pm1_from || level >= piece.pm1_below) {
        return 0;
    }
    ++work.p_minus_1[static_cast<std::size_t>(level)];
    const bool resumed = reach == PMinus1Reach::large && stage1.x != 0;
    work.p_minus_1_resumed += resumed ? 1 : 0;
    const PMinus1Result found =
        resumed ? p_minus_1_large_after_small(piece.x, stage1) : p_minus_1(piece.x, reach);
    if (reach == PMinus1Reach::small) {
        stage1 = found.stage1;
    }
    divisor = piece;
    if (found.divisor != 0) {
        divisor.pm1_below = level;  // every prime of the divisor turned up at this reach
    }
    if (found.both_stages) {
        piece.pm1_from = level + 1;
    }
    return found.divisor;
}

// Returns d with 1 < d < piece.x, for piece.x odd, composite, not a square and free of
// primes below trial_limit; piece and divisor then describe piece.x / d and d. Each method is
// cheap for factors of some size and costly beyond it, so they come in that order: trial
// division on to 2^14 where the vector code makes it cheap, p - 1 at a small reach (cheaper
// than a curve, and two in three products of three 21-bit primes fall to it), then at a large one,
// the curves for the sizes the number allows, and Hart's one-line factoring and rho where the
// factors are tiny, rho as the last resort.
std::uint64_t find_divisor(Piece& piece, Piece& divisor, FactorizeWork& work) noexcept {
    const std::uint64_t x = piece.x;
    const auto rho = [&] {
        ++work.rho;
        return pollard_brent(x);
    };
    std::uint64_t d = extended_trial_division(piece, work);
    divisor = piece;
    if (d != 0) {
        return d;
    }
    if (x < rho_below) {
        ++work.one_line;
        if ((d = one_line(x, work.one_line_steps)) != 0) {
            return d;
        }
        return rho();
    }
    PMinus1Stage1 stage1;
    if (x < small_curves_below) {
        // p - 1 when nothing is known, or when its primes are known to go together at a
        // reach, so that the next smaller one may part them.
        if ((piece.pm1_from == 0 || piece.pm1_below != Piece::no_reach) &&
            piece.pm1_from <= static_cast<int>(PMinus1Reach::medium) &&
            (d = try_p_minus_1(piece, divisor, static_cast<PMinus1Reach>(piece.pm1_from), stage1,
                               work)) != 0) {
            return d;
        }
        if ((d = small_curves(x, work)) != 0) {
            return d;
        }
        return rho();
    }
    if ((d = try_p_minus_1(piece, divisor, PMinus1Reach::small, stage1, work)) != 0) {
        return d;
    }
    if (piece.pm1_below != Piece::no_reach &&
        (d = try_p_minus_1(piece, divisor, PMinus1Reach::medium, stage1, work)) != 0) {
        return d;
    }
    if ((d = try_p_minus_1(piece, divisor, PMinus1Reach::large, stage1, work)) != 0) {
        return d;
    }
    ++work.large_curves;
    if ((d = ecm(x, EcmReach::large, work.curves)) != 0) {
        return d;
    }
    return rho();
}

// Divides m by the trial divisors [first, last) that divide it, recording them (each exponent
// times power, m's in the number factored), and stops early once p^2 > m: a prime past
// sqrt(m) divides m only when it is m itself, and is then recorded as it should be. The end is
// tested once a block.
void divide_out(std::uint64_t& m, unsigned power, Factorization& result, std::size_t first,
                std::size_t last) noexcept {
    for (; first < last; first += trial_block) {
        if (trial_divisors[first].prime * trial_divisors[first].prime > m) {
            return;
        }
        const std::size_t block_end = last - first < trial_block ? last : first + trial_block;
        for (std::size_t i = first; i != block_end; ++i) {
            const TrialDivisor& d = trial_divisors[i];
            if (!d.divides(m)) {
                continue;
            }
            unsigned exponent = 0;
            do {
                m = d.quotient(m);
                ++exponent;
            } while (d.divides(m));
            FactorizationBuilder::multiply(result, d.prime, exponent * power);
        }
    }
}

// The odd part of a number with no prime factor below trial_limit, split into primes, each
// exponent times power; composite when it is known to be. Each of its primes exceeds 2^10, so
// there are at most six of them, and at most six pending pieces.
void split_into_primes(std::uint64_t cofactor, unsigned power, bool composite,
                       Factorization& result, FactorizeWork& work) noexcept {
    const auto tested_prime = [&work](std::uint64_t x) {
        ++work.primality_tests;
        const SievedVerdict verdict = primality_test(x);
        work.lucas_tests += verdict.lucas ? 1 : 0;
        return verdict.probable_prime;
    };
    std::array<Piece, 8> pending{};
    std::size_t count = 0;
    pending[count++] = {cofactor, power};
    while (count != 0) {
        Piece piece = pending[--count];
        const std::uint64_t x = piece.x;
        const bool known_composite = std::exchange(composite, false);
        bool prime = !known_composite && proved_prime_by_trial(piece);
        // Its least prime factor p, if it has one, is below 2^11, and x / p below 2^12: both
        // pieces are proved prime by trial as they come off the stack.
        if (!prime && x < short_trial_settles_below) {
            if (const std::size_t i = least_dividing(short_trial_divisors, x);
                i != short_trial_divisors.size()) {
                piece.x = short_trial_divisors[i].prime;
                pending[count++] = piece;
                piece.x = short_trial_divisors[i].quotient(x);
                pending[count++] = piece;
                continue;
            }
            prime = true;
        }
        if (prime || (!known_composite && tested_prime(x))) {
            FactorizationBuilder::multiply(result, x, piece.exponent);
            continue;
        }
        // A square's root has its primes, each twice: one piece where there were two alike.
        if (const std::uint64_t root = square_root_if_square(x); root != 0) {
            piece.x = root;
            piece.exponent *= 2;
            pending[count++] = piece;
            continue;
        }
        Piece divisor_piece = piece;
        const std::uint64_t divisor = find_divisor(piece, divisor_piece, work);
        divisor_piece.x = divisor;
        piece.x = x / divisor;
        pending[count++] = divisor_piece;
        pending[count++] = piece;
    }
}

}  // namespace

void FactorizationBuilder::multiply(Factorization& factors, std::uint64_t prime,
                                    unsigned exponent) noexcept {
    auto& powers = factors.powers_;
    std::size_t& size = factors.size_;
    std::size_t i = 0;
    while (i < size && powers[i].prime < prime) {
        ++i;
    }
    if (i < size && powers[i].prime == prime) {
        powers[i].exponent += exponent;
        return;
    }
    for (std::size_t j = size; j > i; --j) {
        powers[j] = powers[j - 1];
    }
    powers[i] = {prime, exponent};
    ++size;
}

Factorization factorize(std::uint64_t m, FactorizeWork& work) noexcept {
    Factorization result;
    if (m < 2) {
        return result;
    }
    if (const auto twos = static_cast<unsigned>(std::countr_zero(m)); twos != 0) {
        FactorizationBuilder::multiply(result, 2, twos);
        m >>= twos;
    }
    // A square's root, below 2^32, has its primes, each twice. Taking it first spares a square
    // the test of m, which refuses it only at Selfridge's search, its root two tests where one
    // serves, and the trial division of m: the root's primes up to 67 go beside its test too.
    // One root, not the root's root: a square of a prime is spared a second look, and a fourth
    // power, which is rare, pays a test of its root, whose splitting then takes the next root.
    unsigned power = 1;
    const auto take_root = [&m, &power] {
        if (m >= trial_proves_prime_below) {
            if (const std::uint64_t root = square_root_if_square(m); root != 0) {
                m = root;
                power = 2;
            }
        }
    };
    take_root();
    std::size_t next = 0;
    if (power == 1) {
        // The primes up to 67 first; the rest of them are tried in the time the primality
        // test's ladders leave the multiplier idle, so that a number free of them (every hard
        // one, and three in five of all) has its trial division for nothing. What they leave
        // may be a square.
        const std::uint64_t before = m;
        divide_out(m, 1, result, 0, first_beside_baillie_psw);
        next = first_beside_baillie_psw;
        if (m != before) {
            take_root();
        }
    }
    bool composite = false;
    if (m >= trial_proves_prime_below) {
        ++work.primality_tests;
        const SievedVerdict verdict = primality_beside_trial_division(m, next);
        work.lucas_tests += verdict.lucas ? 1 : 0;
        if (verdict.next == trial_divisors.size()) {
            if (verdict.probable_prime) {
                FactorizationBuilder::multiply(result, m, power);
                return result;
            }
            composite = true;
        }
        next = verdict.next;
    }
    divide_out(m, power, result, next, trial_divisors.size());
    if (m != 1) {
        split_into_primes(m, power, composite, result, work);
    }
    return result;
}

}  // namespace tricount::detail

namespace tricount {

Factorization factorize(std::uint64_t x) noexcept {
    detail::FactorizeWork work;
    return detail::factorize(x, work);
}

}  // namespace tricount
