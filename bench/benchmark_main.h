// The Google Benchmark programs' main: nine repetitions and their median
// unless the command line says otherwise (later flags win).
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

inline int RunBenchmarks(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=9";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {reps.data(), aggregates.data()});
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
