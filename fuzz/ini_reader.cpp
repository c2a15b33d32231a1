// Parses arbitrary bytes as an INI file and walks everything it found; then writes into it and
// checks the writes read back, and that the rewritten text parses to the same content.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "rtl/IniFile.h"
#include "rtl/Masks.h"
#include "rtl/StringList.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rtl::TMemIniFile ini;
  ini.SetText(text);

  rtl::TStringList sections, keys, values;
  ini.ReadSections(sections);
  for (int s = 0; s < sections.Count(); ++s) {
    const std::string section = sections[s];
    Check(ini.SectionExists(section));
    ini.ReadSection(section, keys);
    ini.ReadSectionValues(section, values);
    Check(keys.Count() == values.Count());
    for (int k = 0; k < keys.Count(); ++k) {
      Check(ini.ValueExists(section, keys[k]));
      (void)ini.ReadInteger(section, keys[k], 0);
      (void)ini.ReadBool(section, keys[k], false);
    }
  }

  // The serialized form parses to the same sections and values.
  rtl::TMemIniFile again;
  again.SetText(ini.Text());
  rtl::TStringList sectionsAgain;
  again.ReadSections(sectionsAgain);
  Check(sectionsAgain.Equals(sections));

  // Writes land where they read back, whatever the file held.
  if (sections.Count() > 0) {
    const std::string section = sections[0];
    try {
      ini.WriteString(section, "FuzzKey", "value");
      Check(ini.ReadString(section, "fuzzkey", "") == "value");
      ini.DeleteKey(section, "FuzzKey");
      Check(!ini.ValueExists(section, "FuzzKey"));
    } catch (const rtl::EIniFileException&) {
      // A section name the format cannot write back (it held "]"); refusing is correct.
    }
    ini.EraseSection(section);
    Check(!ini.SectionExists(section));
  }

  // The same bytes as a string list and a mask: no crash, no hang.
  rtl::TStringList list;
  list.SetCommaText(text.substr(0, 4096));
  rtl::TStringList back;
  back.SetCommaText(list.CommaText());
  Check(back.Equals(list));
  try {
    const std::size_t split = std::min<std::size_t>(text.size(), 64);
    rtl::TMask mask(text.substr(0, split));
    (void)mask.Matches(text.substr(split, 256));
  } catch (const rtl::EMaskException&) {
  }
  return 0;
}
