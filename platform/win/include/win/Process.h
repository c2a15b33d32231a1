#pragma once
// Processes started by Windows command lines. No shell is ever involved: the command line is
// split by the Windows rules, its program is found by its Windows path and run directly.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/Errors.h"

namespace win {

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWDEFAULT = 10;

// Splits a command line into arguments as CommandLineToArgvW does: the program name (first
// argument) ends at the next blank, or at the closing quote when it starts with one, without any
// backslash rule; in the other arguments 2n backslashes before a quote give n backslashes and a
// quote mark, 2n+1 give n backslashes and a literal quote, a doubled quote inside a quoted part
// gives a literal quote, and an unbalanced quote runs to the end of the line.
std::vector<std::string> CommandLineToArgv(std::string_view commandLine);

// The argument as it must be written for CommandLineToArgv to give it back: unchanged when it
// holds no blank, tab, newline or quote and is not empty, else quoted with backslashes doubled
// where they precede a quote.
std::string QuoteArgument(std::string_view argument);
// The program (quoted when it holds blanks; it may not hold quotes) and the quoted arguments.
std::string BuildCommandLine(const std::vector<std::string>& arguments);

// How a process starts.
struct TStartupInfo {
  // The Windows folder the process starts in; empty means this process's current folder.
  std::string currentDirectory;
  // SW_HIDE starts it hidden, anything else normal; programs built on our class library read it
  // from QRV_SHOW ("hidden" or "normal").
  int showWindow = SW_SHOWNORMAL;
  // The high priority class; best effort on the host (a lower nice value when allowed).
  bool highPriority = false;
  // Changes to the inherited environment: a value sets a variable, nullopt removes it.
  std::map<std::string, std::optional<std::string>> environment;
};

// A started process. Releasing the object leaves the process running (like closing its handles)
// and still reaps it when it ends, so no zombie stays behind.
class TProcess {
 public:
  // Starts a command line. The program is the first argument, a Windows path: relative to the
  // current folder unless found beside this program or in the Windows folders, ".exe" added when it
  // has no extension, letters matched without regard to case; an unquoted program path with blanks
  // is tried at each blank as Windows does. nullptr and GetLastError() on failure
  // (ERROR_FILE_NOT_FOUND for a missing program, ERROR_DIRECTORY for a bad current folder,
  // ERROR_BAD_EXE_FORMAT for a file that cannot run).
  static std::unique_ptr<TProcess> Create(std::string_view commandLine,
                                          const TStartupInfo& startup = {});
  // Create, raising EOSError with "Can not run '<program>' - <system text>" on failure.
  static std::unique_ptr<TProcess> Start(std::string_view commandLine,
                                         const TStartupInfo& startup = {});

  ~TProcess();
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;

  DWORD ProcessId() const;
  // The Windows path of the program that runs.
  const std::string& ProgramPath() const;

  // Waits for the process to end: WAIT_OBJECT_0 when it has, WAIT_TIMEOUT when the time (in
  // milliseconds, or INFINITE) ran out.
  DWORD Wait(DWORD timeoutMs);
  // Waits until the process reports its first idle moment (SignalInputIdle) or has ended: 0 then,
  // WAIT_TIMEOUT when the time ran out first. Once idle, always 0.
  DWORD WaitForInputIdle(DWORD timeoutMs);
  // Kills the process and everything it started (its process group: a program started from
  // outside leads a new group that the programs it starts join; one started inside such a tree is
  // killed alone). ExitCode() then reports exitCode. False (ERROR_ACCESS_DENIED) when the process
  // had already ended.
  bool Terminate(DWORD exitCode);
  // STILL_ACTIVE while running; the exit status afterwards (128 + signal number for a process
  // killed by a signal other than through Terminate).
  DWORD ExitCode();

  struct TState;  // the host side: process id, wait handles, exit status

 private:
  explicit TProcess(std::unique_ptr<TState> state);
  std::unique_ptr<TState> state_;
};

// This process's identifier, as the system numbers processes (what TProcess::ProcessId gives the
// parent of a started program).
DWORD GetCurrentProcessId();

// Called by a program built on the class library at the first idle moment of its event loop;
// tells the parent waiting in WaitForInputIdle. Later calls do nothing. Harmless in a process not
// started by TProcess.
void SignalInputIdle();

}  // namespace win
