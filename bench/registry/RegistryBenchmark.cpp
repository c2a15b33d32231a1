// Reads of one setting as the add-in makes them (open the key, read the value, close the key),
// from a hive of 10,000 values: with the hive unchanged since the last read, and with the hive
// replaced by a write before every read. The peer is the floor of any read that sees other
// processes' writes without shared memory: one stat of the hive file.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "win/Environment.h"
#include "win/Registry.h"
#include "win/RegistryHive.h"

namespace {

constexpr int kKeys = 100;
constexpr int kValuesPerKey = 100;
const std::string kOptionsKey = "\\Software\\Brantmoor\\Quorvane\\Delphi\\3.0\\Options";

// A prefix whose HKEY_CURRENT_USER holds kKeys keys of kValuesPerKey values; removed at exit.
class BenchmarkPrefix {
 public:
  BenchmarkPrefix() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qrv-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    win::SetEnvironmentPrefix(path_);

    win::RegistryHive hive("HKEY_CURRENT_USER");
    for (int k = 0; k < kKeys; ++k) {
      win::RegKey& key = hive.CreateKey(k == 0 ? kOptionsKey : kOptionsKey + std::to_string(k));
      for (int v = 0; v < kValuesPerKey; ++v)
        key.SetValue("Setting" + std::to_string(v), win::REG_SZ,
                     "value of setting " + std::to_string(v) + " in key " + std::to_string(k));
    }
    std::filesystem::create_directories(path_ / "registry");
    std::ofstream(path_ / "registry" / "HKEY_CURRENT_USER.reg", std::ios::binary)
        << hive.Serialize();
  }
  ~BenchmarkPrefix() { std::filesystem::remove_all(path_); }

 private:
  std::filesystem::path path_;
};

BenchmarkPrefix& Prefix() {
  static BenchmarkPrefix prefix;
  return prefix;
}

std::string ReadSetting() {
  win::TRegistry registry;
  std::string value;
  if (registry.OpenKey(kOptionsKey, true)) value = registry.ReadString("Setting42");
  registry.CloseKey();
  return value;
}

void BM_ReadUnchangedHive(benchmark::State& state) {
  Prefix();
  if (ReadSetting().empty()) state.SkipWithError("the setting is missing");
  for (auto _ : state) benchmark::DoNotOptimize(ReadSetting());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadUnchangedHive);

void BM_StatHive(benchmark::State& state) {
  Prefix();
  const std::string file =
      (win::EnvironmentPrefix() / "registry" / "HKEY_CURRENT_USER.reg").string();
  struct stat st {};
  for (auto _ : state) benchmark::DoNotOptimize(::stat(file.c_str(), &st));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StatHive);

void BM_ReadAfterWrite(benchmark::State& state) {
  Prefix();
  win::TRegistry writer;
  if (!writer.OpenKey(kOptionsKey + "7", false)) state.SkipWithError("no key to write to");
  int counter = 0;
  for (auto _ : state) {
    state.PauseTiming();
    writer.WriteInteger("Counter", ++counter);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ReadSetting());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadAfterWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
