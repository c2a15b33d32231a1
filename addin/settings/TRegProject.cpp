/*
 * Ties a project to its SourceSafe path and database through a settings file in the project's
 * folder, with one section per project file. Open must come first: it fixes the section and the
 * file that the other methods use, and converts an older per-project file if there is one. The
 * "Yes to All" answers go to the registry instead, so they hold for later projects too.
 */
#include "addin/settings/TRegProject.h"

#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "rtl/Paths.h"
#include "vcl/Dialogs.h"
#include "win/Drives.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_CLASS(TRegProject, TReg)

namespace {

constexpr const char* kDefaultSection = "Default";
constexpr const char* kOldSection = "VssProj";

// A confirmation with Yes, No and Yes to All, captioned with the product name.
vcl::TModalResult AskYesNoAll(const std::string& text) {
  // Both callers treat every result but Yes and Yes to All as No, so a dialog closed in another
  // way changes nothing.
  auto dialog =
      vcl::CreateMessageDialog(text, vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo, vcl::mbYesToAll});
  dialog->SetCaption(QRVGlobals()->ProductName);
  return vcl::RunInteraction(
      {vcl::TInteractionKind::MessageBox, text, dialog->Caption(), dialog.get()});
}

}  // namespace

TRegProject::~TRegProject() = default;

// Everything that touches the settings file passes through here, so a call before Open ends in an
// exception instead of a null access.
rtl::TIniFile& TRegProject::Ini() {
  if (!ini_) throw EQRVException("The project settings are not open");
  return *ini_;
}

void TRegProject::Open(const std::string& projectPath) {
  section_ = rtl::ExtractFileName(projectPath);
  // A folder ends in a backslash and so has no file name: "C:\Work\" uses "Default", while
  // "C:\Work\App.dpr" uses "App.dpr".
  if (section_.empty()) section_ = kDefaultSection;
  fileName_ = rtl::ExtractFilePath(projectPath) + QRVGlobals()->ProjectFileName;
  // Has to be set before the conversion below, which writes its results through Ini().
  ini_ = std::make_unique<rtl::TIniFile>(win::HostPathOf(fileName_));

  const std::string oldFile = rtl::ChangeFileExt(projectPath, ".vss");
  // An existing new file rules out conversion, so settings already made are not overwritten by old
  // ones. It also means that after a No the question returns at the next Open, as long as no new
  // file has been written.
  if (!win::FileExists(oldFile) || win::FileExists(fileName_)) return;
  if (!GetAutoConvert()) {
    std::string question = "This project was managed by an old version of ";
    question += QRVGlobals()->ProductName;
    question += "\rWould you like to convert it to the new version?";
    switch (AskYesNoAll(question)) {
      case vcl::mrYes:
        break;
      case vcl::mrYesToAll:
        SetAutoConvert(true);
        break;
      default:  // No: both files stay as they are
        return;
    }
  }
  ConvertOldFile(oldFile);
}

// Copies the path and the database first and deletes the old file last, so a refused deletion
// still leaves a finished conversion.
void TRegProject::ConvertOldFile(const std::string& oldFile) {
  {
    // The inner block ends the reader's life before the old file is deleted.
    const rtl::TIniFile old(win::HostPathOf(oldFile));
    std::string path = old.ReadString(kOldSection, "VssPath", "");
    // Only a leading "$" is dropped: "$/Work/App" becomes "/Work/App".
    if (!path.empty() && path.front() == '$') path.erase(0, 1);
    SetVSSPath(path);
    SetDatabaseIni(old.ReadString(kOldSection, "SrcSafeIni", ""));
  }
  if (!GetAutoDelete()) {
    switch (AskYesNoAll("Delete old Quorvane file?")) {
      case vcl::mrYes:
        break;
      case vcl::mrYesToAll:
        SetAutoDelete(true);
        break;
      default:  // No: the old file stays beside the new one
        return;
    }
  }
  win::DeleteFile(oldFile);
}

std::string TRegProject::GetVSSPath() {
  const std::string& name = QRVGlobals()->SCPathVariable;
  std::string path = Ini().ReadString(section_, name, "");
  if (path.empty()) path = Ini().ReadString(kDefaultSection, name, "");
  if (path.empty()) {
    // The last resort may be another project's section, and the result can still be empty. Callers
    // must handle an empty path.
    rtl::TStringList sections;
    Ini().ReadSections(sections);
    if (sections.Count() > 0) path = Ini().ReadString(sections[0], name, "");
  }
  return path;
}

void TRegProject::SetVSSPath(const std::string& path) {
  Ini().WriteString(section_, QRVGlobals()->SCPathVariable, path);
}

std::string TRegProject::GetDatabaseIni() {
  return Ini().ReadString(section_, QRVGlobals()->SCDBVariable, "");
}

void TRegProject::SetDatabaseIni(const std::string& path) {
  Ini().WriteString(section_, QRVGlobals()->SCDBVariable, path);
}

void TRegProject::GetOtherFiles(rtl::TStrings& list) {
  list.Clear();
  Ini().ReadSection(section_ + "-Files", list);
}

// The path is the key and "1" merely fills the value, since GetOtherFiles reads key names only.
// Adding a path again rewrites its entry.
void TRegProject::AddOtherFile(const std::string& path) {
  Ini().WriteString(section_ + "-Files", path, "1");
}

bool TRegProject::GetAutoConvert() { return Registry().ReadBool("AutoConvert", false); }
void TRegProject::SetAutoConvert(bool value) { Registry().WriteBool("AutoConvert", value); }

bool TRegProject::GetAutoDelete() { return Registry().ReadBool("AutoDelete", false); }
void TRegProject::SetAutoDelete(bool value) { Registry().WriteBool("AutoDelete", value); }

}  // namespace qrv
