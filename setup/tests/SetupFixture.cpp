/*
 * Gives the setup tests two views of the registry. Single values and keys go through
 * win::TRegistry, while whole-state comparison and locking work directly on the hive files below
 * the environment's prefix. The public helpers for the user and the machine differ only in the
 * root key they pass to the shared readers. Failures while preparing a state throw, which ends the
 * test at once.
 */
#include "SetupFixture.h"

#include <fstream>
#include <sstream>

#include "win/Registry.h"

namespace fs = std::filesystem;

namespace setup::testing {

namespace {

// Opens with read access only, so it also works on a hive that a test has closed for writing.
std::string ReadValue(win::HKEY root, const std::string& key, const std::string& name) {
  win::TRegistry registry(win::KEY_READ);
  registry.SetRootKey(root);
  // The key must be open before ValueExists can look in it; the short circuit keeps that order.
  if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(name)) return "<none>";
  return registry.ReadString(name);
}

bool KeyExists(win::HKEY root, const std::string& key) {
  win::TRegistry registry(win::KEY_READ);
  registry.SetRootKey(root);
  return registry.KeyExists(key);
}

// For example, "HKEY_CURRENT_USER" gives registry/HKEY_CURRENT_USER.reg under the prefix.
fs::path HiveFile(const winenv::TestEnvironment& env, const std::string& hive) {
  return env.Prefix() / "registry" / (hive + ".reg");
}

}  // namespace

winenv::TLayoutOptions DistributionOptions(const std::string& variantId) {
  winenv::TLayoutOptions options = winenv::TestEnvironment::DefaultOptions();
  options.host = variantId;
  options.database = false;
  options.distribution = true;
  return options;
}

std::string UserValue(const std::string& key, const std::string& name) {
  return ReadValue(win::HKEY_CURRENT_USER, key, name);
}
std::string MachineValue(const std::string& key, const std::string& name) {
  return ReadValue(win::HKEY_LOCAL_MACHINE, key, name);
}
bool UserKeyExists(const std::string& key) { return KeyExists(win::HKEY_CURRENT_USER, key); }
bool MachineKeyExists(const std::string& key) { return KeyExists(win::HKEY_LOCAL_MACHINE, key); }

// Sets no root key and so relies on the registry object's default, the current user, which is
// where UserValue reads the value back.
void WriteUserValue(const std::string& key, const std::string& name, const std::string& value) {
  win::TRegistry registry;
  if (!registry.OpenKey(key, true)) throw std::runtime_error("cannot create " + key);
  registry.WriteString(name, value);
}

std::string Hives(const winenv::TestEnvironment& env) {
  std::string all;
  for (const char* hive : {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"}) {
    // A hive without a file adds nothing to the result. The fixed order of the two hives keeps
    // results comparable as plain strings.
    std::ifstream in(HiveFile(env, hive), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    all += text.str();
  }
  return all;
}

void MakeHiveReadOnly(const winenv::TestEnvironment& env, const std::string& hive) {
  // A hive nothing was written to has no file yet: one value makes it.
  if (!fs::exists(HiveFile(env, hive))) {
    // This object goes out of scope before the permissions change, so the write is done while the
    // file can still be written.
    win::TRegistry registry;
    registry.SetRootKey(hive == "HKEY_CURRENT_USER" ? win::HKEY_CURRENT_USER
                                                    : win::HKEY_LOCAL_MACHINE);
    if (!registry.OpenKey("Software\\Other", true))
      throw std::runtime_error("cannot write " + hive);
    registry.WriteString("Kept", "yes");
  }
  // Replacing the permissions drops every write bit. Nothing here restores them, so the hive stays
  // closed for the rest of the test.
  fs::permissions(HiveFile(env, hive), fs::perms::owner_read | fs::perms::group_read,
                  fs::perm_options::replace);
}

}  // namespace setup::testing
