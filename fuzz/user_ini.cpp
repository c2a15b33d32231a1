// Arbitrary bytes as a user's ss.ini: the projects found start with no blank or control character
// and end with no line end, and the text SS.EXE writes for each reads back to that project alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "UserIni.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> projects = ssexe::ProjectsInUserIni(text);
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n';
  Check(projects.size() <= lines);
  for (const std::string& project : projects) {
    Check(project.find('\n') == std::string::npos);
    if (!project.empty()) {
      Check(static_cast<unsigned char>(project.front()) > ' ');
      Check(project.back() != '\r');
    }
    Check(ssexe::ProjectsInUserIni(ssexe::UserIniText(project)) ==
          std::vector<std::string>{project});
  }
  return 0;
}
