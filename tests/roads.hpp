// The two roads through the factorizer: the vector code, where the processor has it (AVX-512
// IFMA), and the scalar code that every other processor runs. Every unit test runs once as the
// processor chooses and once with the vector code switched off (--road=scalar, test_main.cpp),
// and the tests that hold the two roads to each other take each road this run allows in turn.
#pragma once

#include <string>
#include <vector>

namespace tricount::roads {

enum class Road { vector, scalar };

/// The roads this run can take: the vector code where the processor has it and the run has not
/// switched it off, and the scalar code always.
[[nodiscard]] std::vector<Road> available();

/// "vector" or "scalar", for messages.
[[nodiscard]] std::string name(Road road);

/// Takes road for its lifetime, then the one before. Only roads that available() gives.
class OnRoad {
public:
    explicit OnRoad(Road road);
    ~OnRoad();
    OnRoad(const OnRoad&) = delete;
    OnRoad& operator=(const OnRoad&) = delete;

private:
    bool vector_before_;
};

}  // namespace tricount::roads
