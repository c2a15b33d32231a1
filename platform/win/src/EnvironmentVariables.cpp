/*
 * Gives the process environment Windows-style, case-blind names on top of getenv, setenv and
 * environ. The functions share one mutex, held from the name lookup to the read or change, so the
 * stored name stays valid between these steps for callers of this interface.
 */
#include "win/EnvironmentVariables.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "rtl/Strings.h"
#include "win/Errors.h"

extern char** environ;

namespace win {

namespace {

std::mutex& EnvironmentMutex() {
  static std::mutex mutex;
  return mutex;
}

// The name under which the variable is stored, found without regard to case; empty if unset.
std::string StoredName(const std::string& name) {
  // An exact match wins; otherwise the first entry in environ order that differs only in case is
  // taken, so "path" can find "PATH".
  if (std::getenv(name.c_str())) return name;
  for (char** entry = environ; entry && *entry; ++entry) {
    const char* eq = std::strchr(*entry, '=');
    if (!eq) continue;
    const std::string_view stored(*entry, static_cast<std::size_t>(eq - *entry));
    if (rtl::SameText(stored, name)) return std::string(stored);
  }
  return {};
}

}  // namespace

std::optional<std::string> GetEnvironmentVariable(const std::string& name) {
  std::lock_guard lock(EnvironmentMutex());
  const std::string stored = name.empty() ? std::string() : StoredName(name);
  if (stored.empty()) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return std::nullopt;
  }
  // The text is copied while the lock is held, because a later setenv or unsetenv may invalidate
  // the pointer from getenv.
  return std::string(std::getenv(stored.c_str()));
}

bool SetEnvironmentVariable(const std::string& name, const std::optional<std::string>& value) {
  if (name.empty() || name.find('=') != std::string::npos) return FailWith(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(EnvironmentMutex());
  const std::string stored = StoredName(name);
  if (!value) {
    // Removing a variable that is not set counts as success.
    if (!stored.empty()) ::unsetenv(stored.c_str());
    return true;
  }
  // An existing variable keeps the case of its name, as on Windows.
  if (::setenv(stored.empty() ? name.c_str() : stored.c_str(), value->c_str(), 1) != 0)
    return FailWithErrno();
  return true;
}

std::map<std::string, std::string> GetEnvironmentStrings() {
  std::lock_guard lock(EnvironmentMutex());
  std::map<std::string, std::string> result;
  for (char** entry = environ; entry && *entry; ++entry) {
    // The split is at the first '=', so "A=b=c" gives name "A" and value "b=c".
    const char* eq = std::strchr(*entry, '=');
    if (eq)
      result.emplace(std::string(*entry, static_cast<std::size_t>(eq - *entry)),
                     std::string(eq + 1));
  }
  return result;
}

}  // namespace win
