#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Console output as usual, and afterwards our time divided by Qt's for every
// pair of runs named "<job>/ours/<size>" and "<job>/qt/<size>".
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Jobs where both sides run the same algorithm, so ours should stay within
  // twice Qt's time.
  // other names the side ours is compared with ("qt", or "floor").
  explicit RatioReporter(std::set<std::string> sameAlgorithm, std::string other = "qt")
      : sameAlgorithm_(std::move(sameAlgorithm)), other_(std::move(other)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Processor time, and with repetitions the fastest: on a shared
      // machine the others only add time that is not ours.
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string& name = run.run_name.function_name;
      const size_t slash = name.rfind('/');
      if (slash == std::string::npos) continue;
      const std::string job = name.substr(0, slash);
      const std::string side = name.substr(slash + 1);
      const std::string size = run.run_name.args;
      if (order_.insert({job, size}).second) keys_.push_back({job, size});
      const double time = run.GetAdjustedCPUTime();
      auto& entry = times_[{job, size}][side];
      if (!entry.second || time < entry.first) entry = {time, true};
    }
  }

  // Prints the table; answers how many same-algorithm pairs missed 2×.
  int PrintRatios() const {
    int missed = 0;
    const std::string over = "ours/" + other_;
    std::printf("\n%-28s %6s %12s %12s %8s\n", "job", "size", "ours", other_.c_str(), over.c_str());
    for (const auto& key : keys_) {
      const auto& sides = times_.at(key);
      auto ours = sides.find("ours");
      auto qt = sides.find(other_);
      if (ours == sides.end() || qt == sides.end() || qt->second.first <= 0) continue;
      const double ratio = ours->second.first / qt->second.first;
      const bool same = sameAlgorithm_.count(key.first) > 0;
      const char* note = "";
      if (same) note = ratio <= 2.0 ? "  same algorithm: within 2x" : "  same algorithm: OVER 2x";
      if (same && ratio > 2.0) ++missed;
      std::printf("%-28s %6s %12.2f %12.2f %8.2f%s\n", key.first.c_str(), key.second.c_str(),
                  ours->second.first, qt->second.first, ratio, note);
    }
    return missed;
  }

 private:
  std::set<std::string> sameAlgorithm_;
  std::string other_;
  std::set<std::pair<std::string, std::string>> order_;
  std::vector<std::pair<std::string, std::string>> keys_;
  // (fastest time, whether one was seen) per job and size, per side.
  std::map<std::pair<std::string, std::string>, std::map<std::string, std::pair<double, bool>>>
      times_;
};
