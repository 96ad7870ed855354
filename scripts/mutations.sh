#!/usr/bin/env bash
# Faults a developer could make, put into a copy of the sources one at a time: the tests must
# fail on each. A fault that no test notices is a gap in the tests, reported by name. About
# two minutes: a debug build, then one rebuild and test run a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git ls-files -z | xargs -0 cp --parents -t "$work"
cmake --preset debug -S "$work" >/dev/null
cmake --build "$work/build/debug" >/dev/null

# name, file, the text as it stands, the fault in its place
faults=(
    "stage 2's baby steps start from swapped points"
    src/factor/ecm.cpp
    'std::array<Point, 2> previous = {five_q, q};'
    'std::array<Point, 2> previous = {q, five_q};'

    "the Edwards doubling adds where it should subtract"
    src/factor/edwards.hpp
    'const std::uint64_t g = mod_.sub(yy, xx);'
    'const std::uint64_t g = mod_.add(yy, xx);'

    "problem.out is opened before problem.in is read"
    src/main.cpp
    $'    q.open("problem.in");'
    $'    o.open("problem.out");\n    q.open("problem.in");'

    "rho gives up when a walk closes on n itself"
    src/factor/rho.cpp
    'if (divisor != n) {'
    'if (divisor != 0) {'

    "the inverse modulo 2^64 stops a Newton step short"
    src/number/arithmetic.hpp
    'for (int step = 0; step < 5; ++step) {'
    'for (int step = 0; step < 4; ++step) {'

    "p - 1 forgets the last word of its multiplier"
    src/factor/p_minus_1.cpp
    'for (std::size_t w = 0; w < k.size(); ++w) {'
    'for (std::size_t w = 0; w + 1 < k.size(); ++w) {'

    "Baillie-PSW forgets the Lucas half's verdict"
    src/factor/primality.cpp
    'return base2.verdict() && lucas.verdict();'
    'return base2.verdict();'

    "trial division beside the primality test skips past a divisor it found"
    src/factor/primality.cpp
    $'        if (any_divides(next)) {\n            return true;\n        }\n        next += per_step;'
    $'        next += per_step;\n        if (any_divides(next - per_step)) {\n            return true;\n        }'

    "the Lucas ladder's odd step subtracts 2 where it wants P'"
    src/factor/primality.cpp
    'const std::uint64_t odd = mod_.mul_sub(odd_, even_, p_prime_);'
    'const std::uint64_t odd = mod_.mul_sub(odd_, even_, two_);'

    "the Lucas ladder squares by the bit, not by where it differs from the one before"
    src/factor/primality.cpp
    'flips_(odd_part_ ^ (odd_part_ >> 1U)),'
    'flips_(odd_part_),'

    "the base-2 ladder steps through the bits of d from the top"
    src/factor/primality.cpp
    'bits_left_ >>= 1U;'
    'bits_left_ <<= 1U;'

    "Selfridge's tables stop only at a symbol of -1, not at a shared factor"
    src/factor/primality.cpp
    'masks[i].stops |= static_cast<std::uint64_t>(symbol != 1) << r;'
    'masks[i].stops |= static_cast<std::uint64_t>(symbol == -1) << r;'

    "the product less c takes c off the low word"
    src/number/montgomery.hpp
    'return reduce(low_word(t), sub_mod(high_word(t), c, n_));'
    'return reduce(sub_mod(low_word(t), c, n_), high_word(t));'

    "the Lucas verdict forgets that W_d = -2 is V_d = 0"
    src/factor/primality.cpp
    'if (w == two_ || w == mod_.sub(0, two_)) {'
    'if (w == two_) {'

    "1/Q divides by the odd part of Q inexactly"
    src/factor/primality.cpp
    'inverse = (inverse + j * n) * inverse_mod_2_64(magnitude);'
    'inverse = (inverse + (j + 1) * n) * inverse_mod_2_64(magnitude);'

    "the modular difference adds m where it does not borrow"
    src/number/compiler.hpp
    '"cmovae %[a], %[wrapped]"'
    '"cmovb %[a], %[wrapped]"'

    "the conditional move of select takes the other operand"
    src/number/compiler.hpp
    'cmovnz %[a], %[result]'
    'cmovz %[a], %[result]'

    "the family's sigma forgets to scale 480 by Z^2"
    src/factor/sigma_family.hpp
    'mod_.mul(mod_.to_form(480), zz)'
    'mod_.to_form(480)'

    "p - 1's second progression of babies starts a step off"
    src/factor/p_minus_1.cpp
    'std::array<Progression, 2> odd = {Progression{v3, v1}, Progression{v1, v3}};'
    'std::array<Progression, 2> odd = {Progression{v3, v1}, Progression{v3, v1}};'

    "the large reach after the small takes 2^k for 2^-k"
    src/factor/p_minus_1.cpp
    'p_minus_1_large_after_small_multiplier, 0, small.x, small.y};'
    'p_minus_1_large_after_small_multiplier, 0, small.x, small.x};'

    "p - 1's inverse chain starts from 2^64 where it should start from 2^-64"
    src/factor/p_minus_1.cpp
    'return {plan.multiplier, stage1_trailing_zeros, mod.r_squared(), 1};'
    'return {plan.multiplier, stage1_trailing_zeros, mod.r_squared(), mod.r_squared()};'

    "the batch inversion unwinds the odd places with the even chain's inverse"
    src/factor/ecm.cpp
    'std::uint64_t odd_inverse = mod.mul(inverse, even);'
    'std::uint64_t odd_inverse = mod.mul(inverse, odd);'

    "the next curves' setups read their inverses where stage 2's begin"
    src/factor/ecm.cpp
    'setup_inverses = count;'
    'setup_inverses = 0;'

    "every lane of stage 1 reads the first curve's setup inverses"
    src/factor/ecm.cpp
    'const std::size_t at = first + lane * Setup::denominator_count;'
    'const std::size_t at = first;'

    "every lane of stage 1 adds the first curve's points"
    src/factor/edwards.hpp
    'const auto& add = tables[lane][entry];'
    'const auto& add = tables[0][entry];'

    "the count doubles m = 2^63 in 64 bits"
    src/count.cpp
    'if (m < std::uint64_t{1} << 63U) {'
    'if (m <= std::uint64_t{1} << 63U) {'
)

missed=0
for ((i = 0; i < ${#faults[@]}; i += 4)); do
    name=${faults[i]} file=$work/${faults[i + 1]} text=${faults[i + 2]} fault=${faults[i + 3]}
    original=$(cat "$file"; echo x)
    original=${original%x}
    if [[ $original != *"$text"* ]]; then
        echo "mutations: '$text' is no longer in ${faults[i + 1]}; update the fault" >&2
        exit 1
    fi
    printf '%s' "${original/"$text"/"$fault"}" >"$file"
    if ! cmake --build "$work/build/debug" >/dev/null 2>&1; then
        echo "mutations: caught (does not build): $name"
    # The freshness checks would catch every fault at once, and for the wrong reason.
    elif ctest --test-dir "$work/build/debug" --timeout 30 --stop-on-failure \
        -E 'SingleFileIsCurrent|GeneratedTablesAreCurrent' >/dev/null 2>&1; then
        echo "mutations: MISSED: $name"
        missed=$((missed + 1))
    else
        echo "mutations: caught: $name"
    fi
    printf '%s' "$original" >"$file"
done
((missed == 0)) || { echo "mutations: $missed faults passed every test" >&2; exit 1; }
