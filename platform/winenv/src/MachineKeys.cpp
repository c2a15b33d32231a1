/*
 * Creates keys and writes strings under HKEY_LOCAL_MACHINE, opening a registry object of its own
 * for each call.
 */
#include "MachineKeys.h"

#include "win/Registry.h"

namespace winenv {

namespace {

void OpenMachineKey(win::TRegistry& registry, const std::string& key) {
  registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
  // The true asks for a missing key to be created, so a failure here is a real error.
  if (!registry.OpenKey(key, true)) throw win::ERegistryException("Failed to create key " + key);
}

}  // namespace

void WriteMachineString(const std::string& key, const std::string& name, const std::string& value) {
  win::TRegistry registry;
  OpenMachineKey(registry, key);
  registry.WriteString(name, value);
}

void CreateMachineKey(const std::string& key) {
  win::TRegistry registry;
  OpenMachineKey(registry, key);
}

}  // namespace winenv
