// The elliptic curves' formulas and walks in the scalar code: curve_arithmetic.inc on 64-bit
// residues, its steps always inlined.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "factor/stages.hpp"
#include "number/compiler.hpp"

namespace tricount::detail {

#define TRICOUNT_CURVE_STEP TRICOUNT_ALWAYS_INLINE inline
#define TRICOUNT_CURVE_WALK inline
#include "factor/curve_arithmetic.inc"
#undef TRICOUNT_CURVE_STEP
#undef TRICOUNT_CURVE_WALK

}  // namespace tricount::detail
