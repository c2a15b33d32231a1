/*
 * Sorts the words of a command line and checks its options in two steps. TCommandLine only splits
 * them into command, arguments and option texts without their dash. TOptions then matches each
 * option text against the specs it is given and keeps the declared name and the attached value, so
 * later lookups by name need no parsing.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cctype>

#include "rtl/Strings.h"

namespace ssexe {

RTL_DEFINE_ABSTRACT_CLASS(ECommandError, rtl::Exception)

namespace {

bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && rtl::SameText(text.substr(0, prefix.size()), prefix);
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

TCommandLine::TCommandLine(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // A lone "-" is too short to be an option and counts as an ordinary word.
    if (arg.size() > 1 && arg[0] == '-') {
      options_.push_back(arg.substr(1));
    } else if (command_.empty() && arguments_.empty()) {
      command_ = arg;
    } else {
      arguments_.push_back(arg);
    }
  }
}

TOptions::TOptions(const std::vector<std::string>& options, const std::vector<TOptionSpec>& specs) {
  for (const std::string& option : options) {
    const TOptionSpec* best = nullptr;
    for (const TOptionSpec& spec : specs) {
      const bool matches =
          spec.valued ? StartsWithText(option, spec.name) : rtl::SameText(option, spec.name);
      // With V and VL both valued, "VLRelease" matches either; the longer name wins and leaves
      // "Release" as the value. On equal lengths the earlier spec stays.
      if (matches && (!best || spec.name.size() > best->name.size())) best = &spec;
    }
    if (!best) throw ECommandError("Invalid option: -" + option);
    entries_.push_back(
        {Upper(best->name), best->valued ? option.substr(best->name.size()) : std::string()});
  }
}

bool TOptions::Has(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const TEntry& e) { return rtl::SameText(e.name, name); });
}

std::optional<std::string> TOptions::Value(std::string_view name) const {
  std::optional<std::string> value;
  // No early exit: a later occurrence overwrites an earlier one, and a flag yields an empty string
  // rather than no value.
  for (const TEntry& e : entries_) {
    if (rtl::SameText(e.name, name)) value = e.value;
  }
  return value;
}

std::vector<std::string> TOptions::Values(std::string_view name) const {
  std::vector<std::string> values;
  for (const TEntry& e : entries_) {
    if (rtl::SameText(e.name, name)) values.push_back(e.value);
  }
  return values;
}

const std::vector<TOptionSpec>& CommonOptions() {
  static const std::vector<TOptionSpec> common{
      {"Y", true}, {"SSDIR=", true}, {"O@", true}, {"O&", true},
      {"O-"},      {"I", true},      {"?"},        {"-HELP"},
  };
  return common;
}

}  // namespace ssexe
