#include "win/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "SearchCandidates.h"
#include "rtl/Strings.h"
#include "win/Drives.h"
#include "win/EnvironmentVariables.h"
#include "win/Files.h"

namespace fs = std::filesystem;

namespace win {

namespace {

const char* const kIdleFdVariable = "QRV_IDLE_FD";
const char* const kShowVariable = "QRV_SHOW";
// The process group of a tree of started programs: the first program started from outside leads
// a new group, and what it starts joins that group, so terminating it ends the whole tree.
const char* const kGroupVariable = "QRV_PROCESS_GROUP";
constexpr std::size_t kGroupDigits = 10;

bool InsideStartedGroup() {
  const auto value = GetEnvironmentVariable(kGroupVariable);
  const pid_t group = ::getpgrp();
  return value && group > 1 && std::atol(value->c_str()) == group;
}

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, as poll wants them (-1 for no deadline).
int PollTimeout(const std::optional<Clock::time_point>& deadline) {
  if (!deadline) return -1;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  if (left <= 0) return 0;
  return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

std::optional<Clock::time_point> DeadlineAfter(DWORD timeoutMs) {
  if (timeoutMs == INFINITE) return std::nullopt;
  return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  const long fd = ::syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) {
    ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return static_cast<int>(fd);
  }
#endif
  (void)pid;
  return -1;
}

// Marks every descriptor from `from` on close-on-exec (async-signal-safe, used after fork).
void CloseOnExecFrom(int from, int upTo) {
#ifdef SYS_close_range
  if (::syscall(SYS_close_range, from, upTo, 4 /* CLOSE_RANGE_CLOEXEC */) == 0) return;
#endif
  for (int fd = from; fd <= upTo; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

bool HasExtension(const std::string& windowsPath) {
  const auto slash = windowsPath.find_last_of("\\/:");
  const auto dot = windowsPath.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

bool IsRegularFile(const fs::path& host) {
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The host file of a program name as CreateProcess finds it; ERROR_FILE_NOT_FOUND when missing.
std::optional<std::pair<std::string, fs::path>> FindProgram(std::string name) {
  if (name.empty()) return std::nullopt;
  if (!HasExtension(name)) name += ".exe";
  for (const std::string& candidate : detail::SearchCandidates(name, detail::TSearchFor::Program)) {
    try {
      const std::string full = ExpandWindowsPath(candidate);
      const fs::path host = ToHostPath(full);
      if (!IsRegularFile(host)) continue;
      try {
        return std::make_pair(ToWindowsPath(host), host);  // the letters as on disk
      } catch (const EOSError&) {
        return std::make_pair(full, host);
      }
    } catch (const EOSError&) {
      // An unmapped drive holds no program; the next candidate may.
    }
  }
  return std::nullopt;
}

// The child's environment; groupEntry receives the index of the group variable's entry.
std::vector<std::string> ChildEnvironment(const TStartupInfo& startup, int idleFd, bool newGroup,
                                          std::size_t& groupEntry) {
  std::map<std::string, std::string> environment = GetEnvironmentStrings();
  for (const auto& [name, value] : startup.environment) {
    for (auto it = environment.begin(); it != environment.end();) {
      if (rtl::SameText(it->first, name))
        it = environment.erase(it);
      else
        ++it;
    }
    if (value) environment[name] = *value;
  }
  environment[kShowVariable] = startup.showWindow == SW_HIDE ? "hidden" : "normal";
  environment[kIdleFdVariable] = std::to_string(idleFd);
  // A new group's number is the child's process id, written in by the child itself.
  environment[kGroupVariable] =
      newGroup ? std::string(kGroupDigits, '0') : std::to_string(::getpgrp());
  std::vector<std::string> entries;
  for (const auto& [name, value] : environment) {
    if (name == kGroupVariable) groupEntry = entries.size();
    entries.push_back(name + "=" + value);
  }
  return entries;
}

std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

struct TProcess::TState {
  pid_t pid = -1;
  int pidFd = -1;
  int idleFd = -1;  // our end of the idle signal socket
  bool reaped = false;
  int status = 0;
  bool terminated = false;
  DWORD terminateCode = 0;
  bool idle = false;
  bool ownGroup = false;  // the process leads its own group
  std::string program;

  // Collects the exit status when the process has ended; true once it has.
  bool Reap(bool block) {
    if (reaped) return true;
    for (;;) {
      const pid_t r = ::waitpid(pid, &status, block ? 0 : WNOHANG);
      if (r == pid) break;
      if (r == 0) return false;
      if (r < 0 && errno == EINTR) continue;
      status = 0;  // ECHILD: someone else collected it
      break;
    }
    reaped = true;
    if (pidFd >= 0) {
      ::close(pidFd);
      pidFd = -1;
    }
    return true;
  }

  // Waits for the end of the process or, with watchIdle, for the idle signal; true when either
  // came before the deadline.
  bool WaitFor(std::optional<Clock::time_point> deadline, bool watchIdle) {
    for (;;) {
      if (Reap(false)) return true;
      pollfd fds[2];
      int count = 0;
      if (pidFd >= 0) fds[count++] = {pidFd, POLLIN, 0};
      const bool idleWatched = watchIdle && idleFd >= 0;
      if (idleWatched) fds[count++] = {idleFd, POLLIN, 0};
      int timeout = PollTimeout(deadline);
      if (pidFd < 0)
        timeout = timeout < 0 ? 10 : std::min(timeout, 10);  // no pidfd: poll the child
      const int ready = count
                            ? ::poll(fds, static_cast<nfds_t>(count), timeout)
                            : (std::this_thread::sleep_for(std::chrono::milliseconds(timeout)), 0);
      if (ready < 0 && errno != EINTR) return Reap(false);
      if (idleWatched && ready > 0 && (fds[count - 1].revents & (POLLIN | POLLHUP | POLLERR))) {
        char byte = 0;
        const ssize_t n = ::read(idleFd, &byte, 1);
        if (n == 1) {
          idle = true;
          return true;
        }
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
          // The child gave its end away without a signal; only its end is left to wait for.
          ::close(idleFd);
          idleFd = -1;
        }
      }
      if (Reap(false)) return true;
      if (deadline && Clock::now() >= *deadline) return false;
    }
  }
};

TProcess::TProcess(std::unique_ptr<TState> state) : state_(std::move(state)) {}

TProcess::~TProcess() {
  if (state_->idleFd >= 0) ::close(state_->idleFd);
  if (state_->Reap(false)) return;
  // Released while running: the process goes on, and a thread collects its status when it ends.
  const pid_t pid = state_->pid;
  const int pidFd = state_->pidFd;
  std::thread([pid, pidFd] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (pidFd >= 0) ::close(pidFd);
  }).detach();
}

std::unique_ptr<TProcess> TProcess::Create(std::string_view commandLine,
                                           const TStartupInfo& startup) {
  std::vector<std::string> argv =
      commandLine.empty() ? std::vector<std::string>{} : CommandLineToArgv(commandLine);
  if (argv.empty() || argv[0].empty()) {
    FailWith(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // The program: an unquoted path with blanks is tried at every blank, shortest first.
  std::optional<std::pair<std::string, fs::path>> program;
  if (commandLine.front() != '"') {
    for (std::size_t end = 0; !program && end <= commandLine.size(); ++end) {
      if (end == commandLine.size() || commandLine[end] == ' ' || commandLine[end] == '\t') {
        if (end == 0) continue;
        program = FindProgram(std::string(commandLine.substr(0, end)));
      }
    }
  } else {
    program = FindProgram(argv[0]);
  }
  if (!program) {
    FailWith(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }

  fs::path hostFolder;
  try {
    const std::string folder =
        startup.currentDirectory.empty() ? GetCurrentDir() : startup.currentDirectory;
    hostFolder = HostPathOf(folder);
  } catch (const EOSError&) {
    FailWith(ERROR_DIRECTORY);
    return nullptr;
  }
  struct stat folderStat {};
  if (::stat(hostFolder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode)) {
    FailWith(ERROR_DIRECTORY);
    return nullptr;
  }

  int idle[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, idle) != 0) {
    FailWithErrno();
    return nullptr;
  }
  int execError[2];
  if (::pipe2(execError, O_CLOEXEC) != 0) {
    const int error = errno;
    ::close(idle[0]);
    ::close(idle[1]);
    FailWithErrno(error);
    return nullptr;
  }

  const bool newGroup = !InsideStartedGroup();
  std::size_t groupEntry = 0;
  std::vector<std::string> environment = ChildEnvironment(startup, idle[1], newGroup, groupEntry);
  std::vector<char*> envp = CStrings(environment);
  char* groupDigits = envp[groupEntry] + std::strlen(kGroupVariable) + 1;
  std::vector<char*> args = CStrings(argv);
  const std::string hostProgram = program->second.string();
  const std::string hostCwd = hostFolder.string();
  const int idleChildFd = idle[1];
  const bool highPriority = startup.highPriority;
  rlimit files{};
  const int maxFd = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY &&
                            files.rlim_cur < 65536
                        ? static_cast<int>(files.rlim_cur)
                        : 65536;

  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child: only async-signal-safe calls from here to exec.
    if (newGroup) {
      ::setpgid(0, 0);
      for (long id = ::getpid(), i = static_cast<long>(kGroupDigits) - 1; i >= 0; --i, id /= 10)
        groupDigits[i] = static_cast<char>('0' + id % 10);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    if (highPriority) ::setpriority(PRIO_PROCESS, 0, -5);  // refused without the right: ignored
    int error = 0;
    if (::chdir(hostCwd.c_str()) != 0) error = errno;
    if (!error) {
      // Nothing but stdin, stdout, stderr and the idle signal is inherited.
      CloseOnExecFrom(3, idleChildFd - 1);
      CloseOnExecFrom(idleChildFd + 1, maxFd);
      ::fcntl(idleChildFd, F_SETFD, 0);
      ::execve(hostProgram.c_str(), args.data(), envp.data());
      error = errno;
    }
    ssize_t ignored = ::write(execError[1], &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }
  const int forkError = errno;
  ::close(idle[1]);
  ::close(execError[1]);
  if (pid < 0) {
    ::close(idle[0]);
    ::close(execError[0]);
    FailWithErrno(forkError);
    return nullptr;
  }
  if (newGroup) ::setpgid(pid, pid);  // also here, so a Terminate right away finds the group

  auto state = std::make_unique<TState>();
  state->pid = pid;
  state->ownGroup = newGroup;
  state->pidFd = OpenPidFd(pid);
  state->idleFd = idle[0];
  state->program = program->first;

  int childError = 0;
  ssize_t n;
  while ((n = ::read(execError[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
  }
  ::close(execError[0]);
  if (n > 0) {
    state->Reap(true);
    ::close(state->idleFd);
    FailWith(childError == ENOEXEC || childError == ENOENT ? ERROR_BAD_EXE_FORMAT
                                                           : ErrnoToWindowsError(childError));
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return std::unique_ptr<TProcess>(new TProcess(std::move(state)));
}

std::unique_ptr<TProcess> TProcess::Start(std::string_view commandLine,
                                          const TStartupInfo& startup) {
  auto process = Create(commandLine, startup);
  if (!process) {
    const DWORD code = GetLastError();
    const auto argv = CommandLineToArgv(commandLine);
    const std::string program = argv.empty() ? std::string() : argv[0];
    throw EOSError("Can not run '" + program + "' - " + SysErrorMessage(code), code);
  }
  return process;
}

DWORD TProcess::ProcessId() const { return static_cast<DWORD>(state_->pid); }

const std::string& TProcess::ProgramPath() const { return state_->program; }

DWORD TProcess::Wait(DWORD timeoutMs) {
  return state_->WaitFor(DeadlineAfter(timeoutMs), false) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

DWORD TProcess::WaitForInputIdle(DWORD timeoutMs) {
  if (state_->idle || state_->reaped) return 0;
  return state_->WaitFor(DeadlineAfter(timeoutMs), true) ? 0 : WAIT_TIMEOUT;
}

bool TProcess::Terminate(DWORD exitCode) {
  if (state_->Reap(false)) return FailWith(ERROR_ACCESS_DENIED);
  if (state_->ownGroup) ::kill(-state_->pid, SIGKILL);
  ::kill(state_->pid, SIGKILL);
  state_->Reap(true);
  state_->terminated = true;
  state_->terminateCode = exitCode;
  return true;
}

DWORD TProcess::ExitCode() {
  if (!state_->Reap(false)) return STILL_ACTIVE;
  if (state_->terminated) return state_->terminateCode;
  const int status = state_->status;
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return 128 + static_cast<DWORD>(WTERMSIG(status));
  return 0;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

void SignalInputIdle() {
  static std::once_flag once;
  std::call_once(once, [] {
    const auto value = GetEnvironmentVariable(kIdleFdVariable);
    if (!value) return;
    // The variable is ours alone: programs this one starts must not take it for their own.
    SetEnvironmentVariable(kIdleFdVariable, std::nullopt);
    char* end = nullptr;
    const long fd = std::strtol(value->c_str(), &end, 10);
    if (end == value->c_str() || *end || fd < 3 || fd > INT_MAX) return;
    struct stat st {};
    if (::fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) return;
    const char byte = 'i';
    ::send(static_cast<int>(fd), &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(static_cast<int>(fd));
  });
}

}  // namespace win
