#pragma once
// SS.EXE's command line: a command name, then arguments and options in any order. An option
// begins with "-" and carries its value attached ("-VL Release" is two words; "-VLRelease" one).
// Letters of option names match without regard to case.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Exception.h"

namespace ssexe {

// A failed command: its one-line message goes to the user and SS.EXE ends with exit code 100.
class ECommandError : public rtl::Exception {
  RTL_DECLARE_CLASS(ECommandError)
 public:
  using rtl::Exception::Exception;
};

// An option a command accepts: a flag matches its whole name only ("-R", "-G-"), a valued option
// its name followed by the value ("-V3", "-CComment", "-O@C:\out.txt").
struct TOptionSpec {
  std::string_view name;
  bool valued = false;
};

class TCommandLine {
 public:
  // args without the program itself.
  explicit TCommandLine(const std::vector<std::string>& args);

  const std::string& Command() const { return command_; }
  const std::vector<std::string>& Arguments() const { return arguments_; }
  // Each option's text without its "-".
  const std::vector<std::string>& Options() const { return options_; }

 private:
  std::string command_;
  std::vector<std::string> arguments_;
  std::vector<std::string> options_;
};

// The options of one command line checked against what the command accepts.
class TOptions {
 public:
  // Raises ECommandError ("Invalid option: -X") for an option no spec matches; the longest
  // matching name wins ("-VL1" is VL with "1", not V with "L1").
  TOptions(const std::vector<std::string>& options, const std::vector<TOptionSpec>& specs);

  bool Has(std::string_view name) const;
  // The value of the last occurrence of a valued option.
  std::optional<std::string> Value(std::string_view name) const;
  // All values of a valued option, in order.
  std::vector<std::string> Values(std::string_view name) const;

 private:
  struct TEntry {
    std::string name;  // upper case, as the option is declared
    std::string value;
  };
  std::vector<TEntry> entries_;
};

// The options every command accepts: -Y user and password, -SSDIR= database folder, the -O
// output options, the -I answer/ignore options and -? (or --help) for help.
const std::vector<TOptionSpec>& CommonOptions();

}  // namespace ssexe
