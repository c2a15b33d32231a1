// The registry access under every settings object: one key per object, defaults for missing
// values, typed values, lists, protected passwords, and no caching between calls.

#include <gtest/gtest.h>

#include <string>

#include "SettingsTestSupport.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TQRVRegistry.h"
#include "rtl/StringList.h"
#include "rtl/Strings.h"
#include "win/DataProtection.h"
#include "win/EnvironmentVariables.h"

namespace qrv {
namespace {

using win::HKEY_CURRENT_USER;
using win::HKEY_LOCAL_MACHINE;

// Tests write through the registry object and read back by root key and full path, or the other
// way round, so a mistake in the object's own addressing cannot hide itself.
class QRVRegistryTest : public testing::SettingsTest {};

TEST_F(QRVRegistryTest, AddressesTheNamedKeyUnderTheRootAndCreatesItOnFirstAccess) {
  auto registry = QRVRegFactory()->CreateRegistry("Options");
  EXPECT_EQ(registry->GetKeyPath(), Root() + "\\Options");
  EXPECT_EQ(registry->ReadString("Missing", "fallback"), "fallback");
  // Reading a missing value hands back the default without storing it: the value still has no type
  // afterwards.
  EXPECT_EQ(ValueType(HKEY_CURRENT_USER, Key("Options"), "Missing"), win::rdUnknown);
  win::TRegistry other;
  // Checked before the first write, so only the reads above can have made the key. The leading
  // backslash makes the path count from the root key.
  EXPECT_TRUE(other.KeyExists("\\" + Key("Options")));

  registry->WriteString("Text", "one");
  registry->WriteInteger("Number", -7);
  registry->WriteBool("Yes", true);
  registry->WriteBool("No", false);
  // Reads past the registry object to pin the stored form: a boolean is an integer value, 1 for
  // true and 0 for false, with no type of its own.
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, Key("Options"), "Text"), "one");
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, Key("Options"), "Number"), -7);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, Key("Options"), "Yes"), 1);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, Key("Options"), "No"), 0);
  EXPECT_EQ(ValueType(HKEY_CURRENT_USER, Key("Options"), "Yes"), win::rdInteger);
}

TEST_F(QRVRegistryTest, NamesCompareWithoutRegardToCase) {
  WriteString(HKEY_CURRENT_USER, Root(), "Path", "C:\\Program Files\\Quorvane");
  auto registry = QRVRegFactory()->CreateRegistry("Ignored");
  // SetKeyPath replaces the whole path, so the name given to CreateRegistry plays no part from
  // here on.
  registry->SetKeyPath(Root());
  EXPECT_EQ(registry->ReadString("PATH", {}), "C:\\Program Files\\Quorvane");
  EXPECT_TRUE(registry->ValueExists("path"));
  // Writing in another case must reach the existing "Path" value. If it made a second one, the
  // count below would be 2.
  registry->WriteString("PATH", "D:\\Elsewhere");
  rtl::TStringList names;
  registry->GetValueNames(names);
  ASSERT_EQ(names.Count(), 1);
  EXPECT_EQ(names[0], "Path");  // one value, keeping the case it was created with
}

TEST_F(QRVRegistryTest, BooleansReadAnyNonZeroAsYes) {
  // These are stored directly because WriteBool gives only 0 and 1, while other writers may leave
  // any integer.
  WriteInteger(HKEY_CURRENT_USER, Key("Options"), "Two", 2);
  WriteInteger(HKEY_CURRENT_USER, Key("Options"), "Minus", -1);
  WriteInteger(HKEY_CURRENT_USER, Key("Options"), "Zero", 0);
  auto registry = QRVRegFactory()->CreateRegistry("Options");
  // Each default is the opposite of the stored truth value, so a read that fell back to the
  // default would fail here. Only the missing value returns it.
  EXPECT_TRUE(registry->ReadBool("Two", false));
  EXPECT_TRUE(registry->ReadBool("Minus", false));
  EXPECT_FALSE(registry->ReadBool("Zero", true));
  EXPECT_TRUE(registry->ReadBool("Missing", true));
}

TEST_F(QRVRegistryTest, AValueOfAnotherTypeRaisesTheRegistryError) {
  // The text "14" looks like a number on purpose: it must not be converted when read as an
  // integer.
  WriteString(HKEY_CURRENT_USER, Key("Options"), "CheckEvery", "14");
  WriteInteger(HKEY_CURRENT_USER, Key("Options"), "AsciiViewer", 3);
  auto registry = QRVRegFactory()->CreateRegistry("Options");
  // A default stands in for a missing value only. A value that is there with the wrong type
  // raises, so callers that want to tolerate it have to catch the exception.
  EXPECT_THROW(registry->ReadInteger("CheckEvery", 0), win::ERegistryException);
  EXPECT_THROW(registry->ReadBool("CheckEvery", false), win::ERegistryException);
  EXPECT_THROW(registry->ReadString("AsciiViewer", {}), win::ERegistryException);
  // The key is closed again after the failure: the next operation works.
  registry->WriteInteger("CheckEvery", 7);
  // The write also replaced the text value by an integer one, so the read that raised above now
  // succeeds.
  EXPECT_EQ(registry->ReadInteger("CheckEvery", 0), 7);
}

