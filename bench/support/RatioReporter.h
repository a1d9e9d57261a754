#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Runs every benchmark `repetitions` times unless the command line says how
// often: one run on a shared machine says little.
inline std::vector<char*> WithRepetitions(int argc, char** argv, int repetitions) {
  std::vector<char*> args(argv, argv + argc);
  static std::string flag;
  for (char* a : args) {
    if (std::strncmp(a, "--benchmark_repetitions", 23) == 0) return args;
  }
  flag = "--benchmark_repetitions=" + std::to_string(repetitions);
  args.push_back(flag.data());
  return args;
}

// The median of the repetitions and their spread: (slowest − fastest) /
// median.
struct Spread {
  double median = 0;
  double spread = 0;
  bool seen = false;
};

inline Spread SpreadOf(std::vector<double> values) {
  Spread s;
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  s.spread = s.median > 0 ? (values.back() - values.front()) / s.median : 0;
  s.seen = true;
  return s;
}

// Console output as usual (with repetitions, their summary only), and
// afterwards our time divided by the other side's for every pair of runs
// named "<job>/ours/<size>" and "<job>/qt/<size>" (or another name for the
// other side). Times are processor times; each side is the median of its
// repetitions, printed with their spread, since on a shared machine the
// fastest run is as much chance as the slowest.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Jobs where both sides run the same algorithm, so ours should stay within
  // twice Qt's time.
  // other names the side ours is compared with ("qt", or "floor").
  explicit RatioReporter(std::set<std::string> sameAlgorithm, std::string other = "qt")
      : sameAlgorithm_(std::move(sameAlgorithm)), other_(std::move(other)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string& name = run.run_name.function_name;
      const size_t slash = name.rfind('/');
      if (slash == std::string::npos) continue;
      const std::string job = name.substr(0, slash);
      const std::string side = name.substr(slash + 1);
      const std::string size = run.run_name.args;
      if (order_.insert({job, size}).second) keys_.push_back({job, size});
      Samples& samples = samples_[{job, size}][side];
      samples.cpu.push_back(run.GetAdjustedCPUTime());
      for (const auto& [counter, value] : run.counters) samples.counters[counter].push_back(value);
    }
  }

  // The processor time of one side, or one of its counters.
  Spread Time(const std::string& job, const std::string& size, const std::string& side) const {
    const Samples* s = Find(job, size, side);
    return s ? SpreadOf(s->cpu) : Spread{};
  }
  Spread Counter(const std::string& job, const std::string& size, const std::string& side,
                 const std::string& counter) const {
    const Samples* s = Find(job, size, side);
    if (!s) return {};
    auto it = s->counters.find(counter);
    return it == s->counters.end() ? Spread{} : SpreadOf(it->second);
  }

  // Prints the table; answers how many same-algorithm pairs missed 2×.
  int PrintRatios() const {
    int missed = 0;
    const std::string over = "ours/" + other_;
    std::printf("\nmedians of the repetitions; spread = (slowest - fastest) / median\n");
    std::printf("%-28s %6s %12s %7s %12s %7s %8s\n", "job", "size", "ours", "spread",
                other_.c_str(), "spread", over.c_str());
    for (const auto& [job, size] : keys_) {
      const Spread ours = Time(job, size, "ours");
      const Spread theirs = Time(job, size, other_);
      if (!ours.seen || !theirs.seen || theirs.median <= 0) continue;
      const double ratio = ours.median / theirs.median;
      const bool same = sameAlgorithm_.count(job) > 0;
      const char* note = "";
      if (same) note = ratio <= 2.0 ? "  same algorithm: within 2x" : "  same algorithm: OVER 2x";
      if (same && ratio > 2.0) ++missed;
      std::printf("%-28s %6s %12.2f %6.0f%% %12.2f %6.0f%% %8.2f%s\n", job.c_str(), size.c_str(),
                  ours.median, ours.spread * 100, theirs.median, theirs.spread * 100, ratio, note);
    }
    return missed;
  }

 private:
  struct Samples {
    std::vector<double> cpu;
    std::map<std::string, std::vector<double>> counters;
  };
  const Samples* Find(const std::string& job, const std::string& size,
                      const std::string& side) const {
    auto it = samples_.find({job, size});
    if (it == samples_.end()) return nullptr;
    auto at = it->second.find(side);
    return at == it->second.end() ? nullptr : &at->second;
  }

  std::set<std::string> sameAlgorithm_;
  std::string other_;
  std::set<std::pair<std::string, std::string>> order_;
  std::vector<std::pair<std::string, std::string>> keys_;
  std::map<std::pair<std::string, std::string>, std::map<std::string, Samples>> samples_;
};
