#pragma once

// The console table, plus each benchmark's real time per iteration kept by name, and the lines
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
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double time = run.real_accumulated_time * 1e3 / double(run.iterations);
                msByArgs[run.run_name.function_name + '/' + run.run_name.args] = time;
                ms[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] = time;
            }
    }

    // Prints `name` (as `label`, else its own name) against `reference`, called `referenceWord`
    // ("batched", "minimal"), when both ran.
    void PrintRatio(const std::string& name, const std::string& reference, const char* referenceWord,
                    const char* label = nullptr) {
        if (!ms.count(name) || !ms.count(reference) || ms[reference] <= 0) return;
        std::printf("%s: %.1f ms, %.2f x the %s %.2f ms\n", label ? label : name.c_str(), ms[name],
                    ms[name] / ms[reference], referenceWord, ms[reference]);
    }

    enum class Shown { Milliseconds, Microseconds };
    // Prints `name` against `reference`, described by `what`, when both ran:
    // "NAME: 0.412 ms, 1.93 x one world step of the scene (0.213 ms)", or in microseconds
    // ("NAME: 41.2 us, ...") for figures that small.
    void PrintAgainst(const std::string& name, const std::string& reference, const char* what,
                      Shown shown = Shown::Milliseconds) {
        if (!ms.count(name) || !ms.count(reference) || ms[reference] <= 0) return;
        const bool us = shown == Shown::Microseconds;
        const double a = us ? ms[name] * 1e3 : ms[name], b = us ? ms[reference] * 1e3 : ms[reference];
        std::printf(us ? "%s: %.1f us, %.2f x %s (%.1f us)\n" : "%s: %.3f ms, %.2f x %s (%.3f ms)\n", name.c_str(), a,
                    a / b, what, b);
    }

    std::map<std::string, double> ms;       // by function name, the last run of each
    std::map<std::string, double> msByArgs;  // by function name and arguments ("BM_StartLevel/50")
};

// A benchmark program's main: runs the benchmarks the command line names through a RatioReporter,
// then `printFigures` with it for the lines the program ends with.
template <class PrintFigures>
int RunBenchmarksAndPrint(int argc, char** argv, PrintFigures printFigures) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printFigures(reporter);
    benchmark::Shutdown();
    return 0;
}
