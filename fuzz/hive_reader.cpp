// Arbitrary bytes into the hive parser: it either raises the hive format error or gives a hive
// whose text form parses back to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "win/Registry.h"
#include "win/RegistryHive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const win::RegistryHive hive = win::RegistryHive::Parse(text, "HKEY_CURRENT_USER", "fuzz.reg");
    const std::string written = hive.Serialize();
    if (win::RegistryHive::Parse(written, "HKEY_CURRENT_USER", "again.reg").Serialize() != written)
      std::abort();
  } catch (const win::EHiveFormatError& e) {
    if (e.Line() < 1) std::abort();
  }
  return 0;
}
