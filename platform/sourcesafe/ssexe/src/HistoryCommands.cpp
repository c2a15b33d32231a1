// History and Label: the versions of an item, and names for them.

#include "Command.h"
#include "rtl/Strings.h"

namespace ssexe {

namespace {

using sourcesafe::TItemInfo;

void RunHistory(TCommandContext& context) {
  context.ExpectArguments(1, 1);
  const TItemInfo item = context.Session().Lookup(context.Arguments()[0]);
  // -1 means no limit: the test in the loop counts down from it, away from 0. With -#2 the test
  // sees 2, 1 and then 0, and stops before the third version.
  int limit = -1;
  if (auto count = context.Options().Value("#")) {
    // A bare -# arrives as an empty string, which is no number, and -#0 fails the range test; both
    // are refused.
    if (!rtl::TryStrToInt(*count, limit) || limit < 1) {
      throw ECommandError("Invalid count: -#" + *count);
    }
  }
  TOutput& out = context.Out();
  out.Line("History of " + Printable(item.spec));
  for (const sourcesafe::TVersionInfo& version :
       context.Database().Versions(item.id, context.Options().Has("R"))) {
    if (limit-- == 0) break;
    out.Line("");
    // What users typed goes through Printable or Block: a comment never adds entries.
    const std::string which = version.spec == item.spec ? "" : Printable(version.spec) + "  ";
    // The spec appears only for an entry of another item, as -R can bring in: "*****  $/P/Main.pas
    // Version 3  *****". The item's own versions show just the number.
    out.Line("*****  " + which + "Version " + std::to_string(version.number) + "  *****");
    if (!version.label.empty()) out.Line("Label: \"" + Printable(version.label) + "\"");
    out.Line("User: " + Printable(version.user) + "    Date: " + FormatDate(version.date));
    out.Line(Printable(version.action));
    if (!version.comment.empty()) out.Block("Comment: ", version.comment);
    if (!version.labelComment.empty()) out.Block("Label comment: ", version.labelComment);
  }
}

void RunLabel(TCommandContext& context) {
  context.ExpectArguments(1, 1);
  const auto label = context.Options().Value("L");
  // Without -L there is no value, and a bare -L gives an empty one; both are refused before the
  // item is looked up.
  if (!label || label->empty())
    throw ECommandError("Missing label; usage: SS Label <item> -L<label>");
  const TItemInfo item = context.Session().Lookup(context.Arguments()[0]);
  context.Database().Label(item.id, context.VersionNumber(), *label, context.Comment());
  context.Out().Line("Labeled " + item.spec + " \"" + *label + "\"");
}

}  // namespace

// "#" is a valued option like the lettered ones, so "-#5" reaches RunHistory as the text "5" and
// is turned into a number there.
std::vector<TCommand> HistoryCommands() {
  return {
      {"History",
       {{"R"}, {"#", true}},
       "SS History <item> [-R] [-#<count>]\n"
       "Shows the versions of a file or project, newest first.\n"
       "\n"
       "Each version shows its number, label, user, date, action and comment.\n"
       "  -R           a project's history includes everything below it\n"
       "  -#<count>    only the newest versions",
       RunHistory},
      {"Label",
       {{"L", true}, {"C", true}, {"V", true}},
       "SS Label <item> -L<label> [-C<comment>] [-V<version>]\n"
       "Gives a file or project a label.\n"
       "\n"
       "  -L<label>    the label\n"
       "  -C<comment>  the label's comment\n"
       "  -V<n>        label version n instead of adding a label version",
       RunLabel},
  };
}

}  // namespace ssexe
