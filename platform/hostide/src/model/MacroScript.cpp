/*
 * Turns macro text into a list of command steps, and translates between key names and virtual key
 * codes. ParseMacroScript goes line by line, splits each line into tokens, checks the command
 * against the caller's grammar, and files the step at top level or in the open block. Steps keep
 * their line number, so argument errors found later through Arg or IntArg can still point at the
 * script. Errors are thrown as EMacroError, so a caller gets a whole list or none.
 */
#include "hostide/MacroScript.h"

#include <algorithm>
#include <cctype>

#include "rtl/Strings.h"

namespace hostide {

RTL_DEFINE_ABSTRACT_CLASS(EMacroError, rtl::Exception)

const std::string& TMacroStep::Arg(size_t index) const {
  // Indexes count from 0 but the message counts from 1, so a missing Args[0] is reported as
  // argument 1.
  if (index >= Args.size())
    throw EMacroError("line " + std::to_string(Line) + ": " + Command + " needs argument " +
                      std::to_string(index + 1));
  return Args[index];
}

int TMacroStep::IntArg(size_t index) const {
  int value = 0;
  // Arg throws first when the index is out of range, which keeps the direct Args[index] in the
  // message below valid.
  if (!rtl::TryStrToInt(Arg(index), value))
    throw EMacroError("line " + std::to_string(Line) + ": '" + Args[index] + "' is not a number");
  return value;
}

namespace {

[[noreturn]] void Fail(int line, const std::string& what) {
  throw EMacroError("line " + std::to_string(line) + ": " + what);
}

// Splits at blanks and tabs. A quote opens a quoted token only at the token's start, so ab"c is
// plain text, while "" gives an empty token that still counts as an argument.
std::vector<std::string> Tokenize(std::string_view line, int lineNo) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string token;
    if (line[i] == '"') {
      ++i;
      for (;;) {
        if (i >= line.size()) Fail(lineNo, "unclosed quote");
        if (line[i] == '"') {
          // A doubled quote inside quotes stands for one: "a ""b""" becomes a "b".
          if (i + 1 < line.size() && line[i + 1] == '"') {
            token += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        token += line[i++];
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') token += line[i++];
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

}  // namespace

std::vector<TMacroStep> ParseMacroScript(std::string_view text, const TMacroGrammar& grammar) {
  std::vector<TMacroStep> steps;
  // Points at steps, or at the Block of its last element while a block is open. Nothing is added
  // to steps in that time, so the vector cannot reallocate and leave this pointer dangling.
  std::vector<TMacroStep>* target = &steps;
  int blockLine = 0;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    std::string_view raw =
        text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
    // After the last line pos goes one past the size, which ends the loop.
    pos = eol == std::string_view::npos ? text.size() + 1 : eol + 1;
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string trimmed = rtl::Trim(raw);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    auto tokens = Tokenize(trimmed, lineNo);
    TMacroStep step;
    step.Line = lineNo;
    step.Command = rtl::LowerCase(tokens.front());
    step.Args.assign(tokens.begin() + 1, tokens.end());
    // Handled before the grammar is asked, so a grammar entry named end would never be reached.
    if (step.Command == "end") {
      if (target == &steps) Fail(lineNo, "end without a block");
      target = &steps;
      continue;
    }
    const TMacroSyntax* command = grammar(step.Command);
    if (!command) Fail(lineNo, "unknown command '" + tokens.front() + "'");
    int count = static_cast<int>(step.Args.size());
    // A negative MaxArgs means no upper limit.
    if (count < command->MinArgs || (command->MaxArgs >= 0 && count > command->MaxArgs))
      Fail(lineNo, "wrong number of arguments; " + std::string(command->Help));
    if (command->Block) {
      if (target != &steps) Fail(lineNo, "a block inside a block");
      steps.push_back(std::move(step));
      target = &steps.back().Block;
      blockLine = lineNo;
      continue;
    }
    target->push_back(std::move(step));
  }
  // Reports the line that opened the block, since lineNo now stands at the end of the text.
  if (target != &steps) Fail(blockLine, "block without end");
  return steps;
}

namespace {

struct TKeyNameEntry {
  const char* name;
  vcl::WORD key;
};

const TKeyNameEntry kKeyNames[] = {
    {"Backspace", vcl::VK_BACK}, {"Tab", vcl::VK_TAB},       {"Enter", vcl::VK_RETURN},
    {"Shift", vcl::VK_SHIFT},    {"Ctrl", vcl::VK_CONTROL},  {"Alt", vcl::VK_MENU},
    {"Escape", vcl::VK_ESCAPE},  {"Space", vcl::VK_SPACE},   {"PageUp", vcl::VK_PRIOR},
    {"PageDown", vcl::VK_NEXT},  {"End", vcl::VK_END},       {"Home", vcl::VK_HOME},
    {"Left", vcl::VK_LEFT},      {"Up", vcl::VK_UP},         {"Right", vcl::VK_RIGHT},
    {"Down", vcl::VK_DOWN},      {"Insert", vcl::VK_INSERT}, {"Delete", vcl::VK_DELETE},
    {"F1", vcl::VK_F1},          {"F2", vcl::VK_F2},         {"F3", vcl::VK_F3},
    {"F4", vcl::VK_F4},          {"F5", vcl::VK_F5},         {"F6", vcl::VK_F6},
    {"F7", vcl::VK_F7},          {"F8", vcl::VK_F8},         {"F9", vcl::VK_F9},
    {"F10", vcl::VK_F10},        {"F11", vcl::VK_F11},       {"F12", vcl::VK_F12},
};

}  // namespace

// Peels modifiers off from the left and resolves the remainder as the key: Ctrl+Shift+a includes
// ssCtrl and ssShift and gives Key 'A'.
TKeyStroke ParseKeyStroke(std::string_view spec) {
  TKeyStroke stroke;
  std::string rest(spec);
  for (;;) {
    auto plus = rest.find('+');
    // A plus in last place is not a separator, so it stays in the remainder and ends as an unknown
    // key.
    if (plus == std::string::npos || plus + 1 >= rest.size()) break;
    std::string modifier = rest.substr(0, plus);
    if (rtl::SameText(modifier, "Ctrl"))
      stroke.Shift.Include(vcl::ssCtrl);
    else if (rtl::SameText(modifier, "Shift"))
      stroke.Shift.Include(vcl::ssShift);
    else if (rtl::SameText(modifier, "Alt"))
      stroke.Shift.Include(vcl::ssAlt);
    else
      throw EMacroError("unknown modifier '" + modifier + "' in " + std::string(spec));
    rest = rest.substr(plus + 1);
  }
  if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
    // Virtual key codes of letters and digits equal their upper-case ASCII codes, so a and A give
    // the same key and neither adds Shift.
    stroke.Key = static_cast<vcl::WORD>(std::toupper(static_cast<unsigned char>(rest[0])));
    return stroke;
  }
  for (const auto& k : kKeyNames)
    if (rtl::SameText(rest, k.name)) {
      stroke.Key = k.key;
      return stroke;
    }
  throw EMacroError("unknown key '" + std::string(spec) + "'");
}

// Reverse lookup for the key alone, without modifiers; a key outside both ranges and the table
// gives an empty string.
std::string KeyName(vcl::WORD key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
    return std::string(1, static_cast<char>(key));
  for (const auto& k : kKeyNames)
    if (k.key == key) return k.name;
  return {};
}

}  // namespace hostide
