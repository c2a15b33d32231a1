// SSAPI.DLL's self-registration and the activation of its database object.
#include "SourceSafeFixture.h"
#include "win/Registry.h"

namespace sstest {
namespace {

using namespace ssapi;

// A key that cannot be opened gives "<missing>", so a failed comparison shows an absent key apart
// from an empty value.
std::string ClassesRootDefault(const std::string& key) {
  win::TRegistry registry(win::KEY_READ);
  registry.SetRootKey(win::HKEY_CLASSES_ROOT);
  if (!registry.OpenKeyReadOnly(key)) return "<missing>";
  return registry.ReadString("");
}

// Loads the library by its path, so it works while the class is unregistered. Both exports used
// here share one signature, hence the single cast; a name that is not exported gives
// CO_E_ERRORINDLL.
HRESULT CallExport(const char* name) {
  win::HMODULE module = win::LoadLibrary(Win(BinDir() / "SSAPI.DLL"));
  auto proc = reinterpret_cast<DllRegisterServerProc>(win::GetProcAddress(module, name));
  HRESULT result = proc ? proc() : CO_E_ERRORINDLL;
  // Only after the call, as proc points into the module. It also gives back the reference
  // LoadLibrary took, which would otherwise keep the library loaded.
  win::FreeLibrary(module);
  return result;
}

// The more specific EOleException has to be caught first, or the EOleSysError handler would take
// it too and SourceSafe's own errors would pass as system errors. ADD_FAILURE is used because
// GoogleTest's ASSERT macros cannot return from a function with a result.
EOleSysError ActivationError() {
  try {
    CreateVSSDatabase();
  } catch (const EOleException& e) {
    ADD_FAILURE() << "a system error was expected, not SourceSafe's: " << e.Message();
    return e;
  } catch (const EOleSysError& e) {
    return e;
  }
  ADD_FAILURE() << "activation did not fail";
  return EOleSysError("", 0);
}

TEST_F(SourceSafeTest, DllRegisterServerRegistersTheClassForItsOwnLocation) {
  std::string clsid = CLSID_VSSDatabase.ToString();
  EXPECT_EQ(ClassesRootDefault("SourceSafe\\CLSID"), clsid);
  EXPECT_EQ(ClassesRootDefault("CLSID\\" + clsid + "\\InprocServer32"),
            Win(BinDir() / "SSAPI.DLL"));
  // HKEY_CLASSES_ROOT is a view of HKEY_LOCAL_MACHINE\Software\Classes.
  win::TRegistry machine(win::KEY_READ);
  machine.SetRootKey(win::HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(machine.OpenKeyReadOnly("Software\\Classes\\SourceSafe\\CLSID"));
  EXPECT_EQ(machine.ReadString(""), clsid);
}

TEST_F(SourceSafeTest, TheObjectsAnswerForTheNewerInterfacesByIdentifier) {
  auto database = Login("Admin");
  EXPECT_TRUE(database.As<IVSSDatabase2>());
  // Pinned as literals because COM clients ask for an interface by this exact value.
  EXPECT_EQ(IVSSDatabase2::IID, *TGUID::Parse("{2A0DE0E2-2E9F-11D0-9236-00AA00A1EB95}"));
  auto root = database->VSSItem("$/", false);
  EXPECT_TRUE(root.As<IVSSItem2>());
  EXPECT_EQ(IVSSItem2::IID, *TGUID::Parse("{2A0DE0E7-2E9F-11D0-9236-00AA00A1EB95}"));
  // Asking for something it is not gives no interface and no reference.
  void* object = reinterpret_cast<void*>(1);
  // The pointer starts out non-null, so the next check proves that the failed call cleared it.
  EXPECT_EQ(root->QueryInterface(IVSSVersion::IID, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  // Interfaces of one object lead back to the same object.
  void* unknown1 = nullptr;
  void* unknown2 = nullptr;
  ASSERT_EQ(root->QueryInterface(IUnknown::IID, &unknown1), S_OK);
  ASSERT_EQ(root.As<IVSSItem2>()->QueryInterface(IUnknown::IID, &unknown2), S_OK);
  // COM compares identity through IUnknown only; pointers to other interfaces of one object may
  // differ.
  EXPECT_EQ(unknown1, unknown2);
  // Each successful QueryInterface added a reference, and raw pointers do not release it
  // themselves.
  static_cast<IUnknown*>(unknown1)->Release();
  static_cast<IUnknown*>(unknown2)->Release();
}

TEST_F(SourceSafeTest, UnregisteredOrUnloadableServersRaiseTheSystemsError) {
  ASSERT_EQ(CallExport("DllUnregisterServer"), S_OK);
  EOleSysError notRegistered = ActivationError();
  EXPECT_EQ(notRegistered.ErrorCode(), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(notRegistered.Message(), "Class not registered");

  // Registered, but the library is gone.
  ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
  win::TRegistry registry;
  registry.SetRootKey(win::HKEY_CLASSES_ROOT);
  ASSERT_TRUE(
      registry.OpenKey("CLSID\\" + CLSID_VSSDatabase.ToString() + "\\InprocServer32", false));
  // Only the path changes. The class is still found, so activation now fails at loading the
  // library.
  registry.WriteString("", Win(root_ / "gone" / "SSAPI.DLL"));
  EOleSysError missing = ActivationError();
  // ERROR_MOD_NOT_FOUND (126, hex 7E) wrapped as an HRESULT.
  EXPECT_EQ(missing.ErrorCode(), 0x8007007Eu);
  EXPECT_EQ(missing.Message(), win::SysErrorMessage(win::ERROR_MOD_NOT_FOUND));

  // Registering again repairs it.
  ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
  EXPECT_TRUE(Login("Admin"));
}

TEST_F(SourceSafeTest, TheServerStaysLoadedWhileItsObjectsLive) {
  // The database object is a temporary that ends with this statement, leaving the item as the only
  // thing that holds the server.
  auto item = Login("Admin")->VSSItem("$/", false);
  FreeUnusedLibraries();
  EXPECT_NE(win::GetModuleHandle("SSAPI.DLL"), nullptr);
  EXPECT_EQ(item->Spec(), "$/");  // the database object is gone, its session lives on
  // Drops the last object, after which the same call may unload the library.
  item.reset();
  FreeUnusedLibraries();
  EXPECT_EQ(win::GetModuleHandle("SSAPI.DLL"), nullptr);
  // And it loads again on demand.
  EXPECT_EQ(Login("Admin")->UserName(), "Admin");
}

}  // namespace
}  // namespace sstest
