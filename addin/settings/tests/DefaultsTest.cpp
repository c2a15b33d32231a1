// Every setting's documented default in a fresh environment, and each value written back under
// its documented key, name and type.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "SettingsTestSupport.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegAssoc.h"
#include "addin/settings/TRegDiffView.h"
#include "addin/settings/TRegIntl.h"
#include "addin/settings/TRegOptions.h"
#include "addin/settings/TRegProject.h"
#include "addin/settings/TRegQRV.h"
#include "addin/settings/TRegTips.h"
#include "addin/settings/TRegUser.h"
#include "addin/settings/TRegWindow.h"
#include "rtl/StringList.h"

namespace qrv {
namespace {

using win::HKEY_CURRENT_USER;
using TValue = std::variant<bool, int, std::string>;

// One row of the table that both table-driven tests walk: where a value is stored, what it should
// read as, and how to reach it through its settings class. A new setting is covered by adding a
// row to Settings().
struct TSetting {
  const char* key;   // below the add-in's root; "" is the root itself
  // Spelled as it is stored, which can differ from the accessor: "SynOnClose" belongs to
  // GetSyncOnClose, "DelphiLang" to GetIDELanguage.
  const char* name;  // the stored value name
  // The type held here also decides the registry type that Stored() expects: a string must be
  // stored as rdString, a bool or an int as rdInteger.
  TValue defaultValue;
  TValue otherValue;  // a value different from the default, to write and read back
  // Must return the same alternative as defaultValue. Variants holding different types are never
  // equal, so an int 0 would not match a false.
  std::function<TValue()> read;
  std::function<void(const TValue&)> write;
};

// Builds the table anew at each call. The rows' functions capture the helper lambdas below by
// value, because they are called after this function has returned; capturing by reference would
// leave them with dangling references.
std::vector<TSetting> Settings() {
  // The helpers ask the factory again on each use rather than keep one settings object. A value
  // read back therefore has to come through the registry and not from a field of the object that
  // wrote it.
  auto options = [] { return QRVRegFactory()->CreateRegOptions(); };
  auto diff = [] { return QRVRegFactory()->CreateRegDiffView(); };
  auto tips = [] { return QRVRegFactory()->CreateRegTips(); };
  auto intl = [] { return QRVRegFactory()->CreateRegIntl(); };
  // The project path is needed only to create the object; the two project rows are still checked
  // under the registry key "Project".
  auto project = [] { return QRVRegFactory()->CreateRegProject("C:\\Work\\App.dpr"); };
  // These unpack a row's value for its setter. std::get throws std::bad_variant_access when a
  // row's otherValue or defaultValue has another type than its setter takes, so a mistyped row
  // fails its test instead of being converted.
  auto b = [](const TValue& v) { return std::get<bool>(v); };
  auto i = [](const TValue& v) { return std::get<int>(v); };
  auto s = [](const TValue& v) { return std::get<std::string>(v); };
  // clang-format off
  return {
      {"Options", "SyncOnOpen", false, true,
       [=] { return TValue(options()->GetSyncOnOpen()); },
       [=](const TValue& v) { options()->SetSyncOnOpen(b(v)); }},
      {"Options", "SynOnClose", false, true,
       [=] { return TValue(options()->GetSyncOnClose()); },
       [=](const TValue& v) { options()->SetSyncOnClose(b(v)); }},
      {"Options", "AsciiViewer", std::string("Notepad.exe"), std::string("C:\\Tools\\View.exe"),
       [=] { return TValue(options()->GetAsciiViewer()); },
       [=](const TValue& v) { options()->SetAsciiViewer(s(v)); }},
      {"Options", "DifferenceViewer", std::string(), std::string("C:\\Tools\\Diff.exe"),
       [=] { return TValue(options()->GetDifferenceViewer()); },
       [=](const TValue& v) { options()->SetDifferenceViewer(s(v)); }},
      {"Options", "ShortCut0", 0, 0x4000 + 'G',
       [=] { return TValue(int(options()->GetShortCut(0))); },
       [=](const TValue& v) { options()->SetShortCut(0, vcl::TShortCut(i(v))); }},
      {"Options", "ShortCut3", 0, 0x2000 + 0x75,
       [=] { return TValue(int(options()->GetShortCut(3))); },
       [=](const TValue& v) { options()->SetShortCut(3, vcl::TShortCut(i(v))); }},
      {"Options", "UseReadOnly", 2, 1,
       [=] { return TValue(options()->GetUseReadOnly()); },
       [=](const TValue& v) { options()->SetUseReadOnly(i(v)); }},
      {"Options", "UnchangedFiles", 0, 33554432,
       [=] { return TValue(options()->GetUnchangedFiles()); },
       [=](const TValue& v) { options()->SetUnchangedFiles(i(v)); }},
      {"Options", "CompareFiles", 0, 1536,
       [=] { return TValue(options()->GetCompareFiles()); },
       [=](const TValue& v) { options()->SetCompareFiles(i(v)); }},
      {"Options", "ReplaceFiles", 0, 192,
       [=] { return TValue(options()->GetReplaceFiles()); },
       [=](const TValue& v) { options()->SetReplaceFiles(i(v)); }},
      {"Options", "SetTimeFiles", 0, 12,
       [=] { return TValue(options()->GetSetTimeFiles()); },
       [=](const TValue& v) { options()->SetSetTimeFiles(i(v)); }},
      {"Options", "ShowHints", true, false,
       [=] { return TValue(options()->GetShowHints()); },
       [=](const TValue& v) { options()->SetShowHints(b(v)); }},
      {"Options", "UseEI", true, false,
       [=] { return TValue(options()->GetUseEI()); },
       [=](const TValue& v) { options()->SetUseEI(b(v)); }},
      {"Options", "CheckEvery", 0, 14,
       [=] { return TValue(options()->GetCheckEvery()); },
       [=](const TValue& v) { options()->SetCheckEvery(i(v)); }},
      {"Options", "PopupComment", false, true,
       [=] { return TValue(options()->GetPopupComment()); },
       [=](const TValue& v) { options()->SetPopupComment(b(v)); }},
      {"Options", "AutoCheckComment", false, true,
       [=] { return TValue(options()->GetAutoCheckComment()); },
       [=](const TValue& v) { options()->SetAutoCheckComment(b(v)); }},
      {"Options", "ShowDisableMessage", false, true,
       [=] { return TValue(options()->GetShowDisableMessage()); },
       [=](const TValue& v) { options()->SetShowDisableMessage(b(v)); }},
      {"Options", "WarningOnFormChange", true, false,
       [=] { return TValue(options()->GetWarningOnFormChange()); },
       [=](const TValue& v) { options()->SetWarningOnFormChange(b(v)); }},
      {"Options", "WarningOnFormMove", true, false,
       [=] { return TValue(options()->GetWarningOnFormMove()); },
       [=](const TValue& v) { options()->SetWarningOnFormMove(b(v)); }},
      {"Options", "CheckPinned", false, true,
       [=] { return TValue(options()->GetCheckPinned()); },
       [=](const TValue& v) { options()->SetCheckPinned(b(v)); }},
      {"Options", "EnableTrapper", true, false,
       [=] { return TValue(options()->GetEnableTrapper()); },
       [=](const TValue& v) { options()->SetEnableTrapper(b(v)); }},
      {"DiffView", "Syntax", true, false,
       [=] { return TValue(diff()->GetSyntax()); },
       [=](const TValue& v) { diff()->SetSyntax(b(v)); }},
      {"DiffView", "IgnoreSpaces", false, true,
       [=] { return TValue(diff()->GetIgnoreSpaces()); },
       [=](const TValue& v) { diff()->SetIgnoreSpaces(b(v)); }},
      {"DiffView", "Change", 255, 0x123456,
       [=] { return TValue(int(diff()->GetChangeColor())); },
       [=](const TValue& v) { diff()->SetChangeColor(i(v)); }},
      {"DiffView", "Insert", 65280, 0x654321,
       [=] { return TValue(int(diff()->GetInsertColor())); },
       [=](const TValue& v) { diff()->SetInsertColor(i(v)); }},
      {"DiffView", "Delete", 16776960, 0x0000AA,
       [=] { return TValue(int(diff()->GetDeleteColor())); },
       [=](const TValue& v) { diff()->SetDeleteColor(i(v)); }},
      {"DiffView", "Conflict", 8421504, 0x00BB00,
       [=] { return TValue(int(diff()->GetConflictColor())); },
       [=](const TValue& v) { diff()->SetConflictColor(i(v)); }},
      {"DiffView", "MergeExt", std::string(".org"), std::string(".bak"),
       [=] { return TValue(diff()->GetMergeExt()); },
       [=](const TValue& v) { diff()->SetMergeExt(s(v)); }},
      {"Tips", "ShowUpdateTip", true, false,
       [=] { return TValue(tips()->GetShowUpdateTip()); },
       [=](const TValue& v) { tips()->SetShowUpdateTip(b(v)); }},
      {"Tips", "ShowNewSiteTip", true, false,
       [=] { return TValue(tips()->GetShowNewSiteTip()); },
       [=](const TValue& v) { tips()->SetShowNewSiteTip(b(v)); }},
      {"Intl", "DelphiLang", std::string("English"), std::string("German"),
       [=] { return TValue(intl()->GetIDELanguage()); },
       [=](const TValue& v) { intl()->SetIDELanguage(s(v)); }},
      {"Intl", "SSLang", std::string("English"), std::string("French"),
       [=] { return TValue(intl()->GetSSLanguage()); },
       [=](const TValue& v) { intl()->SetSSLanguage(s(v)); }},
      {"Project", "AutoConvert", false, true,
       [=] { return TValue(project()->GetAutoConvert()); },
       [=](const TValue& v) { project()->SetAutoConvert(b(v)); }},
      {"Project", "AutoDelete", false, true,
       [=] { return TValue(project()->GetAutoDelete()); },
       [=](const TValue& v) { project()->SetAutoDelete(b(v)); }},
      {"", "DisableAssoc", false, true,
       [] { return TValue(QRVRegFactory()->CreateRegAssoc()->GetDisableAssoc()); },
       [=](const TValue& v) { QRVRegFactory()->CreateRegAssoc()->SetDisableAssoc(b(v)); }},
  };
  // clang-format on
}

class DefaultsTest : public testing::SettingsTest {
 protected:
  // An empty key means the add-in's root, as for "DisableAssoc", which lies there although
  // TRegAssoc otherwise works on "Assoc".
  std::string KeyOf(const TSetting& setting) { return *setting.key ? Key(setting.key) : Root(); }
  // The stored value as another program reads it, in the setting's own type.
  TValue Stored(const TSetting& setting) {
    const std::string key = KeyOf(setting);
    // The default's type is asked, not the stored one, so a value written with the wrong type
    // fails the check instead of choosing its own branch.
    if (std::holds_alternative<std::string>(setting.defaultValue)) {
      EXPECT_EQ(ValueType(HKEY_CURRENT_USER, key, setting.name), win::rdString);
      return ReadString(HKEY_CURRENT_USER, key, setting.name);
    }
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, key, setting.name), win::rdInteger);
    const int number = ReadInteger(HKEY_CURRENT_USER, key, setting.name);
    // The registry has no boolean type: a bool is stored as the integer 0 or 1. Any other number
    // is reported here, since the conversion to bool below would hide it; a stored 2 would read as
    // true.
    if (std::holds_alternative<bool>(setting.defaultValue)) {
      EXPECT_TRUE(number == 0 || number == 1);
      return number != 0;
    }
    return number;
  }
};

