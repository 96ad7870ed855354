// A program of your own on the library: prints the count for the n and m on its command line.
//
//     g++ -std=c++11 app.cpp $(pkg-config --cflags --libs tricount) -o app && ./app 10 3
#include <tricount/count.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: app N M\n");
        return 2;
    }
    const std::uint64_t n = std::strtoull(argv[1], nullptr, 10);
    const std::uint64_t m = std::strtoull(argv[2], nullptr, 10);
    std::printf("%llu\n",
                static_cast<unsigned long long>(tricount::count_triangular_multiples(n, m)));
    return 0;
}
