// SS.EXE Diff against GNU diff, whole processes on the same generated pairs of files, in one run:
// pairs of 100,000 and 1,000,000 lines with 0.1 %, 1 % and 10 % of the lines changed. For each
// pair both programs run several times, interleaved; the table shows the medians of the wall
// times and of the CPU times (user and system; steadier on a busy machine) with their ratios, the
// peak resident memory of each (getrusage of the child), and the edits each found (changed lines
// count twice), so that a fast but sloppy result would show.
//
// Then the pathological pairs against git diff --no-index and GNU diff: 100,000 lines drawn at
// random from 64 distinct lines on each side, and 100,000 lines with no line in common. Last, the
// instructions each program executes on the 100,000-line pair with 1 % changed (valgrind's
// callgrind, when valgrind is installed; a count does not depend on the machine's load).
//
//   bench_ssdiff [--ss <SS.EXE>] [--diff <diff>] [--git <git>] [--valgrind <valgrind>]
//                [--runs <n>] [--lines <n,n>] [--changes <p,p>] [--pathological 0]
//                [--instructions 0] [--work <folder>] [--keep 1]
//
// With --keep the last pair and both outputs stay in the work folder (for a profiler).

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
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

#include "support/Median.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct TMeasure {
  double seconds = 0;
  double cpuSeconds = 0;  // user and system time of the child
  long peakKb = 0;
  int exitCode = -1;
};

TMeasure Run(const std::vector<std::string>& args, const fs::path& stdoutFile,
             const fs::path& stderrFile = "/dev/null") {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& arg : copy) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  TMeasure measure;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(2);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  measure.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  measure.peakKb = usage.ru_maxrss;
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  measure.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  measure.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return measure;
}

// Source-like text: a quarter of the lines come from a small set that repeats (blank lines,
// begin/end), the rest are statements with random names and numbers.
class TLineMaker {
 public:
  explicit TLineMaker(std::uint32_t seed) : rng_(seed) {}
  std::string Line() {
    static const char* const common[] = {"",
                                         "begin",
                                         "end;",
                                         "  end;",
                                         "  inherited;",
                                         "  Result := 0;",
                                         "  try",
                                         "  finally",
                                         "  except",
                                         "    Exit;",
                                         "  if Assigned(FList) then",
                                         "var",
                                         "  I: Integer;",
                                         "{ ---------------------------------- }"};
    if (rng_() % 4 == 0) return common[rng_() % (sizeof common / sizeof *common)];
    return "  FValue" + std::to_string(rng_() % 100000) + " := Compute(" +
           std::to_string(rng_() % 1000) + ", '" + std::to_string(rng_()) + "');";
  }
  std::mt19937& Rng() { return rng_; }

 private:
  std::mt19937 rng_;
};

// Writes the pair; `percent` of the left lines are changed, deleted or followed by new lines.
void MakePair(std::size_t lines, double percent, const fs::path& left, const fs::path& right) {
  TLineMaker maker(static_cast<std::uint32_t>(lines * 1000 + percent * 10));
  std::ofstream l(left, std::ios::binary), r(right, std::ios::binary);
  std::uniform_real_distribution<double> roll(0.0, 100.0);
  for (std::size_t i = 0; i < lines; ++i) {
    const std::string line = maker.Line();
    l << line << '\n';
    if (roll(maker.Rng()) >= percent) {
      r << line << '\n';
      continue;
    }
    switch (maker.Rng()() % 4) {
      case 0:
      case 1:
        r << maker.Line() << '\n';
        break;  // changed
      case 2:
        break;  // deleted
      default:
        r << line << '\n' << maker.Line() << '\n';  // a line inserted after it
    }
  }
}

// The pathological pairs: each side `lines` lines drawn at random from `distinct` lines, or, with
// distinct 0, lines that never occur on the other side.
void MakeAwkwardPair(std::size_t lines, std::size_t distinct, const fs::path& left,
                     const fs::path& right) {
  std::mt19937 rng(static_cast<std::uint32_t>(lines + distinct));
  std::ofstream l(left, std::ios::binary), r(right, std::ios::binary);
  for (std::size_t i = 0; i < lines; ++i) {
    if (distinct == 0) {
      l << "  Left" << i << " := " << rng() << ";\n";
      r << "  Right" << i << " := " << rng() << ";\n";
    } else {
      l << "  Pool" << rng() % distinct << " := Compute(Pool);\n";
      r << "  Pool" << rng() % distinct << " := Compute(Pool);\n";
    }
  }
}

// Edits in each program's output: SS.EXE's entries (a change counts twice), diff's < and > lines.
long SsEdits(const fs::path& output) {
  std::ifstream in(output, std::ios::binary);
  std::string line;
  long edits = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    long number = 0;
    std::string keyword;
    if (!(words >> number >> keyword)) continue;
    if (keyword == "Change:") edits += 2;
    if (keyword == "Ins:" || keyword == "Del:") edits += 1;
  }
  return edits;
}

