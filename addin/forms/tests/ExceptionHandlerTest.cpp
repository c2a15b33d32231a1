// The error report: which errors the add-in shows itself and which go on to the previous handler,
// the log entries it writes, the install folder and log size at start, the map-file details in
// the dialog, Cancel during the search, and a report that fails itself.
//
// The add-in's code is linked into this test program, so "the add-in's module" is the program:
// errors raised here are the add-in's own, errors raised in the runtime library are another
// module's. A small map file placed where the handler looks gives the fault address a place.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "addin/core/tests/CoreTestSupport.h"
#include "addin/forms/TFrmScanDebug.h"
#include "addin/forms/TQRVExceptionHandler.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/Menus.h"
#include "vcl/Messages.h"
#include "vcl/RobotGTest.h"
#include "win/Files.h"
#include "win/Module.h"
#include "win/Registry.h"

namespace qrv {
namespace {

constexpr const char* kFolder = "C:\\Program Files\\Quorvane";

std::string Hex8(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(value));
  return text;
}

// The address of an exception raised in this program, as the program's map file gives it.
std::uint32_t MapAddressOf(const rtl::Exception& e) {
  const win::TModuleInfo module = *win::ModuleFromAddress(e.ExceptAddr());
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(e.ExceptAddr()) -
                                    reinterpret_cast<std::uintptr_t>(module.base) - 0x1000);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

class ExceptionHandlerTest : public testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    WriteRoot("PATH", kFolder);
    vcl::Application()->OnException = [this](rtl::TObject* sender, rtl::Exception& e) {
      passedOn.push_back((sender ? sender->ClassName() : std::string("nil")) + ": " + e.Message());
    };
  }
  void TearDown() override {
    CoreTest::TearDown();  // the handler goes and gives the event back
    vcl::Application()->OnException = nullptr;
  }

  static void WriteRoot(const std::string& name, const std::string& value) {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\" + QRVGlobals()->RegRoot, true));
    registry.WriteString(name, value);
  }
  static std::string ModuleName() { return rtl::ExtractFileName(win::GetModuleFileName(nullptr)); }
  // A map that places Address in unit Probe.cpp, line 42, function qrv::Probe().
  static void WriteMap(std::uint32_t address) {
    ASSERT_TRUE(win::ForceDirectories(kFolder));
    const std::string at = Hex8(address);
    ASSERT_TRUE(win::WriteFileText(
        std::string(kFolder) + "\\" + ModuleName() + ".map",
        "\r\nDetailed map of segments\r\n\r\n  Address         Publics by Value\r\n\r\n"
        " 0001:" +
            at +
            "       qrv::Probe()\r\n"
            "\r\nLine numbers for Probe(Probe.cpp) segment .text\r\n\r\n"
            "    42 0001:" +
            at + "\r\n"));
  }
  static std::string Log() {
    return win::ReadFileText(std::string(kFolder) + "\\QRVDebug.txt").value_or("");
  }

  // What the dialog showed in its report state.
  struct TShown {
    std::string caption, message;
    std::vector<std::string> details;
    bool detailsOpen = false;
  };
  // The robot answers the dialog: notes what it shows, opens the details, presses OK.
  void ExpectDialog(vcl::TTestRobot& robot, TShown& shown) {
    robot.ExpectForm("TFrmScanDebug", [&shown](vcl::TCustomForm& form) {
      auto& dialog = dynamic_cast<TFrmScanDebug&>(form);
      shown.caption = dialog.Caption();
      shown.message = dialog.lblError->Caption();
      EXPECT_TRUE(dialog.btnDetails->Enabled());
      EXPECT_FALSE(dialog.memoError->Visible());
      vcl::Click(form, "btnDetails");
      shown.detailsOpen = dialog.memoError->Visible() && !dialog.btnDetails->Enabled() &&
                          dialog.Height() == TFrmScanDebug::DetailsHeight;
      shown.details = Lines(dialog.memoError->Lines()->Text());
      vcl::Click(form, "btnOK");
    });
  }

  std::vector<std::string> passedOn;
};

