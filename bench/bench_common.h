#pragma once
// What every benchmark binary shares: the run with repetitions, the median
// CPU time of each benchmark, the console output as --benchmark_color asks,
// the ratio lines, and a headless engine around the run for the binaries that
// draw.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/harness.h"

namespace quillo::bench {

// A reporter given to RunSpecifiedBenchmarks does not read --benchmark_color
// itself: colour only for true/yes/1, or for auto (the default) on a terminal.
inline benchmark::ConsoleReporter::OutputOptions ConsoleOptions(int argc, char** argv) {
    std::string colour = "auto";
    const char* flag = "--benchmark_color=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            colour = argv[i] + std::strlen(flag);
    bool on = colour == "true" || colour == "yes" || colour == "1" ||
              (colour == "auto" && isatty(STDOUT_FILENO));
    return on ? benchmark::ConsoleReporter::OO_ColorTabular
              : benchmark::ConsoleReporter::OO_Tabular;
}

// Prints as usual and keeps, per benchmark, the median CPU time per
// iteration over the repetitions (the single run's time without repetitions).
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    using benchmark::ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians_[name] = r.GetAdjustedCPUTime();
            else if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                singles_[name] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Nanoseconds (or the benchmark's own unit); 0 when the benchmark did not run.
    double cpu(const std::string& name) const {
        if (auto m = medians_.find(name); m != medians_.end())
            return m->second;
        auto s = singles_.find(name);
        return s == singles_.end() ? 0.0 : s->second;
    }

  private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> singles_;
};

// "what   ours vs peer   peer/ours = r" (above 1: ours is faster).
inline void PrintRatio(const MedianReporter& rep, const char* what, const std::string& ours,
                       const std::string& peer) {
    const double a = rep.cpu(ours), b = rep.cpu(peer);
    if (a <= 0 || b <= 0)
        return;
    std::printf("  %-50s %10.2f vs %10.2f   peer/ours = %5.2f\n", what, a / 1000.0, b / 1000.0,
                b / a);
}

// Runs the registered benchmarks, five repetitions each (only their
// aggregates printed) unless the command line says otherwise. `around`
// receives the run to call, for binaries that set up an engine first.
inline bool RunBenchmarks(int argc, char** argv, MedianReporter& rep,
                          const std::function<void(const std::function<void()>&)>& around = {}) {
    std::vector<char*> args(argv, argv + argc);
    bool repetitions = false;
    for (char* a : args)
        repetitions = repetitions || std::strncmp(a, "--benchmark_repetitions", 23) == 0;
    static char reps[] = "--benchmark_repetitions=5";
    static char only[] = "--benchmark_report_aggregates_only=true";
    if (!repetitions) {
        args.push_back(reps);
        args.push_back(only);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return false;
    auto run = [&] { benchmark::RunSpecifiedBenchmarks(&rep); };
    if (around)
        around(run);
    else
        run();
    benchmark::Shutdown();
    return true;
}

// The run inside a headless engine on the real clock: setUp before the
// benchmarks, tearDown after, both on the game thread.
inline std::function<void(const std::function<void()>&)> InHeadlessEngine(
    std::function<void()> setUp, std::function<void()> tearDown) {
    return [setUp, tearDown](const std::function<void()>& run) {
        HeadlessSession session(false);
        session.run([&] {
            setUp();
            run();
            tearDown();
        });
    };
}

}  // namespace quillo::bench
