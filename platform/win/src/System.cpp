/*
 * Answers questions about the user, the machine and its memory in Windows terms, using Linux
 * calls. Both name lookups try an environment variable first and end in a fixed text. Nothing is
 * cached, so a changed variable shows at the next call.
 */
#include "win/System.h"

#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include "WinText.h"
#include "win/EnvironmentVariables.h"

namespace win {

std::string GetUserName() {
  if (auto name = GetEnvironmentVariable("QRV_USERNAME"); name && !name->empty()) return *name;
  char buffer[256];
  if (::getlogin_r(buffer, sizeof buffer) == 0) return buffer;
  // getlogin_r can fail in a process without a login terminal, so the account of the effective
  // user id comes next.
  if (passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name) return entry->pw_name;
  if (auto name = GetEnvironmentVariable("USER"); name && !name->empty()) return *name;
  return "user";
}

std::string GetComputerName() {
  if (auto name = GetEnvironmentVariable("QRV_COMPUTERNAME"); name && !name->empty())
    return detail::UpperText(*name);
  // The zeroed last byte keeps the name terminated even if gethostname cuts it.
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return "LOCALHOST";
  std::string name = buffer;
  // Windows shows the NetBIOS name: the first label, at most 15 characters.
  name = name.substr(0, name.find('.')).substr(0, 15);
  return detail::UpperText(name.empty() ? "LOCALHOST" : name);
}

std::string GetWindowsDirectory() { return "C:\\WINDOWS"; }

std::string GetSystemDirectory() { return "C:\\WINDOWS\\SYSTEM32"; }

TMemoryStatus GlobalMemoryStatus() {
  TMemoryStatus status;
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return status;
  const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
  status.totalPhys = info.totalram * unit;
  status.availPhys = (info.freeram + info.bufferram) * unit;
  status.totalPageFile = (info.totalram + info.totalswap) * unit;
  status.availPageFile = (info.freeram + info.bufferram + info.freeswap) * unit;
  // Skipping a zero total avoids dividing by it; 8 GB with 2 GB available gives 100 - 25 = 75.
  if (status.totalPhys)
    status.memoryLoad = static_cast<DWORD>(100 - (status.availPhys * 100) / status.totalPhys);
  return status;
}

}  // namespace win
