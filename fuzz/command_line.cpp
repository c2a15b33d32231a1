// Splits arbitrary command lines by the Windows rules and checks that quoting gives arguments
// back unchanged: the input, cut at NUL bytes, is a list of arguments; a command line built from
// them must split into exactly that list, and re-quoting the arguments of any split line must
// split into the same arguments again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "win/Process.h"

namespace {

using fuzz::Check;

std::vector<std::string> WithProgram(const std::vector<std::string>& args, std::size_t from) {
  std::vector<std::string> line = {"C:\\Program Files\\SS.EXE"};
  line.insert(line.end(), args.begin() + static_cast<std::ptrdiff_t>(from), args.end());
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // Any text splits; arguments never hold more than the line did.
  if (!input.empty() && input.find('\0') == std::string_view::npos) {
    const std::vector<std::string> split = win::CommandLineToArgv(input);
    Check(!split.empty());
    std::size_t total = 0;
    for (const std::string& arg : split) total += arg.size();
    Check(total <= input.size());
    const std::vector<std::string> again = WithProgram(split, 1);
    Check(win::CommandLineToArgv(win::BuildCommandLine(again)) == again);
  }

  // The NUL-separated list of arguments comes back from the command line built from it.
  std::vector<std::string> args;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = input.find('\0', start);
    args.emplace_back(
        input.substr(start, end == std::string_view::npos ? input.npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const std::vector<std::string> line = WithProgram(args, 0);
  Check(win::CommandLineToArgv(win::BuildCommandLine(line)) == line);
  return 0;
}
