/*
 * Passes runs through to the console table and files their figures by benchmark name, so that
 * ratios can be looked up afterwards.
 */
#include "support/TMedianReporter.h"

#include <cstdio>

namespace qrv::bench {

void TMedianReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // Repetitions arrive before their aggregates, so the median, stored last, overwrites them;
    // mean and stddev are skipped.
    bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (!median && run.run_type != Run::RT_Iteration) continue;
    // Suffixes such as "/iterations:1" stay out of the key, so a benchmark registered with
    // Iterations(1) is still found by its plain name.
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
    times_[name] = run.GetAdjustedRealTime();
    if (!run.report_label.empty()) labels_[name] = run.report_label;
    for (const auto& [counter, value] : run.counters) counters_[name][counter] = value.value;
  }
}

double TMedianReporter::Time(const std::string& name) const {
  auto found = times_.find(name);
  // Zero also stands for an unknown name; Has tells the two apart.
  return found == times_.end() ? 0 : found->second;
}

std::string TMedianReporter::Label(const std::string& name) const {
  auto found = labels_.find(name);
  return found == labels_.end() ? std::string() : found->second;
}

double TMedianReporter::Counter(const std::string& name, const std::string& counter) const {
  auto found = counters_.find(name);
  if (found == counters_.end()) return 0;
  auto value = found->second.find(counter);
  return value == found->second.end() ? 0 : value->second;
}

void TMedianReporter::PrintRatio(const std::string& ours, const std::string& peer) const {
  // Without both, Time's 0 would make the ratio meaningless.
  if (Has(ours) && Has(peer))
    std::printf("%s: %.1f ms; %s: %.1f ms; ratio %.2f\n", ours.c_str(), Time(ours), peer.c_str(),
                Time(peer), Time(ours) / Time(peer));
}

}  // namespace qrv::bench
