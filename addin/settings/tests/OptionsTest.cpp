// Options beyond single values: list values, the flag set, the update-check rule; associations,
// languages with their words, and the remembered logins.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SettingsTestSupport.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegAssoc.h"
#include "addin/settings/TRegDiffView.h"
#include "addin/settings/TRegIntl.h"
#include "addin/settings/TRegOptions.h"
#include "addin/settings/TRegUser.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace qrv {
namespace {

using win::HKEY_CURRENT_USER;

class OptionsTest : public testing::SettingsTest {
 protected:
  // Puts brackets round the entries so that one comparison shows both their number and their
  // limits: "a", an empty entry and "b" give "[a][][b]", while an empty list gives an empty
  // string.
  static std::string Lines(const rtl::TStrings& list) {
    std::string text;
    for (int i = 0; i < list.Count(); ++i) text += "[" + list[i] + "]";
    return text;
  }
};

// Setup separates entries with a lone CR while the add-in writes CR LF, so reading has to accept
// both, and LF as well. A line end after the last entry adds no entry, but an empty line between
// two entries is one.
TEST_F(OptionsTest, ListValuesReadWithAnyLineEndAndAreWrittenWithCrLf) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"vss.qrv\r*.scc", "[vss.qrv][*.scc]"},  // as setup writes it
      {"vss.qrv\r*.scc\r", "[vss.qrv][*.scc]"},
      {"vss.qrv\r\n*.scc\r\n", "[vss.qrv][*.scc]"},
      {"vss.qrv\n*.scc", "[vss.qrv][*.scc]"},
      {"a\r\n\r\nb", "[a][][b]"},
  };
  for (const auto& [stored, entries] : cases) {
    SCOPED_TRACE(stored);
    WriteString(HKEY_CURRENT_USER, Key("Options"), "DontCheckIn", stored);
    rtl::TStringList list;
    // Reading must replace the list's content; an entry left over from before would show up in
    // Lines(list).
    list.Add("stale entry");
    QRVRegFactory()->CreateRegOptions()->ReadDontCheckIn(list);
    EXPECT_EQ(Lines(list), entries);
  }
  rtl::TStringList masks;
  masks.Add("vss.qrv");
  masks.Add("*.scc");
  QRVRegFactory()->CreateRegOptions()->WriteDontCheckIn(masks);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, Key("Options"), "DontCheckIn"), "vss.qrv\r\n*.scc\r\n");
}

// The flag set is put together from five stored integers, and writing it stores just those five.
// Whether pinned files are checked travels beside the combined value, not in it.
TEST_F(OptionsTest, TheFlagSetCarriesTheFiveFlagSettingsAndNothingElse) {
  auto options = QRVRegFactory()->CreateRegOptions();
  auto defaults = options->GetFlags();
  EXPECT_EQ(defaults->ReadOnlyFlag, 2);
  // Of the five settings only "UseReadOnly" has a default other than 0, so the combined value is
  // that 2.
  EXPECT_EQ(defaults->GetValue(), 2);

  options->SetUseReadOnly(1);
  options->SetUnchangedFiles(50331648);
  options->SetCompareFiles(1024);
  options->SetReplaceFiles(192);
  options->SetSetTimeFiles(8);
  options->SetCheckPinned(true);
  auto flags = options->GetFlags();
  EXPECT_EQ(flags->ReadOnlyFlag, 1);
  EXPECT_EQ(flags->UnchangedFlag, 50331648);
  EXPECT_EQ(flags->CompareFlag, 1024);
  EXPECT_EQ(flags->ReplaceFlag, 192);
  EXPECT_EQ(flags->TimeFlag, 8);
  EXPECT_EQ(flags->CheckOutFlag, 0);
  EXPECT_EQ(flags->KeepFlag, 0);
  EXPECT_EQ(flags->CheckPinned, cpBySetting);
  // The parts share no bits, so the result is their sum, 50332873; CheckPinned adds nothing to it.
  EXPECT_EQ(flags->GetValue(), 1 | 50331648 | 1024 | 192 | 8);

  TFlags edited;
  edited.ReadOnlyFlag = 2;
  edited.ReplaceFlag = 64;
  edited.TimeFlag = 4;
  edited.CheckOutFlag = 536870912;  // not a setting: not written
  edited.KeepFlag = 131072;
  // Fields left untouched in the edited set are written too: UnchangedFlag and CompareFlag
  // overwrite the 50331648 and 1024 stored above with 0. That is why the reread value is 2 | 64 |
  // 4 = 70.
  options->SetFlags(edited);
  auto reread = QRVRegFactory()->CreateRegOptions()->GetFlags();
  EXPECT_EQ(reread->GetValue(), 2 | 64 | 4);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, Key("Options"), "UnchangedFiles"), 0);
  EXPECT_EQ(ValueType(HKEY_CURRENT_USER, Key("Options"), "CheckOutFlag"), win::rdUnknown);
}

