// The commands on projects and on items as entries of projects: CP and Project (the current
// project), Create, Dir, Workfold, Delete, Recover and Destroy.

#include <algorithm>

#include "Command.h"

namespace ssexe {

namespace {

using sourcesafe::TItemInfo;
using sourcesafe::TItemType;

// A relative name is resolved against the old current project, which raises when that project is
// gone. A name beginning with $ does not read the old setting, so it is the way out of that state.
// The spec stored is the one the lookup returned, not the text typed.
void RunChangeProject(TCommandContext& context) {
  context.ExpectArguments(1, 1);
  const TItemInfo project = context.Session().LookupProject(context.Arguments()[0]);
  context.Session().SetCurrentProject(project.spec);
  context.Out().Line("Current project is " + project.spec);
}

void RunProject(TCommandContext& context) {
  context.ExpectArguments(0, 0);
  context.Out().Line("Current project is " + context.Session().CurrentProject());
}

// Splits the full path at its last slash into parent and new name. "$/a/b/" first loses its
// trailing slash; the slash at index 3 then gives the parent "$/a/" and the name "b". Keeping the
// slash on the parent lets "$/a" yield the root "$/" without a special case.
void RunCreate(TCommandContext& context) {
  context.ExpectArguments(1, 1);
  std::string spec = context.Session().FullSpec(context.Arguments()[0]);
  while (spec.size() > 2 && spec.back() == '/') spec.pop_back();
  const std::size_t slash = spec.find_last_of('/');
  // Refuses paths without a name to create: "$/" has its slash at index 1 and nothing after it,
  // and "$x" has no slash at all.
  if (slash == std::string::npos || slash + 1 == spec.size()) {
    throw ECommandError("Invalid project name: " + context.Arguments()[0]);
  }
  const TItemInfo parent = context.Session().LookupProject(spec.substr(0, slash + 1));
  const TItemInfo created =
      context.Database().NewProject(parent.id, spec.substr(slash + 1), context.Comment());
  context.Out().Line("Created " + created.spec);
}

// Prints one project completely, with its item count, before going down into its sub-projects, so
// the listings follow each other instead of nesting. The count includes deleted items when they
// were asked for.
void ListProject(TCommandContext& context, const TItemInfo& project, bool recursive, bool deleted) {
  sourcesafe::TDatabase& database = context.Database();
  context.Out().Line(project.spec + ":");
  const std::vector<TItemInfo> children = database.Children(project.id, deleted);
  std::vector<TItemInfo> subprojects;
  for (const TItemInfo& child : children) {
    std::string line = child.type == TItemType::Project ? "$" + child.name : child.name;
    // A deleted sub-project gets a line in the list but is not descended into, even with both -R
    // and -D.
    if (child.type == TItemType::Project && !child.deleted) subprojects.push_back(child);
    std::string notes;
    // Only live files are asked for their checkouts, with one database call for each. Users are
    // separated by commas and the pin follows after two blanks, as in "ann, bob  pinned at version
    // 3".
    if (child.type == TItemType::File && !child.deleted) {
      for (const sourcesafe::TCheckoutInfo& checkout : database.Checkouts(child.id)) {
        notes += (notes.empty() ? "" : ", ") + checkout.user;
      }
      if (child.pinnedVersion > 0) {
        notes += (notes.empty() ? "" : "  ") + std::string("pinned at version ") +
                 std::to_string(child.pinnedVersion);
      }
    }
    if (child.deleted) notes = "deleted";
    // Items without notes are printed unpadded, so their lines have no trailing blanks.
    context.Out().Line(notes.empty() ? line : Padded(line, 32) + notes);
  }
  context.Out().Line(std::to_string(children.size()) + " item(s)");
  if (!recursive) return;
  for (const TItemInfo& subproject : subprojects) {
    context.Out().Line("");
    ListProject(context, subproject, recursive, deleted);
  }
}

void RunDir(TCommandContext& context) {
  context.ExpectArguments(0, 1);
  const std::string name =
      context.Arguments().empty() ? context.Session().CurrentProject() : context.Arguments()[0];
  ListProject(context, context.Session().LookupProject(name), context.Options().Has("R"),
              context.Options().Has("D"));
}

// A single argument is a project when it begins with $, otherwise a folder for the current
// project. "SS Workfold $/a" therefore shows a setting, while "SS Workfold C:\work" changes one. A
// project given relative to the current one is recognized only when a folder follows it.
void RunWorkfold(TCommandContext& context) {
  context.ExpectArguments(0, 2);
  const auto& args = context.Arguments();
  TSession& session = context.Session();
  std::string projectName = session.CurrentProject();
  std::optional<std::string> folder;
  if (args.size() == 2) {
    projectName = args[0];
    folder = args[1];
  } else if (args.size() == 1 && !args[0].empty() && args[0][0] == '$') {
    projectName = args[0];
  } else if (args.size() == 1) {
    folder = args[0];
  }
  const TItemInfo project = session.LookupProject(projectName);
  if (folder) {
    const std::string full = FullWindowsPath(*folder);
    // Called only for the exception it may raise; it has to come before SetWorkingFolder so that a
    // refused folder is not stored.
    HostPath(full);  // a folder on a drive that is not there is refused
    context.Database().SetWorkingFolder(project.id, full);
  }
  // Read back from the database, so setting and showing share the same output.
  const std::string current = context.Database().WorkingFolder(project.id);
  context.Out().Line(current.empty() ? project.spec + " has no working folder"
                                     : "Working folder of " + project.spec + ": " + current);
}

void RunDelete(TCommandContext& context) {
  context.ExpectArguments(1, SIZE_MAX);
  // Every name is resolved before the first change, so a mistyped one ends the command with
  // nothing marked.
  const std::vector<TItemInfo> items = LookupAll(context);
  TAllOrNothing change(context);
  for (const TItemInfo& item : items) {
    context.Database().SetDeleted(item.id, true);
    context.Out().Line("Deleted " + item.spec);
  }
  // Reached only when the whole loop succeeded; an exception for one item leaves the function
  // without the commit.
  change.Commit();
}

void RunRecover(TCommandContext& context) {
  context.ExpectArguments(1, SIZE_MAX);
  // The extra argument is what sets this lookup apart from the one in RunDelete: the items wanted
  // here are already marked deleted.
  const std::vector<TItemInfo> items = LookupAll(context, true);
  TAllOrNothing change(context);
  for (const TItemInfo& item : items) {
    context.Database().SetDeleted(item.id, false);
    context.Out().Line("Recovered " + item.spec);
  }
  change.Commit();
}

void RunDestroy(TCommandContext& context) {
  context.ExpectArguments(1, SIZE_MAX);
  std::vector<TItemInfo> items;
  for (const std::string& name : context.Arguments()) {
    const std::string spec = context.Session().FullSpec(name);
    auto item = context.Database().Find(spec);
    // A live item takes precedence. Only when Find returns nothing is the name looked up among
    // deleted items too, so with a live and a deleted "$/a/x.c" the live one is destroyed.
    items.push_back(item ? *item : context.Database().Lookup(spec, true));
  }
  TAllOrNothing change(context);
  for (const TItemInfo& item : items) {
    context.Database().Destroy(item.id);
    context.Out().Line("Destroyed " + item.spec);
  }
  change.Commit();
}

}  // namespace

// The layout of the help texts matters: the first line serves as the synopsis and the second as
// the description in the command list. An option marked true takes a value, as in -C<comment>; the
// others are plain switches that are tested with Has.
std::vector<TCommand> ProjectCommands() {
  return {
      {"CP",
       {},
       "SS CP <project>\n"
       "Makes a project the current project.\n"
       "\n"
       "Item names that do not begin with $ are taken relative to the current project. It is\n"
       "kept per user and database until the next CP.",
       RunChangeProject},
      {"Project",
       {},
       "SS Project\n"
       "Shows the current project.",
       RunProject},
      {"Create",
       {{"C", true}},
       "SS Create <project> [-C<comment>]\n"
       "Creates a project.\n"
       "\n"
       "The project above it must exist.\n"
       "  -C<comment>  the comment of the new project",
       RunCreate},
      {"Dir",
       {{"R"}, {"D"}},
       "SS Dir [<project>] [-R] [-D]\n"
       "Lists the contents of a project, with the users who have files checked out.\n"
       "\n"
       "Sub-projects are shown with a leading $; pinned files with their version.\n"
       "Without a project, the current project.\n"
       "  -R           also the sub-projects\n"
       "  -D           also deleted items",
       RunDir},
      {"Workfold",
       {},
       "SS Workfold [<project>] [<folder>]\n"
       "Shows or sets the current user's working folder of a project.\n"
       "\n"
       "Without a project, the current project. A folder sets it; without one it is shown.",
       RunWorkfold},
      {"Delete",
       {},
       "SS Delete <item>...\n"
       "Marks files or projects deleted; Recover brings them back.",
       RunDelete},
      {"Recover",
       {},
       "SS Recover <item>...\n"
       "Recovers deleted files or projects.",
       RunRecover},
      {"Destroy",
       {},
       "SS Destroy <item>...\n"
       "Removes files or projects for good, with their history; deleted ones too.",
       RunDestroy},
  };
}

}  // namespace ssexe
