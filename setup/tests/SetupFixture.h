#pragma once
// A fresh Windows environment with the add-in's distribution for one host IDE laid out from the
// build (Setup.exe, the add-in library, its map file and the loader), and reading helpers for
// what an installation leaves behind.

#include <filesystem>
#include <string>

#include "winenv/testing/TestEnvironment.h"

namespace setup::testing {

// The environment's options: no database (setup needs none), the host IDE of variantId.
winenv::TLayoutOptions DistributionOptions(const std::string& variantId);

// A registry value as a string; "<none>" when the key or value is missing.
std::string UserValue(const std::string& key, const std::string& name);
std::string MachineValue(const std::string& key, const std::string& name);
bool UserKeyExists(const std::string& key);
bool MachineKeyExists(const std::string& key);
void WriteUserValue(const std::string& key, const std::string& name, const std::string& value);

// The whole content of both hive files, to compare states.
std::string Hives(const winenv::TestEnvironment& env);
// Makes a hive file (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE) read-only.
void MakeHiveReadOnly(const winenv::TestEnvironment& env, const std::string& hive);

// The Windows folder where the fixture's installations go.
inline constexpr const char* kInstallFolder = "C:\\Program Files\\Quorvane";

// The keys an installation for C++Builder 4 writes.
inline const std::string kAddInKey = "Software\\Brantmoor\\Quorvane\\C++Builder\\4.0";
inline const std::string kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvane24";
inline const std::string kVersionControlKey = "Software\\Borland\\C++Builder\\4.0\\Version Control";

}  // namespace setup::testing
