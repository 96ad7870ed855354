#!/usr/bin/env bash
# Faults a developer could make, put into a copy of the sources one at a time: the tests must
# fail on each. A fault that no test notices is a gap in the tests, reported by name. Each fault
# is found by its text, in whichever file of src/ or single-file/ holds it, so that moving code
# moves nothing here; a text that no file holds, or that two do, stops the run.
#
# Each fault is tried on the roads it lies on. On a processor with AVX-512 IFMA, every fault must
# fail the whole debug suite; every fault in what every road runs must also fail the part of it
# that a processor without vector code runs (`ctest -LE 'avx512|avx2'`: the unit tests on the
# scalar road, and the end-to-end tests); every fault in the AVX2 road's own code the part that a
# processor with AVX2 but not AVX-512 runs (`ctest -L avx2`); every fault in the AVX-512 road's
# own code the AVX-512 part (`ctest -L avx512`); and every fault in what the two vector roads
# share both of those parts. Faults in the vector code are tried only where the processor has
# it. Some faults slow a call down and change no answer: the tests that bound each finder's work
# must catch those too. About twenty-five minutes: a debug build, then a rebuild and a test run a
# fault.
#
#   scripts/mutations.sh [PATTERN]   only the faults whose name PATTERN (grep -E) matches
set -euo pipefail
only=${1:-}
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git ls-files -z | xargs -0 cp --parents -t "$work"
mapfile -t sources < <(git ls-files src single-file)
cmake --preset debug -S "$work" >/dev/null
cmake --build "$work/build/debug" >/dev/null

