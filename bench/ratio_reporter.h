// The console report of a benchmark run that also keeps each benchmark's time per iteration and its counters,
// so that the program can print ratios of one benchmark beside another. A repeated benchmark is kept by its
// median over the repetitions, which one repetition slowed by the rest of a shared machine does not move.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "cv")
        spreads[name] = run.real_accumulated_time;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && (run.run_type != Run::RT_Iteration || with_median_.count(name))) continue;
      if (median) with_median_.insert(name);
      times[name] = run.GetAdjustedRealTime();
      for (const auto& [counter, value] : run.counters) counters[name + " " + counter] = value.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Time per iteration of benchmark a over that of benchmark b.
  double ratio(const std::string& a, const std::string& b) { return times[a] / times[b]; }

  std::map<std::string, double> times;     // by benchmark name
  std::map<std::string, double> counters;  // by "<benchmark name> <counter name>"
  // A repeated benchmark's coefficient of variation over its repetitions (0.02 for 2%), by name.
  std::map<std::string, double> spreads;

 private:
  std::set<std::string> with_median_;  // names whose median has been kept
};
