#pragma once
// Names and facts of the system the process runs on.

#include <cstdint>
#include <string>

#include "win/Errors.h"

namespace win {

// The Windows user name: QRV_USERNAME when set, else the host login name.
std::string GetUserName();
// The computer name: QRV_COMPUTERNAME when set, else the host name, upper case as Windows shows it.
std::string GetComputerName();
// "C:\WINDOWS" and "C:\WINDOWS\SYSTEM32".
std::string GetWindowsDirectory();
std::string GetSystemDirectory();

// GlobalMemoryStatusEx: the machine's memory and its use, in bytes.
struct TMemoryStatus {
  DWORD memoryLoad = 0;  // percent of physical memory in use
  std::uint64_t totalPhys = 0;
  std::uint64_t availPhys = 0;
  std::uint64_t totalPageFile = 0;  // physical memory plus swap
  std::uint64_t availPageFile = 0;
};
TMemoryStatus GlobalMemoryStatus();

}  // namespace win