# Whether the vector code's tests run here: a build with it, on a processor that has AVX-512.
vector_here=0
vector_tests=$(ctest --test-dir "$work/build/debug" -N -L avx512)
if [[ $vector_tests =~ Test\ +# ]] &&
    grep -qw avx512ifma /proc/cpuinfo 2>/dev/null && grep -qw avx512dq /proc/cpuinfo; then
    vector_here=1
    echo "mutations: the vector code's tests run here"
else
    echo "mutations: the vector code's tests do not run here"
fi

# name, the code it is in (avx512: the AVX-512 road's own; avx2: the AVX2 road's own; lanes:
# both vector roads'; every: what every road runs), the text as it stands, the fault in its
# place
faults=(
    "stage 2's baby steps start from swapped points"
    every
    'std::array<Point, 2> previous = {five_q, q};'
    'std::array<Point, 2> previous = {q, five_q};'

    "the Edwards doubling adds where it should subtract"
    every
    'const Residue g = mod_.sub(yy, xx);'
    'const Residue g = mod_.add(yy, xx);'

    "problem.out is opened before problem.in is read"
    every
    $'    q.open("problem.in");\n    // Formatted extraction: leading whitespace skipped, an optional sign, base 10. A number\n'
    $'    o.open("problem.out");\n    q.open("problem.in");\n    // Formatted extraction: leading whitespace skipped, an optional sign, base 10. A number\n'

    "Hart's one-line factoring takes n itself for a factor"
    every
    'if (const std::uint64_t d = gcd(a + b, n); d != 1 && d != n) {'
    'if (const std::uint64_t d = gcd(a + b, n); d != 1) {'

    "Hart's one-line factoring moves a into the wrong class modulo 4 and 8"
    every
    '(k_plus_n % 4 == 0 ? 7U : 3U)'
    '(k_plus_n % 4 == 0 ? 3U : 7U)'

    "rho gives up when a walk closes on n itself"
    every
    'if (divisor != n) {'
    'if (divisor != 0) {'

    "the inverse modulo 2^64 stops a factor short"
    every
    'for (unsigned correct = 5; correct < bits; correct *= 2) {'
    'for (unsigned correct = 10; correct < bits; correct *= 2) {'

    "p - 1 forgets the last word of its multiplier"
    every
    'for (std::size_t w = 0; w < k.size(); ++w) {'
    'for (std::size_t w = 0; w + 1 < k.size(); ++w) {'

    "Baillie-PSW forgets the Lucas half's verdict"
    every
    'return {next, base2.verdict() && lucas.verdict(), true};'
    'return {next, base2.verdict(), true};'

    "trial division beside the primality test skips past a divisor it found"
    every
    $'    if (trial_divisors[next].divides(n)) {\n        return true;\n    }\n    ++next;'
    $'    ++next;\n    if (trial_divisors[next - 1].divides(n)) {\n        return true;\n    }'

    "the strong test below 2^32 forgets its listed pseudoprimes"
    every
    'return {next, base2.verdict() && !is_listed_base_2_pseudoprime(n), false};'
    'return {next, base2.verdict() || is_listed_base_2_pseudoprime(n), false};'

    "a bucket of the listed pseudoprimes ends one short"
    every
    'i != pseudoprime_buckets[bucket + 1]; ++i) {'
    'i + 1 < pseudoprime_buckets[bucket + 1]; ++i) {'

    "the doubled square drops the carry into its high word"
    every
    'const std::uint64_t high = (high_word(t) << bit) | ((low_word(t) >> 63U) & bit);'
    'const std::uint64_t high = high_word(t) << bit;'

    "the base-2 ladder from the top takes a bit too many at its head"
    every
    'const auto fits = static_cast<unsigned>(std::bit_width(room + 1)) - 1;'
    'const auto fits = static_cast<unsigned>(std::bit_width(room + 1));'

    "the Lucas ladder's odd step subtracts 2 where it wants P'"
    every
    'const std::uint64_t odd = mod_.mul_sub(odd_, even_, p_prime_);'
    'const std::uint64_t odd = mod_.mul_sub(odd_, even_, two_);'

    "the Lucas ladder squares by the bit, not by where it differs from the one before"
    every
    'flips_(odd_part_ ^ (odd_part_ >> 1U)),'
    'flips_(odd_part_),'

    "the base-2 ladder steps through the bits of d from the top"
    every
    'bits_left_ >>= 1U;'
    'bits_left_ <<= 1U;'

    "Selfridge's tables stop only at a symbol of -1, not at a shared factor"
    every
    'masks[i].stops |= static_cast<std::uint64_t>(symbol != 1) << r;'
    'masks[i].stops |= static_cast<std::uint64_t>(symbol == -1) << r;'

    "the product less c takes c off the low word"
    every
    'return reduce(low_word(t), sub_mod(high_word(t), canonical(c), n_));'
    'return reduce(sub_mod(low_word(t), canonical(c), n_), high_word(t));'

    "the lazy product less c takes c off the high word unreduced"
    every
    'return reduce(low_word(t), sub_mod(high_word(t), canonical(c), n_));'
    'return reduce(low_word(t), sub_mod(high_word(t), c, n_));'

    "the Lucas verdict forgets that W_d = -2 is V_d = 0"
    every
    'if (mod_.canonical(w) == two || mod_.canonical(w) == mod_.canonical(mod_.sub(0, two_))) {'
    'if (mod_.canonical(w) == two) {'

    "1/Q divides by the odd part of Q inexactly"
    every
    'inverse = (inverse + j * n) * inverse_mod_2_64(magnitude);'
    'inverse = (inverse + (j + 1) * n) * inverse_mod_2_64(magnitude);'

    "the modular difference adds m where it does not borrow"
    every
    '"cmovae %[a], %[wrapped]"'
    '"cmovb %[a], %[wrapped]"'

    "the conditional move of select takes the other operand"
    every
    'cmovnz %[a], %[result]'
    'cmovz %[a], %[result]'

    "the family's sigma forgets to scale 480 by Z^2"
    every
    'mod_.mul(mod_.to_form(480), zz)'
    'mod_.to_form(480)'

    "p - 1's second progression of babies starts a step off"
    every
    'std::array<Progression, 2> odd = {Progression{v3, v1}, Progression{v1, v3}};'
    'std::array<Progression, 2> odd = {Progression{v3, v1}, Progression{v3, v1}};'

    "the large reach after the small takes 2^k for 2^-k"
    every
    'p_minus_1_large_after_small_multiplier, 0, small.x, small.y};'
    'p_minus_1_large_after_small_multiplier, 0, small.x, small.x};'

    "p - 1's inverse chain starts from 2^64 where it should start from 2^-64"
    every
    'return {plan.multiplier, stage1_trailing_zeros, mod.r_squared(), 1};'
    'return {plan.multiplier, stage1_trailing_zeros, mod.r_squared(), mod.r_squared()};'

    "the batch inversion unwinds the odd places with the even chain's inverse"
    every
    'std::uint64_t odd_inverse = mod.mul(inverse, even);'
    'std::uint64_t odd_inverse = mod.mul(inverse, odd);'

    "the next curves' setups read their inverses where stage 2's begin"
    every
    'setup_inverses = count;'
    'setup_inverses = 0;'

    "every lane of stage 1 reads the first curve's setup inverses"
    every
    'const std::size_t at = first + lane * denominator_count;'
    'const std::size_t at = first;'

    "every lane of stage 1 adds the first curve's points"
    every
    'const Addend<Residue>& add = tables[curve][entry];'
    'const Addend<Residue>& add = tables[0][entry];'

    "the count doubles m = 2^63 in 64 bits"
    every
    'if (m < std::uint64_t{1} << 63U) {'
    'if (m <= std::uint64_t{1} << 63U) {'

    "the AVX-512 Montgomery product takes the reduction's carry from the wrong bit"
    avx512
    'return high_product_plus(high, q, n_) + (low_product_plus(low, q, n_) >> 52U);'
    'return high_product_plus(high, q, n_) + (low_product_plus(low, q, n_) >> 51U);'

    "the AVX-512 sum is left below 4n, not 2n"
    avx512
    'return lesser(s, s - two_n_);'
    'return s;'

    "the AVX-512 trial division skips the last eight primes of each block"
    avx512
    'for (std::size_t i = 0; i < block; i += 8) {'
    'for (std::size_t i = 0; i + 8 < block; i += 8) {'

    "the AVX-512 trial division does not record that its scan ran to its end"
    avx512
    $'                return inverse_mod_2_64(divisors.inverse[i]);\n            }\n        }\n    }\n    next = prime_count;\n    return 0;'
    $'                return inverse_mod_2_64(divisors.inverse[i]);\n            }\n        }\n    }\n    return 0;'

    "pieces a little past 2^28 that the AVX-512 scan cleared are called prime"
    avx512
    'piece.x < extended_trial_limit * extended_trial_limit;'
    'piece.x < (extended_trial_limit + 64) * (extended_trial_limit + 64);'

    "trial division to 2^11 settles pieces a little past 2^22"
    every
    'constexpr std::uint64_t short_trial_settles_below = short_trial_limit * short_trial_limit;'
    'constexpr std::uint64_t short_trial_settles_below = (short_trial_limit + 64) * (short_trial_limit + 64);'

    "trial division by blocks skips the last divisor of each block"
    every
    'for (std::size_t i = first; i != first + block; ++i) {'
    'for (std::size_t i = first; i + 1 != first + block; ++i) {'

    "the small curves' bound lies past the AVX-512 curves' limit"
    avx512
    'constexpr std::uint64_t small_curves_below = std::uint64_t{1} << 50U;'
    'constexpr std::uint64_t small_curves_below = std::uint64_t{1} << 51U;'

    "the small curves are offered pieces just past 2^50"
    avx512
    'if (x < small_curves_below) {'
    'if (x < small_curves_below + (std::uint64_t{1} << 40U)) {'

    "the AVX-512 stage 2 takes the babies paired with the next giant"
    avx512
    'const std::uint64_t paired = (baby_masks[g] >> first) & 0xFFU;'
    'const std::uint64_t paired = (baby_masks[g + 1 < giant_count ? g + 1 : g] >> first) & 0xFFU;'

    "the AVX2 product takes the rounding error of a b unfused, as 0"
    avx2
    'const F64x4 error = fused_multiply_add(a, b, -rounded);'
    'const F64x4 error = a * b - rounded;'

    "the AVX2 curves bring negative residues up by -n"
    avx2
    'values[i] = static_cast<std::uint64_t>(value < 0 ? value + n : value);'
    'values[i] = static_cast<std::uint64_t>(value < 0 ? value - n : value);'

    "the lanes' curves take each sigma's numerator for its denominator"
    lanes
    'b[lane] = sigma.denominator;'
    'b[lane] = sigma.numerator;'

    "the AVX2 trial division skips the last four primes of each block"
    avx2
    'for (std::size_t i = 0; i < block; i += 4) {'
    'for (std::size_t i = 0; i + 4 < block; i += 4) {'

    "the AVX2 trial division folds x's high word in as hi 2^32, past a double's precision"
    avx2
    'result.two_32[i] = static_cast<double>((std::uint64_t{1} << 32U) % p);'
    'result.two_32[i] = static_cast<double>(std::uint64_t{1} << 32U);'

    "the AVX2 curves are offered pieces past their limit"
    avx2
    'if (x < avx2::ecm_small_below && avx2::available()) {'
    'if (avx2::available()) {'

    "the curves' setup takes 3u + v as 2u + v"
    every
    'mod.mul(mod.mul(mod.square(v_minus_u), v_minus_u), mod.add(mod.add(mod.add(u, u), u), v));'
    'mod.mul(mod.mul(mod.square(v_minus_u), v_minus_u), mod.add(mod.add(u, u), v));'

    "the scalar stage 2 product compares every giant with the first baby"
    every
    'return mod.sub(giants[pair.giant - first_giant], babies[pair.baby]);'
    'return mod.sub(giants[pair.giant - first_giant], babies[0]);'

    "the signed product adds the reduction's high word where it takes it off"
    every
    'return t.high - signed_wide_product(q, n_).high;'
    'return t.high + signed_wide_product(q, n_).high;'

    "the standard C++ signed product corrects for a's sign by a, for b's by b"
    every
    '(a < 0 ? ub : 0) - (b < 0 ? ua : 0)'
    '(a < 0 ? ua : 0) - (b < 0 ? ub : 0)'

    "a signed curve whose stage 2 finds every prime at once gives up without stage 1's find"
    every
    'd = gcd(mod.canonical(reached[i].z), n);'
    'd = gcd(mod.canonical(product), n);'

    "the signed curves' stage 2 products start from 0"
    every
    'return projective_stage2(mod_, setup, q, plan, one());'
    'return projective_stage2(mod_, setup, q, plan, 0);'

    "the projective table scales Y + X by d's numerator, not its denominator"
    every
    'odd[i] = {mod.mul(mod.sub(p.y, p.x), dd), mod.mul(mod.add(p.y, p.x), dd),'
    'odd[i] = {mod.mul(mod.sub(p.y, p.x), dd), mod.mul(mod.add(p.y, p.x), dn),'

    # The one file, which every road's tests hold to the oracles and to the library.
    "the one file opens problem.out before it reads problem.in"
    every
    $'    q.open("problem.in");\n    // Formatted extraction: leading whitespace skipped, an optional sign, base 10. A number that\n'
    $'    o.open("problem.out");\n    q.open("problem.in");\n    // Formatted extraction: leading whitespace skipped, an optional sign, base 10. A number that\n'

    "the one file's product on 32-bit halves drops the carry of its middle sum"
    every
    'hi = ah * bh + (cross >> 32) + (middle >> 32);'
    'hi = ah * bh + (cross >> 32);'

    "the one file's Montgomery form takes 2^32 mod n for 2^64 mod n above 2^32"
    every
    $'            r2 = add(one, one);  // 2 in this form; six squarings make 2^64\n            for (int i = 0; i < 6; ++i) {'
    $'            r2 = add(one, one);  // 2 in this form; six squarings make 2^64\n            for (int i = 0; i < 5; ++i) {'

    "the one file's strong test below 2^32 forgets base 61"
    every
    'strong(mod, x7, s) && strong(mod, x61, s);'
    'strong(mod, x7, s);'

    "the one file's Lucas test takes U_k = 0 where V_k+1 = V_k"
    every
    'passes = mod.add(v_next, v_next) == v || v == 0;'
    'passes = v_next == v || v == 0;'

    "the one file's trial division skips the last prime of each block of eight"
    every
    'for (unsigned j = i; divides && j < i + 8; ++j) {'
    'for (unsigned j = i; divides && j < i + 7; ++j) {'

    "the one file's curves multiply by each prime once, not by its highest power to B1"
    every
    'while (power * p <= b1) {'
    'while (power * p <= p) {'

    "the one file's stage 2 stores the first chain's babies where the second chain's go"
    every
    'point[plan.baby_of[j + 4]] = b;'
    'point[plan.baby_of[j + 4]] = a;'

    "the one file's two-word sum drops the carry of the low words"
    every
    'a.high + b.high + (a.low + b.low < a.low)'
    'a.high + b.high'

    "the one file's count forgets the pairs of sums that reach 2N - t"
    every
    'modulus + bound);'
    'modulus + modulus);'

    # Slowdowns: the answers stay right, and only the tests that bound the work can tell.
    "the lanes' search never takes the last lane's gcd"
    lanes
    $'        for (const std::uint64_t product : products) {\n            if (const std::uint64_t d = gcd(product, n); d != 1 && d != n) {'
    $'        for (std::size_t lane = 0; lane + 1 < lane_count; ++lane) {\n            if (const std::uint64_t d = gcd(products[lane], n); d != 1 && d != n) {'

    "the lanes' search never takes the first lane's gcd"
    lanes
    $'        for (const std::uint64_t product : products) {\n            if (const std::uint64_t d = gcd(product, n); d != 1 && d != n) {'
    $'        for (std::size_t lane = 1; lane < lane_count; ++lane) {\n            if (const std::uint64_t d = gcd(products[lane], n); d != 1 && d != n) {'

    "the signed curves run stage 2 on only the first curve of each pair"
    every
    $'        for (std::size_t i = 0; i < curves_together; ++i) {\n            const SignedResidue product'
    $'        for (std::size_t i = 0; i < 1; ++i) {\n            const SignedResidue product'

    "the inverting curves run stage 2 on only the first curve of each pair"
    every
    $'        for (std::size_t lane = 0; lane < Width; ++lane) {\n            const Stage1Outcome& outcome = outcomes[lane];'
    $'        for (std::size_t lane = 0; lane < 1; ++lane) {\n            const Stage1Outcome& outcome = outcomes[lane];'

    "Hart's one-line factoring leaves a as it is for even k"
    every
    'return a | 1U;'
    'return a;'

    "the strong test to base 2 decides alone only below 2^31"
    every
    'if (n < listed_below) {'
    'if (n < listed_below / 2) {'

    "the count walks the residues up to eight primes"
    every
    'constexpr std::size_t walk_up_to = 7;'
    'constexpr std::size_t walk_up_to = 8;'

    "the curves give way to rho after thirty whole finds"
    every
    'inline constexpr std::uint64_t ecm_max_whole_finds = 3;'
    'inline constexpr std::uint64_t ecm_max_whole_finds = 30;'

    "Selfridge's search asks whether n is a square at every D but 13"
    every
    'if (d == square_check_after) {'
    'if (d != square_check_after) {'

    "the ladder gives AVX2's lanes pieces up to 2^47"
    avx2
    'if (x < avx2::ecm_small_below && avx2::available()) {'
    'if (x < 4 * avx2::ecm_small_below && avx2::available()) {'

    "the batch inversion takes a product of 0 for no factor shared"
    every
    'return all != 0 ? all : mod.modulus();'
    'return all;'

    "the standard C++ gcd keeps the greater of the two where it wants the lesser"
    every
    'return {select(a_smaller, b - a, a - b), select(a_smaller, a, b)};'
    'return {select(a_smaller, b - a, a - b), select(a_smaller, b, a)};'

    "the integer square root stops a Newton step short"
    every
    'for (int step = 0; step < 3; ++step) {'
    'for (int step = 0; step < 2; ++step) {'
)

# Runs the tests of the debug build in the copy that match the ctest options given; fails when
# a test fails. The tables' freshness check would catch every fault in them at once, and for the
# wrong reason.
passes() {
    ctest --test-dir "$work/build/debug" --timeout 30 --stop-on-failure \
        -E GeneratedTablesAreCurrent "$@" >/dev/null 2>&1
}

# The one file of src/ and single-file/ in the copy that holds text; stops the run where none
# does, or two do.
holder() {
    local text=$1 file content found=()
    for file in "${sources[@]}"; do
        content=$(cat "$work/$file"; echo x)
        if [[ ${content%x} == *"$text"* ]]; then
            found+=("$file")
        fi
    done
    if ((${#found[@]} != 1)); then
        echo "mutations: '$text' stands in ${#found[@]} files (${found[*]:-}): make it" \
            "the text of one place" >&2
        exit 1
    fi
    echo "${found[0]}"
}

missed=0
for ((i = 0; i < ${#faults[@]}; i += 4)); do
    name=${faults[i]} road=${faults[i + 1]} text=${faults[i + 2]} fault=${faults[i + 3]}
    file=$work/$(holder "$text")
    if [[ -n $only ]] && ! grep -qE -- "$only" <<<"$name"; then
        continue
    fi
    original=$(cat "$file"; echo x)
    original=${original%x}
    if [[ $road != every ]] && ((!vector_here)); then
        echo "mutations: not tried (the vector code does not run here): $name"
        continue
    fi
    printf '%s' "${original/"$text"/"$fault"}" >"$file"
    if ! cmake --build "$work/build/debug" >/dev/null 2>&1; then
        echo "mutations: caught (does not build): $name"
    elif [[ $road == every ]]; then
        # What a processor without the vector code runs must catch it; the rest of the suite
        # then fails too.
        if passes -LE 'avx512|avx2'; then
            echo "mutations: MISSED without the vector code: $name"
            missed=$((missed + 1))
        else
            echo "mutations: caught: $name"
        fi
    elif [[ $road == lanes ]]; then
        if passes -L avx2 || passes -L avx512; then
            echo "mutations: MISSED on a vector road: $name"
            missed=$((missed + 1))
        else
            echo "mutations: caught: $name"
        fi
    elif passes -L "$road"; then
        echo "mutations: MISSED on the $road road: $name"
        missed=$((missed + 1))
    else
        echo "mutations: caught: $name"
    fi
    printf '%s' "$original" >"$file"
done
((missed == 0)) || { echo "mutations: $missed faults passed the tests that should catch them" >&2; exit 1; }
