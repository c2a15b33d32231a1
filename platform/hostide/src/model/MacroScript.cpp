#include "hostide/MacroScript.h"

#include <algorithm>
#include <cctype>

#include "rtl/Strings.h"

namespace hostide {

RTL_DEFINE_ABSTRACT_CLASS(EMacroError, rtl::Exception)

const std::vector<TMacroCommand>& MacroCommands() {
  static const std::vector<TMacroCommand> commands{
      {"host", 1, 1, false, "host D3|D4|B4: the IDE to play (before the IDE starts)"},
      {"hold-key", 1, 1, false, "hold-key Shift: keep a key down while the IDE starts"},
      {"release-key", 1, 1, false, "release-key Shift"},
      {"start", 0, 0, false, "start the IDE and load its version control (else done at once)"},
      {"open-project", 1, 1, false, "open-project <file>"},
      {"close-project", 0, 0, false, "close-project"},
      {"open-file", 1, 1, false, "open-file <file>: opens the file in an editor window"},
      {"close-file", 1, 1, false, "close-file <file>"},
      {"save-file", 1, 1, false, "save-file <file>"},
      {"add-to-project", 1, 1, false, "add-to-project <file>"},
      {"remove-from-project", 1, 1, false, "remove-from-project <file>"},
      {"activate-editor", 1, 1, false,
       "activate-editor <file>: its editor window comes to the "
       "front with the focus in the text"},
      {"show-designer", 1, 1, false, "show-designer <file>: the designer of a unit's form"},
      {"move-form", 3, 3, false, "move-form <file> <top> <left>: drags the designed form"},
      {"move-control", 4, 4, false, "move-control <file> <name> <top> <left>"},
      {"set-property", 4, 4, false, "set-property <file> <component> <property> <value>"},
      {"cursor", 3, 3, false, "cursor <file> <line> <column>: places the editor's cursor"},
      {"keys", 1, -1, false, "keys <key>...: key strokes to the focused control (Ctrl+K, Enter)"},
      {"type", 1, 1, false, "type <text>: characters to the focused control"},
      {"click-menu", 1, 1, false, "click-menu <Caption|Caption>: opens the menus and clicks"},
      {"click-menu-item", 1, 1, false, "click-menu-item <component name>"},
      {"click-local-menu", 2, 2, false,
       "click-local-menu <file> <Caption|Caption>: the editor's "
       "local menu"},
      {"message", 2, 2, false,
       "message <text> <Yes|No|OK|Cancel|...>: answers the next message "
       "box, which must contain the text"},
      {"dialog", 1, 1, true, "dialog <form class or caption>: what to do in the next dialog"},
      {"set", 2, 2, false, "set <control name or id> <text>  (in a dialog block)"},
      {"check", 2, 2, false, "check <control> on|off  (in a dialog block)"},
      {"press", 1, 1, false, "press <button name or id>  (in a dialog block)"},
      {"select", 2, 2, false,
       "select <list or combo box> <entry text or #index>  (in a dialog "
       "block)"},
      {"result", 1, 1, false, "result <OK|Cancel|Yes|No>: closes the dialog (in a dialog block)"},
      {"expect-window", 2, 3, false,
       "expect-window <class or name> visible|hidden|caption "
       "[text]"},
      {"expect-control", 4, 4, false,
       "expect-control <form> <control> text|enabled|visible|"
       "checked <value>"},
      {"expect-editor", 3, 3, false,
       "expect-editor <file> text|contains|readonly|modified "
       "<value>"},
      {"expect-status", 3, 3, false, "expect-status <file> <panel id> <text>"},
      {"expect-menu", 3, 3, false,
       "expect-menu <Caption|Caption> enabled|checked|exists|caption "
       "<value>"},
      {"expect-file", 2, 3, false, "expect-file <file> exists|missing|contains [text]"},
      {"expect-project", 1, 1, false, "expect-project <file or \"\">"},
      {"expect-vcs", 2, 2, false,
       "expect-vcs id|menu-name|verb-count <value>: the version-control client's answers"},
      {"run", 1, 1, false, "run <command line>: starts a program and waits for it"},
      {"screenshot", 2, 2, false,
       "screenshot <window class, name or file> <png file>: the window with its frame and "
       "any open menu"},
      {"screenshot-menu", 2, 2, false,
       "screenshot-menu <Caption|Caption> <png file>: the main window with that menu dropped "
       "down (and its sub-menus along the path), closed again afterwards"},
      {"screenshot-local-menu", 2, 3, false,
       "screenshot-local-menu <file> <png file> [Caption|Caption]: the editor window with its "
       "local menu open (and the sub-menus along the path)"},
      {"wait", 1, 1, false, "wait <ms>: lets the IDE run"},
      {"exit", 0, 0, false, "exit: closes the IDE"},
  };
  return commands;
}

const std::string& TMacroStep::Arg(size_t index) const {
  if (index >= Args.size())
    throw EMacroError("line " + std::to_string(Line) + ": " + Command + " needs argument " +
                      std::to_string(index + 1));
  return Args[index];
}

int TMacroStep::IntArg(size_t index) const {
  int value = 0;
  if (!rtl::TryStrToInt(Arg(index), value))
    throw EMacroError("line " + std::to_string(Line) + ": '" + Args[index] + "' is not a number");
  return value;
}

namespace {

[[noreturn]] void Fail(int line, const std::string& what) {
  throw EMacroError("line " + std::to_string(line) + ": " + what);
}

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

const TMacroCommand* FindCommand(const std::string& name) {
  for (const auto& c : MacroCommands())
    if (name == c.Name) return &c;
  return nullptr;
}

}  // namespace

std::vector<TMacroStep> ParseMacroScript(std::string_view text) {
  std::vector<TMacroStep> steps;
  std::vector<TMacroStep>* target = &steps;
  int blockLine = 0;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    std::string_view raw =
        text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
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
    if (step.Command == "end") {
      if (target == &steps) Fail(lineNo, "end without a block");
      target = &steps;
      continue;
    }
    const TMacroCommand* command = FindCommand(step.Command);
    if (!command) Fail(lineNo, "unknown command '" + tokens.front() + "'");
    int count = static_cast<int>(step.Args.size());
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

TKeyStroke ParseKeyStroke(std::string_view spec) {
  TKeyStroke stroke;
  std::string rest(spec);
  for (;;) {
    auto plus = rest.find('+');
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

std::string KeyName(vcl::WORD key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
    return std::string(1, static_cast<char>(key));
  for (const auto& k : kKeyNames)
    if (k.key == key) return k.name;
  return {};
}

}  // namespace hostide