TEST_F(ExceptionHandlerTest, StartMakesTheFolderAndStartsAnOversizedLogAnew) {
  struct TCase {
    std::int64_t size;
    bool kept;
  };
  for (const TCase c : {TCase{20481, false}, TCase{20480, true}}) {
    SCOPED_TRACE(c.size);
    DestroySingletonRegistry();
    ASSERT_TRUE(win::ForceDirectories(kFolder));
    ASSERT_TRUE(win::WriteFileText(std::string(kFolder) + "\\QRVDebug.txt",
                                   std::string(static_cast<std::size_t>(c.size), 'x')));
    TQRVExceptionHandler* handler = QRVExceptionHandler();
    EXPECT_EQ(handler->GetLogFileName(), std::string(kFolder) + "\\QRVDebug.txt");
    EXPECT_EQ(win::FileSize(handler->GetLogFileName()), c.kept ? c.size : -1);
  }
  // A folder that cannot be made (a file stands in its way) gives "C:".
  ASSERT_TRUE(win::WriteFileText("C:\\file", "x"));
  WriteRoot("PATH", "C:\\file\\Quorvane");
  DestroySingletonRegistry();
  EXPECT_EQ(QRVExceptionHandler()->GetLogFileName(), "C:\\QRVDebug.txt");
  EXPECT_EQ(QRVExceptionHandler()->GetMapFileName(), "C:\\" + ModuleName() + ".map");
  EXPECT_FALSE(QRVExceptionHandler()->HasMapFile());
  // Missing parents are made.
  WriteRoot("PATH", "C:\\Deep\\Er\\Folder\\");
  DestroySingletonRegistry();
  EXPECT_EQ(QRVExceptionHandler()->GetLogFileName(), "C:\\Deep\\Er\\Folder\\QRVDebug.txt");
  EXPECT_TRUE(win::DirectoryExists("C:\\Deep\\Er\\Folder"));
}

// An expected failure from a menu command: logged with the fault's module and "Adress", then
// shown by the handler that was there before; no dialog (the robot refuses any). The command
// reaches the item through its form's window, which is the sender of the report.
TEST_F(ExceptionHandlerTest, ExpectedErrorFromAMenuCommandGoesToThePreviousHandler) {
  vcl::TTestRobot robot;
  QRVExceptionHandler();
  vcl::TForm form;
  form.SetName("FrmMain");
  auto* menu = new vcl::TMainMenu(&form);
  form.SetMenu(menu);
  auto* item = new vcl::TMenuItem(&form);
  item->SetName("mnuCheckIn");
  item->SetCaption("Check &In");
  menu->Items()->Add(item);
  const void* raisedAt = nullptr;
  item->OnClick = [&](rtl::TObject*) {
    EQRVException e("SS.EXE could not be started");
    raisedAt = e.ExceptAddr();
    throw e;
  };
  vcl::PostMessage(form.Handle(), vcl::WM_COMMAND, vcl::MakeWParam(item->Command(), 0), 0);
  vcl::Application()->ProcessMessages();

  EXPECT_EQ(passedOn, std::vector<std::string>{"TForm: SS.EXE could not be started"});
  std::vector<std::string> log = Lines(Log());
  ASSERT_EQ(log.size(), 5u) << Log();
  EXPECT_NE(log[0].find(" ==> SS.EXE could not be started"), std::string::npos);
  EXPECT_EQ(log[0].find(rtl::DateToStr(rtl::Now())), 0u);
  EXPECT_EQ(log[1], "   ==> Sender Class: TForm   Sender Name: FrmMain   Exception: EQRVException");
  EXPECT_EQ(log[2], "   ==> " + ModuleName() +
                        " Adress:" + Hex8(reinterpret_cast<std::uintptr_t>(raisedAt)));
  EXPECT_EQ(log[3], "   ==> Address Details: () Function: ");
  EXPECT_EQ(log[4], std::string(42, '-'));

  // The handler gives the event back when it goes.
  DestroySingletonRegistry();
  passedOn.clear();
  rtl::Exception after("after");
  vcl::Application()->OnException(nullptr, after);
  EXPECT_EQ(passedOn, std::vector<std::string>{"nil: after"});
}