long DiffEdits(const fs::path& output) {
  std::ifstream in(output, std::ios::binary);
  std::string line;
  long edits = 0;
  while (std::getline(in, line)) {
    if (line.size() >= 2 && (line[0] == '<' || line[0] == '>') && line[1] == ' ') ++edits;
  }
  return edits;
}

// git's unified output: - and + lines, without the two file headers.
long GitEdits(const fs::path& output) {
  std::ifstream in(output, std::ios::binary);
  std::string line;
  long edits = 0;
  while (std::getline(in, line)) {
    if (line.rfind("--- ", 0) == 0 || line.rfind("+++ ", 0) == 0) continue;
    if (!line.empty() && (line[0] == '-' || line[0] == '+')) ++edits;
  }
  return edits;
}

// The instructions a program executes, from callgrind's summary; -1 when valgrind fails.
long long Instructions(const std::string& valgrind, std::vector<std::string> args,
                       const fs::path& stdoutFile, const fs::path& work) {
  args.insert(args.begin(), {valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null"});
  const fs::path log = work / "valgrind.log";
  Run(args, stdoutFile, log);
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    const auto at = line.find("Collected : ");
    if (at == std::string::npos) continue;
    std::string digits;
    for (char c : line.substr(at + 12)) {
      if (c >= '0' && c <= '9') digits += c;
    }
    return digits.empty() ? -1 : std::atoll(digits.c_str());
  }
  return -1;
}

std::string WindowsPath(const fs::path& host) {
  std::string path = "Z:" + fs::absolute(host).string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

using qrv::bench::Median;

std::vector<double> NumberList(const std::string& text) {
  std::vector<double> values;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) values.push_back(std::atof(item.c_str()));
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path ss = fs::read_symlink("/proc/self/exe").parent_path() / "SS.EXE";
  std::string diff = "/usr/bin/diff";
  std::string git = "/usr/bin/git";
  std::string valgrind = "/usr/bin/valgrind";
  bool pathological = true, instructions = true;
  int runs = 5;
  std::vector<double> lineCounts{100000, 1000000};
  std::vector<double> percents{0.1, 1, 10};
  fs::path work = fs::temp_directory_path() / "qrv-bench-ssdiff";
  bool keep = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i], value = argv[i + 1];
    if (option == "--ss")
      ss = value;
    else if (option == "--diff")
      diff = value;
    else if (option == "--git")
      git = value;
    else if (option == "--valgrind")
      valgrind = value;
    else if (option == "--pathological")
      pathological = value != "0";
    else if (option == "--instructions")
      instructions = value != "0";
    else if (option == "--runs")
      runs = std::max(1, std::atoi(value.c_str()));
    else if (option == "--lines")
      lineCounts = NumberList(value);
    else if (option == "--changes")
      percents = NumberList(value);
    else if (option == "--work")
      work = value;
    else if (option == "--keep")
      keep = value != "0";
    else {
      std::fprintf(stderr, "unknown option %s\n", option.c_str());
      return 2;
    }
  }
  if (argc == 2) {
    std::puts(
        "bench_ssdiff [--ss SS.EXE] [--diff diff] [--git git] [--valgrind valgrind] [--runs n]"
        " [--lines n,n] [--changes p,p] [--pathological 0] [--instructions 0] [--work folder]"
        " [--keep 1]");
    return 0;
  }
  fs::create_directories(work);
  // SS.EXE maps Windows paths through a prefix of its own; Z: is the host's root there.
  setenv("QRV_PREFIX", (work / "prefix").c_str(), 1);

  std::printf("%9s %8s %8s %8s %6s %8s %8s %6s %8s %8s %9s %9s\n", "lines", "changed", "SS wall",
              "diff", "ratio", "SS cpu", "diff", "ratio", "SS MB", "diff MB", "SS edits", "diff");
  for (double lines : lineCounts) {
    for (double percent : percents) {
      const fs::path left = work / "left.txt", right = work / "right.txt";
      MakePair(static_cast<std::size_t>(lines), percent, left, right);
      const fs::path ssOut = work / "ss.out", diffOut = work / "diff.out";
      std::vector<double> ssTimes, diffTimes, ssCpu, diffCpu;
      long ssPeak = 0, diffPeak = 0;
      for (int run = 0; run < runs; ++run) {
        const TMeasure s = Run({ss.string(), "Diff", WindowsPath(left), WindowsPath(right), "-I-",
                                "-Ds", "-O@" + WindowsPath(ssOut)},
                               work / "ss.stdout");
        const TMeasure d = Run({diff, left.string(), right.string()}, diffOut);
        if (s.exitCode != 0 || d.exitCode > 1) {
          std::fprintf(stderr, "a run failed: SS.EXE %d, diff %d\n", s.exitCode, d.exitCode);
          return 1;
        }
        ssTimes.push_back(s.seconds);
        diffTimes.push_back(d.seconds);
        ssCpu.push_back(s.cpuSeconds);
        diffCpu.push_back(d.cpuSeconds);
        ssPeak = std::max(ssPeak, s.peakKb);
        diffPeak = std::max(diffPeak, d.peakKb);
      }
      const double ssTime = Median(ssTimes), diffTime = Median(diffTimes);
      const double ssCpuTime = Median(ssCpu), diffCpuTime = Median(diffCpu);
      std::printf("%9.0f %7.1f%% %8.3f %8.3f %6.2f %8.3f %8.3f %6.2f %8.1f %8.1f %9ld %9ld\n",
                  lines, percent, ssTime, diffTime, ssTime / diffTime, ssCpuTime, diffCpuTime,
                  ssCpuTime / diffCpuTime, ssPeak / 1024.0, diffPeak / 1024.0, SsEdits(ssOut),
                  DiffEdits(diffOut));
      std::fflush(stdout);
    }
  }
  const fs::path left = work / "left.txt", right = work / "right.txt";
  const fs::path ssOut = work / "ss.out", diffOut = work / "diff.out", gitOut = work / "git.out";
  auto ssArgs = [&] {
    return std::vector<std::string>{
        ss.string(), "Diff", WindowsPath(left),         WindowsPath(right),
        "-I-",       "-Ds",  "-O@" + WindowsPath(ssOut)};
  };
  auto gitArgs = [&] {
    return std::vector<std::string>{
        git, "diff", "--no-index", "--no-color", "--no-ext-diff", left.string(), right.string()};
  };

  if (pathological && fs::exists(git)) {
    std::printf("\n%-22s %8s %8s %6s %8s %6s %8s %8s %8s %9s %9s %9s\n", "pathological pair",
                "SS wall", "git", "ratio", "diff", "ratio", "SS MB", "git MB", "diff MB",
                "SS edits", "git", "diff");
    const struct {
      const char* name;
      std::size_t distinct;
    } pairs[] = {{"100,000 of 64 lines", 64}, {"100,000 none common", 0}};
    for (const auto& pair : pairs) {
      MakeAwkwardPair(100000, pair.distinct, left, right);
      std::vector<double> ssTimes, gitTimes, diffTimes;
      long ssPeak = 0, gitPeak = 0, diffPeak = 0;
      for (int run = 0; run < runs; ++run) {
        const TMeasure s = Run(ssArgs(), work / "ss.stdout");
        const TMeasure g = Run(gitArgs(), gitOut);
        const TMeasure d = Run({diff, left.string(), right.string()}, diffOut);
        if (s.exitCode != 0 || g.exitCode > 1 || d.exitCode > 1) {
          std::fprintf(stderr, "a run failed: SS.EXE %d, git %d, diff %d\n", s.exitCode, g.exitCode,
                       d.exitCode);
          return 1;
        }
        ssTimes.push_back(s.seconds);
        gitTimes.push_back(g.seconds);
        diffTimes.push_back(d.seconds);
        ssPeak = std::max(ssPeak, s.peakKb);
        gitPeak = std::max(gitPeak, g.peakKb);
        diffPeak = std::max(diffPeak, d.peakKb);
      }
      const double ssTime = Median(ssTimes), gitTime = Median(gitTimes),
                   diffTime = Median(diffTimes);
      std::printf("%-22s %8.3f %8.3f %6.2f %8.3f %6.2f %8.1f %8.1f %8.1f %9ld %9ld %9ld\n",
                  pair.name, ssTime, gitTime, ssTime / gitTime, diffTime, ssTime / diffTime,
                  ssPeak / 1024.0, gitPeak / 1024.0, diffPeak / 1024.0, SsEdits(ssOut),
                  GitEdits(gitOut), DiffEdits(diffOut));
      std::fflush(stdout);
    }
  }

  if (instructions && fs::exists(valgrind)) {
    MakePair(100000, 1, left, right);
    const long long ssCount = Instructions(valgrind, ssArgs(), work / "ss.stdout", work);
    const long long diffCount =
        Instructions(valgrind, {diff, left.string(), right.string()}, diffOut, work);
    std::printf(
        "\ninstructions, 100,000 lines with 1 %% changed: SS.EXE %lld, diff %lld, ratio %.3f\n",
        ssCount, diffCount, static_cast<double>(ssCount) / static_cast<double>(diffCount));
  }
  if (!keep) fs::remove_all(work);
  return 0;
}
