// Arbitrary command lines (arguments separated by NUL bytes) through SS.EXE's parser: every word
// is the command, an argument or an option, and the options a command accepts are read as the
// longest matching name, checked against a plain reading of the rule.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Command.h"
#include "FuzzCheck.h"
#include "rtl/Strings.h"

namespace {

using fuzz::Check;

bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && rtl::SameText(text.substr(0, prefix.size()), prefix);
}

// The option description an option matches by the rule: a flag its whole name, a valued option its
// name as a prefix; the longest name wins.
const ssexe::TOptionSpec* Match(std::string_view option,
                                const std::vector<ssexe::TOptionSpec>& specs) {
  const ssexe::TOptionSpec* best = nullptr;
  for (const ssexe::TOptionSpec& spec : specs) {
    const bool matches =
        spec.valued ? StartsWithText(option, spec.name) : rtl::SameText(option, spec.name);
    if (matches && (!best || spec.name.size() > best->name.size())) best = &spec;
  }
  return best;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t end = input.find('\0', start);
    args.emplace_back(input.substr(start, end == input.npos ? input.npos : end - start));
    if (end == input.npos) break;
    start = end + 1;
  }

  const ssexe::TCommandLine line(args);
  std::size_t optionWords = 0;
  for (const std::string& arg : args) optionWords += arg.size() > 1 && arg[0] == '-';
  Check(line.Options().size() == optionWords);
  Check(line.Arguments().size() + (line.Command().empty() ? 0 : 1) + optionWords <= args.size());
  Check(line.Command().empty() || line.Command().size() <= 1 || line.Command()[0] != '-');

  const ssexe::TCommand* command = ssexe::FindCommand(line.Command());
  // As SS.EXE checks them: the command's own options first, then those of every command.
  std::vector<ssexe::TOptionSpec> specs;
  if (command) {
    Check(rtl::SameText(command->name, line.Command()));
    specs = command->options;
  }
  specs.insert(specs.end(), ssexe::CommonOptions().begin(), ssexe::CommonOptions().end());
  bool allKnown = true;
  for (const std::string& option : line.Options()) allKnown = allKnown && Match(option, specs);
  try {
    const ssexe::TOptions options(line.Options(), specs);
    Check(allKnown);
    // Each spec's values are those of the options that match it, in order.
    for (const ssexe::TOptionSpec& spec : specs) {
      std::vector<std::string> expected;
      for (const std::string& option : line.Options()) {
        const ssexe::TOptionSpec* match = Match(option, specs);
        if (rtl::SameText(match->name, spec.name)) {
          expected.push_back(match->valued ? option.substr(match->name.size()) : std::string());
        }
      }
      Check(options.Has(spec.name) == !expected.empty());
      if (spec.valued) {
        Check(options.Values(spec.name) == expected);
        Check(options.Value(spec.name).has_value() == !expected.empty());
        if (!expected.empty()) Check(*options.Value(spec.name) == expected.back());
      }
    }
  } catch (const ssexe::ECommandError& e) {
    Check(!allKnown);
    Check(e.Message().rfind("Invalid option: -", 0) == 0);
  }
  return 0;
}
