#include "AddinWindowRegistry.h"
#include "Delphi3Settings.h"
#include "addin/core/Globals.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/QRVCommandRunner.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "addin/viewers/TFrmFileDiff.h"
#include "addin/viewers/TQRVViewCommands.h"
#include "rtl/Strings.h"

namespace qrv::addinwindow {
namespace {

// addin-window filediff <png> <SourceSafe path> <version A> <version B> [action...]
// compares two versions of a file of SourceSafe's current database (logged in with the stored
// login) as the view commands do: SourceSafe's copies, turned into text where they are forms,
// SS.EXE's Diff, the difference window. Actions, in order: "next" (F7), "find:<text>" (the search
// in the left pane), "shot:<png>" (a picture of the window as it is then).
const TRegisterWindow fileDiff(
    "filediff", [](const std::vector<std::string>& args, const std::filesystem::path& png) {
      if (args.size() < 3) throw rtl::Exception("filediff needs a SourceSafe path and two versions");
      TDelphi3Settings ide;
      QRVGlobals()->ToolServices = &ide;
      ssapi::ComPtr<ssapi::IVSSDatabase> database;
      if (!TQRVLogin().Login("", database)) throw rtl::Exception("no login");
      auto file = QRVFactory()->CreateItemFromVCSPath(args[0], database);
      ssapi::ComPtr<ssapi::IVSSItem> vssItem = file->GetVSSItem();
      if (!vssItem) throw rtl::Exception(args[0] + " is not in SourceSafe");
      TQRVItem versionA(CreateFromVCS, vssItem->Version(rtl::StrToInt(args[1])), database);
      TQRVItem versionB(CreateFromVCS, vssItem->Version(rtl::StrToInt(args[2])), database);
      TQRVViewCommands commands;
      bool binary = vssItem->Binary();
      const std::string fileA = commands.ConvertToText(commands.GetVCSCopy(versionA), binary);
      const std::string fileB = commands.ConvertToText(commands.GetVCSCopy(versionB), binary);
      const std::string output = commands.MakeTempFileName("Diff.txt");
      RunCommandLine(commands.SSExePath, commands.DiffArguments(fileA, fileB, output));
      auto title = [&](const std::string& version) { return file->GetSpec() + " Version:" + version; };
      TFormPtr<TFrmFileDiff> form = QRVFormFactory()->CreateFrmFileDiff(
          fileA, fileB, output, title(args[1]), title(args[2]));
      form->SetBounds(40, 40, 1180, 600);
      form->Show();
      form->ArrangePanes();
      for (std::size_t i = 3; i < args.size(); ++i) {
        const std::string& action = args[i];
        if (action == "next") {
          form->NextDifference();
        } else if (action.rfind("find:", 0) == 0) {
          form->SearchText = rtl::AnsiUpperCase(action.substr(5));
          form->FindText(form->SearchText, form->lbLeftPane, true, 0);
        } else if (action.rfind("shot:", 0) == 0) {
          SaveSnapshot(form.get(), action.substr(5));
        }
      }
      SaveSnapshot(form.get(), png);
      form.reset();
      QRVGlobals()->ToolServices = nullptr;
    });

}  // namespace
}  // namespace qrv::addinwindow
