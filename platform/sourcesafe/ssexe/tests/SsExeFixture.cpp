/*
 * Gives each test its own drive C: in a temp folder and runs the real SS.EXE against it. SetUp
 * makes the folder, root_, and points the platform functions at it, so Host and the file helpers
 * work only after it. CreateDatabase fills login_, which both ways of starting SS.EXE hand to the
 * child. SS builds on StartSS: it waits for the child and reads ss.out and ss.err from root_,
 * files that the next start overwrites. TearDown deletes the whole folder.
 */
#include "SsExeFixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "sourcesafe/Engine.h"
#include "win/Drives.h"
#include "win/Environment.h"
#include "win/Files.h"
#include "win/Process.h"

extern char** environ;

namespace sstest {

namespace {

// A file that cannot be opened gives an empty string and no error.
std::string ReadHost(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

fs::path SsExePath() {
  const char* dir = std::getenv("QRV_BIN_DIR");
  // An unset or empty QRV_BIN_DIR falls back to the folder of the test program. c_str() gives both
  // branches one type, and its temporary lives until the path is built.
  return fs::path(dir && *dir ? dir : fs::read_symlink("/proc/self/exe").parent_path().c_str()) /
         "SS.EXE";
}

void SsExeTest::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "qrv-ssexe-XXXXXX").string();
  // mkdtemp writes the final name over the XXXXXX in place, so root_ is taken from pattern
  // afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  root_ = pattern;
  // Set here for calls within this process; QRV_PREFIX carries the same folder to the children,
  // since StartSS copies environ.
  win::SetEnvironmentPrefix(root_);
  ::setenv("QRV_PREFIX", root_.c_str(), 1);
  fs::create_directories(root_ / "drive_c" / "Work");
  ASSERT_TRUE(win::SetCurrentDir("C:\\Work"));
}

void SsExeTest::TearDown() {
  std::error_code error;
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, error);
  // Deleting an entry needs write permission on its folder, so permissions are restored before
  // remove_all. Errors go into a code, so cleaning up does not throw.
  for (auto it = fs::recursive_directory_iterator(root_, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, error);
  }
  fs::remove_all(root_, error);
}

fs::path SsExeTest::Host(const std::string& windowsPath) const {
  return win::ToHostPath(windowsPath);
}

void SsExeTest::WriteFile(const std::string& windowsPath, std::string_view text) const {
  const fs::path host = Host(windowsPath);
  fs::create_directories(host.parent_path());
  std::error_code error;
  // A read-only file could not be truncated, so it is made writable first. For a new file this
  // fails, and the error is ignored.
  fs::permissions(host, fs::perms::owner_write, fs::perm_options::add, error);
  std::ofstream(host, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
}

std::string SsExeTest::ReadFile(const std::string& windowsPath) const {
  return ReadHost(Host(windowsPath));
}

bool SsExeTest::FileExists(const std::string& windowsPath) const {
  return fs::is_regular_file(Host(windowsPath));
}

void SsExeTest::CreateDatabase() {
  sourcesafe::TCreateOptions options;
  options.adminPassword = "admin";
  options.pwhashOpsLimit = 1;
  options.pwhashMemLimit = 8192;
  sourcesafe::TDatabase::Create(Host("C:\\VSS"), options);
  login_ = {{"SSDIR", "C:\\VSS"}, {"SSUSER", "Admin"}, {"SSPWD", "admin"}};
}

pid_t SsExeTest::StartSS(const std::vector<std::string>& args,
                         const std::map<std::string, std::optional<std::string>>& env) {
  std::map<std::string, std::string> variables;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::size_t eq = entry.find('=');
    // Splits at the first =, so a value may hold more of them.
    if (eq != std::string::npos) variables[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  using TOverrides = std::map<std::string, std::optional<std::string>>;
  // env comes second and wins: with SSPWD "admin" in login_ and "wrong" in env, the child sees
  // "wrong".
  for (const TOverrides* overrides : std::initializer_list<const TOverrides*>{&login_, &env}) {
    for (const auto& [name, value] : *overrides) {
      if (value) {
        variables[name] = *value;
      } else {
        variables.erase(name);
      }
    }
  }
  std::vector<std::string> envText;
  for (const auto& [name, value] : variables) envText.push_back(name + "=" + value);
  // These pointers lead into envText, which must not change until the spawn. argv depends on
  // argText in the same way.
  std::vector<char*> envp;
  for (std::string& entry : envText) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const std::string program = SsExePath().string();
  std::vector<std::string> argText{program};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argText) argv.push_back(arg.data());
  argv.push_back(nullptr);

  const fs::path outFile = root_ / "ss.out", errFile = root_ / "ss.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files and not pipes, so a child with much output cannot block while nobody reads.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  const std::string work = Host("C:\\Work").string();
  // The child starts in C:\Work: change there around the spawn.
  const fs::path previous = fs::current_path();
  // The current folder belongs to the whole process and the child inherits it, so it is put back
  // right after the spawn.
  fs::current_path(work);
  pid_t pid = 0;
  const int spawned =
      ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  fs::current_path(previous);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return -1;
  }
  return pid;
}

TRun SsExeTest::SS(const std::vector<std::string>& args,
                   const std::map<std::string, std::optional<std::string>>& env) {
  TRun run;
  const pid_t pid = StartSS(args, env);
  if (pid < 0) return run;
  const fs::path outFile = root_ / "ss.out", errFile = root_ / "ss.err";
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal gives 128 plus its number, for example 139 for signal 11, which
  // differs from the codes 0, 50 and 100.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadHost(outFile);
  run.err = ReadHost(errFile);
  return run;
}

int SsExeTest::RunWindowsCommandLine(const std::string& arguments) {
  const std::string program = win::ToWindowsPath(SsExePath());
  win::TStartupInfo startup;
  startup.currentDirectory = "C:\\Work";
  startup.showWindow = win::SW_HIDE;
  startup.environment = login_;
  // The arguments are appended as they are, so callers write their own quotes.
  auto process = win::TProcess::Start("\"" + program + "\" " + arguments, startup);
  process->Wait(win::INFINITE);
  return static_cast<int>(process->ExitCode());
}

}  // namespace sstest
