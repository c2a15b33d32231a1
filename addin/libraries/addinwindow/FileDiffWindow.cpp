#include "AddinWindowRegistry.h"
#include "addin/core/Globals.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/QRVCommandRunner.h"
#include "addin/viewers/TFrmFileDiff.h"
#include "addin/viewers/TQRVViewCommands.h"
#include "ota/ToolIntf.h"
#include "rtl/Strings.h"

namespace qrv::addinwindow {
namespace {

// The Delphi 3 IDE as far as its settings go: the add-in finds the editor's font and colours under
// its base registry key (written there by the IDE's earlier run in the demo), and nothing is open.
class TDelphi3Settings : public ota::TIToolServices {
 public:
  bool CloseProject() override { return false; }
  bool OpenProject(const std::string&) override { return false; }
  bool SaveProject() override { return false; }
  bool CloseFile(const std::string&) override { return false; }
  bool SaveFile(const std::string&) override { return false; }
  bool OpenFile(const std::string&) override { return false; }
  bool ReloadFile(const std::string&) override { return false; }
  ota::HWND GetParentHandle() override { return nullptr; }
  std::string GetProjectName() override { return {}; }
  int GetUnitCount() override { return 0; }
  std::string GetUnitName(int) override { return {}; }
  int GetFormCount() override { return 0; }
  std::string GetFormName(int) override { return {}; }
  std::string GetCurrentFile() override { return {}; }
  bool IsFileOpen(const std::string&) override { return false; }
  ota::TIModuleInterface* GetModuleInterface(const std::string&) override { return nullptr; }
  ota::TIModuleInterface* GetFormModuleInterface(const std::string&) override { return nullptr; }
  ota::TIMainMenuIntf* GetMainMenu() override { return nullptr; }
  bool AddNotifier(ota::TIAddInNotifier*) override { return false; }
  bool RemoveNotifier(ota::TIAddInNotifier*) override { return false; }
  std::string GetBaseRegistryKey() override { return "Software\\Borland\\Delphi\\3.0"; }
};

// addin-window filediff <png> <left file> <right file> <left title> <right title> [action...]
// compares the two files with SS.EXE as the view commands do and shows the difference window.
// Actions, in order: "next" (F7), "find:<text>" (Ctrl+F in the left pane), "top:<row>".
const TRegisterWindow fileDiff("filediff", [](const std::vector<std::string>& args,
                                              const std::filesystem::path& png) {
  if (args.size() < 4) throw rtl::Exception("filediff needs two files and two titles");
  TDelphi3Settings ide;
  QRVGlobals()->ToolServices = &ide;
  TQRVViewCommands commands;
  const std::string output = commands.MakeTempFileName("Diff.txt");
  RunCommandLine(commands.SSExePath, commands.DiffArguments(args[0], args[1], output));
  TFormPtr<TFrmFileDiff> form =
      QRVFormFactory()->CreateFrmFileDiff(args[0], args[1], output, args[2], args[3]);
  form->SetBounds(40, 40, 1180, 600);
  form->Show();
  form->ArrangePanes();
  for (std::size_t i = 4; i < args.size(); ++i) {
    const std::string& action = args[i];
    if (action == "next") {
      form->NextDifference();
    } else if (action.rfind("find:", 0) == 0) {
      form->SearchText = rtl::AnsiUpperCase(action.substr(5));
      form->FindText(form->SearchText, form->lbLeftPane, true, 0);
    } else if (action.rfind("top:", 0) == 0) {
      form->lbLeftPane->SetTopIndex(rtl::StrToInt(action.substr(4)));
      form->lbRightPane->SetTopIndex(rtl::StrToInt(action.substr(4)));
    }
  }
  SaveSnapshot(form.get(), png);
  form.reset();
  QRVGlobals()->ToolServices = nullptr;
});

}  // namespace
}  // namespace qrv::addinwindow
