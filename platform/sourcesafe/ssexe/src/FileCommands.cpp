// The commands that move files between the database and the local disk: Add, Get, Checkout,
// Checkin, Undocheckout, and Status, which shows the check-outs.

#include <algorithm>

#include "Command.h"
#include "win/Files.h"

namespace ssexe {

namespace {

using sourcesafe::TItemInfo;
using sourcesafe::TItemType;

// -GWR is tested first and wins when both options are given.
sourcesafe::TWritableMode WritableMode(const TOptions& options) {
  if (options.Has("GWR")) return sourcesafe::TWritableMode::Replace;
  if (options.Has("GWS")) return sourcesafe::TWritableMode::Skip;
  return sourcesafe::TWritableMode::Default;
}

// Creates the folder part of a local path: "C:\work\Main.pas" needs "C:\work". Nothing is created
// for a path without a backslash, for one right below the root ("\Main.pas", empty folder) or
// right below a drive ("C:\Main.pas", folder "C:").
void EnsureFolder(const std::string& localPath) {
  const std::size_t slash = localPath.find_last_of('\\');
  if (slash == std::string::npos) return;
  const std::string folder = localPath.substr(0, slash);
  if (!folder.empty() && folder.back() != ':' && !win::ForceDirectories(folder)) {
    throw ECommandError("Cannot create the folder " + folder);
  }
}

// The local files an argument names: the file itself, or the files a wildcard matches.
std::vector<std::string> LocalFiles(const std::string& argument) {
  const std::string path = FullWindowsPath(argument);
  if (path.find_first_of("*?") == std::string::npos) return {path};
  // The names found are put behind everything up to and including the last backslash: for
  // "C:\src\*.pas" a match Main.pas becomes "C:\src\Main.pas".
  const std::string folder = path.substr(0, path.find_last_of('\\') + 1);
  std::vector<std::string> files;
  for (const win::TSearchRec& found : win::FindFiles(path)) {
    if (!(found.Attr & win::FILE_ATTRIBUTE_DIRECTORY)) files.push_back(folder + found.Name);
  }
  // A wildcard that matches only folders fails here too, while a plain name is returned unchecked
  // above; RunAdd tests that one itself.
  if (files.empty()) throw ECommandError("No file matches " + argument);
  return files;
}

// Works in two passes: the first expands and checks the arguments into one list, the second adds
// that list inside one TAllOrNothing. A missing file therefore stops the command before the
// database is changed.
void RunAdd(TCommandContext& context) {
  context.ExpectArguments(1, SIZE_MAX);
  TSession& session = context.Session();
  const TItemInfo project = session.LookupProject(session.CurrentProject());
  sourcesafe::TAddOptions options;
  options.comment = context.Comment();
  options.keepCheckedOut = context.Options().Has("K");
  if (context.Options().Has("B")) options.binary = sourcesafe::TBinaryMode::Binary;
  // Tested after -B, so -B- wins when both are given; with neither, the field keeps its default.
  if (context.Options().Has("B-")) options.binary = sourcesafe::TBinaryMode::Text;
  // Every file must be there before the first one is added.
  std::vector<std::string> files;
  for (const std::string& argument : context.Arguments()) {
    for (const std::string& file : LocalFiles(argument)) {
      if (!win::FileExists(file)) throw ECommandError("File not found: " + file);
      files.push_back(file);
    }
  }
  TAllOrNothing change(context);
  for (const std::string& file : files) {
    const TItemInfo added = context.Database().AddFile(project.id, file, options);
    context.Out().Line("Added " + added.spec);
  }
  // Commit stands after the loop so that a throw from any AddFile leaves before it is reached.
  change.Commit();
}

// Carries the options of one Get command through a walk of its items. The constructor reads what
// is the same for all files, Get picks the starting path for a file or project, GetProject
// descends, and both end in GetFile, which writes the local copy and reports it. The context is
// held by reference and must outlive the getter.
class TGetter {
 public:
  explicit TGetter(TCommandContext& context) : context_(context) {
    options_.readOnly = context.Options().Has("W") ? sourcesafe::TReadOnlyMode::Writable
                                                   : sourcesafe::TReadOnlyMode::Default;
    options_.writable = WritableMode(context.Options());
    folder_ = context.Options().Value("GL");
    recursive_ = context.Options().Has("R");
  }

