// The console report of a benchmark run that also keeps each benchmark's time per iteration (the mean, when
// repeated) and its counters, so that the program can print ratios of one benchmark beside another.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration && run.aggregate_name != "mean") continue;
      const std::string name = run.run_name.str();
      times[name] = run.GetAdjustedRealTime();
      for (const auto& [counter, value] : run.counters) counters[name + " " + counter] = value.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Time per iteration of benchmark a over that of benchmark b.
  double ratio(const std::string& a, const std::string& b) { return times[a] / times[b]; }

  std::map<std::string, double> times;     // by benchmark name
  std::map<std::string, double> counters;  // by "<benchmark name> <counter name>"
};
