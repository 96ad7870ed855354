// The elliptic curves' formulas and walks in the scalar code: curve_arithmetic.inc on 64-bit
// residues, its steps always inlined.
#pragma once

#include "number/compiler.hpp"

#define TRICOUNT_CURVE_NAMESPACE tricount::detail
#define TRICOUNT_CURVE_STEP TRICOUNT_ALWAYS_INLINE inline
#define TRICOUNT_CURVE_WALK inline
#include "factor/curves/curve_arithmetic.inc"
#undef TRICOUNT_CURVE_NAMESPACE
#undef TRICOUNT_CURVE_STEP
#undef TRICOUNT_CURVE_WALK