  void Get(const TItemInfo& item) {
    if (item.type == TItemType::File) {
      GetFile(item, context_.Session().LocalPath(item, folder_), context_.Version(item));
      return;
    }
    // GetProject can select versions by label only, so a version number is refused instead of
    // being ignored. -VL does not trip this check, since TOptions stores it under its own name,
    // VL.
    if (context_.Options().Value("V")) {
      throw ECommandError("-V needs a file; " + item.spec + " is a project");
    }
    GetProject(item, context_.Session().LocalFolder(item, folder_));
  }

 private:
  void GetFile(const TItemInfo& file, const std::string& localPath, int version) {
    EnsureFolder(localPath);
    // A copy, so the version of this file does not carry over to the next one.
    sourcesafe::TGetOptions options = options_;
    options.version = version;
    const std::string written = context_.Database().Get(file.id, localPath, options);
    // Version 0 stands for the latest, so the message takes the number from the item itself: with
    // 0 and a versionNumber of 7 it reads "version 7".
    const int shown = version ? version : file.versionNumber;
    context_.Out().Line("Got " + file.spec + " version " + std::to_string(shown) + " into " +
                        written);
  }

  // Fetches the files directly in the project into folder, and with -R calls itself for each
  // sub-project. Without -VL the files are fetched at version 0, the latest.
  void GetProject(const TItemInfo& project, const std::string& folder) {
    const auto label = context_.Options().Value("VL");
    for (const TItemInfo& child : context_.Database().Children(project.id)) {
      const std::string childPath = JoinWindowsPath(folder, child.name);
      if (child.type == TItemType::File) {
        int version = 0;
        if (label) {
          // Files added after the label have no version that carries it.
          version = LabeledVersion(context_.Database(), child, *label);
          if (version == 0) continue;
        }
        GetFile(child, childPath, version);
      } else if (recursive_) {
        // Without -GL a sub-project's own working folder wins over the folder below its parent.
        GetProject(child, folder_ ? childPath
                                  : context_.Session().LocalFolder(child, std::nullopt, childPath));
      }
    }
  }

