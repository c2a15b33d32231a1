// Arbitrary bytes as srcsafe.ini: the settings read are always usable (the data file and the
// backup extension name a file in the database folder, a positive password length), and the text
// the engine writes for them reads back to the same settings.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Settings.h"

namespace {

using fuzz::Check;

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string::npos;
}

bool Same(const sourcesafe::TDatabaseSettings& a, const sourcesafe::TDatabaseSettings& b) {
  return a.dataFile == b.dataFile && a.multipleCheckouts == b.multipleCheckouts &&
         a.mergeBackupExt == b.mergeBackupExt && a.passwordMaxLength == b.passwordMaxLength;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sourcesafe::TDatabaseSettings settings = sourcesafe::ParseSettings(text);
  Check(PlainName(settings.dataFile));
  Check(settings.mergeBackupExt.size() > 1 && settings.mergeBackupExt[0] == '.' &&
        PlainName(settings.mergeBackupExt.substr(1)));
  Check(settings.passwordMaxLength > 0);
  Check(Same(sourcesafe::ParseSettings(sourcesafe::SettingsText(settings)), settings));
  return 0;
}
