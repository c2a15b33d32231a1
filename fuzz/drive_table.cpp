// Arbitrary bytes as drives.ini: every mapping found is a drive letter and an absolute, normal
// host folder, and the text MapDrive would write for it reads back to the same mapping.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzCheck.h"
#include "win/Drives.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path prefix = "/home/user/.qrv";
  const auto drives = win::ParseDriveTable(text, prefix);
  for (const auto& [letter, folder] : drives) {
    Check(letter >= 'A' && letter <= 'Z');
    Check(folder.is_absolute());
    Check(folder == folder.lexically_normal());
  }
  Check(win::ParseDriveTable(win::DriveTableText(drives, prefix), prefix) == drives);
  return 0;
}
