// Command-line splitting and quoting by the Windows rules (CommandLineToArgvW).
#include "win/Module.h"
#include "win/Process.h"

namespace win {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> CommandLineToArgv(std::string_view line) {
  if (line.empty()) return {GetModuleFileName(nullptr)};
  std::vector<std::string> args;
  std::size_t i = 0;
  // The program name: up to the closing quote when it starts with one, else up to a blank. No
  // backslash rule applies here, so "C:\Program Files\" stays as written.
  std::string program;
  if (line[0] == '"') {
    for (i = 1; i < line.size() && line[i] != '"'; ++i) program += line[i];
    if (i < line.size()) ++i;  // the closing quote
  } else {
    for (; i < line.size() && !IsBlank(line[i]); ++i) program += line[i];
  }
  args.push_back(std::move(program));
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i >= line.size()) return args;

  std::string current;
  int quotes = 0;  // 1 inside a quoted part; a third quote in a row gives a literal one
  std::size_t backslashes = 0;
  args.emplace_back();
  while (i < line.size()) {
    const char c = line[i];
    if (IsBlank(c) && quotes == 0) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      if (i < line.size()) args.emplace_back();
      backslashes = 0;
      continue;
    }
    std::string& arg = args.back();
    if (c == '\\') {
      arg += c;
      ++backslashes;
      ++i;
      continue;
    }
    if (c == '"') {
      // 2n backslashes: n of them and a quote that opens or closes; 2n+1: n and a literal quote.
      arg.resize(arg.size() - backslashes / 2);
      if (backslashes % 2 == 0) {
        ++quotes;
      } else {
        arg.back() = '"';
      }
      backslashes = 0;
      ++i;
      while (i < line.size() && line[i] == '"') {
        if (++quotes == 3) {
          arg += '"';
          quotes = 0;
        }
        ++i;
      }
      if (quotes == 2) quotes = 0;
      continue;
    }
    arg += c;
    backslashes = 0;
    ++i;
  }
  return args;
}

std::string QuoteArgument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos)
    return std::string(argument);
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      quoted.append(backslashes * 2 + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');  // they precede the closing quote
  quoted += '"';
  return quoted;
}

std::string BuildCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i == 0) {
      const std::string& program = arguments[0];
      const bool quote = program.empty() || program.find_first_of(" \t") != std::string::npos;
      line += quote ? "\"" + program + "\"" : program;
    } else {
      line += ' ';
      line += QuoteArgument(arguments[i]);
    }
  }
  return line;
}

}  // namespace win
