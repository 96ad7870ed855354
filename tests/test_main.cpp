// The tests' main: GoogleTest's, and --road=avx2 and --road=scalar, which limit the vector code
// to AVX2 or switch it off for the whole run, so that one binary tests the code of processors
// without AVX-512 IFMA, or without any vector code, on a processor that has it;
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
    std::vector<Road> roads;
#if TRICOUNT_HAS_AVX512_IFMA
    if (detail::avx512::available()) {
        roads.push_back(Road::vector);
    }
    if (detail::avx2::available()) {
        roads.push_back(Road::avx2);
    }
#endif
    roads.push_back(Road::scalar);
    return roads;
}

std::string name(Road road) {
    switch (road) {
        case Road::vector:
            return "vector";
        case Road::avx2:
            return "avx2";
        case Road::scalar:
            break;
    }
    return "scalar";
}

#if TRICOUNT_HAS_AVX512_IFMA
OnRoad::OnRoad(Road road) : limit_before_(static_cast<int>(detail::vector_code_limit())) {
    const bool allowed = road == Road::vector ? detail::avx512::available()
                         : road == Road::avx2 ? detail::avx2::available()
                                              : true;
    if (!allowed) {
        ADD_FAILURE() << "the road " << name(road) << " is not available on this run";
    }
    detail::limit_vector_code(road == Road::vector ? detail::VectorCode::avx512
                              : road == Road::avx2 ? detail::VectorCode::avx2
                                                   : detail::VectorCode::none);
}
OnRoad::~OnRoad() { detail::limit_vector_code(static_cast<detail::VectorCode>(limit_before_)); }
#else
OnRoad::OnRoad(Road road) : limit_before_(0) {
    if (road != Road::scalar) {
        ADD_FAILURE() << "this build has no vector code";
    }
}
OnRoad::~OnRoad() = default;
#endif

}  // namespace tricount::roads

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const char* road = "as the processor chooses";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--road=scalar") == 0) {
            road = "scalar";
        } else if (std::strcmp(argv[i], "--road=avx2") == 0) {
            road = "avx2";
        } else {
            std::fprintf(stderr,
                         "unknown argument %s (our own are --road=avx2 and --road=scalar)\n",
                         argv[i]);
            return 2;
        }
    }
#if TRICOUNT_HAS_AVX512_IFMA
    if (std::strcmp(road, "scalar") == 0) {
        tricount::detail::limit_vector_code(tricount::detail::VectorCode::none);
    } else if (std::strcmp(road, "avx2") == 0) {
        tricount::detail::limit_vector_code(tricount::detail::VectorCode::avx2);
    }
#endif
    std::printf("road: %s\n", road);
    return RUN_ALL_TESTS();
}
