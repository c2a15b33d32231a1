/*
 * Turns winenv's arguments into a TCommandLine or raises EUsageError with a message for the user.
 * ParseCommandLine works in two stages: a loop records the options as they come, then the finished
 * set is checked for contradictions. Since combinations are judged after the loop, "--no-host" is
 * treated alike before or after "--addin".
 */
#include "winenv/CommandLine.h"

#include "rtl/Strings.h"
#include "winenv/Programs.h"

namespace winenv {

RTL_DEFINE_ABSTRACT_CLASS(EUsageError, EWinEnvError)

namespace {

// --host takes the products' short names, and the variant ids and names hostide knows.
std::string HostVariantId(const std::string& value) {
  // Both ways end in a variant id, the form options.host holds: "Delphi3" matches here without
  // regard to case and gives "D3", anything else is left to FindHostInstall.
  static const std::pair<const char*, const char*> kShortNames[] = {
      {"delphi3", "D3"}, {"delphi4", "D4"}, {"cbuilder4", "B4"}};
  for (const auto& [name, id] : kShortNames)
    if (rtl::SameText(value, name)) return id;
  if (auto install = FindHostInstall(value)) return install->variantId;
  throw EUsageError("unknown host IDE \"" + value + "\" (delphi3, delphi4 or cbuilder4)");
}

}  // namespace

// The first argument is the command itself, not the program's name. A help request returns at once
// with the prefix empty, so the caller has to look at help before using the rest.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine command;
  if (arguments.empty()) throw EUsageError("no command");
  if (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help") {
    command.help = true;
    return command;
  }
  if (arguments[0] != "init") throw EUsageError("unknown command \"" + arguments[0] + "\"");

  // Kept apart from options.host, which has a default: its content alone cannot tell whether
  // "--host" was given.
  bool hostGiven = false;
  bool noHost = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Takes the next argument and moves i past it, so the loop does not read it again as an option
    // or the prefix. With "init --user Ann env", i goes from 1 to 2 here and the loop goes on at
    // 3.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty())
        throw EUsageError(argument + " needs a value");
      return arguments[++i];
    };
    if (argument == "--demo") {
      command.options.demo = true;
    } else if (argument == "--addin") {
      command.options.addIn = true;
    } else if (argument == "--store-login") {
      command.options.storeLogin = true;
    } else if (argument == "--distribution") {
      command.options.distribution = true;
    } else if (argument == "--host") {
      command.options.host = HostVariantId(value());
      hostGiven = true;
    } else if (argument == "--no-host") {
      // Only noted for now; the host is cleared after the loop, once a contradicting "--host" has
      // been ruled out.
      noHost = true;
    } else if (argument == "--no-sourcesafe") {
      // Registration and the default database depend on SourceSafe and go with it. No option turns
      // them on again, so later arguments cannot undo this.
      command.options.sourceSafe = false;
      command.options.registerServer = false;
      command.options.database = false;
    } else if (argument == "--no-register") {
      command.options.registerServer = false;
    } else if (argument == "--no-database") {
      command.options.database = false;
    } else if (argument == "--user") {
      command.options.user = value();
    } else if (argument == "--bin") {
      command.options.binDir = value();
    } else if (!argument.empty() && argument[0] == '-') {
      throw EUsageError("unknown option " + argument);
    } else if (command.prefix.empty()) {
      // An empty argument met before the prefix also lands here and leaves it empty, so the check
      // after the loop still reports it as missing.
      command.prefix = argument;
    } else {
      throw EUsageError("more than one prefix: " + command.prefix.string() + ", " + argument);
    }
  }
  if (command.prefix.empty()) throw EUsageError("init needs the prefix folder");
  if (hostGiven && noHost) throw EUsageError("--host and --no-host contradict each other");
  // Has to come before the checks below, which recognise "no host" by the empty string.
  if (noHost) command.options.host.clear();
  if (command.options.addIn && command.options.host.empty())
    throw EUsageError("--addin needs a host IDE; it cannot go with --no-host");
  // "--no-sourcesafe" switches the database off as well, so it is caught here just like
  // "--no-database".
  if (command.options.storeLogin &&
      !((command.options.addIn || command.options.distribution) && command.options.database))
    throw EUsageError("--store-login needs --addin or --distribution, and a database");
  if (command.options.distribution && command.options.host.empty())
    throw EUsageError("--distribution needs a host IDE; it cannot go with --no-host");
  // Tests SourceSafe and not the database option: "--demo --no-database" is accepted, as the demo
  // has a database of its own.
  if (command.options.demo && !command.options.sourceSafe)
    throw EUsageError("--demo needs SourceSafe; it cannot go with --no-sourcesafe");
  return command;
}

// Nothing ties this text to the parser, so an option added to the loop must be entered here by
// hand.
std::string UsageText() {
  return "usage: winenv init PREFIX [options]\n"
         "Lays out a fresh Windows environment in the folder PREFIX (new or empty).\n"
         "\n"
         "  --demo              also the demo database with three users and the sample project,\n"
         "                      fetched into C:\\Work\\Sample\n"
         "  --host HOST         the host IDE: delphi3 (default), delphi4 or cbuilder4\n"
         "  --no-host           leave the host IDE out\n"
         "  --addin             register the add-in with the host IDE, as its installer does\n"
         "  --store-login       with --addin or --distribution: the add-in keeps the user's\n"
         "                      login to the current database (password sealed), as after a\n"
         "                      saved login\n"
         "  --distribution      the add-in's distribution for the host IDE, for its Setup.exe\n"
         "                      to install, in C:\\Install\\Quorvane\n"
         "  --no-sourcesafe     leave SourceSafe out (its programs, registry values, databases)\n"
         "  --no-register       leave SSAPI.DLL unregistered as the automation server\n"
         "  --no-database       leave the default database C:\\VSS\\Common out\n"
         "  --user NAME         the SourceSafe user of the environment (default: the Windows "
         "user)\n"
         "  --bin DIR           where the built programs are (default: winenv's own folder)\n"
         "\n"
         "The passwords made for the SourceSafe accounts are in PREFIX/README.txt.\n"
         "Programs use the environment when QRV_PREFIX=PREFIX is set.\n";
}

}  // namespace winenv
