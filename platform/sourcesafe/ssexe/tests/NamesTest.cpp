// Names as Windows takes them: SS.EXE refuses what a working folder could not hold, says which
// rule a name breaks, never puts files into another project than the current one, and checks
// every local path of a Get before it writes the first file.

#include <fstream>

#include "SsExeFixture.h"

namespace sstest {
namespace {

class SsNamesTest : public SsExeTest {
 protected:
  void SetUp() override {
    SsExeTest::SetUp();
    CreateDatabase();
  }
  TRun Ok(const std::vector<std::string>& args) {
    const TRun run = SS(args);
    EXPECT_EQ(run.exitCode, 0) << args[0] << ": " << run.err;
    return run;
  }
  TRun Fails(const std::vector<std::string>& args) {
    const TRun run = SS(args);
    EXPECT_EQ(run.exitCode, 100) << args[0] << ": " << run.out;
    return run;
  }
};

TEST_F(SsNamesTest, NamesWindowsRefusesAreRefusedWithTheRule) {
  const struct {
    std::string name;
    const char* rule;
  } cases[] = {
      {"App.", "end in a dot or a blank"},
      {"App ", "end in a dot or a blank"},
      {"a*b", "cannot hold any of"},
      {"a?b", "cannot hold any of"},
      {"a|b", "cannot hold any of"},
      {"a\"b", "cannot hold any of"},
      {"a<b", "cannot hold any of"},
      {"a>b", "cannot hold any of"},
      {"CON", "name devices"},
      {"nul.txt", "name devices"},
      {"Com1", "name devices"},
      {std::string(256, 'x'), "at most 255 characters"},
      {"bad\xFFutf8", "valid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 20));
    const TRun run = Fails({"Create", "$/" + c.name});
    EXPECT_NE(run.err.find(c.rule), std::string::npos) << run.err;
  }
  EXPECT_EQ(Ok({"Dir", "$/"}).out, "$/:\n0 item(s)\n");
  // What Windows takes is taken: inner dots, a leading blank, names that only start like devices.
  for (const std::string& name :
       std::vector<std::string>{"a..b", " lead", "COM10", "Console", std::string(255, 'y')})
    Ok({"Create", "$/" + name});
}

TEST_F(SsNamesTest, PathsAreLimitedToWindowsLengthAndGetChecksEveryPathFirst) {
  // "$/" + 200 + "/" + 56 = 259 characters: the longest path there may be.
  const std::string project = "$/" + std::string(200, 'p');
  Ok({"Create", project});
  Ok({"Create", project + "/" + std::string(56, 's')});
  const TRun tooLong = Fails({"Create", project + "/" + std::string(57, 's')});
  EXPECT_NE(tooLong.err.find("at most 259 characters"), std::string::npos) << tooLong.err;

  // A root file that comes first, and a deep one whose local path is too long for Windows.
  WriteFile("C:\\Work\\a.txt", "a");
  Ok({"Add", "C:\\Work\\a.txt"});
  WriteFile("C:\\Work\\f.txt", "f");
  Ok({"CP", project});
  Ok({"Add", "C:\\Work\\f.txt"});
  fs::remove(Host("C:\\Work\\a.txt"));
  const std::string folder = "C:\\Work\\" + std::string(60, 'w');
  Ok({"Workfold", "$/", folder});
  const TRun get = Fails({"Get", "$/", "-R"});
  EXPECT_NE(get.err.find("Windows allows at most 259"), std::string::npos) << get.err;
  EXPECT_FALSE(FileExists(folder + "\\a.txt")) << "Get stopped midway";
}

TEST_F(SsNamesTest, NamesDifferingOnlyInCaseAreOneNameBeyondAsciiToo) {
  Ok({"Create", "$/Äb"});
  const TRun again = Fails({"Create", "$/äB"});
  EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;
  EXPECT_EQ(Ok({"CP", "$/äb"}).out, "Current project is $/Äb\n");
  WriteFile("C:\\Work\\Über.pas", "1");
  WriteFile("C:\\Work\\Sub\\über.pas", "2");
  Ok({"Add", "C:\\Work\\Über.pas"});
  Fails({"Add", "C:\\Work\\Sub\\über.pas"});
  EXPECT_EQ(Ok({"Dir"}).out, "$/Äb:\nÜber.pas\n1 item(s)\n");
}

TEST_F(SsNamesTest, AGoneCurrentProjectIsAnErrorNotTheRoot) {
  Ok({"Create", "$/App"});
  Ok({"CP", "$/App"});
  Ok({"Destroy", "$/App"});
  WriteFile("C:\\Work\\Main.pas", "x");
  const TRun add = Fails({"Add", "C:\\Work\\Main.pas"});
  EXPECT_NE(add.err.find("current project \"$/App\" no longer exists"), std::string::npos)
      << add.err;
  EXPECT_EQ(Ok({"Dir", "$/"}).out, "$/:\n0 item(s)\n");
  // A current project whose stored name ends in a blank is not trimmed to another one.
  Ok({"Create", "$/Lib"});
  Ok({"CP", "$/Lib"});
  const fs::path ini = Host("C:\\VSS\\users\\admin\\ss.ini");
  ASSERT_TRUE(fs::exists(ini));
  std::ofstream(ini, std::ios::trunc) << "Project = $/Lib \n";
  const TRun trimmed = Fails({"Add", "C:\\Work\\Main.pas"});
  EXPECT_NE(trimmed.err.find("\"$/Lib \" no longer exists"), std::string::npos) << trimmed.err;
  EXPECT_EQ(Ok({"Dir", "$/Lib"}).out, "$/Lib:\n0 item(s)\n");
  Ok({"CP", "$/Lib"});
  Ok({"Add", "C:\\Work\\Main.pas"});
}

}  // namespace
}  // namespace sstest
