// The tests' main: GoogleTest's, and --road=scalar, which switches the vector lanes off for
// the whole run, so that one binary tests the scalar code on a processor that has the lanes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "number/compiler.hpp"
#include "roads.hpp"

namespace tricount::roads {

std::vector<Road> available() {
#if TRICOUNT_HAS_IFMA_LANES
    if (detail::lanes::lanes_available()) {
        return {Road::lanes, Road::scalar};
    }
#endif
    return {Road::scalar};
}

std::string name(Road road) { return road == Road::lanes ? "lanes" : "scalar"; }

#if TRICOUNT_HAS_IFMA_LANES
OnRoad::OnRoad(Road road) : lanes_before_(detail::lanes::lanes_available()) {
    if (road == Road::lanes && !lanes_before_) {
        ADD_FAILURE() << "the lanes are not available on this run";
    }
    detail::lanes::switch_lanes(road == Road::lanes && lanes_before_);
}
OnRoad::~OnRoad() { detail::lanes::switch_lanes(lanes_before_); }
#else
OnRoad::OnRoad(Road road) : lanes_before_(false) {
    if (road == Road::lanes) {
        ADD_FAILURE() << "this build has no lanes";
    }
}
OnRoad::~OnRoad() = default;
#endif

}  // namespace tricount::roads

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    bool scalar = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--road=scalar") == 0) {
            scalar = true;
        } else {
            std::fprintf(stderr, "unknown argument %s (the one of our own is --road=scalar)\n",
                         argv[i]);
            return 2;
        }
    }
#if TRICOUNT_HAS_IFMA_LANES
    if (scalar) {
        tricount::detail::lanes::switch_lanes(false);
    }
#endif
    std::printf("road: %s\n", scalar || tricount::roads::available().size() == 1
                                  ? "scalar"
                                  : "lanes, where a test asks for them");
    return RUN_ALL_TESTS();
}
