// Identifiers and the failures of activation, which need no server.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "ssapi/Activation.h"
#include "win/Drives.h"
#include "win/Environment.h"
#include "win/Errors.h"
#include "win/Registry.h"

namespace {

using namespace ssapi;
namespace fs = std::filesystem;

TEST(GuidTest, ParsesAndFormatsTheBracedForm) {
  auto guid = TGUID::Parse("{2a0de0e7-2E9F-11D0-9236-00AA00A1EB95}");
  ASSERT_TRUE(guid);
  EXPECT_EQ(guid->D1, 0x2A0DE0E7u);
  EXPECT_EQ(guid->D2, 0x2E9Fu);
  EXPECT_EQ(guid->D3, 0x11D0u);
  EXPECT_EQ(guid->D4[0], 0x92);
  EXPECT_EQ(guid->D4[7], 0x95);
  EXPECT_EQ(guid->ToString(), "{2A0DE0E7-2E9F-11D0-9236-00AA00A1EB95}");
  EXPECT_EQ(*guid, IVSSItem2::IID);
  // In order: empty, no braces, one digit short, a plus sign where offset 9 needs a hyphen, a
  // non-hexadecimal last digit, and a misplaced hyphen that keeps the length at 38.
  for (const char* bad :
       {"", "2A0DE0E7-2E9F-11D0-9236-00AA00A1EB95", "{2A0DE0E7-2E9F-11D0-9236-00AA00A1EB9}",
        "{2A0DE0E7+2E9F-11D0-9236-00AA00A1EB95}", "{2A0DE0E7-2E9F-11D0-9236-00AA00A1EB9G}",
        "{2A0DE0E72E9F-11D0-9236-00AA00A1EB95-}"})
    EXPECT_FALSE(TGUID::Parse(bad)) << bad;
}

class ActivationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qrv-ssapi-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real directory name only
    // after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    win::SetEnvironmentPrefix(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes both registry steps of activation: program identifier to class identifier, then class
  // identifier to library path. It returns void because the ASSERT macros need that; a failed one
  // leaves this helper, not the calling test.
  static void RegisterServerPath(const std::string& path) {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CLASSES_ROOT);
    ASSERT_TRUE(registry.OpenKey("\\SourceSafe\\CLSID", true));
    registry.WriteString("", CLSID_VSSDatabase.ToString());
    ASSERT_TRUE(
        registry.OpenKey("\\CLSID\\" + CLSID_VSSDatabase.ToString() + "\\InprocServer32", true));
    registry.WriteString("", path);
  }

  // Reduces an activation attempt to its code, with S_OK meaning that nothing was thrown. It also
  // checks that the exception carries the standard text for its code.
  static HRESULT ActivationCode() {
    try {
      CreateVSSDatabase();
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.Message(), OleSysErrorMessage(e.ErrorCode()));
      return e.ErrorCode();
    }
    return S_OK;
  }

  fs::path root_;
};

TEST_F(ActivationTest, AClassWithoutRegistrationIsNotRegistered) {
  EXPECT_EQ(ActivationCode(), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(OleSysErrorMessage(REGDB_E_CLASSNOTREG), "Class not registered");
  try {
    ProgIDToClassID("No.Such.Class");
    // Reached only if the lookup returns instead of throwing.
    ADD_FAILURE();
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), CO_E_CLASSSTRING);
    EXPECT_EQ(e.Message(), "Invalid class string");
  }
}

TEST_F(ActivationTest, AServerThatDoesNotLoadOrExportsNothingFails) {
  RegisterServerPath(win::ToWindowsPath(root_ / "missing.dll"));
  // The load failure arrives wrapped as 0x8007007E, and the next check follows it back to the text
  // of system error 126.
  EXPECT_EQ(ActivationCode(), HRESULT_FROM_WIN32(126));
  EXPECT_EQ(OleSysErrorMessage(HRESULT_FROM_WIN32(126)), win::SysErrorMessage(126));
  // A real library, but not a server.
  fs::path notAServer = fs::read_symlink("/proc/self/exe").parent_path() / "libqrv_rtl.so";
  RegisterServerPath(win::ToWindowsPath(notAServer));
  // This library exists, so the expected code differs from the one for a missing file.
  EXPECT_EQ(ActivationCode(), CO_E_ERRORINDLL);
  // Resolving the name needs just the registry entry, so it succeeds even though the registered
  // library cannot serve the class.
  EXPECT_EQ(ProgIDToClassID("SourceSafe"), CLSID_VSSDatabase);
}

}  // namespace
