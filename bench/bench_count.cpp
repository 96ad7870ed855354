// Google Benchmark: the count on each hard family, against the plain scan for scale. The
// families are the widened ones, thousands of divisors a kind, so that a call finds the
// branch predictor as a run of the program does: knowing nothing of its numbers.
//
// `tricount_bench --list-cases` prints the measured divisors, one "family m" a line, for
// bench/instructions.sh. Built with TRICOUNT_BENCH_SINGLE_FILE (tricount_bench_single_file), the
// same harness times the one-file program's count instead (bench/single_file.sh).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cases.hpp"
#include "measured_count.hpp"
#include "road_switch.hpp"

namespace {

constexpr std::uint64_t top_n = UINT64_MAX - 1;

// The straight scan, one product and one remainder a candidate; exact while i < 2^32.
std::uint64_t plain_scan(std::uint64_t n, std::uint64_t m) {
    std::uint64_t count = 0;
    for (std::uint64_t i = 1; i <= n; ++i) {
        count += (i * (i + 1) / 2) % m == 0 ? 1U : 0U;
    }
    return count;
}

void count_family(benchmark::State& state, const std::vector<std::uint64_t>& divisors) {
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tricount::bench::measured_count(top_n, divisors[next]));
        next = next + 1 == divisors.size() ? 0 : next + 1;
    }
    state.SetLabel(std::to_string(divisors.size()) + " divisors in turn");
}

void BM_PlainScan(benchmark::State& state) {
    const auto n = static_cast<std::uint64_t>(state.range(0));
    // Hidden from the optimizer, which would otherwise turn the remainder by a known
    // constant into a multiplication: the program reads m at run time.
    std::uint64_t m = 18446743979220271189ULL;
    benchmark::DoNotOptimize(m);
    for (auto _ : state) {
        benchmark::DoNotOptimize(plain_scan(n, m));
    }
}
// n from 10^2 to 10^8: the scan grows with n (bench/plots.sh draws both from these).
BENCHMARK(BM_PlainScan)
    ->RangeMultiplier(10)
    ->Range(100, 100'000'000)
    ->Unit(benchmark::kMicrosecond);

void BM_CountAtTheScansSize(benchmark::State& state) {
    const auto n = static_cast<std::uint64_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tricount::bench::measured_count(n, 18446743979220271189ULL));
    }
}
// The count at the scan's sizes and on to 10^18, where the scan would take years.
BENCHMARK(BM_CountAtTheScansSize)
    ->RangeMultiplier(10)
    ->Range(100, 1'000'000'000'000'000'000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list-cases") == 0) {
        for (const auto& family : tricount::bench::families()) {
            for (const std::uint64_t m : family.divisors) {
                std::printf("%s %llu\n", family.name.c_str(), static_cast<unsigned long long>(m));
            }
        }
        return 0;
    }
    // --road=avx512, --road=avx2 or --road=scalar, last: the library kept to that road, as a
    // processor whose widest road it is runs it (road_switch.hpp).
    if (argc >= 2 && tricount::bench::take_road(argv[argc - 1])) {
        --argc;
    }
    for (const auto& family : tricount::bench::cold_families()) {
        benchmark::RegisterBenchmark(("BM_Count/" + family.name).c_str(), count_family,
                                     family.divisors)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
