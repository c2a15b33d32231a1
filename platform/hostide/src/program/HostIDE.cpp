// The host IDE program:
//   HostIDE.exe [-host D3|D4|B4] [-macro <script> [-screenshots <folder>]] [<project or file>...]
//   HostIDE.exe -help    lists the commands of macro scripts
// Without a macro it runs as an IDE for a user; with one it plays the script and ends with exit
// code 0 when every step passed, 1 with the failed step's line and reason otherwise (2: bad
// command line). Offscreen when QT_QPA_PLATFORM=offscreen.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "IdeWindows.h"
#include "MacroRunner.h"
#include "MainWindow.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"
#include "win/Drives.h"

namespace {

// A script or folder given as a host path or as a Windows path.
std::filesystem::path HostPath(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return win::ToHostPath(path);
  return path;
}

int Usage(const std::string& why) {
  std::fprintf(stderr,
               "%s\nUsage: HostIDE [-host D3|D4|B4] [-macro <script> "
               "[-screenshots <folder>]] [<project or file>...]\n",
               why.c_str());
  return 2;
}

int Main(int argc, char** argv) {
  const hostide::THostVariant* host = hostide::FindHostVariant("D3");
  std::string macro, screenshots = ".";
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw hostide::EMacroError(arg + " needs a value");
      return argv[++i];
    };
    if (rtl::SameText(arg, "-host")) {
      std::string id = value();
      host = hostide::FindHostVariant(id);
      if (!host) return Usage("Unknown host " + id);
    } else if (rtl::SameText(arg, "-macro")) {
      macro = value();
    } else if (rtl::SameText(arg, "-screenshots")) {
      screenshots = value();
    } else if (rtl::SameText(arg, "-help")) {
      std::printf("Macro commands (one per line, # starts a comment):\n");
      for (const auto& verb : hostide::MacroVerbs()) std::printf("  %s\n", verb.Syntax.Help);
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("Unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }

  if (!macro.empty()) {
    std::ifstream in(HostPath(macro), std::ios::binary);
    if (!in) return Usage("Cannot read " + macro);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<hostide::TMacroStep> steps;
    try {
      steps = hostide::ParseMacroScript(text.str());
    } catch (const hostide::EMacroError& e) {
      std::fprintf(stderr, "%s: %s\n", macro.c_str(), e.Message().c_str());
      return 1;
    }
    hostide::TMacroRunner runner(*host, HostPath(screenshots));
    // The log of the run: each step with its result, on standard output.
    std::cout << host->Name << ": playing " << macro << " (" << steps.size() << " steps)"
              << std::endl;
    runner.SetLog(&std::cout);
    bool ok = runner.Run(steps);
    if (!ok) std::fprintf(stderr, "%s: %s\n", macro.c_str(), runner.Failure().c_str());
    std::cout << host->Name << ": " << (ok ? "every step passed" : "stopped at a failed step")
              << std::endl;
    return ok ? 0 : 1;
  }

  hostide::TIdeWindows ide(*host);
  ide.Start();
  for (const auto& file : files) {
    std::string path = win::ExpandWindowsPath(file);
    bool isProject = rtl::SameText(rtl::ExtractFileExt(path), host->ProjectExt);
    if (isProject ? !ide.Ide().OpenProject(path) : !ide.Ide().OpenFile(path))
      std::fprintf(stderr, "%s\n", ide.Ide().LastError().c_str());
  }
  vcl::Application()->Run();
  ide.Shutdown();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    return 1;
  }
}
