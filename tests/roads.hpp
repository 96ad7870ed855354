// The roads through the factorizer (number/roads.hpp): the AVX-512 road, where the processor has
// AVX-512 IFMA; the AVX2 road, which a processor with AVX2 and FMA but not AVX-512 IFMA takes;
// and the scalar road that every other processor takes. tests/CMakeLists.txt registers every unit
// test once for each road this processor has, each run kept to its road by --road=avx512,
// --road=avx2 or --road=scalar (test_main.cpp); the tests that hold the roads to each other take
// each road that run allows in turn.
#pragma once

#include <string>
#include <vector>

#include "number/roads.hpp"

namespace tricount::roads {

using detail::Road;

/// The roads this run can take: its own and the narrower ones this processor has; the scalar
/// road always.
[[nodiscard]] std::vector<Road> available();

/// "avx512", "avx2" or "scalar": the road's name in the tests' names, labels and flags.
[[nodiscard]] std::string name(Road road);

/// Takes road for its lifetime, then the one before. Only roads that available() gives.
class OnRoad {
public:
    explicit OnRoad(Road road);
    ~OnRoad();
    OnRoad(const OnRoad&) = delete;
    OnRoad& operator=(const OnRoad&) = delete;

private:
    Road limit_before_;
};

}  // namespace tricount::roads
