// The error report's look-up of fault addresses in a linker map, against GNU grep, in one run:
// a generated map of about 5 MB in the layout the add-in's libraries get (units with their line
// tables, publics by value). One measure is reading the map, indexing it and looking up 1,000
// addresses spread over its whole code range, as a report does when it is the first of the
// session; the peer is one `grep -c` of one address in the same file (a whole process). Both run
// several times, interleaved; the table shows the medians and their ratio (goal: at most 3).
//
// Before timing, the look-up is checked against the plain descending text search on a sample of
// addresses a few bytes above symbols (that search takes time in proportion to the distance, so
// the sample stays near the symbols); any difference fails the run.
//
//   bench_mapfile [--grep <grep>] [--runs <n>] [--size-mb <n>] [--work <folder>]

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "addin/core/TQRVMapFile.h"
#include "addin/core/tests/MapSearchReference.h"
#include "support/Median.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct TOptions {
  std::string grep = "/usr/bin/grep";
  int runs = 21;
  int sizeMb = 5;
  fs::path work = fs::temp_directory_path() / "qrv-bench-mapfile";
};

struct TMap {
  std::string text;
  std::vector<std::uint32_t> publics;  // addresses of the publics
  std::uint32_t end = 0;               // the code's end
};

// Units of 40 functions each; a function every 0x60..0x1A0 bytes with a line every 4..12 bytes.
TMap Generate(std::size_t targetBytes) {
  std::mt19937 random(42);
  std::ostringstream publics, lines;
  TMap map;
  std::uint32_t address = 0;
  int unit = 0;
  std::size_t bytes = 0;
  while (bytes < targetBytes) {
    const std::string name = "Unit" + std::to_string(unit++);
    lines << "\r\n\r\nLine numbers for " << name << "(" << name << ".cpp) segment .text\r\n\r\n";
    int line = 10, column = 0;
    for (int f = 0; f < 40; ++f) {
      map.publics.push_back(address);
      char row[160];
      std::snprintf(row, sizeof row,
                    " 0001:%08X       qrv::T%s::Function%d(int, std::string const&)\r\n", address,
                    name.c_str(), f);
      publics << row;
      const std::uint32_t end = address + 0x60 + random() % 0x140;
      while (address < end) {
        std::snprintf(row, sizeof row, "%6d 0001:%08X", line, address);
        lines << row;
        if (++column % 4 == 0) lines << "\r\n";
        line += 1 + static_cast<int>(random() % 3);
        address += 4 + random() % 9;
      }
    }
    bytes = static_cast<std::size_t>(publics.tellp() + lines.tellp());
  }
  map.end = address;
  map.text =
      "\r\n Start         Length     Name                   Class\r\n\r\n"
      "Detailed map of segments\r\n\r\n  Address         Publics by Value\r\n\r\n" +
      publics.str() + lines.str() + "\r\n";
  return map;
}

using qrv::bench::Median;

double RunGrep(const TOptions& options, const std::string& pattern, const fs::path& file) {
  std::vector<std::string> args = {options.grep, "-c", pattern, file.string()};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(2);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    std::fprintf(stderr, "%s failed\n", argv[0]);
    std::exit(2);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || i + 1 >= argc) {
      std::printf("bench_mapfile [--grep <grep>] [--runs <n>] [--size-mb <n>] [--work <folder>]\n");
      return arg == "--help" ? 0 : 2;
    }
    std::string value = argv[++i];
    if (arg == "--grep")
      options.grep = value;
    else if (arg == "--runs")
      options.runs = std::max(1, std::stoi(value));
    else if (arg == "--size-mb")
      options.sizeMb = std::max(1, std::stoi(value));
    else if (arg == "--work")
      options.work = value;
  }
  fs::create_directories(options.work);
  const fs::path file = options.work / "Generated.map";
  TMap map = Generate(static_cast<std::size_t>(options.sizeMb) << 20);
  std::ofstream(file, std::ios::binary) << map.text;
  std::printf("map: %.1f MB, %zu publics, code up to 0x%08X\n", map.text.size() / 1048576.0,
              map.publics.size(), map.end);

  // The check: the indexed look-up answers as the descending text search.
  {
    std::mt19937 random(7);
    qrv::TQRVMapFile indexed(map.text);
    int checked = 0;
    for (int i = 0; i < 40; ++i) {
      const std::uint32_t address =
          map.publics[random() % map.publics.size()] + static_cast<std::uint32_t>(random() % 6);
      qrv::reference::TFound expected = qrv::reference::Search(map.text, address);
      qrv::TQRVMapFile::TLocation found = indexed.Lookup(address);
      if (found.UnitAndLine != expected.UnitAndLine ||
          found.FunctionName != expected.FunctionName) {
        std::fprintf(stderr, "MISMATCH at %08X: \"%s\" / \"%s\" against \"%s\" / \"%s\"\n", address,
                     found.UnitAndLine.c_str(), found.FunctionName.c_str(),
                     expected.UnitAndLine.c_str(), expected.FunctionName.c_str());
        return 1;
      }
      if (!found.FunctionName.empty() && !found.UnitAndLine.empty()) ++checked;
    }
    std::printf(
        "check: 40 sample addresses answered as the descending text search (%d with both "
        "fields)\n",
        checked);
  }

  std::vector<std::uint32_t> addresses(1000);
  std::mt19937 random(11);
  for (std::uint32_t& a : addresses) a = static_cast<std::uint32_t>(random() % map.end);
  const std::string pattern = "0001:" + qrv::reference::Hex8(map.publics[map.publics.size() / 2]);

  std::vector<double> ours, grep;
  std::size_t found = 0;
  for (int run = 0; run < options.runs; ++run) {
    const auto start = Clock::now();
    qrv::TQRVMapFile index(ReadFile(file));
    for (std::uint32_t a : addresses) found += index.Lookup(a).FunctionName.size();
    ours.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    grep.push_back(RunGrep(options, pattern, file));
  }
  const double a = Median(ours), b = Median(grep);
  std::printf("%-52s %10s\n", "", "median ms");
  std::printf("%-52s %10.2f\n", "read + index + 1,000 look-ups (TQRVMapFile)", a * 1000);
  std::printf("%-52s %10.2f\n", ("one `grep -c " + pattern + "` (process)").c_str(), b * 1000);
  std::printf("ratio %.2f (goal <= 3), %d runs, %zu name bytes found\n", a / b, options.runs,
              found);
  fs::remove(file);
  return 0;
}
