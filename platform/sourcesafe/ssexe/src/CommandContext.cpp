// What commands share: the context they run in, and the look-ups and formats of several of them.

#include <algorithm>

#include "Command.h"
#include "rtl/DateTime.h"
#include "rtl/Strings.h"

namespace ssexe {

// The login happens once, and later calls share the session. When it throws, session_ stays empty
// and the next call tries again.
TSession& TCommandContext::Session() {
  if (!session_) session_ = TSession::Login(options_);
  return *session_;
}

// The members are initialized in the order of their declaration: the length is read through out_,
// and only then does the batch open, logging in if needed. Text printed before this point is
// outside the range that can be taken back.
TAllOrNothing::TAllOrNothing(TCommandContext& context, sourcesafe::TBatch::TKind kind)
    : out_(context.Out()), printed_(out_.Text().size()), batch_(context.Database(), kind) {}

TAllOrNothing::~TAllOrNothing() {
  // With 40 characters at the start and 95 now, the text is cut back to 40. The size check keeps
  // resize from lengthening a text that has become shorter.
  if (!committed_ && out_.Text().size() > printed_) out_.Text().resize(printed_);
}

void TAllOrNothing::Commit() {
  try {
    batch_.Commit();
  } catch (...) {
    // When only a local file failed the database has the change, and the lines stand.
    committed_ = batch_.Committed();
    // The error still reaches the caller; committed_ only decides whether the destructor keeps the
    // lines.
    throw;
  }
  committed_ = true;
}

// Both bounds are inclusive: with 1 and 2, as for AddUser, a third argument raises "Too many
// arguments" followed by the synopsis.
void TCommandContext::ExpectArguments(std::size_t least, std::size_t most) const {
  const std::size_t count = line_.Arguments().size();
  if (count >= least && count <= most) return;
  const TCommand* command = FindCommand(line_.Command());
  const std::string usage = command ? Synopsis(*command) : line_.Command();
  throw ECommandError(
      (count < least ? "Too few arguments; usage: " : "Too many arguments; usage: ") + usage);
}

std::string TCommandContext::Comment() const { return options_.Value("C").value_or(""); }

int TCommandContext::VersionNumber() const {
  auto v = options_.Value("V");
  if (!v) return 0;
  int version = 0;
  // Since 0 stands for "no -V given", an explicit -V0 is refused like a text that is no number;
  // -V3 gives 3.
  if (!rtl::TryStrToInt(*v, version) || version < 1)
    throw ECommandError("Invalid version: -V" + *v);
  return version;
}

// A label wins over -V when both are given. A label that is not found must raise, because passing
// on its 0 would mean the latest version.
int TCommandContext::Version(const sourcesafe::TItemInfo& file) {
  if (auto label = options_.Value("VL")) {
    const int version = LabeledVersion(Database(), file, *label);
    if (version == 0) throw ECommandError("Label " + *label + " not found for " + file.spec);
    return version;
  }
  return VersionNumber();
}

std::vector<sourcesafe::TItemInfo> LookupAll(TCommandContext& context, bool deleted) {
  std::vector<sourcesafe::TItemInfo> items;
  // The session is asked for inside the loop, so without arguments the list is empty and no login
  // takes place. Order and repeated names are kept.
  for (const std::string& name : context.Arguments()) {
    items.push_back(context.Session().Lookup(name, deleted));
  }
  return items;
}

std::vector<sourcesafe::TItemInfo> LookupFiles(TCommandContext& context) {
  std::vector<sourcesafe::TItemInfo> items;
  for (const std::string& name : context.Arguments()) {
    items.push_back(context.Session().LookupFile(name));
  }
  return items;
}

int LabeledVersion(sourcesafe::TDatabase& database, const sourcesafe::TItemInfo& file,
                   const std::string& label) {
  if (const int own = database.VersionOfLabel(file.id, label)) return own;
  // A label of a project above: the file's newest version older than the label.
  const std::vector<sourcesafe::TVersionInfo> versions = database.Versions(file.id, false);
  // This relies on the list running from newest to oldest and also holding entries of projects
  // above. For file version 5, a project's label, then file versions 4 and 3, the result is 4.
  for (auto labeled = versions.begin(); labeled != versions.end(); ++labeled) {
    if (!SameText(labeled->label, label)) continue;
    for (auto older = labeled + 1; older != versions.end(); ++older) {
      if (older->item == file.id) return older->number;
    }
    // The search ends at the first entry with the label; an older entry with the same label is not
    // tried.
    return 0;
  }
  return 0;
}

std::string FormatDate(sourcesafe::TDateTime date) {
  return rtl::FormatDateTime("yyyy-mm-dd hh:nn", date);
}

std::string Padded(std::string text, std::size_t width) {
  // "Admin" becomes 10 characters at width 10 but 6 at width 5, so a long text pushes its column
  // out and is never cut.
  text.resize(std::max(width, text.size() + 1), ' ');
  return text;
}

}  // namespace ssexe
