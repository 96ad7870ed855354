// The roads through the factorizer: the vector code of AVX-512 IFMA, where the processor has
// it; AVX2's lanes, which a processor with AVX2 and FMA but not AVX-512 IFMA takes; and the
// scalar code that every other processor runs. Every unit test runs once as the processor
// chooses, once with the vector code limited to AVX2 (--road=avx2) and once with it switched off
// (--road=scalar, test_main.cpp), and the tests that hold the roads to each other take each road
// this run allows in turn.
#pragma once

#include <string>
#include <vector>

namespace tricount::roads {

enum class Road { vector, avx2, scalar };

/// The roads this run can take: each vector code where the processor has it and the run has not
/// limited it away, and the scalar code always.
[[nodiscard]] std::vector<Road> available();

/// "vector", "avx2" or "scalar", for messages.
[[nodiscard]] std::string name(Road road);

/// Takes road for its lifetime, then the one before. Only roads that available() gives.
class OnRoad {
public:
    explicit OnRoad(Road road);
    ~OnRoad();
    OnRoad(const OnRoad&) = delete;
    OnRoad& operator=(const OnRoad&) = delete;

private:
    int limit_before_;  // the vector code's limit, as compiler.hpp keeps it
};

}  // namespace tricount::roads
