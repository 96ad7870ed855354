// What the curves' formulas and walks (curve_arithmetic.inc, lane_curves.inc) ask of the code
// they are compiled with: an arithmetic, and for the lanes how residues enter and leave them.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>

namespace tricount::detail {

/// Montgomery's product and the sums beside it, on residues of one type: a 64-bit residue
/// (montgomery.hpp, signed_montgomery.hpp), eight in AVX-512's lanes (montgomery_avx512.hpp) or
/// eight in AVX2's lanes of doubles (float_lanes_avx2.hpp). An arithmetic whose sums go
/// unreduced bounds the operands of its products itself, and checks that bound in the debug
/// build: the formulas are exact only within it.
template <typename Arithmetic>
concept CurveArithmetic = std::copyable<typename Arithmetic::Residue> &&
    requires(const Arithmetic& mod, typename Arithmetic::Residue a) {
    { mod.mul(a, a) } -> std::same_as<typename Arithmetic::Residue>;
    { mod.square(a) } -> std::same_as<typename Arithmetic::Residue>;
    { mod.add(a, a) } -> std::same_as<typename Arithmetic::Residue>;
    { mod.sub(a, a) } -> std::same_as<typename Arithmetic::Residue>;
};

/// The lanes of a vector code as the batches of curves (lane_curves.inc) take them, built from
/// the scalar arithmetic of n (LazyMontgomery) that draws the curves: the lanes' arithmetic
/// modulo n, and residues of the scalar form carried into it, one in every lane or eight, a
/// lane each; and back out, each lane as an integer in [0, 2n) that is its residue times a unit
/// modulo n, so that its gcd with n is the residue's.
template <typename Lanes, typename Scalar>
concept LaneForms = CurveArithmetic<typename Lanes::Arithmetic> &&
    std::constructible_from<Lanes, const Scalar&> &&
    requires(const Lanes& lanes, std::uint64_t form, const std::array<std::uint64_t, 8>& forms,
             typename Lanes::Arithmetic::Residue residue) {
    { lanes.arithmetic() } -> std::same_as<const typename Lanes::Arithmetic&>;
    { lanes.constant(form) } -> std::same_as<typename Lanes::Arithmetic::Residue>;
    { lanes.residues(forms) } -> std::same_as<typename Lanes::Arithmetic::Residue>;
    { lanes.values(residue) } -> std::same_as<std::array<std::uint64_t, 8>>;
};

}  // namespace tricount::detail
