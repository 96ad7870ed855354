// The two roads through the factorizer: the vector lanes, where the processor has them, and the
// scalar code that every other processor runs. Every test binary runs once as the processor
// chooses and once with the lanes switched off (test_main.cpp's --road=scalar), and the tests that
// hold the two roads to each other take each road this run allows in turn.
#pragma once

#include <string>
#include <vector>

namespace tricount::roads {

enum class Road { lanes, scalar };

/// The roads this run can take: the lanes where the processor has them and the run has not
/// switched them off, and the scalar code always.
[[nodiscard]] std::vector<Road> available();

/// "lanes" or "scalar", for messages.
[[nodiscard]] std::string name(Road road);

/// Takes road for its lifetime, then the one before. Only roads that available() gives.
class OnRoad {
public:
    explicit OnRoad(Road road);
    ~OnRoad();
    OnRoad(const OnRoad&) = delete;
    OnRoad& operator=(const OnRoad&) = delete;

private:
    bool lanes_before_;
};

}  // namespace tricount::roads
