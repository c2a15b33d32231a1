// Per-user data protection with real key files in a private prefix.

#include "win/DataProtection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "RegistryTestPrefix.h"
#include "win/Registry.h"

namespace win {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Runs each test as the user alice. GetUserName reads QRV_USERNAME first, so setting it switches
// users without needing real accounts.
class DataProtectionTest : public testing::TempPrefixTest {
 protected:
  void SetUp() override {
    TempPrefixTest::SetUp();
    ::setenv("QRV_USERNAME", "alice", 1);
  }
};

TEST_F(DataProtectionTest, SealedDataReadsBackForTheSameUserOnly) {
  Bytes everyByte;
  for (int i = 0; i < 256; ++i) everyByte.push_back(static_cast<std::uint8_t>(i));
  // The empty buffer must come back as an empty vector, which differs from the nullopt of a
  // failure; the 256 values show that zero and high bytes survive.
  for (const Bytes& data : {ToBytes("S3cr3t-Passw0rd"), Bytes{}, everyByte}) {
    const Bytes sealed = CryptProtectData(data);
    EXPECT_NE(CryptProtectData(data), sealed);  // a fresh nonce each time
    EXPECT_EQ(CryptUnprotectData(sealed), data);

    ::setenv("QRV_USERNAME", "bob", 1);
    // Bob lacks a key only in the first round; sealing on the next line creates it, and later
    // rounds find it.
    EXPECT_EQ(CryptUnprotectData(sealed), std::nullopt);  // not with bob's key, nor without one
    EXPECT_EQ(CryptUnprotectData(CryptProtectData(data)), data);
    EXPECT_EQ(CryptUnprotectData(sealed), std::nullopt);  // nor does his own key open it
    ::setenv("QRV_USERNAME", "alice", 1);
  }
}

TEST_F(DataProtectionTest, DamagedOrForeignInputReadsBackAsNothing) {
  const Bytes sealed = CryptProtectData(ToBytes("password"));
  EXPECT_EQ(CryptUnprotectData({}), std::nullopt);
  EXPECT_EQ(CryptUnprotectData(ToBytes("password")), std::nullopt);
  // One byte short: a truncated tail must be noticed, not just a changed one.
  EXPECT_EQ(CryptUnprotectData(Bytes(sealed.begin(), sealed.end() - 1)), std::nullopt);
  // One flipped bit at the first byte, near the start, in the middle and at the last byte, so that
  // damage in different parts of the sealed data is covered.
  for (std::size_t at : {std::size_t{0}, std::size_t{5}, sealed.size() / 2, sealed.size() - 1}) {
    Bytes flipped = sealed;
    flipped[at] ^= 0x01;
    EXPECT_EQ(CryptUnprotectData(flipped), std::nullopt) << "byte " << at;
  }
}

TEST_F(DataProtectionTest, TheKeyFileIsPrivateToItsUser) {
  CryptProtectData(ToBytes("x"));
  const std::filesystem::path key = prefix_ / "users" / "alice" / "protect.key";
  struct stat st {};
  ASSERT_EQ(::stat(key.c_str(), &st), 0);
  // The mask drops the file type bits; 0600 lets only the owner read and write, and 0700 below
  // keeps the folder closed to others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  ASSERT_EQ(::stat(key.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Only the key file is left behind, no temporary one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(key.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

// Each name contains a separator or colon, or is the parent folder itself. Joined to the users
// folder, "../evil" would land beside it, hence the check for prefix_ / "evil"; the last check
// shows that the refusal comes before any folder is made.
TEST_F(DataProtectionTest, UserNamesThatAreNoWindowsNamesAreRefused) {
  for (const char* name : {"../evil", "a/b", "a\\b", "..", "x:y"}) {
    ::setenv("QRV_USERNAME", name, 1);
    EXPECT_THROW(CryptProtectData(ToBytes("x")), EDataProtectionError) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(prefix_ / "evil"));
  EXPECT_FALSE(std::filesystem::exists(prefix_ / "users"));
}

// The hive is text that lists binary values as hex bytes, so the secret is searched for both as
// written and in that form.
TEST_F(DataProtectionTest, ASecretStoredInTheRegistryNeverAppearsInClear) {
  const std::string secret = "S3cr3t-Passw0rd";
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Brantmoor\\Quorvane\\Delphi\\3.0\\User", true));
  registry.WriteBinaryData("C:\\VSS\\srcsafe.ini-Pass", CryptProtectData(ToBytes(secret)));

  std::string hexForm;  // how the secret's bytes would look in a hex: list
  for (char c : secret) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02x,", static_cast<unsigned char>(c));
    hexForm += byte;
  }
  // The last comma goes, because a secret at the very end of a value would have none after it;
  // "S3" becomes "53,33".
  hexForm.pop_back();
  const std::string hive = ReadFile(HivePath());
  // Proves that the value reached the file; without it, the two negative checks would also pass on
  // an empty hive.
  EXPECT_THAT(hive, HasSubstr("\"C:\\\\VSS\\\\srcsafe.ini-Pass\"=hex:"));
  EXPECT_THAT(hive, Not(HasSubstr(secret)));
  EXPECT_THAT(hive, Not(HasSubstr(hexForm)));

  TRegistry reader;
  ASSERT_TRUE(reader.OpenKey("Software\\Brantmoor\\Quorvane\\Delphi\\3.0\\User", false));
  // The value name is given in another case on purpose: the lookup must still find it.
  EXPECT_EQ(CryptUnprotectData(reader.ReadBinaryData("c:\\vss\\SRCSAFE.INI-pass")),
            ToBytes(secret));
}

// Each round uses a new user name, so the key does not exist yet when the three helpers start. If
// they settled on different keys, the data sealed by at least one of them would fail to open here.
TEST_F(DataProtectionTest, ProcessesCreatingTheKeyAtOnceAgreeOnOneKey) {
  for (int round = 0; round < 5; ++round) {
    const std::string user = "racer" + std::to_string(round);
    ::setenv("QRV_USERNAME", user.c_str(), 1);
    std::vector<testing::Child> children;
    // All helpers are started before the first one is waited for, so that their key creation can
    // overlap.
    for (int i = 0; i < 3; ++i)
      children.push_back(testing::StartHelper("reg_protect", {"secret" + std::to_string(i)}));
    for (int i = 0; i < 3; ++i) {
      const std::string hex = testing::ReadLine(children[i]);
      ASSERT_EQ(testing::Wait(children[i]), 0);
      Bytes sealed;
      // Two hex digits make one byte, "4f" giving 79; the bound keeps an odd last digit from being
      // read as a pair.
      for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
        sealed.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)));
      EXPECT_EQ(CryptUnprotectData(sealed), ToBytes("secret" + std::to_string(i)))
          << user << " process " << i;
    }
  }
}

}  // namespace
}  // namespace win
