// A child program for the process tests. Commands:
//   exit <code>                      ends with the code
//   sleep <ms> [code]                sleeps, then ends with the code (0)
//   idle <delay ms> <then ms>        reports its first idle moment after a delay, twice, then
//   sleeps report <windows file> [VAR...]   writes its current folder, arguments and variables to a
//   file family <windows file> <ms>       starts a copy of itself that sleeps, writes its process
//   id
//                                    to the file, then sleeps
//   anything else                    writes its arguments, one a line, into the file that
//                                    PROC_CHILD_ARGS names (when set) and ends with 2
// With QRV_VIEWER_LOG set it is a viewer instead: it appends each file named by its arguments and
// that file's content to the log, reports its first idle moment and stays a while.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "win/EnvironmentVariables.h"
#include "win/Files.h"
#include "win/Module.h"
#include "win/Process.h"

namespace {

void SleepMs(const char* ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (auto log = win::GetEnvironmentVariable("QRV_VIEWER_LOG")) {
    for (int i = 1; i < argc; ++i) {
      const std::string text = "file=" + std::string(argv[i]) + "\n" +
                               win::ReadFileText(argv[i]).value_or("<unreadable>") + "\n";
      if (!win::AppendFileText(*log, text)) return 3;
    }
    win::SignalInputIdle();
    SleepMs("300");
    return 0;
  }
  const std::string command = argv[1];
  if (command == "exit" && argc == 3) return std::atoi(argv[2]);
  if (command == "sleep" && argc >= 3) {
    SleepMs(argv[2]);
    return argc > 3 ? std::atoi(argv[3]) : 0;
  }
  if (command == "idle" && argc == 4) {
    SleepMs(argv[2]);
    win::SignalInputIdle();
    win::SignalInputIdle();  // only the first counts
    SleepMs(argv[3]);
    return 0;
  }
  if (command == "report" && argc >= 3) {
    std::string text = "cwd=" + win::GetCurrentDir() + "\n";
    for (int i = 0; i < argc; ++i) text += "arg=" + std::string(argv[i]) + "\n";
    for (int i = 3; i < argc; ++i)
      text += std::string(argv[i]) + "=" +
              win::GetEnvironmentVariable(argv[i]).value_or("<unset>") + "\n";
    return win::WriteFileText(argv[2], text) ? 0 : 3;
  }
  if (command == "family" && argc == 4) {
    auto child = win::TProcess::Create(
        win::BuildCommandLine({win::GetModuleFileName(nullptr), "sleep", argv[3]}));
    if (!child) return 4;
    if (!win::WriteFileText(argv[2], std::to_string(child->ProcessId()))) return 5;
    SleepMs(argv[3]);
    return 0;
  }
  if (auto file = win::GetEnvironmentVariable("PROC_CHILD_ARGS")) {
    std::string text;
    for (int i = 1; i < argc; ++i) text += std::string(argv[i]) + "\n";
    win::WriteFileText(*file, text);
  }
  return 2;
}