// A check is due once the whole days since the last one reach the interval: with 14, day 13 is too
// early and day 14 is due. An interval of 0 or below switches the check off, however long ago the
// last one was.
TEST_F(OptionsTest, UpdateCheckIsDueAfterCheckEveryWholeDays) {
  const int today = static_cast<int>(std::trunc(rtl::Date()));
  struct Case {
    int checkEvery;
    int daysAgo;
    bool due;
  };
  const Case cases[] = {
      {14, 13, false}, {14, 14, true},  {14, 400, true},  {1, 0, false},
      {1, 1, true},    {0, 400, false}, {-3, 400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.checkEvery) + " / " + std::to_string(c.daysAgo));
    auto options = QRVRegFactory()->CreateRegOptions();
    options->SetCheckEvery(c.checkEvery);
    // The time of day does not count: only the whole day is stored.
    options->SetLastCheck(today - c.daysAgo + 0.99);
    EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, Key("Options"), "LastCheck"), today - c.daysAgo);
    EXPECT_EQ(options->IsUpdateCheckDue(), c.due);
  }
  // Never checked: "LastCheck" 0 is long ago.
  QRVRegFactory()->CreateRegOptions()->SetCheckEvery(30);
  // Removes the value directly in the registry, to get the state of an installation with an
  // interval but no check so far.
  win::TRegistry cleaner;
  ASSERT_TRUE(cleaner.OpenKey("\\" + Key("Options"), false));
  cleaner.DeleteValue("LastCheck");
  EXPECT_TRUE(QRVRegFactory()->CreateRegOptions()->IsUpdateCheckDue());
}

TEST_F(OptionsTest, AssociationsAreListsPerMainExtension) {
  WriteString(HKEY_CURRENT_USER, Key("Assoc"), ".pas", "*.dfm\r*.tlb\r*.dcr");
  WriteString(HKEY_CURRENT_USER, Key("Assoc"), ".dpk", "*.pas\r*.dof");
  WriteString(HKEY_CURRENT_USER, Key("Assoc"), ".none", "");
  auto assoc = QRVRegFactory()->CreateRegAssoc();
  rtl::TStringList list;
  assoc->GetExtensions(list);
  EXPECT_EQ(Lines(list), "[.pas][.dpk][.none]");
  // Extensions are looked up without regard to case, as registry value names are: ".PAS" finds
  // ".pas".
  assoc->ReadAssociations(".PAS", list);
  EXPECT_EQ(Lines(list), "[*.dfm][*.tlb][*.dcr]");
  // The list still holds the three masks from the read before, so a count of 0 shows that an empty
  // value clears it; the next read shows the same for a missing one.
  assoc->ReadAssociations(".none", list);
  EXPECT_EQ(list.Count(), 0);
  assoc->ReadAssociations(".missing", list);
  EXPECT_EQ(list.Count(), 0);

  list.Clear();
  list.Add("*.cpp");
  list.Add("*.res");
  assoc->WriteAssociations(".bpr", list);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, Key("Assoc"), ".bpr"), "*.cpp\r\n*.res\r\n");

  assoc->SetDisableAssoc(true);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, Root(), "DisableAssoc"), 1);
  EXPECT_TRUE(assoc->GetDisableAssoc());
  // Back on its own key after touching the root.
  assoc->ClearAssociations();
  assoc->GetExtensions(list);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, Root(), "DisableAssoc"), 1);  // the root stays
}

