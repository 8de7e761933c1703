#include "bench/common/frame_budget.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

namespace {

class BudgetReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> annotated = runs;
        for (Run& run : annotated) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                const double ms = run.GetAdjustedRealTime() /
                                  benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000.0;
                const double ratio = ms / FRAME_BUDGET_MS;
                run.counters["frame_budget_ratio"] = ratio;
                auto [it, inserted] = best_ratios.emplace(run.run_name.function_name, ratio);
                if (!inserted && ratio < it->second) {
                    it->second = ratio;
                }
            }
        }
        ConsoleReporter::ReportRuns(annotated);
    }
    std::map<std::string, double> best_ratios;
};

}  // namespace

int run_against_frame_budget(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [name, ratio] : reporter.best_ratios) {
        std::printf("%s / %.1f ms frame budget: %.4f\n", name.c_str(), FRAME_BUDGET_MS, ratio);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