// The add-in's own errors (a derived class of EQRVException among them) and errors of another
// module that name the add-in's file are shown in the dialog; other modules' errors are passed on.
TEST_F(ExceptionHandlerTest, OwnErrorsAreShownWithTheirPlaceAndOthersArePassedOn) {
  EVCSCmdLineException own("Error while running 'SS.EXE' - (wrong password?)", 100);
  WriteMap(MapAddressOf(own));
  auto fromRuntime = [](bool namingUs) {
    try {
      rtl::StrToInt("x");
    } catch (rtl::EConvertError& e) {
      if (namingUs) e.SetMessage(e.Message() + " in " + rtl::UpperCase(ModuleName()));
      return e;
    }
    return rtl::EConvertError("not raised");
  };
  rtl::EConvertError runtime = fromRuntime(false), namingUs = fromRuntime(true);
  struct TCase {
    const char* name;
    rtl::Exception* error;
    bool shown;
    const char* details;
  };
  const TCase cases[] = {
      {"own", &own, true,
       "   ==> Address Details: (Unit: Probe.cpp Line: 42) Function: qrv::Probe()"},
      {"runtime's", &runtime, false, "   ==> Address Details: () Function: "},
      // Far outside the map: no place in it.
      {"naming us", &namingUs, true, "   ==> Address Details: () Function: "},
  };
  const auto programBase = reinterpret_cast<std::uintptr_t>(
      win::ModuleFromAddress(reinterpret_cast<const void*>(&MapAddressOf))->base);
  vcl::TButton sender;
  sender.SetName("btnGo");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    DestroySingletonRegistry();
    win::DeleteFile(std::string(kFolder) + "\\QRVDebug.txt");
    passedOn.clear();
    vcl::TTestRobot robot;
    TShown shown;
    if (c.shown) ExpectDialog(robot, shown);
    QRVExceptionHandler()->HandleException(&sender, *c.error);
    robot.Verify();

    std::vector<std::string> log = Lines(Log());
    ASSERT_EQ(log.size(), 5u) << Log();
    EXPECT_EQ(log[1],
              std::string("   ==> Sender Class: TButton   Sender Name: btnGo   Exception: ") +
                  c.error->ClassName());
    EXPECT_EQ(log[3], c.details);
    const auto fault = reinterpret_cast<std::uintptr_t>(c.error->ExceptAddr());
    if (!c.shown) {
      EXPECT_EQ(passedOn, std::vector<std::string>{"TButton: " + c.error->Message()});
      EXPECT_EQ(log[2], "   ==> libqrv_rtl.so Adress:" + Hex8(fault));
      continue;
    }
    EXPECT_TRUE(passedOn.empty());
    EXPECT_EQ(shown.caption, "Quorvane error");
    EXPECT_EQ(shown.message, c.error->Message());
    EXPECT_TRUE(shown.detailsOpen);
    EXPECT_EQ(shown.details, std::vector<std::string>(log.begin(), log.begin() + 4));
    EXPECT_EQ(log[2], "   ==> Unit: StdCtrls QRVAdress:" + Hex8(fault - programBase - 0x1000));
  }
}

