// The difference window on a pair of 1,000,000-line files with 1 % of the lines inserted, deleted
// or changed (a third each), whole runs timed against a named peer in the same process:
//   SS.EXE Diff            the peer: SS.EXE's Diff of the pair into its output file
//   command to window      what the view commands do: the same SS.EXE run, then the difference
//                          window made (both files loaded, the output applied, the highlighters
//                          built) and shown with both panes painted
// The window's own share is the time from SS.EXE's end to the painted window in the same run (and,
// less exactly, the difference of the two medians); the goal is that it adds at most what
// SS.EXE takes. The peak memory of the window (resident set, measured afresh before it is made)
// is given against the two files' size.
// Run from the release build: bin/bench_diffwindow [--lines N] [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "addin/core/Globals.h"
#include "addin/core/Singleton.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/sourcesafe/QRVCommandRunner.h"
#include "addin/viewers/TDiffOutput.h"
#include "addin/viewers/TFrmFileDiff.h"
#include "addin/viewers/TQRVViewCommands.h"
#include "addin/viewers/TSyntaxLines.h"
#include "support/Median.h"
#include "vcl/Forms.h"
#include "win/Drives.h"
#include "win/Environment.h"
#include "win/Files.h"
#include "win/Module.h"
#include "win/Registry.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kSSExe = "C:\\VSS\\SS.EXE";
constexpr const char* kLeft = "C:\\Work\\Left.pas";
constexpr const char* kRight = "C:\\Work\\Right.pas";
constexpr const char* kOutput = "C:\\Work\\Diff.txt";

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

using qrv::bench::Median;

// The process's peak resident set in KiB since the last reset.
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void MakePair(int lines) {
  std::mt19937 random(1000003);
  std::string left, right;
  left.reserve(static_cast<std::size_t>(lines) * 40);
  right.reserve(static_cast<std::size_t>(lines) * 40);
  for (int i = 1; i <= lines; ++i) {
    const std::string line = "  Value" + std::to_string(i) + " := Compute(" +
                             std::to_string(random() % 100000) + ");\r\n";
    left += line;
    switch (random() % 300) {
      case 0:  // inserted
        right += "  Inserted" + std::to_string(i) + ";\r\n";
        right += line;
        break;
      case 1:  // deleted
        break;
      case 2:  // changed
        right += "  Changed" + std::to_string(i) + " := 0;\r\n";
        break;
      default:
        right += line;
    }
  }
  if (!win::WriteFileText(kLeft, left) || !win::WriteFileText(kRight, right)) std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  int lines = 1000000, runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--lines") lines = std::atoi(argv[i + 1]);
    if (option == "--runs") runs = std::atoi(argv[i + 1]);
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const fs::path prefix =
      fs::temp_directory_path() / ("qrv-bench-diffwindow-" + std::to_string(getpid()));
  fs::create_directories(prefix);
  win::SetEnvironmentPrefix(prefix);
  win::ForceDirectories("C:\\VSS");
  win::ForceDirectories("C:\\Work");
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  fs::copy_file(bin / "SS.EXE", win::ToHostPath(kSSExe));
  fs::permissions(win::ToHostPath(kSSExe), fs::status(bin / "SS.EXE").permissions());
  MakePair(lines);
  // The add-in installed with its syntax file, as the environment tool installs it.
  win::ForceDirectories("C:\\Quorvane");
  fs::copy_file(bin / "Syntax.ini", win::ToHostPath("C:\\Quorvane\\Syntax.ini"));
  {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    registry.OpenKey("\\" + qrv::QRVGlobals()->RegRoot, true);
    registry.WriteString("PATH", "C:\\Quorvane");
  }
  const double size = static_cast<double>(win::FileSize(kLeft) + win::FileSize(kRight));

  qrv::TQRVViewCommands commands;  // the arguments as the view commands build them
  const std::string arguments = commands.DiffArguments(kLeft, kRight, kOutput);
  std::vector<double> peer, window, own;
  long peak = 0;
  int rows = 0, entries = 0;
  for (int run = 0; run < runs; ++run) {
    auto started = Clock::now();
    qrv::RunCommandLine(kSSExe, arguments);
    peer.push_back(Seconds(started));

    ResetPeak();
    started = Clock::now();
    qrv::RunCommandLine(kSSExe, arguments);
    const auto diffed = Clock::now();
    auto form = qrv::QRVFormFactory()->CreateFrmFileDiff(kLeft, kRight, kOutput, "left", "right");
    form->Show();
    form->lbLeftPane->Repaint();
    form->lbRightPane->Repaint();
    vcl::Application()->ProcessMessages();
    window.push_back(Seconds(started));
    own.push_back(Seconds(diffed));
    peak = std::max(peak, PeakKiB());
    rows = form->lbLeftPane->Count();

    entries = form->DiffCount;
  }
  // The window's steps on their own: loading both files, applying the output, the highlighters.
  std::vector<double> read, load, apply, syntax, syntaxEnd;
  for (int run = 0; run < runs; ++run) {
    qrv::TDiffRows left, right;
    auto started = Clock::now();
    win::ReadLargeFileText(kLeft);
    win::ReadLargeFileText(kRight);
    read.push_back(Seconds(started));
    started = Clock::now();
    left.LoadFile(kLeft);
    right.LoadFile(kRight);
    load.push_back(Seconds(started));
    started = Clock::now();
    const std::string output = win::ReadFileText(kOutput).value_or("");
    qrv::ApplyDiffOutput(output, qrv::TDiffKeywords::Make("Change", "Ins", "Del"), left, right);
    apply.push_back(Seconds(started));
    started = Clock::now();
    qrv::TSyntaxLines leftSyntax(kLeft, left), rightSyntax(kRight, right);
    syntax.push_back(Seconds(started));
    // Rows are classified as far down as they are shown: the last row costs the whole pass.
    started = Clock::now();
    leftSyntax.Runs(left.Count() - 1);
    rightSyntax.Runs(right.Count() - 1);
    syntaxEnd.push_back(Seconds(started));
  }
  const double ss = Median(peer), total = Median(window);
  std::printf("pair: %d lines each side, %.1f MB together; %d rows, %d difference entries\n", lines,
              size / 1e6, rows, entries);
  std::printf("SS.EXE Diff (peer)      median %.3f s\n", ss);
  std::printf("command to window       median %.3f s  (less the peer: %.3f s = %.2f x SS.EXE)\n",
              total, total - ss, (total - ss) / ss);
  std::printf("window's own share      median %.3f s = %.2f x SS.EXE  (timed after SS.EXE ended)\n",
              Median(own), Median(own) / ss);
  std::printf(
      "  steps on their own: reading both files %.3f s; reading and splitting them into rows "
      "%.3f s; applying the output %.3f s; syntax highlighters made %.3f s, the whole pass when "
      "scrolled to the last row %.3f s\n",
      Median(read), Median(load), Median(apply), Median(syntax), Median(syntaxEnd));
  std::printf("peak resident set       %.1f MB = %.2f x the two files\n", peak / 1024.0,
              peak * 1024.0 / size);
  qrv::DestroySingletonRegistry();
  std::error_code ignored;
  fs::remove_all(prefix, ignored);
  return 0;
}
