// Databases and users: MkSS, Analyze, Users, AddUser, DeleteUser, Password and Whoami.

#include "Command.h"
#include "PasswordInput.h"

namespace ssexe {

namespace {

// Only Create touches the engine here, so no session is opened and no login is needed. The full
// folder name goes into the message, while the engine gets the host path made from it.
void RunMakeDatabase(TCommandContext& context) {
  context.ExpectArguments(1, 2);
  const std::string folder = FullWindowsPath(context.Arguments()[0]);
  sourcesafe::TCreateOptions options;
  // Without a second argument the password keeps the default of TCreateOptions. The -M setting is
  // assigned either way, so leaving the switch out sets it to false.
  if (context.Arguments().size() > 1) options.adminPassword = context.Arguments()[1];
  options.multipleCheckouts = context.Options().Has("M");
  sourcesafe::TDatabase::Create(HostPath(folder), options);
  context.Out().Line("Created the SourceSafe database " + folder + " with the user Admin");
}

// Reading the database logs in first, so a failed login ends the command before a name is printed.
// The names come out one per line in the order the engine gives them.
void RunUsers(TCommandContext& context) {
  context.ExpectArguments(0, 0);
  for (const std::string& user : context.Database().Users()) context.Out().Line(user);
}

// The password argument at `index`; read from the terminal or standard input when it is missing
// or "-".
std::string PasswordArgument(TCommandContext& context, std::size_t index, const std::string& user) {
  const auto& args = context.Arguments();
  // The range check has to come first, because callers pass an index that may lie past the end. An
  // empty argument is not a missing one: it is returned as it is, as an empty password, and
  // nothing is asked.
  if (index < args.size() && args[index] != "-") return args[index];
  return ReadPassword("New password for " + user + ": ", true);
}

void RunAddUser(TCommandContext& context) {
  context.ExpectArguments(1, 2);
  const auto& args = context.Arguments();
  // Logs in first: a wrong login must not ask for a password.
  sourcesafe::TDatabase& database = context.Database();
  // The password is settled before AddUser is entered, so an error while reading it leaves the
  // users unchanged.
  database.AddUser(args[0], PasswordArgument(context, 1, args[0]));
  context.Out().Line("Added the user " + args[0]);
}

void RunDeleteUser(TCommandContext& context) {
  context.ExpectArguments(1, 1);
  context.Database().DeleteUser(context.Arguments()[0]);
  context.Out().Line("Deleted the user " + context.Arguments()[0]);
}

// Takes none, one or two arguments; only with two does the first name a user. With fewer, the user
// is the one of the login, and asking for that name is what opens the session.
void RunPassword(TCommandContext& context) {
  context.ExpectArguments(0, 2);
  const auto& args = context.Arguments();
  const std::string user = args.size() == 2 ? args[0] : context.Database().UserName();
  // The password is the last argument: index 0 of one, index 1 of two. With none the index is 0 as
  // well, which lies past the end and makes PasswordArgument read it. The empty case is separate
  // because size() - 1 would wrap around there.
  const std::string password = PasswordArgument(context, args.empty() ? 0 : args.size() - 1, user);
  context.Database().SetPassword(user, password);
  context.Out().Line("Changed the password of " + user);
}

// Works on the folder from the options rather than through the context's database, which would log
// in. Analyze therefore also runs when no user can.
void RunAnalyze(TCommandContext& context) {
  context.ExpectArguments(0, 0);
  const bool repair = context.Options().Has("F");
  const std::string folder = DatabaseFolder(context.Options());
  const sourcesafe::TAnalysis analysis =
      sourcesafe::TDatabase::Analyze(HostPath(folder), repair, EngineOptions());
  TOutput& out = context.Out();
  // Repairs and remaining problems are put out before the check below can throw, so the error adds
  // a summary to the details instead of replacing them.
  for (const std::string& done : analysis.repaired) out.Block("Repaired: ", done);
  for (const std::string& problem : analysis.problems) out.Block("Problem: ", problem);
  // Problems that remain make the command fail even after a repair. With two left the text ends in
  // "has 2 problem(s) that cannot be repaired" under -F, and otherwise points to -F.
  if (!analysis.Sound())
    throw ECommandError(
        "The SourceSafe database " + folder + " has " + std::to_string(analysis.problems.size()) +
        " problem(s)" +
        (repair ? " that cannot be repaired" : "; SS Analyze -F repairs what it can"));
  out.Line("The SourceSafe database " + folder + " is sound");
}

void RunWhoami(TCommandContext& context) {
  context.ExpectArguments(0, 0);
  context.Out().Line(context.Database().UserName());
}

}  // namespace

// Each entry gives name, accepted options, help and function, in the field order of TCommand. Name
// and help are string views, so they must refer to text that outlives the table, as literals do.
// The first help line doubles as the usage text in argument errors, and an option that a function
// queries, such as M or F, has to be listed in its entry.
std::vector<TCommand> AdminCommands() {
  return {
      {"MkSS",
       {{"M"}},
       "SS MkSS <folder> [<Admin password>] [-M]\n"
       "Creates a SourceSafe database with its Admin user.\n"
       "\n"
       "The folder is created when missing and must not hold a database yet.\n"
       "  -M           allow several users to check out one file",
       RunMakeDatabase},
      {"Users",
       {},
       "SS Users\n"
       "Lists the users of the database.",
       RunUsers},
      {"AddUser",
       {},
       "SS AddUser <user> [<password>]\n"
       "Adds a user (Admin only).\n"
       "\n"
       "Without a password (or with \"-\") it is typed at the terminal, without echo and twice,\n"
       "or read from the first line of standard input, so that it never shows in the list of\n"
       "processes.",
       RunAddUser},
      {"DeleteUser",
       {},
       "SS DeleteUser <user>\n"
       "Removes a user (Admin only).",
       RunDeleteUser},
      {"Password",
       {},
       "SS Password [<new password>] | SS Password <user> <new password>\n"
       "Changes your password, or as Admin another user's.\n"
       "\n"
       "Without a new password (or with \"-\") it is typed at the terminal, without echo and\n"
       "twice, or read from the first line of standard input, so that it never shows in the\n"
       "list of processes.",
       RunPassword},
      {"Analyze",
       {{"F"}},
       "SS Analyze [-F]\n"
       "Checks the database for damage; -F repairs what can be repaired.\n"
       "\n"
       "Checks the data file's integrity and references, every stored version against its\n"
       "checksum, and check-outs by users who no longer exist. Needs no login. Exit code 0\n"
       "when the database is sound (after the repair), 100 when problems remain.\n"
       "  -F           rebuild the indexes, remove check-outs of missing users",
       RunAnalyze},
      {"Whoami",
       {},
       "SS Whoami\n"
       "Shows the user name of the login.",
       RunWhoami},
  };
}

}  // namespace ssexe
