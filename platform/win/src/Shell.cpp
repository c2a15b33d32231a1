#include "win/Shell.h"

#include "rtl/Strings.h"
#include "win/Drives.h"
#include "win/EnvironmentVariables.h"
#include "win/Files.h"
#include "win/Registry.h"

namespace win {

namespace {

// "http:", "mailto:": a scheme of two or more letters, so that "C:" stays a drive.
bool IsAddress(const std::string& file, std::string& scheme) {
  const auto colon = file.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(file[i]);
    if (!(std::isalnum(c) || (i > 0 && (c == '+' || c == '-' || c == '.')))) return false;
  }
  if (!std::isalpha(static_cast<unsigned char>(file[0]))) return false;
  scheme = file.substr(0, colon);
  return true;
}

// The default value of a key under HKEY_CLASSES_ROOT; empty when the key or value is missing.
std::string ClassesValue(const std::string& key, const std::string& name = {}) {
  try {
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_CLASSES_ROOT);
    if (!registry.OpenKeyReadOnly("\\" + key)) return {};
    return registry.ReadString(name);
  } catch (const ERegistryException&) {
    return {};  // a value of another type, or a hive that does not read, is no association
  }
}

// The command of a verb for a class; the "open" verb falls back to the class's default verb.
std::string VerbCommand(const std::string& cls, const std::string& verb) {
  std::string command = ClassesValue(cls + "\\shell\\" + verb + "\\command");
  if (command.empty() && rtl::SameText(verb, "open")) {
    const std::string defaultVerb = ClassesValue(cls + "\\shell");
    if (!defaultVerb.empty()) command = ClassesValue(cls + "\\shell\\" + defaultVerb + "\\command");
  }
  return command;
}

// The target as one argument, always in quotes.
std::string Quoted(const std::string& target) {
  const std::string quoted = QuoteArgument(target);
  return quoted.front() == '"' ? quoted : "\"" + target + "\"";
}

// The target inside quotes the command already has: trailing backslashes are doubled so that
// they do not escape the closing quote.
std::string InsideQuotes(const std::string& target) {
  const auto kept = target.find_last_not_of('\\');
  const std::size_t trailing = target.size() - (kept == std::string::npos ? 0 : kept + 1);
  return target + std::string(trailing, '\\');
}

// Fills in "%1" and "%L" (the file or address, always as exactly one argument), "%*" (the
// parameters), "%%" and environment variables such as "%SystemRoot%"; a command without "%1" gets
// the target appended. The target holds no quote: paths cannot, addresses have them encoded.
std::string ExpandCommand(const std::string& command, const std::string& target,
                          const std::string& parameters) {
  std::string line;
  bool usedTarget = false;
  bool usedParameters = false;
  for (std::size_t i = 0; i < command.size(); ++i) {
    if (command[i] != '%' || i + 1 >= command.size()) {
      line += command[i];
      continue;
    }
    const char next = command[i + 1];
    if (next == '1' || next == 'L' || next == 'l') {
      const bool inQuotes = i > 0 && command[i - 1] == '"';
      line += inQuotes ? InsideQuotes(target) : Quoted(target);
      usedTarget = true;
      ++i;
    } else if (next == '*') {
      line += parameters;
      usedParameters = true;
      ++i;
    } else if (next == '%') {
      line += '%';
      ++i;
    } else if (const auto end = command.find('%', i + 1); end != std::string::npos && end > i + 1) {
      const std::string name = command.substr(i + 1, end - i - 1);
      if (auto value = GetEnvironmentVariable(name)) {
        line += *value;
        i = end;
      } else {
        line += command[i];
      }
    } else if (std::isdigit(static_cast<unsigned char>(next))) {
      ++i;  // %2 ... have nothing to stand for
    } else {
      line += command[i];
    }
  }
  if (!usedTarget) line += " " + Quoted(target);
  if (!usedParameters && !parameters.empty()) line += " " + parameters;
  return line;
}

