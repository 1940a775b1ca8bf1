#pragma once

// The console table, plus each benchmark's real time per iteration kept by name, and the line
// the benchmarks end with for each of their figures: "NAME: 58.1 ms, 7.52 x the batched 7.73 ms".

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                ms[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] =
                    run.real_accumulated_time * 1e3 / double(run.iterations);
    }

    // Prints `name` (as `label`, else its own name) against `reference`, called `referenceWord`
    // ("batched", "minimal"), when both ran.
    void PrintRatio(const std::string& name, const std::string& reference, const char* referenceWord,
                    const char* label = nullptr) {
        if (!ms.count(name) || !ms.count(reference) || ms[reference] <= 0) return;
        std::printf("%s: %.1f ms, %.2f x the %s %.2f ms\n", label ? label : name.c_str(), ms[name],
                    ms[name] / ms[reference], referenceWord, ms[reference]);
    }

    std::map<std::string, double> ms;
};
