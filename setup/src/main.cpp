// Setup.exe: run from a distribution's folder it installs the add-in that the distribution
// carries; "Setup.exe /u <kind> <library>" (exactly three arguments, "/u" in either case) is the
// uninstaller that the uninstall entry runs.
#include <string>
#include <vector>

#include "SetupKind.h"
#include "TFormMain.h"
#include "TUninstaller.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"
#include "win/Files.h"

namespace {

int RunUninstaller(const std::string& kind, const std::string& library) {
  int number = 0;
  if (!rtl::TryStrToInt(kind, number)) number = -1;  // names no installation; Uninstall says so
  return setup::Uninstall(setup::KindOfNumber(number, library)) ? 0 : 1;
}

int RunSetup() {
  const std::string folder = win::GetCurrentDir();
  const auto kind = setup::FindDistribution(folder);
  if (!kind || !kind->KnownIDE()) {
    vcl::Application()->MessageBox(
        "This folder (" + folder +
            ") holds no Quorvane add-in library for a known IDE (Vss*.dll). Please run Setup "
            "from the folder of the Quorvane distribution; nothing has been installed.",
        "Quorvane Setup", vcl::MB_OK | vcl::MB_ICONSTOP);
    return 1;
  }
  vcl::Application()->SetTitle("Quorvane Setup");
  vcl::Application()->CreateForm<setup::TFormMain>(*kind, folder);
  vcl::Application()->Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && rtl::UpperCase(args[0]) == "/U") return RunUninstaller(args[1], args[2]);
  return RunSetup();
}
