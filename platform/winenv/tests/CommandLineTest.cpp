// The winenv program's command line, parsed and run as a real process.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include "TempFolder.h"
#include "winenv/CommandLine.h"
#include "winenv/EnvironmentFiles.h"
#include "winenv/Locations.h"
#include "winenv/testing/TestEnvironment.h"

namespace fs = std::filesystem;

namespace winenv {
namespace {

// Starts from the bare command to pin the defaults, then sets many options at once, then takes
// single ones. The prefix comes before the options in some calls and last in another, so its
// position must not matter.
TEST(WinEnvCommandLine, OptionsMapOntoTheLayout) {
  TCommandLine plain = ParseCommandLine({"init", "/tmp/env"});
  EXPECT_EQ(plain.prefix, "/tmp/env");
  EXPECT_EQ(plain.options.host, "D3");
  EXPECT_TRUE(plain.options.sourceSafe && plain.options.registerServer && plain.options.database);
  EXPECT_FALSE(plain.options.demo);
  EXPECT_TRUE(plain.options.binDir.empty());

  // The host is given by its long name and stored as a short code: cbuilder4 becomes B4, which the
  // layout uses to choose folders and keys.
  TCommandLine all = ParseCommandLine({"init", "--demo", "--host", "cbuilder4", "--user", "Dana",
                                       "--bin", "/b", "--no-register", "env"});
  EXPECT_EQ(all.prefix, "env");
  EXPECT_TRUE(all.options.demo);
  EXPECT_EQ(all.options.host, "B4");
  EXPECT_EQ(all.options.user, "Dana");
  EXPECT_EQ(all.options.binDir, "/b");
  EXPECT_FALSE(all.options.registerServer);
  EXPECT_TRUE(all.options.database);

  // The capital letter is deliberate: the name is accepted in this spelling too.
  EXPECT_EQ(ParseCommandLine({"init", "p", "--host", "Delphi4"}).options.host, "D4");
  EXPECT_TRUE(ParseCommandLine({"init", "p", "--no-host"}).options.host.empty());
  TCommandLine bare = ParseCommandLine({"init", "p", "--no-sourcesafe"});
  // One option must clear all three flags, since neither the registration nor the database is
  // wanted without SourceSafe.
  EXPECT_FALSE(bare.options.sourceSafe || bare.options.registerServer || bare.options.database);
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
}

// Covers a missing command, an unknown one, a missing or surplus prefix, an option without its
// value or with a bad one, and pairs of options that contradict each other. The demo needs a
// database, hence its clash with --no-sourcesafe.
TEST(WinEnvCommandLine, MistakesAreUsageErrors) {
  const std::vector<std::vector<std::string>> mistakes{
      {},
      {"make", "p"},
      {"init"},
      {"init", "p", "q"},
      {"init", "p", "--host"},
      {"init", "p", "--host", "delphi7"},
      {"init", "p", "--user", ""},
      {"init", "p", "--frobnicate"},
      {"init", "p", "--host", "delphi4", "--no-host"},
      {"init", "p", "--demo", "--no-sourcesafe"},
  };
  for (const auto& arguments : mistakes) {
    std::string line;
    // Joined only for the failure message, to show which argument list was accepted.
    for (const auto& a : arguments) line += a + " ";
    EXPECT_THROW(ParseCommandLine(arguments), EUsageError) << line;
  }
}

// Runs the built program (a host program without a Windows name, so started the host's way) and
// gives its exit code.
int RunWinenv(std::vector<std::string> arguments) {
  const std::string program = (TestEnvironment::BinDir() / "winenv").string();
  // The program name becomes argv[0]. It is inserted before any pointer is taken, because
  // inserting can move the strings.
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  // posix_spawn finds the end of the arguments by this null pointer. The other entries point into
  // arguments, which must stay unchanged until the call returns.
  argv.push_back(nullptr);
  pid_t child = 0;
  // A real exit code lies between 0 and 255, so -1 can stand for a program that did not start or,
  // below, one ended by a signal.
  if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return -1;
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WinEnvCommandLine, ProgramLaysOutAnEnvironmentAndRefusesAUsedFolder) {
  TTempFolder root;
  // With an empty path, prefix would become the relative folder env in the current directory.
  ASSERT_FALSE(root.Path().empty());
  const fs::path prefix = root.Path() / "env";

  EXPECT_EQ(RunWinenv({"init", prefix.string(), "--no-host", "--no-database", "--bin",
                       TestEnvironment::BinDir().string()}),
            0);
  EXPECT_TRUE(fs::is_regular_file(prefix / "registry" / "HKEY_LOCAL_MACHINE.reg"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "drive_c" / "Program Files" / "Microsoft Visual Studio" /
                                  "Common" / "VSS" / "win32" / "SSAPI.DLL"));
  EXPECT_TRUE(fs::is_regular_file(prefix / kReadMeFile));

  // The time stamp shows that the refused second run did not rewrite the file.
  const auto before = fs::last_write_time(prefix / kReadMeFile);
  // The arguments are valid here, so the refusal comes from the layout and gives 1. The unknown
  // option below is rejected while parsing, before the folder matters, and gives 2.
  EXPECT_EQ(RunWinenv({"init", prefix.string(), "--no-host"}), 1);
  EXPECT_EQ(fs::last_write_time(prefix / kReadMeFile), before);
  EXPECT_EQ(RunWinenv({"init", prefix.string(), "--bogus"}), 2);
}

}  // namespace
}  // namespace winenv