  TCommandContext& context_;
  sourcesafe::TGetOptions options_;
  // Set only with -GL. The whole tree then goes below that one folder, and the working folders of
  // sub-projects are not consulted.
  std::optional<std::string> folder_;
  bool recursive_ = false;
};

// Items are looked up before the read batch opens, so a lookup that fails ends the command before
// any local file is written. One batch spans all items.
void RunGet(TCommandContext& context) {
  context.ExpectArguments(1, SIZE_MAX);
  TGetter getter(context);
  const std::vector<TItemInfo> items = LookupAll(context);
  TAllOrNothing snapshot(context, sourcesafe::TBatch::Read);
  for (const TItemInfo& item : items) getter.Get(item);
  snapshot.Commit();
}

void RunCheckout(TCommandContext& context) {
  context.ExpectArguments(1, SIZE_MAX);
  sourcesafe::TCheckoutOptions options;
  options.comment = context.Comment();
  options.getLocalCopy = !context.Options().Has("G-");
  options.writable = WritableMode(context.Options());
  if (context.Options().Has("M")) options.mode = sourcesafe::TCheckoutMode::Multiple;
  const auto folder = context.Options().Value("GL");
  const std::vector<TItemInfo> files = LookupFiles(context);
  TAllOrNothing change(context);
  for (const TItemInfo& file : files) {
    const std::string localPath = context.Session().LocalPath(file, folder);
    // With -G- no local copy is written, so no folder is created for it either; the path is still
    // passed to Checkout.
    if (options.getLocalCopy) EnsureFolder(localPath);
    const std::string used = context.Database().Checkout(file.id, localPath, options);
    context.Out().Line("Checked out " + file.spec + " to " + used);
  }
  change.Commit();
}

// Tries all files in one change first and commits only when none has conflicts. Otherwise that
// change is left uncommitted, and the conflicted files alone go through Checkin again in a second
// change, which is committed to keep their merges. The command still fails then, with a message
// that names each conflicted file. With A clean and B in conflict, the first pass stores neither,
// and the second touches B only.
void RunCheckin(TCommandContext& context) {
  context.ExpectArguments(1, SIZE_MAX);
  sourcesafe::TCheckinOptions options;
  options.comment = context.Comment();
  options.keepCheckedOut = context.Options().Has("K");
  const std::vector<TItemInfo> files = LookupFiles(context);
  std::vector<TItemInfo> conflicted;
  {
    TAllOrNothing change(context);
    for (const TItemInfo& file : files) {
      const sourcesafe::TCheckinResult result = context.Database().Checkin(file.id, "", options);
      switch (result.outcome) {
        case sourcesafe::TCheckinOutcome::NewVersion:
          context.Out().Line("Checked in " + file.spec + " as version " +
                             std::to_string(result.version) +
                             (result.merged ? ", merged with the changes of others" : ""));
          break;
        case sourcesafe::TCheckinOutcome::Unchanged:
          context.Out().Line(file.spec + " is unchanged");
          break;
        case sourcesafe::TCheckinOutcome::Conflicts:
          // The loop goes on after a conflict, so one run collects every conflicted file.
          conflicted.push_back(file);
          break;
      }
    }
    if (conflicted.empty()) {
      change.Commit();
      return;
    }
  }
  // No file goes in while one has conflicts; those get the merge to resolve, in a change of
  // their own.
  TAllOrNothing conflicts(context);
  std::string message;
  for (const TItemInfo& file : conflicted) {
    const sourcesafe::TCheckinResult result = context.Database().Checkin(file.id, "", options);
    // The second attempt meets the database as it is by then. Any other outcome would mean that
    // this file went through without the rest, so the throw leaves before Commit.
    if (result.outcome != sourcesafe::TCheckinOutcome::Conflicts)
      throw ECommandError(file.spec + " changed during the check-in; nothing was checked in");
    message += (message.empty() ? "" : "; ") +
               ("Conflicts in " + file.spec + ": the local file holds them, your version is in " +
                result.backupSpec);
  }
  // Commit must come before the throw; otherwise the exception would abandon the merges just made
  // along with this change.
  conflicts.Commit();
  throw ECommandError(message + (conflicted.size() > 1 ? "; the files stay" : "; the file stays") +
                      " checked out" + (files.size() > 1 ? "; no file was checked in" : ""));
}

void RunUndoCheckout(TCommandContext& context) {
  context.ExpectArguments(1, SIZE_MAX);
  sourcesafe::TUndoLocalMode local = sourcesafe::TUndoLocalMode::Replace;
  if (context.Options().Has("G-")) local = sourcesafe::TUndoLocalMode::Leave;
  // Tested last, so -GD wins over -G-; with neither, the local copy is replaced.
  if (context.Options().Has("GD")) local = sourcesafe::TUndoLocalMode::Delete;
  const std::vector<TItemInfo> files = LookupFiles(context);
  TAllOrNothing change(context);
  for (const TItemInfo& file : files) {
    context.Database().UndoCheckout(file.id, "", local);
    context.Out().Line("Undid the check-out of " + file.spec);
  }
  change.Commit();
}

// Prints one line per check-out and counts them over all calls of List, so the caller can tell at
// the end whether anything was found. List walks projects and hands files to ListFile.
class TStatusLister {
 public:
  explicit TStatusLister(TCommandContext& context) : context_(context) {}

  void List(const TItemInfo& item, bool recursive) {
    if (item.type == TItemType::File) {
      ListFile(item);
      return;
    }
    for (const TItemInfo& child : context_.Database().Children(item.id)) {
      // Files pass at each level reached, sub-projects only with -R. A file goes back into List,
      // which ends at once in ListFile.
      if (child.type == TItemType::File || recursive) List(child, recursive);
    }
  }
  int Found() const { return found_; }

 private:
  void ListFile(const TItemInfo& file) {
    // A file checked out twice gives two lines and adds 2 to found_; one with no check-out prints
    // nothing.
    for (const sourcesafe::TCheckoutInfo& checkout : context_.Database().Checkouts(file.id)) {
      ++found_;
      context_.Out().Line(Padded(file.spec, 32) + Padded(checkout.user, 12) +
                          FormatDate(checkout.date) + "  " + checkout.localSpec);
    }
  }

