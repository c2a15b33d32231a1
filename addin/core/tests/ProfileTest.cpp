// The product profile of each host IDE's build: every value, and the cached free accessor.

#include <gtest/gtest.h>

#include <string>

#include "addin/core/Globals.h"

namespace qrv {
namespace {

// Dropping the registry before and after each test keeps a registered variant or a changed field,
// such as LoginUser, from reaching the next test.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { DestroySingletonRegistry(); }
  void TearDown() override { DestroySingletonRegistry(); }
};

// Nothing is registered here, so the base class resolves to itself.
TEST_F(ProfileTest, BaseProfileHoldsTheDelphi3Values) {
  TQRVGlobals* g = QRVGlobals();
  EXPECT_EQ(g->ClassName(), "TQRVGlobals");
  // The pairs hold copies of the strings as they stand in a fresh profile. A mismatch reports the
  // two texts but not the field they came from.
  const std::pair<std::string, std::string> values[] = {
      {g->ProductName, "Quorvane"},
      {g->Version, "1.4"},
      {g->MenuCaption, "S&ourceSafe"},
      {g->VCSName, "SourceSafe"},
      {g->ExplorerExe, "SSEXP.EXE"},
      {g->ExplorerCaption, "Visual SourceSafe Explorer"},
      {g->IDEKey, "Delphi\\3.0"},
      {g->RegRoot, "Software\\Brantmoor\\Quorvane\\Delphi\\3.0"},
      {g->FileFilter, "Delphi Files|*.pas;*.dfm;*.dpr|Units|*.pas|Forms|*.dfm|All Files|*.*"},
      {g->ProjectExtensions, ".dpr,.dpk"},
      {g->UserValueName, "Name"},
      {g->PasswordValueName, "Pass"},
      {g->SSDatabasesKey, "Software\\Microsoft\\SourceSafe\\Databases"},
      {g->SSKey, "Software\\Microsoft\\SourceSafe"},
      {g->APICurrentDatabaseValueName, "API Current Database"},
      {g->CurrentDatabaseValueName, "Current Database"},
      {g->SCCServerPathValueName, "SCCServerPath"},
      {g->DisableAssocValueName, "DisableAssoc"},
      {g->SyncOnOpenValueName, "SyncOnOpen"},
      {g->SyncOnCloseValueName, "SynOnClose"},
      {g->AsciiViewerValueName, "AsciiViewer"},
      {g->DifferenceViewerValueName, "DifferenceViewer"},
      {g->ProjectFileName, "vss.qrv"},
      {g->SCPathVariable, "SCPATH"},
      {g->SCDBVariable, "SCDB"},
      {g->LoginUser, ""},
      {g->LoginPassword, ""},
  };
  for (const auto& [actual, expected] : values) EXPECT_EQ(actual, expected);
  EXPECT_EQ(g->TempNameRange, 10000);
  EXPECT_EQ(g->InputIdleTimeout, 5000);
  EXPECT_EQ(g->ProcessTimeout, 8000);
  EXPECT_FALSE(g->WebSite.empty());
  EXPECT_FALSE(g->Database);
  EXPECT_EQ(g->ToolServices, nullptr);
}

// The variant has to be registered before the first QRVGlobals(), because the accessor keeps the
// object it got for as long as the registry lives.
TEST_F(ProfileTest, CppBuilder4ProfileChangesOnlyTheIdeValues) {
  RegisterSingleton(&TQRVB4Globals::StaticClass(), &TQRVGlobals::StaticClass());
  TQRVGlobals* g = QRVGlobals();
  EXPECT_EQ(g->ClassName(), "TQRVB4Globals");
  EXPECT_EQ(g->IDEKey, "C++Builder\\4.0");
  // In the three profiles tested here RegRoot is "Software\Brantmoor\Quorvane\" followed by
  // IDEKey, so the two values have to change together.
  EXPECT_EQ(g->RegRoot, "Software\\Brantmoor\\Quorvane\\C++Builder\\4.0");
  EXPECT_EQ(g->ProjectExtensions, ".bpr,.bpg");
  EXPECT_EQ(g->FileFilter,
            "C++Builder Files|*.CPP;*.C;*.H;*.HPP;*.DFM|C++Builder Units|*.CPP|C++Builder "
            "Forms|*.DFM|Any file (*.*)|*.*");
  // A sample of the values that the variant takes over unchanged from the base.
  EXPECT_EQ(g->ProductName, "Quorvane");
  EXPECT_EQ(g->MenuCaption, "S&ourceSafe");
  EXPECT_EQ(g->SyncOnCloseValueName, "SynOnClose");
}

TEST_F(ProfileTest, Delphi4ProfileHasItsOwnRootAndTheBaseFilters) {
  RegisterSingleton(&TQRVD4Globals::StaticClass(), &TQRVGlobals::StaticClass());
  TQRVGlobals* g = QRVGlobals();
  EXPECT_EQ(g->IDEKey, "Delphi\\4.0");
  EXPECT_EQ(g->RegRoot, "Software\\Brantmoor\\Quorvane\\Delphi\\4.0");
  EXPECT_EQ(g->ProjectExtensions, ".dpr,.dpk");
  EXPECT_EQ(g->FileFilter, "Delphi Files|*.pas;*.dfm;*.dpr|Units|*.pas|Forms|*.dfm|All Files|*.*");
}

// Equal pointers show the caching; the write through first, read back through the accessor, shows
// that callers share one mutable object and not equal copies.
TEST_F(ProfileTest, AccessorCachesTheProfileUntilTheRegistryGoes) {
  TQRVGlobals* first = QRVGlobals();
  EXPECT_EQ(QRVGlobals(), first);
  EXPECT_EQ(TQRVGlobals::Instance(), first);
  first->LoginUser = "Admin";
  EXPECT_EQ(QRVGlobals()->LoginUser, "Admin");

  // A new registry (the library loaded again) with another variant: the accessor follows it.
  DestroySingletonRegistry();
  // first must not be used from here on, as its object went with the old registry. The empty
  // LoginUser below shows that a new object was made and that "Admin" did not carry over.
  RegisterSingleton(&TQRVB4Globals::StaticClass(), &TQRVGlobals::StaticClass());
  EXPECT_EQ(QRVGlobals()->ClassName(), "TQRVB4Globals");
  EXPECT_EQ(QRVGlobals()->LoginUser, "");
}

}  // namespace
}  // namespace qrv
