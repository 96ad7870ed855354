// Prints the roads this processor has, widest first, as a CMake list: tests/CMakeLists.txt
// runs it when it configures, and registers each unit test once for each road it names.
#include <cstdio>

#include "number/roads.hpp"

int main() {
#if TRICOUNT_HAS_VECTOR_CODE
    if (tricount::detail::avx512::available()) {
        std::printf("avx512;");
    }
    if (tricount::detail::avx2::available()) {
        std::printf("avx2;");
    }
#endif
    std::printf("scalar");
    return 0;
}
