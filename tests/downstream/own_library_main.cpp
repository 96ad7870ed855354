// Calls tricount through a shared object of one's own (own_library.cpp), on counts worked out
// by hand.
#include <cstdint>
#include <cstdio>

extern "C" std::uint64_t own_library_count(std::uint64_t n, std::uint64_t m);

int main() {
    // 3, 6, 15, 21, 36, 45; and i = 0, 2 (mod 3) up to 2^64 - 1.
    if (own_library_count(10, 3) != 6 ||
        own_library_count(UINT64_MAX, 3) != 12297829382473034410ULL) {
        std::printf("own library: a count is wrong\n");
        return 1;
    }
    std::printf("own library: every answer right\n");
    return 0;
}
