#pragma once
// The process environment, as Windows programs see it: names compare without regard to case,
// and every child process started afterwards inherits the changes.

#include <map>
#include <optional>
#include <string>

namespace win {

// nullopt (and ERROR_ENVVAR_NOT_FOUND) when the variable is not set.
std::optional<std::string> GetEnvironmentVariable(const std::string& name);
// Sets a variable; nullopt removes it. False for an empty name or one containing "=".
bool SetEnvironmentVariable(const std::string& name, const std::optional<std::string>& value);
// The whole environment, in the names' own case.
std::map<std::string, std::string> GetEnvironmentStrings();

}  // namespace win
