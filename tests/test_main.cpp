// The tests' main: GoogleTest's, and --road=avx512, --road=avx2 and --road=scalar, which keep
// the whole run to that road, so that one binary tests the code of processors without AVX-512
// IFMA, or without any vector code, on a processor that has it; and a global operator new that
// counts, for the tests that hold a function to allocating nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "allocations.hpp"
#include "number/roads.hpp"
#include "roads.hpp"

namespace {
std::atomic<std::size_t> allocation_count{0};
}  // namespace

void* operator new(std::size_t size) {
    allocation_count.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

std::size_t tricount::allocations::count() noexcept {
    return allocation_count.load(std::memory_order_relaxed);
}

namespace tricount::roads {

namespace {

// Whether this processor has the road, whatever the limit.
bool processor_has(Road road) {
    const Road before = detail::road_limit();
    detail::limit_roads(Road::avx512);
    bool has = true;
#if TRICOUNT_HAS_VECTOR_CODE
    has = road == Road::avx512 ? detail::avx512::available()
          : road == Road::avx2 ? detail::avx2::available()
                               : true;
#else
    has = road == Road::scalar;
#endif
    detail::limit_roads(before);
    return has;
}

}  // namespace

std::vector<Road> available() {
    std::vector<Road> result;
    for (const Road road : {Road::avx512, Road::avx2, Road::scalar}) {
        if (detail::road_allowed(road) && processor_has(road)) {
            result.push_back(road);
        }
    }
    return result;
}

std::string name(Road road) {
    switch (road) {
        case Road::avx512:
            return "avx512";
        case Road::avx2:
            return "avx2";
        case Road::scalar:
            break;
    }
    return "scalar";
}

OnRoad::OnRoad(Road road) : limit_before_(detail::road_limit()) {
    if (!detail::road_allowed(road) || !processor_has(road)) {
        ADD_FAILURE() << "the road " << name(road) << " is not available on this run";
    }
    detail::limit_roads(road);
}
OnRoad::~OnRoad() { detail::limit_roads(limit_before_); }

}  // namespace tricount::roads

int main(int argc, char** argv) {
    using tricount::roads::Road;
    ::testing::InitGoogleTest(&argc, argv);
    const char* chosen = nullptr;
    Road road = Road::avx512;
    for (int i = 1; i < argc; ++i) {
        bool known = false;
        for (const Road each : {Road::avx512, Road::avx2, Road::scalar}) {
            if ("--road=" + tricount::roads::name(each) == argv[i]) {
                road = each;
                chosen = argv[i] + std::strlen("--road=");
                known = true;
            }
        }
        if (!known) {
            std::fprintf(stderr,
                         "unknown argument %s (our own are --road=avx512, --road=avx2 and "
                         "--road=scalar)\n",
                         argv[i]);
            return 2;
        }
    }
    if (chosen != nullptr) {
        // A run on a road this processor lacks would test another road under its name.
        const std::vector<Road> here = tricount::roads::available();
        if (std::find(here.begin(), here.end(), road) == here.end()) {
            std::fprintf(stderr, "this processor, or this build, has no %s road\n", chosen);
            return 2;
        }
        tricount::detail::limit_roads(road);
    }
    std::printf("road: %s\n", chosen != nullptr ? chosen : "as the processor chooses");
    return RUN_ALL_TESTS();
}
