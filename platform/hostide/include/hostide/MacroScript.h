#pragma once
// Macro scripts: user actions played against the running IDE, one per line.
//
//   # comment
//   open-project "C:\Work\App\App.dpr"
//   click-menu "File|Open..."
//   dialog TOpenDialog            <- a block: what to do when that dialog or message box shows
//     set 1152 "C:\Work\App\Main.pas"
//     press 1
//   end
//   keys Ctrl+K B
//
// Arguments are separated by blanks; an argument holding blanks is written in double quotes, a
// double quote inside it doubled. Lines of a block are indented by convention only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Exception.h"
#include "vcl/Messages.h"

namespace hostide {

class EMacroError : public rtl::Exception {
  RTL_DECLARE_CLASS(EMacroError)
 public:
  using Exception::Exception;
};

struct TMacroStep {
  int Line = 0;
  std::string Command;  // lower case
  std::vector<std::string> Args;
  std::vector<TMacroStep> Block;  // the steps of a block command (dialog, message)

  const std::string& Arg(size_t index) const;  // raises EMacroError naming the line when missing
  int IntArg(size_t index) const;
};

// How a command is written: its argument counts, and whether it opens a block (the steps up to
// its "end").
struct TMacroSyntax {
  const char* Name;  // lower case
  int MinArgs;
  int MaxArgs;  // -1: any number
  bool Block;
  const char* Help;
};
// The syntax of a command by its lower-case name; nullptr for a command the language lacks. The
// commands are declared where they are carried out (the macro runner's verb table).
using TMacroGrammar = std::function<const TMacroSyntax*(std::string_view name)>;

// Raises EMacroError "line N: ..." for an unknown command, a wrong argument count, an unclosed
// quote or block, or an "end" without block.
std::vector<TMacroStep> ParseMacroScript(std::string_view text, const TMacroGrammar& grammar);

// One key of a "keys" step: a virtual-key code with its shift state ("Ctrl+K", "Shift+Insert",
// "Enter", "F5", "A").
struct TKeyStroke {
  vcl::WORD Key = 0;
  vcl::TShiftState Shift;
  friend bool operator==(const TKeyStroke& a, const TKeyStroke& b) {
    return a.Key == b.Key && a.Shift == b.Shift;
  }
};
// Raises EMacroError for an unknown key name.
TKeyStroke ParseKeyStroke(std::string_view spec);
// The key name of a virtual-key code ("Enter", "K"); empty when it has none.
std::string KeyName(vcl::WORD key);

}  // namespace hostide
