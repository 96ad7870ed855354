// tricount: reads n and m from "problem.in" and writes to "problem.out" how many of the
// triangular numbers T(1), ..., T(n) are multiples of m.
//
// Silent by design: a missing or unreadable input leaves the numbers it did not supply at
// 0, an unwritable output is skipped, and the exit status is always 0. Each file is open
// only for its own phase; "problem.out" is not touched until the count is known.
#include <cstdint>
#include <fstream>

#include "tricount/count.hpp"

namespace {

std::ifstream q;
std::ofstream o;
std::uint64_t n;
std::uint64_t m;
std::uint64_t s;

}  // namespace

int main() {
    q.open("problem.in");
    // Formatted extraction: leading whitespace skipped, an optional sign, base 10. A number
    // that is missing or does not parse reads as 0 and fails the stream, as does one past
    // 2^64 - 1 (read as 2^64 - 1); m is then left at 0.
    q >> n >> m;
    q.close();

    s = tricount::count_triangular_multiples(n, m);

    o.open("problem.out");
    o << s << std::endl;
    o.close();
    return 0;
}