  TCommandContext& context_;
  int found_ = 0;
};

void RunStatus(TCommandContext& context) {
  TStatusLister lister(context);
  std::vector<std::string> names = context.Arguments();
  if (names.empty()) names.push_back(context.Session().CurrentProject());
  for (const std::string& name : names) {
    lister.List(context.Session().Lookup(name), context.Options().Has("R"));
  }
  // Asked once after all names, so an item without check-outs goes unmentioned when another has
  // some.
  if (lister.Found() == 0) context.Out().Line("No checked out files found.");
}

}  // namespace

// The specs and the handler of an entry must agree: a name the handler asks for through Has or
// Value has to be listed, and marked valued when its text is read. G- and B- are flags matched
// whole, not G or B with a value. The help text is kept by hand, so a changed option has to be
// changed there as well.
std::vector<TCommand> FileCommands() {
  return {
      {"Add",
       {{"C", true}, {"K"}, {"B"}, {"B-"}},
       "SS Add <local file>... [-C<comment>] [-K] [-B|-B-]\n"
       "Adds local files to the current project.\n"
       "\n"
       "File names may hold the wildcards * and ?.\n"
       "  -C<comment>  the comment of the first version\n"
       "  -K           keep the files checked out\n"
       "  -B, -B-      store as binary or as text (default: binary when a file holds a NUL byte)",
       RunAdd},
      {"Get",
       {{"R"}, {"W"}, {"V", true}, {"VL", true}, {"GL", true}, {"GWR"}, {"GWS"}},
       "SS Get <item>... [-R] [-V<version>|-VL<label>] [-GL<folder>] [-W] [-GWR|-GWS]\n"
       "Copies files, or the files of projects, to the local disk.\n"
       "\n"
       "Files go into the working folder of their project, else into the current folder.\n"
       "  -R           also the sub-projects of a project\n"
       "  -V<n>        version n of a file\n"
       "  -VL<label>   the versions that carry the label\n"
       "  -GL<folder>  into this folder instead of the working folder\n"
       "  -W           make the local copies writable\n"
       "  -GWR, -GWS   replace, or skip, writable local copies (default: fail)",
       RunGet},
      {"Checkout",
       {{"C", true}, {"G-"}, {"GL", true}, {"GWR"}, {"GWS"}, {"M"}},
       "SS Checkout <file>... [-C<comment>] [-G-] [-GL<folder>] [-GWR|-GWS] [-M]\n"
       "Checks files out to the current user.\n"
       "\n"
       "  -C<comment>  the check-out comment\n"
       "  -G-          record the check-out only; leave the local copy alone\n"
       "  -GL<folder>  the local copy in this folder instead of the working folder\n"
       "  -GWR, -GWS   replace, or keep, a writable local copy (default: fail)\n"
       "  -M           allow others to check the file out as well",
       RunCheckout},
      {"Checkin",
       {{"C", true}, {"K"}},
       "SS Checkin <file>... [-C<comment>] [-K]\n"
       "Stores the local copies of checked-out files as new versions.\n"
       "\n"
       "Changes others checked in meanwhile are merged; conflicts stay in the local file.\n"
       "  -C<comment>  the comment of the new version\n"
       "  -K           keep the files checked out",
       RunCheckin},
      {"Undocheckout",
       {{"G-"}, {"GD"}},
       "SS Undocheckout <file>... [-G-|-GD]\n"
       "Cancels check-outs of the current user.\n"
       "\n"
       "The local copy is replaced by the database's version unless:\n"
       "  -G-          the local copy stays as it is\n"
       "  -GD          the local copy is deleted",
       RunUndoCheckout},
      {"Status",
       {{"R"}},
       "SS Status [<item>...] [-R]\n"
       "Lists the check-outs of files, or of the files of projects.\n"
       "\n"
       "Each line: the file, the user, the date of the check-out and the local copy.\n"
       "Without an item, the current project.\n"
       "  -R           also the sub-projects",
       RunStatus},
  };
}

}  // namespace ssexe
