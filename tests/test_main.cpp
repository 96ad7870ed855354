// The tests' main: GoogleTest's, and --road=scalar, which switches the vector code off for the
// whole run, so that one binary tests the scalar code on a processor that has the vector code;
// and a global operator new that counts, for the tests that hold a function to allocating
// nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "allocations.hpp"
#include "number/compiler.hpp"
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

std::vector<Road> available() {
#if TRICOUNT_HAS_AVX512_IFMA
    if (detail::avx512::available()) {
        return {Road::vector, Road::scalar};
    }
#endif
    return {Road::scalar};
}

std::string name(Road road) { return road == Road::vector ? "vector" : "scalar"; }

#if TRICOUNT_HAS_AVX512_IFMA
OnRoad::OnRoad(Road road) : vector_before_(detail::avx512::available()) {
    if (road == Road::vector && !vector_before_) {
        ADD_FAILURE() << "the vector code is not available on this run";
    }
    detail::switch_vector_code(road == Road::vector && vector_before_);
}
OnRoad::~OnRoad() { detail::switch_vector_code(vector_before_); }
#else
OnRoad::OnRoad(Road road) : vector_before_(false) {
    if (road == Road::vector) {
        ADD_FAILURE() << "this build has no vector code";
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
#if TRICOUNT_HAS_AVX512_IFMA
    if (scalar) {
        tricount::detail::switch_vector_code(false);
    }
#endif
    std::printf("road: %s\n", scalar || tricount::roads::available().size() == 1
                                  ? "scalar"
                                  : "vector, where a test asks for it");
    return RUN_ALL_TESTS();
}
