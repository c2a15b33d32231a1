// QRVUpd.exe: Quorvane's update check. The add-in starts it as
//   QRVUpd.exe <IDE key> <IDE process id> [Quiet]
// It reads QRVUpd.dat beside itself ("[Update] Manifest=" names a local file, or a folder holding
// QRVUpd.ini) and compares its own version with the manifest's "[Quorvane] Version=", which may
// give a "Location=" of the new version. It tells the result in a window; with Quiet it shows a
// window only when a newer version exists (a failed quiet check is written to stderr and its exit
// code is 2). A missing or broken manifest is said plainly. The window's text also goes to stdout.

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "rtl/IniFile.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "win/Drives.h"
#include "win/Files.h"
#include "win/Module.h"

namespace {

constexpr const char* kOwnVersion = "1.4";
constexpr const char* kCaption = "Quorvane Update";

class EUpdateCheck : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "1.10" is newer than "1.9"; a part that is no number makes the version unreadable.
std::vector<int> VersionParts(const std::string& version) {
  std::vector<int> parts;
  std::istringstream in(version);
  for (std::string part; std::getline(in, part, '.');) {
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos ||
        part.size() > 6)
      return {};
    parts.push_back(std::stoi(part));
  }
  return parts;
}

std::unique_ptr<rtl::TMemIniFile> LoadIni(const std::string& windowsPath, const std::string& what) {
  if (!win::FileExists(windowsPath))
    throw EUpdateCheck("The " + what + " " + windowsPath + " is missing.");
  try {
    return std::make_unique<rtl::TMemIniFile>(win::HostPathOf(windowsPath));
  } catch (const rtl::Exception& e) {
    throw EUpdateCheck("The " + what + " " + windowsPath + " cannot be read: " + e.Message());
  }
}

struct TResult {
  bool newer = false;
  std::string text;
};

TResult Check() {
  const std::string program = win::GetModuleFileName(nullptr);
  const std::string settings = rtl::ChangeFileExt(program, ".dat");
  std::string manifest =
      LoadIni(settings, "update settings file")->ReadString("Update", "Manifest", "");
  if (rtl::Trim(manifest).empty())
    throw EUpdateCheck("The update settings file " + settings +
                       " names no manifest (\"[Update] Manifest=\").");
  if (win::DirectoryExists(manifest))
    manifest = rtl::IncludeTrailingPathDelimiter(manifest) + "QRVUpd.ini";
  const std::unique_ptr<rtl::TMemIniFile> ini = LoadIni(manifest, "update manifest");
  const std::string latest = rtl::Trim(ini->ReadString("Quorvane", "Version", ""));
  const std::vector<int> theirs = VersionParts(latest);
  if (theirs.empty())
    throw EUpdateCheck("The update manifest " + manifest +
                       " gives no readable version (\"[Quorvane] Version=\").");
  TResult result;
  result.newer = theirs > VersionParts(kOwnVersion);
  if (!result.newer) {
    result.text = std::string("Quorvane ") + kOwnVersion + " is the latest version.";
    return result;
  }
  result.text = "Quorvane " + latest + " is available; you have " + kOwnVersion + ".";
  const std::string location = rtl::Trim(ini->ReadString("Quorvane", "Location", ""));
  if (!location.empty()) result.text += "\r\nGet it from " + location;
  return result;
}

void ShowWindow(const std::string& text) {
  vcl::TApplication* app = vcl::Application();
  auto* form = app->CreateForm<vcl::TForm>();
  form->SetName("QRVUpdate");
  form->SetCaption(kCaption);
  form->SetBounds(200, 160, 440, 150);
  auto* message = new vcl::TLabel(form);
  message->SetName("Message");
  message->SetParent(form);
  message->SetBounds(16, 16, 400, 60);
  message->SetWordWrap(true);
  message->SetCaption(text);
  auto* ok = new vcl::TButton(form);
  ok->SetName("OK");
  ok->SetParent(form);
  ok->SetCaption("OK");
  ok->SetBounds(176, 84, 80, 25);
  ok->SetDefault(true);
  ok->OnClick = [form](vcl::TObject*) { form->Close(); };
  app->Run();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool quiet = !args.empty() && rtl::SameText(args.back(), "Quiet");
  if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && !quiet)) {
    std::cerr << "Usage: QRVUpd.exe <IDE key> <IDE process id> [Quiet]\n";
    return 1;
  }
  std::string text;
  int code = 0;
  try {
    const TResult result = Check();
    std::cout << result.text << std::endl;
    if (quiet && !result.newer) return 0;
    text = result.text;
  } catch (const EUpdateCheck& e) {
    std::cerr << e.what() << std::endl;
    if (quiet) return 2;
    text = std::string("Cannot check for updates. ") + e.what();
    code = 2;
  }
  ShowWindow(text);
  return code;
}
