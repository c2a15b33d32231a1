#pragma once
// The Windows environment a process lives in is a prefix folder on the host: its drives, registry
// hives, user key files and temporary folder all live under it. Child processes inherit it through
// the QRV_PREFIX environment variable.

#include <filesystem>
#include <string>

namespace win {

// The prefix of this process: QRV_PREFIX when set, else "$HOME/.quorvane".
std::filesystem::path EnvironmentPrefix();
// The same as text, without the cost of a path: for look-ups by prefix on every call.
std::string EnvironmentPrefixText();

// Points this process (and the children it starts from now on) at another prefix.
void SetEnvironmentPrefix(const std::filesystem::path& prefix);

}  // namespace win
