#pragma once
// Values under HKEY_LOCAL_MACHINE, where a layout writes what Windows and SourceSafe would hold.

#include <string>

namespace winenv {

// Creates the key when it is missing and writes the string value; raises the registry error.
void WriteMachineString(const std::string& key, const std::string& name, const std::string& value);
void CreateMachineKey(const std::string& key);

}  // namespace winenv