TEST_F(QRVRegistryTest, EveryReadSeesTheLatestWriteOfAnyWriter) {
  auto registry = QRVRegFactory()->CreateRegistry("Options");
  // This first read gives the default. Had the object kept that 0, the reads after the two foreign
  // writes would not see 5 and 9.
  EXPECT_EQ(registry->ReadInteger("CheckEvery", 0), 0);
  WriteInteger(HKEY_CURRENT_USER, Key("Options"), "CheckEvery", 5);
  EXPECT_EQ(registry->ReadInteger("CheckEvery", 0), 5);
  // A second object on the same key shares nothing with the first but the registry itself.
  auto second = QRVRegFactory()->CreateRegistry("Options");
  second->WriteInteger("CheckEvery", 9);
  EXPECT_EQ(registry->ReadInteger("CheckEvery", 0), 9);
}

TEST_F(QRVRegistryTest, SubKeySuffixAddressesAKeyBelowAndAnEmptyNameTheKeyItself) {
  auto registry = QRVRegFactory()->CreateRegistry("Window");
  // The suffix stays in force for the calls that follow, until the next SetSubKey.
  registry->SetSubKey("TFrmLogin");
  registry->WriteInteger("SavePass", 0);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, Key("Window\\TFrmLogin"), "SavePass"), 0);
  // An empty suffix goes back to the key itself; the key path set by CreateRegistry was kept all
  // along.
  registry->SetSubKey("");
  registry->WriteInteger("Direct", 1);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, Key("Window"), "Direct"), 1);
  rtl::TStringList keys;
  // Lists the keys directly below the current key. "Direct" is a value, so it does not appear
  // among them.
  registry->GetKeyNames(keys);
  ASSERT_EQ(keys.Count(), 1);
  EXPECT_EQ(keys[0], "TFrmLogin");
}

TEST_F(QRVRegistryTest, DeleteKeyRemovesTheKeyAtTheKeyPathWithAllItHolds) {
  auto registry = QRVRegFactory()->CreateRegistry("Assoc");
  registry->WriteString(".pas", "*.dfm");
  // The suffix is still set when DeleteKey runs. If it counted, only Assoc\Below would go and
  // Assoc would still exist at the check.
  registry->SetSubKey("Below");
  registry->WriteString("x", "y");
  registry->DeleteKey();  // the suffix does not count
  win::TRegistry other;
  EXPECT_FALSE(other.KeyExists("\\" + Key("Assoc")));
  // The parent must survive: deleting one object's key leaves the root that the other settings
  // share.
  EXPECT_TRUE(other.KeyExists("\\" + Root()));
  registry->DeleteKey();  // nothing left to delete: no error
}

TEST_F(QRVRegistryTest, AReadOnlyHiveIsReadButWritesRaiseTheRegistryError) {
  // The value has to be stored before the hive becomes read-only, since the same write would fail
  // afterwards.
  WriteString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\SourceSafe", "Current Database",
              "C:\\VSS\\Common");
  MakeHiveReadOnly(HKEY_LOCAL_MACHINE);
  auto registry = QRVRegFactory()->CreateRegistry("Ignored");
  registry->SetRootKey(HKEY_LOCAL_MACHINE);
  registry->SetKeyPath("Software\\Microsoft\\SourceSafe");
  EXPECT_EQ(registry->ReadString("Current Database", {}), "C:\\VSS\\Common");
  // A missing value in a read-only hive is still an ordinary default and not an error.
  EXPECT_EQ(registry->ReadString("Missing", "d"), "d");
  registry->SetKeyPath("Software\\Missing\\Key");  // cannot be created: every value is missing
  EXPECT_EQ(registry->ReadInteger("Any", 4), 4);
  // Reads hide the key that cannot be created, but a write must not be lost silently, so it
  // raises.
  EXPECT_THROW(registry->WriteString("SCCServerPath", "x"), win::ERegistryException);
}

