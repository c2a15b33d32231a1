// addin-window merge <png>
//
// The merge window over a real conflict. A scratch SourceSafe database in the temporary folder
// (so the demo's own database keeps its history): Admin and Priya both check out Customers.pas,
// Priya checks in first, and Admin's check-in leaves SourceSafe's merge with its conflict blocks
// in the local file and Admin's own version beside it (.org). Then, as the view commands do
// after such a check-in: SourceSafe's copy, SS.EXE's Diff against Admin's version, the window.
// One row is resolved from the user's side and one is left open, as a user midway would.

#include <string>

#include "AddinWindowRegistry.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/QRVCommandRunner.h"
#include "addin/viewers/TFrmFileMerge.h"
#include "addin/viewers/TQRVViewCommands.h"
#include "rtl/Exception.h"
#include "win/EnvironmentVariables.h"
#include "win/Files.h"

namespace qrv::addinwindow {
namespace {

constexpr const char* kBase =
    "unit Customers;\r\n"
    "\r\n"
    "interface\r\n"
    "\r\n"
    "uses\r\n"
    "  SysUtils, Classes;\r\n"
    "\r\n"
    "type\r\n"
    "  TCustomer = class\r\n"
    "  private\r\n"
    "    FName: string;\r\n"
    "    FCity: string;\r\n"
    "  public\r\n"
    "    constructor Create(const AName: string);\r\n"
    "    property Name: string read FName;\r\n"
    "    property City: string read FCity write FCity;\r\n"
    "  end;\r\n"
    "\r\n"
    "implementation\r\n"
    "\r\n"
    "constructor TCustomer.Create(const AName: string);\r\n"
    "begin\r\n"
    "  inherited Create;\r\n"
    "  FName := AName;\r\n"
    "end;\r\n"
    "\r\n"
    "end.\r\n";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw rtl::Exception("merge demo: no \"" + from + "\"");
  return text.replace(at, from.size(), to);
}

void Write(const std::string& path, const std::string& text) {
  if (!win::FileSetReadOnly(path, false) && win::FileExists(path))
    throw rtl::Exception("merge demo: cannot make " + path + " writable");
  if (!win::WriteFileText(path, text)) throw rtl::Exception("merge demo: cannot write " + path);
}

void Draw(const std::vector<std::string>&, const std::filesystem::path& png) {
  TQRVViewCommands commands;
  const std::string ss = commands.SSExePath;
  // A fresh folder on every run (MkSS wants one without a database).
  std::string folder = win::GetTempPath() + "MergeDemo";
  for (int run = 2; win::DirectoryExists(folder); ++run)
    folder = win::GetTempPath() + "MergeDemo" + std::to_string(run);
  folder += "\\";
  const std::string database = folder + "Data";
  const std::string admin = folder + "Admin", priya = folder + "Priya", latest = folder + "Latest";
  for (const std::string& path : {admin, priya, latest})
    if (!win::ForceDirectories(path)) throw rtl::Exception("merge demo: cannot make " + path);
  win::SetEnvironmentVariable("SSDIR", database);
  win::SetEnvironmentVariable("SSUSER", std::string("Admin"));
  win::SetEnvironmentVariable("SSPWD", std::string("demo"));
  const std::string asPriya = " -YPriya,colleague";
  const std::string file = "$/Demo/Customers.pas";
  const std::string local = admin + "\\Customers.pas";

  RunCommandLine(ss, "MkSS \"" + database + "\" demo -M");
  RunCommandLine(ss, "AddUser Priya colleague");
  RunCommandLine(ss, "Create $/Demo \"-CThe merge demo\"");
  RunCommandLine(ss, "CP $/Demo");
  Write(local, kBase);
  RunCommandLine(ss, "Add \"" + local + "\" \"-CFirst version\"");
  RunCommandLine(ss, "Checkout " + file + " -M -GL\"" + admin + "\"");
  RunCommandLine(ss, "Checkout " + file + " -M -GL\"" + priya + "\"" + asPriya);

  // Priya: the city becomes read-only and a phone number comes in, checked in first.
  std::string theirs = Replaced(kBase, "    property City: string read FCity write FCity;\r\n",
                                "    property City: string read FCity;\r\n"
                                "    property Phone: string read FPhone write FPhone;\r\n");
  theirs =
      Replaced(theirs, "    FCity: string;\r\n", "    FCity: string;\r\n    FPhone: string;\r\n");
  Write(priya + "\\Customers.pas", theirs);
  RunCommandLine(ss, "Checkin " + file + " \"-CPhone numbers\"" + asPriya);

  // Admin: the same property changed another way, and a change of its own further down.
  std::string mine = Replaced(kBase, "    property City: string read FCity write FCity;\r\n",
                              "    property City: string read FCity write SetCity;\r\n");
  mine = Replaced(mine, "  FName := AName;\r\n", "  FName := Trim(AName);\r\n");
  Write(local, mine);
  try {
    RunCommandLine(ss, "Checkin " + file + " \"-CTrimmed names\"");
  } catch (const rtl::Exception&) {
    // SS.EXE reports the conflict; the local file holds the merge.
  }
  const std::string backup = admin + "\\Customers.org";
  if (!win::FileExists(backup)) throw rtl::Exception("merge demo: the check-in left no conflict");

  RunCommandLine(ss, "Get " + file + " -GL\"" + latest + "\"");
  const std::string vcsCopy = latest + "\\Customers.pas";
  const std::string output = commands.MakeTempFileName("Diff.txt");
  RunCommandLine(ss, commands.DiffArguments(vcsCopy, backup, output));
  TFormPtr<TFrmFileMerge> form = QRVFormFactory()->CreateFrmFileMerge(
      vcsCopy, backup, local, output, "SourceSafe version", "Local version");
  form->SetBounds(40, 40, 1180, 680);
  form->Show();
  form->ArrangePanes();
  // The first row of the conflict is taken from the user's side; the second is left open.
  int first = -1;
  for (int row = 0; row < form->BaseRows.Count() && first < 0; ++row)
    if (form->BaseRows.Kind(row) == lkConflict) first = row;
  if (first < 0) throw rtl::Exception("merge demo: no conflict rows");
  form->CenterLine(first);
  form->TakeLine(form->lbRightPane);
  form->CenterLine(first + 1);
  SaveSnapshot(form.get(), png);
  form.reset();
}

const TRegisterWindow merge("merge", Draw);

}  // namespace
}  // namespace qrv::addinwindow