// Runs without writing anything first, so what is read can only be the default. The second check
// then expects rdUnknown, the type given for a value that does not exist: an accessor that stored
// its default while reading would fail there.
TEST_F(DefaultsTest, AFreshEnvironmentGivesEveryDocumentedDefault) {
  for (const TSetting& setting : Settings()) {
    // Names the row in a failure message, for example "Options\ShowHints"; without it a failure in
    // the loop would not tell which setting is meant.
    SCOPED_TRACE(std::string(setting.key) + "\\" + setting.name);
    EXPECT_EQ(setting.read(), setting.defaultValue);
    // Reading stores nothing.
    EXPECT_EQ(ValueType(HKEY_CURRENT_USER, KeyOf(setting), setting.name), win::rdUnknown);
  }
}

// Complements the test of the defaults: the value is written through the settings class, then
// looked up directly by key, name and type, and finally read through the class again. An accessor
// pair that agreed on a wrong name would pass the last check but not the direct one.
TEST_F(DefaultsTest, EverySettingIsStoredUnderItsKeyNameAndType) {
  for (const TSetting& setting : Settings()) {
    SCOPED_TRACE(std::string(setting.key) + "\\" + setting.name);
    // The other value comes first because it differs from the default: had the write gone
    // elsewhere, the read would give the default and the comparison would fail.
    setting.write(setting.otherValue);
    EXPECT_EQ(Stored(setting), setting.otherValue);
    EXPECT_EQ(setting.read(), setting.otherValue);
    // Writing the default over another value shows that it is really stored; if the write did
    // nothing, the read would still give otherValue.
    setting.write(setting.defaultValue);
    EXPECT_EQ(setting.read(), setting.defaultValue);
  }
}