TEST_F(QRVRegistryTest, SecretsAreStoredSealedAndReadBackInClear) {
  const std::string password = "Tr0ub4dor&3-unusual";
  auto registry = QRVRegFactory()->CreateRegistry("User");
  // The value name holds backslashes. That is allowed in a value name, where a key name would be
  // split at each one.
  registry->WriteSecret("C:\\VSS\\Common\\srcsafe.ini-Pass", password);
  EXPECT_EQ(registry->ReadSecret("C:\\VSS\\Common\\srcsafe.ini-Pass"), password);
  EXPECT_EQ(ValueType(HKEY_CURRENT_USER, Key("User"), "C:\\VSS\\Common\\srcsafe.ini-Pass"),
            win::rdBinary);
  // Neither the stored bytes nor the hive file (which writes bytes in hexadecimal) hold the
  // password in clear.
  win::TRegistry other;
  // Opened without creating: a missing key must fail the test here and not turn into an empty one.
  ASSERT_TRUE(other.OpenKey("\\" + Key("User"), false));
  const std::vector<std::uint8_t> stored =
      other.ReadBinaryData("C:\\VSS\\Common\\srcsafe.ini-Pass");
  // The raw bytes become a string only so that find can look for pieces of the password at both
  // its ends.
  const std::string storedText(stored.begin(), stored.end());
  EXPECT_EQ(storedText.find("Tr0ub"), std::string::npos);
  EXPECT_EQ(storedText.find("unusual"), std::string::npos);
  // Spells the start of the password as the hive file would, each byte as two lower-case hex
  // digits and a comma: the character 0x54 adds "54,".
  std::string hexOfClear;
  for (unsigned char c : std::string("Tr0ub")) {
    static const char* digits = "0123456789abcdef";
    hexOfClear += std::string(1, digits[c >> 4]) + digits[c & 15] + ",";
  }
  // Without the last comma the text also matches where the bytes end a list.
  hexOfClear.pop_back();
  const std::string hive = rtl::AnsiLowerCase(HiveText(HKEY_CURRENT_USER));
  // Shows that the value did reach the hive text. Otherwise the two searches below would pass on a
  // file that never held it.
  EXPECT_NE(hive.find("srcsafe.ini-pass"), std::string::npos);
  EXPECT_EQ(hive.find("tr0ub"), std::string::npos);
  EXPECT_EQ(hive.find(hexOfClear), std::string::npos) << hexOfClear;
  // The stored form is the platform's per-user protection.
  const auto opened = win::CryptUnprotectData(stored);
  // Only the stored bytes are passed in, so the value must be the bare protected block, with no
  // header of the add-in's own around it.
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(std::string(opened->begin(), opened->end()), password);
}

TEST_F(QRVRegistryTest, ASecretSealedForAnotherUserReadsBackEmpty) {
  auto registry = QRVRegFactory()->CreateRegistry("User");
  registry->WriteSecret("Pass", "alice's secret");
  // The protection follows the user named by this variable, so changing it stands for another user
  // logging in.
  win::SetEnvironmentVariable("QRV_USERNAME", std::string("bob"));
  // The value exists but cannot be opened, so the result is empty and the caller's default is not
  // used.
  EXPECT_EQ(registry->ReadSecret("Pass", "default"), "");
  win::SetEnvironmentVariable("QRV_USERNAME", std::string("alice"));
  // Back under the first user the secret opens again: the failed read neither removed nor changed
  // it.
  EXPECT_EQ(registry->ReadSecret("Pass"), "alice's secret");
}

// ReadSecret has two outcomes without a secret: a missing or empty value gives the default, while
// a value that holds something it cannot open gives an empty string.
TEST_F(QRVRegistryTest, SecretsThatCannotBeReadBackGiveNothing) {
  struct Case {
    const char* what;
    // Puts the value into the state under test; it runs after the key has been deleted.
    std::function<void()> store;
    std::string expected;
  };
  const std::string key = Key("User");
  const Case cases[] = {
      {"missing", [] {}, "default"},
      {"empty", [&] { QRVRegFactory()->CreateRegistry("User")->WriteSecret("Pass", ""); },
       "default"},
      {"empty string", [&] { WriteString(HKEY_CURRENT_USER, key, "Pass", ""); }, "default"},
      {"clear text", [&] { WriteString(HKEY_CURRENT_USER, key, "Pass", "plain"); }, ""},
      {"damaged",
       [&] {
         // Five arbitrary bytes have the right value type but are no protected block, so this
         // fails on opening and not on the type.
         WriteBinary(HKEY_CURRENT_USER, key, "Pass", {1, 2, 3, 4, 5});
       },
       ""},
      {"number", [&] { WriteInteger(HKEY_CURRENT_USER, key, "Pass", 1234); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win::TRegistry cleaner;
    // Every case starts without the key, so a value left by the case before cannot decide the
    // result.
    cleaner.DeleteKey("\\" + key);
    c.store();
    EXPECT_EQ(QRVRegFactory()->CreateRegistry("User")->ReadSecret("Pass", "default"), c.expected);
  }
}

}  // namespace
}  // namespace qrv
