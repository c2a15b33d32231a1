/*
 * Maps the user's options to registry values through a table of settings, each row joining a value
 * name, a type and a default. The accessors hand their row to Read or Write, so a name or default
 * is changed in the table alone. On top of these, GetFlags and SetFlags move the five file flags
 * as a group, and IsUpdateCheckDue combines the check interval with the day that SetLastCheck
 * stored. No option is cached in this class.
 */
#include "addin/settings/TRegOptions.h"

#include <cmath>

#include "addin/core/Globals.h"
#include "rtl/Strings.h"

namespace qrv {

RTL_DEFINE_CLASS(TRegOptions, TReg)

namespace {

// The options, one row each: the value's name (the profile's field where the profile names it),
// its type and what a missing value reads as.
constexpr TSetting<bool> kSyncOnOpen{&TQRVGlobals::SyncOnOpenValueName, false};
// Rows that start with a pointer to a TQRVGlobals member take their value name from the product
// profile, so the stored name is not visible in this table and may differ from the member's.
constexpr TSetting<bool> kSyncOnClose{&TQRVGlobals::SyncOnCloseValueName, false};
constexpr TSetting<std::string> kAsciiViewer{&TQRVGlobals::AsciiViewerValueName, "Notepad.exe"};
constexpr TSetting<std::string> kDifferenceViewer{&TQRVGlobals::DifferenceViewerValueName, ""};
constexpr TSetting<int> kShortCut{"ShortCut", vcl::scNone};  // "ShortCut0".."ShortCut3"
// The five rows from here to SetTimeFiles feed the flag set of GetFlags. A changed default takes
// effect for every user who has no stored value.
constexpr TSetting<int> kUseReadOnly{"UseReadOnly", 2};      // files not checked out: read-only
constexpr TSetting<int> kUnchangedFiles{"UnchangedFiles", 0};
constexpr TSetting<int> kCompareFiles{"CompareFiles", 0};
constexpr TSetting<int> kReplaceFiles{"ReplaceFiles", 0};
constexpr TSetting<int> kSetTimeFiles{"SetTimeFiles", 0};
constexpr TSetting<bool> kShowHints{"ShowHints", true};
constexpr TSetting<bool> kUseEI{"UseEI", true};
constexpr TSetting<int> kCheckEvery{"CheckEvery", 0};  // days; below 1: no update checks
constexpr TSetting<int> kLastCheck{"LastCheck", 0};    // whole days
constexpr TSetting<bool> kPopupComment{"PopupComment", false};
constexpr TSetting<bool> kAutoCheckComment{"AutoCheckComment", false};
constexpr TSetting<bool> kShowDisableMessage{"ShowDisableMessage", false};
constexpr TSetting<bool> kWarningOnFormChange{"WarningOnFormChange", true};
constexpr TSetting<bool> kWarningOnFormMove{"WarningOnFormMove", true};
constexpr TSetting<bool> kCheckPinned{"CheckPinned", false};
constexpr TSetting<bool> kEnableTrapper{"EnableTrapper", true};
constexpr TListSetting kDontCheckIn{"DontCheckIn"};

}  // namespace

bool TRegOptions::GetSyncOnOpen() { return Read(kSyncOnOpen); }
void TRegOptions::SetSyncOnOpen(bool value) { Write(kSyncOnOpen, value); }
bool TRegOptions::GetSyncOnClose() { return Read(kSyncOnClose); }
void TRegOptions::SetSyncOnClose(bool value) { Write(kSyncOnClose, value); }
std::string TRegOptions::GetAsciiViewer() { return Read(kAsciiViewer); }
void TRegOptions::SetAsciiViewer(const std::string& value) { Write(kAsciiViewer, value); }
std::string TRegOptions::GetDifferenceViewer() { return Read(kDifferenceViewer); }
void TRegOptions::SetDifferenceViewer(const std::string& value) { Write(kDifferenceViewer, value); }

// The index is appended to the row's name, so 2 reads "ShortCut2". It must lie from 0 to
// ShortCutCount - 1, as it is not checked here. The code is stored as a plain integer, hence the
// cast.
vcl::TShortCut TRegOptions::GetShortCut(int index) {
  return static_cast<vcl::TShortCut>(Read(kShortCut, rtl::IntToStr(index)));
}
void TRegOptions::SetShortCut(int index, vcl::TShortCut code) {
  Write(kShortCut, code, rtl::IntToStr(index));
}

int TRegOptions::GetUseReadOnly() { return Read(kUseReadOnly); }
void TRegOptions::SetUseReadOnly(int value) { Write(kUseReadOnly, value); }
int TRegOptions::GetUnchangedFiles() { return Read(kUnchangedFiles); }
void TRegOptions::SetUnchangedFiles(int value) { Write(kUnchangedFiles, value); }
int TRegOptions::GetCompareFiles() { return Read(kCompareFiles); }
void TRegOptions::SetCompareFiles(int value) { Write(kCompareFiles, value); }
int TRegOptions::GetReplaceFiles() { return Read(kReplaceFiles); }
void TRegOptions::SetReplaceFiles(int value) { Write(kReplaceFiles, value); }
int TRegOptions::GetSetTimeFiles() { return Read(kSetTimeFiles); }
void TRegOptions::SetSetTimeFiles(int value) { Write(kSetTimeFiles, value); }
bool TRegOptions::GetShowHints() { return Read(kShowHints); }
void TRegOptions::SetShowHints(bool value) { Write(kShowHints, value); }
bool TRegOptions::GetUseEI() { return Read(kUseEI); }
void TRegOptions::SetUseEI(bool value) { Write(kUseEI, value); }
int TRegOptions::GetCheckEvery() { return Read(kCheckEvery); }
void TRegOptions::SetCheckEvery(int days) { Write(kCheckEvery, days); }
bool TRegOptions::GetPopupComment() { return Read(kPopupComment); }
void TRegOptions::SetPopupComment(bool value) { Write(kPopupComment, value); }
bool TRegOptions::GetAutoCheckComment() { return Read(kAutoCheckComment); }
void TRegOptions::SetAutoCheckComment(bool value) { Write(kAutoCheckComment, value); }
bool TRegOptions::GetShowDisableMessage() { return Read(kShowDisableMessage); }
void TRegOptions::SetShowDisableMessage(bool value) { Write(kShowDisableMessage, value); }
bool TRegOptions::GetWarningOnFormChange() { return Read(kWarningOnFormChange); }
void TRegOptions::SetWarningOnFormChange(bool value) { Write(kWarningOnFormChange, value); }
bool TRegOptions::GetWarningOnFormMove() { return Read(kWarningOnFormMove); }
void TRegOptions::SetWarningOnFormMove(bool value) { Write(kWarningOnFormMove, value); }
bool TRegOptions::GetCheckPinned() { return Read(kCheckPinned); }
void TRegOptions::SetCheckPinned(bool value) { Write(kCheckPinned, value); }
bool TRegOptions::GetEnableTrapper() { return Read(kEnableTrapper); }
void TRegOptions::SetEnableTrapper(bool value) { Write(kEnableTrapper, value); }

// A list setting has no default in its row, unlike the single values above, and goes through
// ReadList and WriteList.
void TRegOptions::ReadDontCheckIn(rtl::TStrings& list) { ReadList(kDontCheckIn, list); }
void TRegOptions::WriteDontCheckIn(const rtl::TStrings& list) { WriteList(kDontCheckIn, list); }

// Only answers the question and stores nothing. Once a check has run, the caller must call
// SetLastCheck, or the answer stays true on the following calls.
bool TRegOptions::IsUpdateCheckDue() {
  const int every = GetCheckEvery();
  // Zero, the default, and negative intervals mean that checks are off. Without this exit an
  // interval of 0 would make a check due on every call.
  if (every < 1) return false;
  const double today = std::trunc(rtl::Date());
  // Reads as 0 when no check was ever stored, which makes the first check due at once for any
  // ordinary interval.
  const int lastCheck = Read(kLastCheck);
  // Both sides are whole days, so the time of day plays no part. With an interval of 7 and a last
  // check on day 45000, day 45006 gives 6 and is not due, while day 45007 is. A last check in the
  // future gives a negative difference and is not due either.
  return today - lastCheck >= every;
}

// Goes through the virtual getters rather than the table, so a derived class that overrides one of
// them also changes the flag set. The result is a snapshot: later changes to it reach the registry
// only through SetFlags.
std::unique_ptr<TFlags> TRegOptions::GetFlags() {
  auto flags = std::make_unique<TFlags>();
  flags->ReadOnlyFlag = GetUseReadOnly();
  flags->UnchangedFlag = GetUnchangedFiles();
  flags->CompareFlag = GetCompareFiles();
  flags->ReplaceFlag = GetReplaceFiles();
  flags->TimeFlag = GetSetTimeFiles();
  return flags;
}

// Must name the same five pairs as GetFlags, so that a set read there and written here leaves the
// options as they were. Other slots of the flag set are not stored.
void TRegOptions::SetFlags(const TFlags& flags) {
  SetUseReadOnly(flags.ReadOnlyFlag);
  SetUnchangedFiles(flags.UnchangedFlag);
  SetCompareFiles(flags.CompareFlag);
  SetReplaceFiles(flags.ReplaceFlag);
  SetSetTimeFiles(flags.TimeFlag);
}

// Drops the time of day, so 45000.75 is stored as 45000. A check late in the evening therefore
// counts for its calendar day, and with an interval of 1 the next is due after midnight.
void TRegOptions::SetLastCheck(rtl::TDateTime date) {
  Write(kLastCheck, static_cast<int>(std::trunc(date)));
}

}  // namespace qrv
