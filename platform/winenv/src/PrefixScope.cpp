#include "winenv/PrefixScope.h"

#include <cstdlib>

#include "win/Environment.h"
#include "win/Files.h"

namespace winenv {

TPrefixScope::TPrefixScope(const std::filesystem::path& prefix)
    : savedCurrentDir_(win::GetCurrentDir()) {
  if (const char* value = std::getenv("QRV_PREFIX")) savedPrefix_ = value;
  win::SetEnvironmentPrefix(prefix);
  // The current folder is a Windows path; the one of the old environment means nothing here.
  win::SetCurrentDir("C:\\");
}

TPrefixScope::~TPrefixScope() {
  if (savedPrefix_)
    win::SetEnvironmentPrefix(*savedPrefix_);
  else
    ::unsetenv("QRV_PREFIX");
  win::SetCurrentDir(savedCurrentDir_);
}

}  // namespace winenv
