// A program of your own on the library: prints the prime factorization of each number on its
// command line.
//
//     g++ -std=c++17 factor.cpp $(pkg-config --cflags --libs tricount) -o factor
//     ./factor 18446744073709551615    # 18446744073709551615: 3 5 17 257 641 65537 6700417
#include <tricount/factor.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::uint64_t x = std::strtoull(argv[i], nullptr, 10);
        std::printf("%llu:", static_cast<unsigned long long>(x));
        for (const auto [prime, exponent] : tricount::factorize(x)) {
            for (unsigned e = 0; e < exponent; ++e) {
                std::printf(" %llu", static_cast<unsigned long long>(prime));
            }
        }
        std::printf("\n");
    }
    return 0;
}
