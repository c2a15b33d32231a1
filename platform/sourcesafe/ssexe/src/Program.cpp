// The program's frame: picks the command, checks its options, runs it and turns failures into
// one-line messages and exit codes.

#include <algorithm>
#include <cctype>

#include "Command.h"
#include "rtl/Strings.h"

namespace ssexe {

namespace {

// Returns the line with the zero-based index, without its line break, or an empty view when the
// text has fewer lines. For "SS Project\nShows the current project." and index 1, the loop drops
// the first 11 characters and the rest is returned. The result points into the help text and
// copies nothing.
std::string_view HelpLine(std::string_view help, int index) {
  for (; index > 0; --index) {
    const std::size_t eol = help.find('\n');
    if (eol == std::string_view::npos) return {};
    help.remove_prefix(eol + 1);
  }
  return help.substr(0, help.find('\n'));
}

void ListCommands(TOutput& out) {
  out.Line("SourceSafe command line program");
  out.Line("Usage: SS <command> [arguments] [options]");
  out.Line("");
  for (const TCommand& command : Commands()) {
    std::string line = "  " + std::string(command.name);
    // Descriptions start at column 16, and a long name still gets one blank: "  Help" grows from 6
    // to 16 characters, while a line of 16 grows to 17.
    line.resize(std::max<std::size_t>(line.size() + 1, 16), ' ');
    out.Line(line + std::string(HelpLine(command.help, 1)));
  }
  out.Line("");
  out.Line("Login: SSUSER, SSPWD and SSDIR (the folder of srcsafe.ini), or the options");
  out.Line("-Yuser,password and -SSDIR=folder.");
  out.Line("Output: -O@file writes it into a file, -O&file error messages too, -O- drops it.");
  out.Line("Exit codes: 0 success, 100 failure, 50 wrong user name or password.");
  out.Line("Without SSDIR, the database is the one that the srcsafe.ini beside SS.EXE names");
  out.Line("with a line \"Database_Path = <folder>\".");
  out.Line("SS Help <command> (or SS <command> -?) describes a command.");
}

void RunHelp(TCommandContext& context) {
  context.ExpectArguments(0, 1);
  if (context.Arguments().empty()) {
    ListCommands(context.Out());
    return;
  }
  const TCommand* command = FindCommand(context.Arguments()[0]);
  if (!command) throw ECommandError("Unknown command: " + context.Arguments()[0]);
  context.Out().Line(command->help);
}

// Help is an entry like the others, so RunSS can look it up by name when no command is given.
std::vector<TCommand> HelpCommands() {
  return {{"Help",
           {},
           "SS Help [<command>]\n"
           "Lists the commands, or describes one.",
           RunHelp}};
}

// Messages are one line each, whatever the error text holds.
std::string OneLine(std::string message) {
  std::replace(message.begin(), message.end(), '\n', ' ');
  std::replace(message.begin(), message.end(), '\r', ' ');
  return message;
}

}  // namespace

std::string Synopsis(const TCommand& command) { return std::string(HelpLine(command.help, 0)); }

// Built and sorted on the first call and constant afterwards, which keeps the pointers that
// FindCommand hands out valid for the rest of the run. A new group of commands must be added to
// the list here to be found or listed.
const std::vector<TCommand>& Commands() {
  static const std::vector<TCommand> all = [] {
    std::vector<TCommand> commands;
    for (auto group : {HelpCommands, DiffCommands, FileCommands, ProjectCommands, HistoryCommands,
                       ShareCommands, AdminCommands}) {
      for (TCommand& command : group()) commands.push_back(std::move(command));
    }
    std::sort(commands.begin(), commands.end(), [](const TCommand& a, const TCommand& b) {
      return std::lexicographical_compare(
          a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
          [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
    });
    return commands;
  }();
  return all;
}

// Ignores case and returns null for an unknown name, so callers must test the result. The pointer
// belongs to the table in Commands.
const TCommand* FindCommand(std::string_view name) {
  for (const TCommand& command : Commands()) {
    if (rtl::SameText(command.name, name)) return &command;
  }
  return nullptr;
}

int RunSS(const std::vector<std::string>& args) {
  const TCommandLine line(args);
  std::unique_ptr<TOutput> out;
  // Captures out by reference and so sees whether it exists at the time of the failure. Until the
  // options are parsed there is no TOutput, and the message goes straight to stderr.
  auto fail = [&](const std::string& message, int code) {
    if (out) {
      out->Error(OneLine(message));
      out->Flush();
    } else {
      std::fprintf(stderr, "%s\n", OneLine(message).c_str());
    }
    return code;
  };
  try {
    // "SS", "SS /?", "SS -?" and "SS --help" list the commands.
    const bool listCommands = line.Command().empty() || line.Command() == "/?";
    const TCommand* command = listCommands ? FindCommand("Help") : FindCommand(line.Command());
    if (!command) {
      // The output options still apply, so a caller that reads the output file finds the reason.
      TOptions options(line.Options(), CommonOptions());
      out = std::make_unique<TOutput>(options);
      return fail("Unknown command: " + line.Command(), kExitFailure);
    }
    // A copy, because the common options are appended and the shared command table must stay as it
    // is.
    std::vector<TOptionSpec> specs = command->options;
    specs.insert(specs.end(), CommonOptions().begin(), CommonOptions().end());
    const TOptions options(line.Options(), specs);
    out = std::make_unique<TOutput>(options);
    const auto& args = line.Arguments();
    // An option keeps what follows its first dash, so "--help" is looked up as "-HELP". Asking for
    // help wins over running: the command's own argument checks are not reached.
    const bool helpAsked = options.Has("?") || options.Has("-HELP") ||
                           std::find(args.begin(), args.end(), "/?") != args.end();
    if (listCommands) {
      ListCommands(*out);
    } else if (helpAsked) {
      out->Line(command->help);
    } else {
      TCommandContext context(line, options, *out);
      command->run(context);
    }
    // Output that cannot be flushed turns the exit code into a failure, even though the command
    // itself has finished.
    return out->Flush() ? kExitSuccess : kExitFailure;
  } catch (const ELoginFailed& e) {
    return fail(e.Message(), kExitLoginFailed);
  } catch (const rtl::Exception& e) {
    return fail(e.Message(), kExitFailure);
  } catch (const std::bad_alloc&) {
    return fail("Out of memory", kExitFailure);
  } catch (const std::exception& e) {
    return fail(e.what(), kExitFailure);
  }
}

}  // namespace ssexe