// Plays the part of setup by writing to the root key directly. Registry value names do not depend
// on case, so "Path" must answer a request for "PATH".
TEST_F(DefaultsTest, ValuesWrittenBySetupAreRead) {
  // Setup names the folder value "Path"; the add-in asks for "PATH".
  WriteString(HKEY_CURRENT_USER, Root(), "Path", "C:\\Program Files\\Quorvane");
  WriteString(HKEY_CURRENT_USER, Root(), "DllName", "C:\\Program Files\\Quorvane\\VssD3.dll");
  EXPECT_EQ(QRVRegFactory()->CreateRegQRV()->GetInstallPath(), "C:\\Program Files\\Quorvane");
  EXPECT_EQ(QRVRegFactory()->CreateRegQRV()->GetKeyName(), "QRV");
  // TRegQRV works on the root itself, so its key name "QRV" must not show up as a further subkey
  // in the path.
  EXPECT_EQ(QRVRegFactory()->CreateRegQRV()->Registry().GetKeyPath(), Root());
}

// Compares the key names that the classes report, and for one of them also the full path opened
// below the root. These names are where users' existing settings are found, so changing one would
// lose what is stored under the old name.
TEST_F(DefaultsTest, EachSettingsClassWorksOnTheKeyNamedAfterIt) {
  // The pairs hold copies of the names, so the settings objects created in the list may be gone by
  // the time the loop compares them.
  const std::pair<std::string, std::string> keys[] = {
      {QRVRegFactory()->CreateRegOptions()->GetKeyName(), "Options"},
      {QRVRegFactory()->CreateRegDiffView()->GetKeyName(), "DiffView"},
      {QRVRegFactory()->CreateRegAssoc()->GetKeyName(), "Assoc"},
      {QRVRegFactory()->CreateRegUser()->GetKeyName(), "User"},
      {QRVRegFactory()->CreateRegWindow()->GetKeyName(), "Window"},
      {QRVRegFactory()->CreateRegIntl()->GetKeyName(), "Intl"},
      {QRVRegFactory()->CreateRegTips()->GetKeyName(), "Tips"},
      {QRVRegFactory()->CreateRegProject("C:\\Work\\App.dpr")->GetKeyName(), "Project"},
  };
  for (const auto& [actual, expected] : keys) EXPECT_EQ(actual, expected);
  EXPECT_EQ(QRVRegFactory()->CreateRegTips()->Registry().GetKeyPath(), Key("Tips"));
}

// A path is split in two: the file name becomes the section, and the folder says where the
// "vss.qrv" file lies. Projects in the same folder thus share one file and are told apart by
// section.
TEST_F(DefaultsTest, ProjectSettingsAreOpenedForTheProjectsSettingsFile) {
  auto project = QRVRegFactory()->CreateRegProject("C:\\Work\\App\\App.dpr");
  EXPECT_EQ(project->GetSection(), "App.dpr");
  EXPECT_EQ(project->GetFileName(), "C:\\Work\\App\\vss.qrv");
  // The trailing backslash leaves no file name, so the section falls back to "Default" while the
  // folder is used as it stands.
  auto folder = QRVRegFactory()->CreateRegProject("C:\\Work\\Shared\\");
  EXPECT_EQ(folder->GetSection(), "Default");
  EXPECT_EQ(folder->GetFileName(), "C:\\Work\\Shared\\vss.qrv");
}

}  // namespace
}  // namespace qrv
