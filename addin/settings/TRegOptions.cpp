#include "addin/settings/TRegOptions.h"

#include <cmath>

#include "addin/core/Globals.h"
#include "rtl/Strings.h"

namespace qrv {

RTL_DEFINE_CLASS(TRegOptions, TReg)

namespace {

constexpr const char* kShortCut = "ShortCut";
constexpr const char* kUseReadOnly = "UseReadOnly";
constexpr const char* kUnchangedFiles = "UnchangedFiles";
constexpr const char* kCompareFiles = "CompareFiles";
constexpr const char* kReplaceFiles = "ReplaceFiles";
constexpr const char* kSetTimeFiles = "SetTimeFiles";
constexpr const char* kShowHints = "ShowHints";
constexpr const char* kUseEI = "UseEI";
constexpr const char* kCheckEvery = "CheckEvery";
constexpr const char* kLastCheck = "LastCheck";
constexpr const char* kPopupComment = "PopupComment";
constexpr const char* kAutoCheckComment = "AutoCheckComment";
constexpr const char* kShowDisableMessage = "ShowDisableMessage";
constexpr const char* kWarningOnFormChange = "WarningOnFormChange";
constexpr const char* kWarningOnFormMove = "WarningOnFormMove";
constexpr const char* kCheckPinned = "CheckPinned";
constexpr const char* kEnableTrapper = "EnableTrapper";
constexpr const char* kDontCheckIn = "DontCheckIn";

constexpr int kDefaultUseReadOnly = 2;  // files not checked out are read-only

}  // namespace

std::string TRegOptions::ShortCutName(int index) { return kShortCut + rtl::IntToStr(index); }

bool TRegOptions::GetSyncOnOpen() {
  return Registry().ReadBool(QRVGlobals()->SyncOnOpenValueName, false);
}
void TRegOptions::SetSyncOnOpen(bool value) {
  Registry().WriteBool(QRVGlobals()->SyncOnOpenValueName, value);
}

bool TRegOptions::GetSyncOnClose() {
  return Registry().ReadBool(QRVGlobals()->SyncOnCloseValueName, false);
}
void TRegOptions::SetSyncOnClose(bool value) {
  Registry().WriteBool(QRVGlobals()->SyncOnCloseValueName, value);
}

std::string TRegOptions::GetAsciiViewer() {
  return Registry().ReadString(QRVGlobals()->AsciiViewerValueName, "Notepad.exe");
}
void TRegOptions::SetAsciiViewer(const std::string& value) {
  Registry().WriteString(QRVGlobals()->AsciiViewerValueName, value);
}

std::string TRegOptions::GetDifferenceViewer() {
  return Registry().ReadString(QRVGlobals()->DifferenceViewerValueName, {});
}
void TRegOptions::SetDifferenceViewer(const std::string& value) {
  Registry().WriteString(QRVGlobals()->DifferenceViewerValueName, value);
}

vcl::TShortCut TRegOptions::GetShortCut(int index) {
  return static_cast<vcl::TShortCut>(Registry().ReadInteger(ShortCutName(index), vcl::scNone));
}
void TRegOptions::SetShortCut(int index, vcl::TShortCut code) {
  Registry().WriteInteger(ShortCutName(index), code);
}

int TRegOptions::GetUseReadOnly() {
  return Registry().ReadInteger(kUseReadOnly, kDefaultUseReadOnly);
}
void TRegOptions::SetUseReadOnly(int value) { Registry().WriteInteger(kUseReadOnly, value); }

int TRegOptions::GetUnchangedFiles() { return Registry().ReadInteger(kUnchangedFiles, 0); }
void TRegOptions::SetUnchangedFiles(int value) { Registry().WriteInteger(kUnchangedFiles, value); }

int TRegOptions::GetCompareFiles() { return Registry().ReadInteger(kCompareFiles, 0); }
void TRegOptions::SetCompareFiles(int value) { Registry().WriteInteger(kCompareFiles, value); }

int TRegOptions::GetReplaceFiles() { return Registry().ReadInteger(kReplaceFiles, 0); }
void TRegOptions::SetReplaceFiles(int value) { Registry().WriteInteger(kReplaceFiles, value); }

int TRegOptions::GetSetTimeFiles() { return Registry().ReadInteger(kSetTimeFiles, 0); }
void TRegOptions::SetSetTimeFiles(int value) { Registry().WriteInteger(kSetTimeFiles, value); }

bool TRegOptions::GetShowHints() { return Registry().ReadBool(kShowHints, true); }
void TRegOptions::SetShowHints(bool value) { Registry().WriteBool(kShowHints, value); }

bool TRegOptions::GetUseEI() { return Registry().ReadBool(kUseEI, true); }
void TRegOptions::SetUseEI(bool value) { Registry().WriteBool(kUseEI, value); }

bool TRegOptions::IsUpdateCheckDue() {
  const int every = GetCheckEvery();
  if (every < 1) return false;
  const double today = std::trunc(rtl::Date());
  const int lastCheck = Registry().ReadInteger(kLastCheck, 0);
  return today - lastCheck >= every;
}

int TRegOptions::GetCheckEvery() { return Registry().ReadInteger(kCheckEvery, 0); }
void TRegOptions::SetCheckEvery(int days) { Registry().WriteInteger(kCheckEvery, days); }

bool TRegOptions::GetPopupComment() { return Registry().ReadBool(kPopupComment, false); }
void TRegOptions::SetPopupComment(bool value) { Registry().WriteBool(kPopupComment, value); }

bool TRegOptions::GetAutoCheckComment() { return Registry().ReadBool(kAutoCheckComment, false); }
void TRegOptions::SetAutoCheckComment(bool value) {
  Registry().WriteBool(kAutoCheckComment, value);
}

bool TRegOptions::GetShowDisableMessage() {
  return Registry().ReadBool(kShowDisableMessage, false);
}
void TRegOptions::SetShowDisableMessage(bool value) {
  Registry().WriteBool(kShowDisableMessage, value);
}

bool TRegOptions::GetWarningOnFormChange() {
  return Registry().ReadBool(kWarningOnFormChange, true);
}
void TRegOptions::SetWarningOnFormChange(bool value) {
  Registry().WriteBool(kWarningOnFormChange, value);
}

bool TRegOptions::GetWarningOnFormMove() { return Registry().ReadBool(kWarningOnFormMove, true); }
void TRegOptions::SetWarningOnFormMove(bool value) {
  Registry().WriteBool(kWarningOnFormMove, value);
}

bool TRegOptions::GetCheckPinned() { return Registry().ReadBool(kCheckPinned, false); }
void TRegOptions::SetCheckPinned(bool value) { Registry().WriteBool(kCheckPinned, value); }

bool TRegOptions::GetEnableTrapper() { return Registry().ReadBool(kEnableTrapper, true); }
void TRegOptions::SetEnableTrapper(bool value) { Registry().WriteBool(kEnableTrapper, value); }

void TRegOptions::ReadDontCheckIn(rtl::TStrings& list) { ReadList(kDontCheckIn, list); }
void TRegOptions::WriteDontCheckIn(const rtl::TStrings& list) { WriteList(kDontCheckIn, list); }

std::unique_ptr<TFlags> TRegOptions::GetFlags() {
  auto flags = std::make_unique<TFlags>();
  flags->ReadOnlyFlag = GetUseReadOnly();
  flags->UnchangedFlag = GetUnchangedFiles();
  flags->CompareFlag = GetCompareFiles();
  flags->ReplaceFlag = GetReplaceFiles();
  flags->TimeFlag = GetSetTimeFiles();
  return flags;
}

void TRegOptions::SetFlags(const TFlags& flags) {
  SetUseReadOnly(flags.ReadOnlyFlag);
  SetUnchangedFiles(flags.UnchangedFlag);
  SetCompareFiles(flags.CompareFlag);
  SetReplaceFiles(flags.ReplaceFlag);
  SetSetTimeFiles(flags.TimeFlag);
}

void TRegOptions::SetLastCheck(rtl::TDateTime date) {
  Registry().WriteInteger(kLastCheck, static_cast<int>(std::trunc(date)));
}

}  // namespace qrv