// The available languages are the subkeys below "Intl\SourceSafe" and "Intl\IDE", and the words
// are values inside them. The chosen language only selects the subkey.
TEST_F(OptionsTest, LanguagesNameKeysWhoseWordsTheDifferenceViewReads) {
  const std::string ss = Key("Intl\\SourceSafe");
  WriteString(HKEY_CURRENT_USER, ss + "\\English", "Change", "Change");
  WriteString(HKEY_CURRENT_USER, ss + "\\French", "Change", "Modif");
  WriteString(HKEY_CURRENT_USER, ss + "\\French", "Del", "Del");
  WriteString(HKEY_CURRENT_USER, ss + "\\French", "Ins", "Ins");
  WriteString(HKEY_CURRENT_USER, Key("Intl\\IDE\\German"), "Read Only", "Nur Lesen");
  auto intl = QRVRegFactory()->CreateRegIntl();
  rtl::TStringList list;
  intl->GetSSLanguages(list);
  EXPECT_EQ(Lines(list), "[English][French]");
  intl->GetIDELanguages(list);
  EXPECT_EQ(Lines(list), "[German]");
  EXPECT_EQ(intl->GetSSLanguageKey(), ss + "\\English");
  // The path follows from the chosen name alone: no English key was written under "IDE" here.
  EXPECT_EQ(intl->GetIDELanguageKey(), Key("Intl\\IDE\\English"));

  auto diff = QRVRegFactory()->CreateRegDiffView();
  // Words that no language key holds are the English ones.
  EXPECT_EQ(diff->GetDeleteKeyword(), "Del:");
  // The difference view object was created before this change and must still give the French
  // words, so it looks the language up at each request. The colon is added when reading: "Modif"
  // gives "Modif:".
  intl->SetSSLanguage("French");
  EXPECT_EQ(intl->GetSSLanguageKey(), ss + "\\French");
  EXPECT_EQ(diff->GetChangeKeyword(), "Modif:");
  EXPECT_EQ(diff->GetDeleteKeyword(), "Del:");
  EXPECT_EQ(diff->GetInsertKeyword(), "Ins:");
  // The difference view's own values are still on its own key.
  diff->SetMergeExt(".old");
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, Key("DiffView"), "MergeExt"), ".old");
}

// Names are stored as plain text and passwords as binary data, both under value names that begin
// with the database's path. The type alone would not show that the password is sealed, so the
// hive's text is searched for its beginning too.
TEST_F(OptionsTest, LoginsAreRememberedPerDatabaseWithThePasswordSealed) {
  const std::string common = "C:\\VSS\\Common\\srcsafe.ini";
  const std::string demo = "C:\\VSS\\Demo\\srcsafe.ini";
  auto user = QRVRegFactory()->CreateRegUser();
  EXPECT_EQ(user->ReadUserName(common), "");
  EXPECT_EQ(user->ReadPassword(common), "");
  user->WriteUserName(common, "Alice");
  user->WritePassword(common, "s3cret-Common");
  user->WriteUserName(demo, "Guest");
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, Key("User"), common + "-Name"), "Alice");
  EXPECT_EQ(ValueType(HKEY_CURRENT_USER, Key("User"), common + "-Pass"), win::rdBinary);
  EXPECT_EQ(HiveText(HKEY_CURRENT_USER).find("s3cret"), std::string::npos);
  // A second object has to get the login back from what is stored.
  auto again = QRVRegFactory()->CreateRegUser();
  EXPECT_EQ(again->ReadUserName(common), "Alice");
  EXPECT_EQ(again->ReadPassword(common), "s3cret-Common");
  EXPECT_EQ(again->ReadUserName(demo), "Guest");
  // A remembered name without a password reads as an empty password, and the other database's
  // password is not used instead.
  EXPECT_EQ(again->ReadPassword(demo), "");
  EXPECT_EQ(again->GetWindowsUserName(), "alice");  // QRV_USERNAME of this environment
}

}  // namespace
}  // namespace qrv