TEST_F(ExceptionHandlerTest, WithoutTheMapFileTheDetailsAreEmpty) {
  vcl::TTestRobot robot;
  TShown shown;
  ExpectDialog(robot, shown);
  ASSERT_FALSE(QRVExceptionHandler()->HasMapFile());
  EVCSCmdLineException error("Fatal error occoured while running 'SS.EXE", 50);
  QRVExceptionHandler()->HandleException(nullptr, error);
  robot.Verify();
  ASSERT_EQ(shown.details.size(), 4u);
  EXPECT_EQ(shown.details[1],
            "   ==> Sender Class:    Sender Name:    Exception: EVCSCmdLineException");
  EXPECT_EQ(shown.details[2], "   ==> Unit:  QRVAdress:" + Hex8(MapAddressOf(error)));
  EXPECT_EQ(shown.details[3], "   ==> Address Details: () Function: ");
}

TEST_F(ExceptionHandlerTest, EnableTrapperOffLogsNothingAndPassesEverythingOn) {
  WriteBool(QRVGlobals()->RegRoot + "\\Options", "EnableTrapper", false);
  vcl::TTestRobot robot;
  EVCSCmdLineException error("Error while running 'SS.EXE'", 100);
  QRVExceptionHandler()->HandleException(nullptr, error);
  EXPECT_EQ(passedOn, std::vector<std::string>{"nil: Error while running 'SS.EXE'"});
  EXPECT_FALSE(win::FileExists(std::string(kFolder) + "\\QRVDebug.txt"));
}

// Cancel pressed while the map is searched: the search ends at once, the report still shows,
// and the progress state is gone (dialog hidden, cursor back).
TEST_F(ExceptionHandlerTest, CancelDuringTheSearchEndsItAndTheReportStillShows) {
  EVCSCmdLineException error("Error while running 'SS.EXE'", 100);
  WriteMap(MapAddressOf(error));
  TFrmScanDebug* dialog = QRVExceptionHandler()->GetErrorDialog();
  ASSERT_TRUE(QRVExceptionHandler()->HasMapFile());
  vcl::TTestRobot robot;
  TShown shown;
  bool progressShown = false;
  robot.ExpectForm("TFrmScanDebug", [&](vcl::TCustomForm& form) {
    EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
    shown.details = Lines(dynamic_cast<TFrmScanDebug&>(form).memoError->Lines()->Text());
    vcl::Click(form, "btnOK");
  });
  // The click waits in the queue until the search processes messages.
  dialog->OnShow = [&](rtl::TObject*) {
    if (progressShown) return;
    progressShown = dialog->btnOK->Caption() == "Cancel" && dialog->Caption() == "Please wait...";
    vcl::PostMessage(dialog->btnOK->Handle(), vcl::CN_COMMAND, vcl::MakeWParam(0, vcl::BN_CLICKED),
                     0);
  };
  QRVExceptionHandler()->HandleException(nullptr, error);
  robot.Verify();
  EXPECT_TRUE(progressShown);
  ASSERT_EQ(shown.details.size(), 4u);
  EXPECT_EQ(shown.details[3], "   ==> Address Details: () Function: ");

  // Without the click the same error finds its place.
  dialog->OnShow = nullptr;
  vcl::TTestRobot again;
  ExpectDialog(again, shown);
  QRVExceptionHandler()->HandleException(nullptr, error);
  again.Verify();
  EXPECT_EQ(shown.details.at(3),
            "   ==> Address Details: (Unit: Probe.cpp Line: 42) Function: qrv::Probe()");
}

// A log that cannot be written makes the report fail: the standard message box shows why.
TEST_F(ExceptionHandlerTest, AFailingReportIsShownByTheStandardMessageBox) {
  ASSERT_TRUE(win::ForceDirectories(kFolder));
  const std::string log = std::string(kFolder) + "\\QRVDebug.txt";
  ASSERT_TRUE(win::WriteFileText(log, ""));
  ASSERT_TRUE(win::FileSetReadOnly(log, true));
  vcl::TTestRobot robot;
  robot.ExpectMessage("Cannot create file " + log, vcl::mrOk);
  EQRVException error("SS.EXE could not be started");
  QRVExceptionHandler()->HandleException(nullptr, error);
  robot.Verify();
  EXPECT_TRUE(passedOn.empty());
}

}  // namespace
}  // namespace qrv
