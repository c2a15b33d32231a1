// Share, Pin, Unpin and Branch: one file in several projects, and a link fixed at a version.

#include "Command.h"

namespace ssexe {

namespace {

using sourcesafe::TItemInfo;

// The item may be a file or a project, but the target has to be a project. Both names are resolved
// relative to the current project unless they begin with $, and without a second argument the
// current project is the target.
void RunShare(TCommandContext& context) {
  context.ExpectArguments(1, 2);
  TSession& session = context.Session();
  const TItemInfo item = session.Lookup(context.Arguments()[0]);
  const TItemInfo target = session.LookupProject(
      context.Arguments().size() > 1 ? context.Arguments()[1] : session.CurrentProject());
  // VersionNumber gives 0 when no version was asked for, and that value is passed on as it is.
  const TItemInfo link = context.Database().Share(item.id, target.id, context.VersionNumber(),
                                                  context.Options().Has("R"), context.Comment());
  context.Out().Line("Shared " + item.spec + " as " + link.spec);
}

// The one item Pin and Unpin take. The add-in's pin test passes the path without quotes, so a
// name with blanks arrives as several words; they are joined again.
std::string OneItemName(TCommandContext& context) {
  // No upper limit, since the words "$/p/my" and "file.txt" are one name, "$/p/my file.txt". The
  // price is that Pin and Unpin cannot take several files in one run. Words are joined by a single
  // blank.
  context.ExpectArguments(1, SIZE_MAX);
  std::string name;
  for (const std::string& word : context.Arguments()) name += (name.empty() ? "" : " ") + word;
  return name;
}

// "PIN <file> -G-" only asks: exit code 0 when the file is pinned, 100 when it is not.
void RunPin(TCommandContext& context) {
  const TItemInfo file = context.Session().LookupFile(OneItemName(context));
  if (context.Options().Has("G-")) {
    // A command's function returns nothing, so the answer "not pinned" travels as an exception,
    // which RunSS turns into exit code 100. A pinnedVersion of 0 means that there is no pin.
    if (file.pinnedVersion == 0) throw ECommandError(file.spec + " is not pinned");
    context.Out().Line(file.spec + " is pinned at version " + std::to_string(file.pinnedVersion));
    return;
  }
  // For a file whose versionNumber is 7, -V3 pins at 3 and leaving the option out pins at 7.
  const int version = context.VersionNumber() ? context.VersionNumber() : file.versionNumber;
  context.Database().Pin(file.id, version);
  context.Out().Line("Pinned " + file.spec + " at version " + std::to_string(version));
}

// Does not look at pinnedVersion first; a file without a pin is passed to Unpin like any other.
void RunUnpin(TCommandContext& context) {
  const TItemInfo file = context.Session().LookupFile(OneItemName(context));
  context.Database().Unpin(file.id);
  context.Out().Line("Unpinned " + file.spec);
}

void RunBranch(TCommandContext& context) {
  context.ExpectArguments(1, SIZE_MAX);
  // All the files are resolved before the first branch is made, so a wrong name stops the command
  // while nothing has changed. The same comment is used for each file.
  const std::vector<TItemInfo> files = LookupFiles(context);
  TAllOrNothing change(context);
  for (const TItemInfo& file : files) {
    context.Database().Branch(file.id, context.Comment());
    context.Out().Line("Branched " + file.spec);
  }
  change.Commit();
}

}  // namespace

// The options declared here must match what the functions read: "V" for VersionNumber, "C" for
// Comment. The dash in "G-" is part of the option's name, and RunPin tests for it in that form.
std::vector<TCommand> ShareCommands() {
  return {
      {"Share",
       {{"V", true}, {"R"}, {"C", true}},
       "SS Share <item> [<project>] [-V<version>] [-R] [-C<comment>]\n"
       "Shares a file or project into a project (default: the current project).\n"
       "\n"
       "A shared file is one file in several projects: a check-in in one shows in all.\n"
       "  -V<n>        pin the new link at version n\n"
       "  -R           share the sub-projects of a project too\n"
       "  -C<comment>  the comment",
       RunShare},
      {"Pin",
       {{"V", true}, {"G-"}},
       "SS Pin <file> [-V<version>] | SS Pin <file> -G-\n"
       "Pins a file at a version, or tells whether it is pinned.\n"
       "\n"
       "A pinned file shows that version in its project and cannot be checked out there.\n"
       "  -V<n>        pin at version n (default: the latest version)\n"
       "  -G-          change nothing: exit code 0 when the file is pinned, 100 when not",
       RunPin},
      {"Unpin",
       {},
       "SS Unpin <file>\n"
       "Unpins a file.",
       RunUnpin},
      {"Branch",
       {{"C", true}},
       "SS Branch <file>... [-C<comment>]\n"
       "Gives a shared file's link in this project a history of its own.\n"
       "\n"
       "  -C<comment>  the comment",
       RunBranch},
  };
}

}  // namespace ssexe
