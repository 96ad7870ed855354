// Links the installed library and checks a few answers worked out by hand.
#include <tricount/count.hpp>

#include <cstdint>
#include <cstdio>

int main() {
    struct Case {
        std::uint64_t n;
        std::uint64_t m;
        std::uint64_t count;
    };
    const Case cases[] = {
        {10, 3, 6},                                // 3, 6, 15, 21, 36, 45
        {100, 7, 28},                              //
        {UINT64_MAX, 1, UINT64_MAX},               // every candidate
        {UINT64_MAX, 3, 12297829382473034410ULL},  // i = 0, 2 (mod 3)
    };
    int failures = 0;
    for (const Case& c : cases) {
        const std::uint64_t got = tricount::count_triangular_multiples(c.n, c.m);
        if (got != c.count) {
            std::printf("count(%llu, %llu) = %llu, expected %llu\n",
                        static_cast<unsigned long long>(c.n), static_cast<unsigned long long>(c.m),
                        static_cast<unsigned long long>(got),
                        static_cast<unsigned long long>(c.count));
            ++failures;
        }
    }
    if (failures == 0) {
        std::printf("downstream: every answer right\n");
    }
    return failures == 0 ? 0 : 1;
}
