// Google Benchmark's console output, remembering each benchmark's median (or its single run) so
// that a benchmark can print its ratios of ours to the peer's after the table.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace qrv::bench {

class TMedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  // Keyed by the benchmark's name with "/args" when it has arguments, e.g. "GetFiles/1000".
  bool Has(const std::string& name) const { return times_.count(name) != 0; }
  double Time(const std::string& name) const;  // real time in the benchmark's unit
  std::string Label(const std::string& name) const;
  double Counter(const std::string& name, const std::string& counter) const;
  const std::map<std::string, double>& Times() const { return times_; }

  // "<ours>: <t> ms; <peer>: <t> ms; ratio <r>" when both ran.
  void PrintRatio(const std::string& ours, const std::string& peer) const;

 private:
  std::map<std::string, double> times_;
  std::map<std::string, std::string> labels_;
  std::map<std::string, std::map<std::string, double>> counters_;
};

}  // namespace qrv::bench
