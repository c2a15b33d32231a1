#include "win/Shell.h"

#include <gmock/gmock.h>

#include "WinSysTestSupport.h"
#include "win/EnvironmentVariables.h"
#include "win/Registry.h"

namespace win::testing {
namespace {

using ::testing::HasSubstr;

class ShellTest : public WinSysTest {
 protected:
  void SetUp() override {
    WinSysTest::SetUp();
    Install("proc_child", "Tools/Child.exe");
    Classes("\\.txt", "txtfile");
    Classes("\\txtfile\\shell\\open\\command",
            "\"C:\\Tools\\Child.exe\" report C:\\opened.txt \"%1\" %*");
    Classes("\\.pas", "DelphiUnit");
    Classes("\\DelphiUnit\\shell", "edit");  // the default verb
    Classes("\\DelphiUnit\\shell\\edit\\command",
            "%QRV_TOOLS%\\Child.exe report C:\\edited.txt %1");
    Classes("\\http\\shell\\open\\command", "C:\\Tools\\Child.exe report C:\\url.txt %1");
    Classes("\\.gone", "gonefile");
    Classes("\\gonefile\\shell\\open\\command", "C:\\Tools\\Missing.exe %1");
    SetEnvironmentVariable("QRV_TOOLS", "C:\\Tools");
  }
  void TearDown() override {
    SetEnvironmentVariable("QRV_TOOLS", std::nullopt);
    WinSysTest::TearDown();
  }

  static void Classes(const std::string& key, const std::string& value) {
    TRegistry registry;
    registry.SetRootKey(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteString("", value);
  }

  // Runs the verb, waits for the started program and gives its report.
  std::string OpenAndReport(const std::string& file, const std::string& report,
                            const std::string& parameters = {}) {
    TShellExecuteInfo info;
    info.file = file;
    info.parameters = parameters;
    if (!ShellExecuteEx(info)) return "failed with " + std::to_string(GetLastError());
    if (!info.process) return "no process";
    info.process->Wait(20000);
    return ReadHostFile(driveC_ / report);
  }
};

TEST_F(ShellTest, OpensFilesAndAddressesWithTheirRegisteredHandlers) {
  MakeFile("Docs/Read Me.TXT", "text");
  MakeFile("Work/Main.pas", "unit Main;");
  EXPECT_THAT(OpenAndReport("c:\\docs\\read me.txt", "opened.txt", "/p"),
              HasSubstr("arg=report\narg=C:\\opened.txt\narg=C:\\docs\\read me.txt\narg=/p\n"));
  // The default verb of the class, a command with an environment variable and an unquoted %1.
  EXPECT_THAT(OpenAndReport("C:\\Work\\Main.pas", "edited.txt"),
              HasSubstr("arg=C:\\edited.txt\narg=C:\\Work\\Main.pas\n"));
  // An address is always one argument: a quote in it cannot add arguments of its own.
  EXPECT_THAT(OpenAndReport("http://example.com/a b?x=\" /evil", "url.txt"),
              HasSubstr("arg=C:\\url.txt\narg=http://example.com/a b?x=%22 /evil\n"));
  // A folder's trailing backslash cannot escape the quote around "%1".
  Classes("\\Directory\\shell\\open\\command",
          "C:\\Tools\\Child.exe report C:\\folder.txt \"%1\" next");
  EXPECT_THAT(OpenAndReport("C:\\Docs\\", "folder.txt"), HasSubstr("arg=C:\\Docs\\\narg=next\n"));
}

TEST_F(ShellTest, WindowsStyleResults) {
  MakeFile("Docs/a.txt");
  MakeFile("Docs/a.xyz");
  MakeFile("Docs/a.gone");
  EXPECT_GT(ShellExecute("open", "C:\\Docs\\a.txt"), 32);
  EXPECT_GT(ShellExecute("", "C:\\Tools\\Child.exe", "exit 0"), 32);  // programs run directly
  struct Case {
    const char* file;
    int result;
    DWORD error;
  };
  const Case cases[] = {
      {"C:\\Docs\\missing.txt", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"C:\\Docs\\a.xyz", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
      {"ftp://host/x", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
      {"C:\\Docs\\a.gone", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},  // the handler is missing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShellExecute("open", c.file), c.result) << c.file;
    TShellExecuteInfo info;
    info.file = c.file;
    EXPECT_FALSE(ShellExecuteEx(info)) << c.file;
    EXPECT_EQ(GetLastError(), c.error) << c.file;
    EXPECT_EQ(info.process, nullptr);
  }
  EXPECT_EQ(ShellExecute("print", "C:\\Docs\\a.txt"), SE_ERR_NOASSOC);
}

// A bare program name ("WinHlp32") is a program searched in the Windows folders, as Windows does.
TEST_F(ShellTest, BareProgramNamesAreFoundInTheWindowsFolder) {
  Install("proc_child", "WINDOWS/HelpView.exe");
  EXPECT_THAT(OpenAndReport("helpview", "bare.txt", "report C:\\bare.txt Quorx.hlp"),
              HasSubstr("arg=C:\\bare.txt\narg=Quorx.hlp\n"));
  EXPECT_EQ(ShellExecute("open", "NoSuchViewer", "x"), SE_ERR_FNF);
}

}  // namespace
}  // namespace win::testing
