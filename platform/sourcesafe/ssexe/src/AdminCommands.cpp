// Databases and users: MkSS, Users, AddUser, DeleteUser, Password and Whoami.

#include "Command.h"

namespace ssexe {

namespace {

void RunMakeDatabase(TCommandContext& context) {
  context.ExpectArguments(1, 2);
  const std::string folder = FullWindowsPath(context.Arguments()[0]);
  sourcesafe::TCreateOptions options;
  if (context.Arguments().size() > 1) options.adminPassword = context.Arguments()[1];
  options.multipleCheckouts = context.Options().Has("M");
  sourcesafe::TDatabase::Create(HostPath(folder), options);
  context.Out().Line("Created the SourceSafe database " + folder + " with the user Admin");
}

void RunUsers(TCommandContext& context) {
  context.ExpectArguments(0, 0);
  for (const std::string& user : context.Database().Users()) context.Out().Line(user);
}

void RunAddUser(TCommandContext& context) {
  context.ExpectArguments(1, 2);
  const auto& args = context.Arguments();
  context.Database().AddUser(args[0], args.size() > 1 ? args[1] : std::string());
  context.Out().Line("Added the user " + args[0]);
}

void RunDeleteUser(TCommandContext& context) {
  context.ExpectArguments(1, 1);
  context.Database().DeleteUser(context.Arguments()[0]);
  context.Out().Line("Deleted the user " + context.Arguments()[0]);
}

void RunPassword(TCommandContext& context) {
  context.ExpectArguments(1, 2);
  const auto& args = context.Arguments();
  const std::string user = args.size() == 2 ? args[0] : context.Database().UserName();
  context.Database().SetPassword(user, args.back());
  context.Out().Line("Changed the password of " + user);
}

void RunWhoami(TCommandContext& context) {
  context.ExpectArguments(0, 0);
  context.Out().Line(context.Database().UserName());
}

}  // namespace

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
       "Adds a user (Admin only).",
       RunAddUser},
      {"DeleteUser",
       {},
       "SS DeleteUser <user>\n"
       "Removes a user (Admin only).",
       RunDeleteUser},
      {"Password",
       {},
       "SS Password [<user>] <new password>\n"
       "Changes your password, or as Admin another user's.",
       RunPassword},
      {"Whoami",
       {},
       "SS Whoami\n"
       "Shows the user name of the login.",
       RunWhoami},
  };
}

}  // namespace ssexe
