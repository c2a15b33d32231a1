#pragma once
// Shared by the viewer tests: the association fixture (SourceSafe, a database, C:\Work\App tied to
// $/App, the host IDE's model) plus the add-in installed in C:\Quorvane with the Syntax.ini of the
// build, and the IDE editor's colours set as the IDE stores them: comments navy italic, reserved
// words bold black, identifiers maroon on white, font "Courier New" 10.

#include <filesystem>
#include <string>

#include "addin/core/Globals.h"
#include "addin/settings/TQRVRegistry.h"
#include "addin/sourcesafe/tests/AssociationTestSupport.h"
#include "hostide/HostVariant.h"
#include "win/Registry.h"

namespace qrv::testing {

class ViewerTest : public AssociationTest {
 protected:
  static constexpr const char* kInstallFolder = "C:\\Quorvane";

  void SetUp() override {
    AssociationTest::SetUp();
    Install("Syntax.ini", std::string(kInstallFolder) + "\\Syntax.ini");
    WriteUserString(QRVGlobals()->RegRoot, "PATH", kInstallFolder);
    Ide("D3");
    const std::string base = hostide::FindHostVariant("D3")->BaseRegistryKey();
    WriteUserString(base + "\\Highlight", "Comment", "8388608,16777215,I,0,0,0,0");
    WriteUserString(base + "\\Highlight", "Reserved_word", "0,16777215,B,0,0,0,0");
    WriteUserString(base + "\\Highlight", "Identifier", "128,16777215,,0,0,0,0");
  }

  static void WriteUserString(const std::string& key, const std::string& name,
                              const std::string& value) {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\" + key, true));
    registry.WriteString(name, value);
  }
};

}  // namespace qrv::testing
