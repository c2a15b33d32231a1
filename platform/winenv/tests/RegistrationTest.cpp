// SourceSafe's automation server in a fresh environment: created through its registration when the
// layout registered it, not found without the registration, and found again once SSAPI.DLL has
// registered itself through its own export, as the add-in's repair and setup do it.
#include <gtest/gtest.h>

#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "ssapi/Activation.h"
#include "ssapi/OleErrors.h"
#include "win/Module.h"
#include "win/Registry.h"
#include "winenv/Locations.h"
#include "winenv/testing/TestEnvironment.h"

namespace winenv {
namespace {

TLayoutOptions WithoutHost() {
  TLayoutOptions options = TestEnvironment::DefaultOptions();
  options.host.clear();
  return options;
}

std::string ClassesRootDefault(const std::string& key) {
  win::TRegistry registry(win::KEY_READ);
  registry.SetRootKey(win::HKEY_CLASSES_ROOT);
  if (!registry.OpenKeyReadOnly(key)) return "<no key " + key + ">";
  return registry.ReadString("");
}

std::string MachineString(const std::string& key, const std::string& name) {
  win::TRegistry registry(win::KEY_READ);
  registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
  if (!registry.OpenKeyReadOnly(key)) return "<no key " + key + ">";
  return registry.ReadString(name);
}

// Logs the environment's user in to the current database through the automation object.
void ExpectLoginThroughAutomation(const TestEnvironment& env) {
  ssapi::ComPtr<ssapi::IVSSDatabase> database = ssapi::CreateVSSDatabase();
  ASSERT_TRUE(database);
  database->Open(env.CurrentDatabaseIni(), env.User(),
                 env.Password(kCommonDatabaseName, env.User()));
  EXPECT_TRUE(rtl::SameText(database->UserName(), env.User()));
  EXPECT_EQ(database->CurrentProject(), "$/");
}

TEST(WinEnvRegistration, RegisteredServerMakesTheDatabaseObjectThroughTheRegistry) {
  TestEnvironment env(WithoutHost());
  const std::string classKey = "CLSID\\" + ssapi::CLSID_VSSDatabase.ToString();
  EXPECT_EQ(ClassesRootDefault(std::string(ssapi::kVSSDatabaseProgID) + "\\CLSID"),
            ssapi::CLSID_VSSDatabase.ToString());
  // The registration names the environment's own copy, by its Windows path.
  EXPECT_EQ(ClassesRootDefault(classKey + "\\InprocServer32"), env.SSAPI());
  ExpectLoginThroughAutomation(env);
}

TEST(WinEnvRegistration, UnregisteredServerIsNotFoundUntilItRegistersItself) {
  TLayoutOptions options = WithoutHost();
  options.registerServer = false;
  TestEnvironment env(options);

  try {
    ssapi::CreateVSSDatabase();
    ADD_FAILURE() << "the database object was made without a registration";
  } catch (const ssapi::EOleSysError& error) {
    EXPECT_EQ(error.ErrorCode(), ssapi::REGDB_E_CLASSNOTREG) << error.Message();
  }

  // SourceSafe's folder is where "SCCServerPath" points; its SSAPI.DLL registers itself.
  const std::string sccServer = MachineString(kSourceSafeKey, "SCCServerPath");
  ASSERT_TRUE(rtl::SameText(rtl::ExtractFileName(sccServer), kSccServerFile)) << sccServer;
  const std::string server = rtl::ExtractFilePath(sccServer) + kSourceSafeServerFile;
  win::HMODULE library = win::LoadLibrary(server);
  ASSERT_NE(library, nullptr) << server << ": " << win::SysErrorMessage(win::GetLastError());
  auto registerServer = reinterpret_cast<ssapi::DllRegisterServerProc>(
      win::GetProcAddress(library, "DllRegisterServer"));
  ASSERT_NE(registerServer, nullptr);
  EXPECT_EQ(registerServer(), ssapi::S_OK);
  win::FreeLibrary(library);

  ExpectLoginThroughAutomation(env);
}

TEST(WinEnvRegistration, EnvironmentWithoutSourceSafeHasNoServerAndNoValues) {
  TLayoutOptions options = WithoutHost();
  options.sourceSafe = options.registerServer = options.database = false;
  TestEnvironment env(options);
  EXPECT_THROW(ssapi::CreateVSSDatabase(), ssapi::EOleSysError);
  win::TRegistry registry(win::KEY_READ);
  registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(registry.KeyExists(kSourceSafeKey));
  EXPECT_FALSE(env.ReadFile(env.SSAPI()).has_value());
}

}  // namespace
}  // namespace winenv