bool IsProgram(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto slash = path.find_last_of('\\');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const std::string ext = path.substr(dot);
  return rtl::SameText(ext, ".exe") || rtl::SameText(ext, ".com");
}

// A name without folder and extension.
bool IsBareName(const std::string& file) {
  return !file.empty() && file.find_first_of("\\/:.") == std::string::npos;
}

int ShellResultOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
      return SE_ERR_PNF;
    case ERROR_ACCESS_DENIED:
      return SE_ERR_ACCESSDENIED;
    case ERROR_NOT_ENOUGH_MEMORY:
      return SE_ERR_OOM;
    case ERROR_NO_ASSOCIATION:
      return SE_ERR_NOASSOC;
    case ERROR_BAD_EXE_FORMAT:
      return 11;  // ERROR_BAD_FORMAT
    default:
      return SE_ERR_NOASSOC;
  }
}

}  // namespace

bool ShellExecuteEx(TShellExecuteInfo& info) {
  info.process.reset();
  const std::string verb = info.verb.empty() ? "open" : info.verb;
  std::string scheme;
  std::string commandLine;
  if (IsAddress(info.file, scheme)) {
    const std::string command = VerbCommand(scheme, verb);
    if (command.empty()) return FailWith(ERROR_NO_ASSOCIATION);
    // A quote is no part of an address; encoded, it cannot end the argument early.
    std::string address;
    for (const char c : info.file) address += c == '"' ? std::string("%22") : std::string(1, c);
    commandLine = ExpandCommand(command, address, info.parameters);
  } else {
    std::string path;
    try {
      path = ExpandWindowsPath(info.file);
    } catch (const EOSError& error) {
      return FailWith(error.ErrorCode());
    }
    const DWORD attributes = GetFileAttributes(path);
    // A bare program name ("WinHlp32") is searched as Windows searches programs: beside us and in
    // the Windows folders, with ".exe" added.
    if (attributes == INVALID_FILE_ATTRIBUTES && IsBareName(info.file) &&
        rtl::SameText(verb, "open")) {
      TStartupInfo startup;
      startup.currentDirectory = info.directory;
      startup.showWindow = info.show;
      info.process = TProcess::Create(
          Quoted(info.file) + (info.parameters.empty() ? "" : " " + info.parameters), startup);
      return info.process != nullptr;
    }
    if (info.file.empty() || attributes == INVALID_FILE_ATTRIBUTES)
      return FailWith(info.file.empty() ? ERROR_FILE_NOT_FOUND : GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && IsProgram(path) &&
        rtl::SameText(verb, "open")) {
      commandLine = Quoted(path) + (info.parameters.empty() ? "" : " " + info.parameters);
    } else {
      std::string command;
      if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        for (const char* cls : {"Directory", "Folder"})
          if (command.empty()) command = VerbCommand(cls, verb);
      } else {
        const auto dot = path.find_last_of('.');
        const auto slash = path.find_last_of('\\');
        if (dot != std::string::npos && dot > slash) {
          const std::string extension = path.substr(dot);
          const std::string cls = ClassesValue(extension);
          if (!cls.empty()) command = VerbCommand(cls, verb);
          if (command.empty()) command = VerbCommand(extension, verb);
        }
      }
      if (command.empty()) return FailWith(ERROR_NO_ASSOCIATION);
      commandLine = ExpandCommand(command, path, info.parameters);
    }
  }
  TStartupInfo startup;
  startup.currentDirectory = info.directory;
  startup.showWindow = info.show;
  info.process = TProcess::Create(commandLine, startup);
  return info.process != nullptr;
}

int ShellExecute(const std::string& verb, const std::string& file, const std::string& parameters,
                 const std::string& directory, int show) {
  TShellExecuteInfo info;
  info.verb = verb;
  info.file = file;
  info.parameters = parameters;
  info.directory = directory;
  info.show = show;
  if (!ShellExecuteEx(info)) return ShellResultOf(GetLastError());
  return 42;  // above 32: success, as Windows reports it
}

}  // namespace win
