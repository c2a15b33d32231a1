// Versions, labels and version contents.
#include <algorithm>

#include "Store.h"
#include "rtl/Strings.h"

namespace sourcesafe {

namespace {

// Writes labels and reads version histories and contents. Versions belong to an item's physical
// record, so entries that share one show the same history. Versions gathers rows from several
// items inside one read transaction, each with its ord value, and sorts them into a single list,
// newest first. Label calls Version within its own transaction to read back what it wrote, which
// works because Version opens none itself.
constexpr std::size_t kMaxLabelLength = 31;

struct TOrderedVersion {
  // Orders versions of different items against each other; info.number cannot, as it counts within
  // one physical record.
  std::int64_t order;
  TVersionInfo info;
};

// Reads columns by position, so the SELECT lists in AppendVersionsOf, Versions and Version must
// keep the same order. The id and spec come from the item passed in: a project's label in a file's
// history therefore carries the project's id and spec.
TOrderedVersion VersionFromRow(const TStatement& row, const TItemInfo& item) {
  TOrderedVersion v;
  v.info.item = item.id;
  v.info.spec = item.spec;
  v.info.number = static_cast<int>(row.Int(0));
  v.info.user = row.Text(1);
  v.info.date = row.Double(2);
  v.info.action = row.Text(3);
  v.info.comment = row.Text(4);
  v.info.label = row.Text(5);
  v.info.labelComment = row.Text(6);
  v.order = row.Int(7);
  return v;
}

// Adds rows in no particular order; Versions sorts once everything is gathered.
void AppendVersionsOf(TStore& store, const TItemInfo& item, std::vector<TOrderedVersion>& out) {
  auto row = store.db.Query(
      "SELECT number, user, date, action, comment, label, label_comment, ord FROM versions "
      "WHERE physical = ?");
  row.Bind(1, item.physical);
  while (row.Step()) out.push_back(VersionFromRow(row, item));
}

// Walks depth first below the project, without the project's own versions. A deleted child is
// skipped together with everything under it.
void AppendSubtree(TStore& store, TItemId project, std::vector<TOrderedVersion>& out) {
  // The ids are collected first so that the statement is finished before the recursion, instead of
  // one staying open per level.
  std::vector<TItemId> children;
  {
    auto row = store.db.Query("SELECT id FROM entries WHERE parent = ? AND deleted = 0");
    row.Bind(1, project);
    while (row.Step()) children.push_back(row.Int(0));
  }
  for (TItemId child : children) {
    TItemInfo info = store.ReadItem(child);
    AppendVersionsOf(store, info, out);
    if (info.type == TItemType::Project) AppendSubtree(store, child, out);
  }
}

}  // namespace

// Version 0 appends a new "Labeled" version; any other number puts the label on that existing
// version and replaces the one it had.
void TDatabase::Label(TItemId id, int version, const std::string& label,
                      const std::string& comment) {
  // The limit counts bytes, so a label with multi-byte characters reaches it sooner.
  bool valid = !label.empty() && label.size() <= kMaxLabelLength;
  for (unsigned char c : label)
    if (c < 0x20 || c == 0x7F) valid = false;
  if (!valid) Raise(kInvalidArgument, "Invalid label \"" + label + "\"");
  TTransaction transaction(store_->db, TTransaction::Immediate);
  TItemInfo item = store_->ReadItem(id);
  if (item.deleted) Raise(kItemDeleted, item.spec + " has been deleted");
  if (version == 0) {
    TNewVersion labeled;
    labeled.physical = item.physical;
    labeled.action = "Labeled";
    labeled.comment = comment;
    labeled.label = label;
    labeled.labelComment = comment;
    // The new version points at a content already stored, so labeling adds no copy. A project has
    // no content and leaves the field unset.
    if (item.type == TItemType::File) labeled.content = store_->ContentIdOf(item.physical, 0);
    int number = store_->AppendVersion(labeled);
    Version(id, number);  // reads it back
  } else {
    // Only the label columns change. The version keeps its own comment, date and ord, so the label
    // appears at that version's old place in the history.
    auto update = store_->db.Query(
        "UPDATE versions SET label = ?, label_comment = ? WHERE physical = ? AND number = ?");
    update.Bind(1, label).Bind(2, comment).Bind(3, item.physical).Bind(4, version).Run();
    if (store_->db.Changes() != 1)
      Raise(kItemNotFound,
            "Version " + std::to_string(version) + " of " + item.spec + " does not exist");
    if (Version(id, version).label != label)
      Raise(kUnexpected, "The label could not be verified; nothing was changed");
  }
  transaction.Commit();
}

// For a file, recursive has no effect: its list holds its own versions plus labels from all
// projects above it. For a project, recursive adds the versions of everything undeleted below.
std::vector<TVersionInfo> TDatabase::Versions(TItemId id, bool recursive) {
  TTransaction transaction(store_->db, TTransaction::Read);
  TItemInfo item = store_->ReadItem(id);
  std::vector<TOrderedVersion> versions;
  AppendVersionsOf(*store_, item, versions);
  if (item.type == TItemType::File) {
    // Labels given to the projects above the file while it was there.
    std::int64_t since = 0;
    {
      auto row = store_->db.Query("SELECT since FROM entries WHERE id = ?");
      row.Bind(1, id);
      if (row.Step()) since = row.Int(0);
    }
    // Climbs to the root, whose parent is 0. Labels no later than the entry's since value are left
    // out: with since 40, a project label at ord 35 is skipped and one at 52 is listed.
    for (TItemId project = item.parent; project != 0;) {
      TItemInfo above = store_->ReadItem(project);
      auto row = store_->db.Query(
          "SELECT number, user, date, action, comment, label, label_comment, ord FROM versions "
          "WHERE physical = ? AND label <> '' AND ord > ?");
      row.Bind(1, above.physical).Bind(2, since);
      while (row.Step()) versions.push_back(VersionFromRow(row, above));
      project = above.parent;
    }
  } else if (recursive) {
    AppendSubtree(*store_, id, versions);
  }
  transaction.Commit();
  std::stable_sort(versions.begin(), versions.end(),
                   [](const TOrderedVersion& a, const TOrderedVersion& b) {
                     // Higher ord first; the version number decides only between equal ones, and
                     // the stable sort keeps the gathered order after that.
                     if (a.order != b.order) return a.order > b.order;
                     return a.info.number > b.info.number;
                   });
  std::vector<TVersionInfo> result;
  result.reserve(versions.size());
  for (auto& v : versions) result.push_back(std::move(v.info));
  return result;
}

TVersionInfo TDatabase::Version(TItemId id, int number) {
  TItemInfo item = store_->ReadItem(id);
  auto row = store_->db.Query(
      "SELECT number, user, date, action, comment, label, label_comment, ord FROM versions "
      "WHERE physical = ? AND number = ?");
  row.Bind(1, item.physical).Bind(2, number);
  if (!row.Step())
    Raise(kItemNotFound,
          "Version " + std::to_string(number) + " of " + item.spec + " does not exist");
  return VersionFromRow(row, item).info;
}

// Searches the item's own labels only, not those of the projects above that Versions lists. If a
// label was used twice the highest version wins. Returns 0 when none matches; test for it before
// calling Content, where 0 means the current version.
int TDatabase::VersionOfLabel(TItemId id, const std::string& label) {
  TItemInfo item = store_->ReadItem(id);
  // Labels compare by the same case rule as names.
  auto row = store_->db.Query(
      "SELECT number, label FROM versions WHERE physical = ? AND label <> '' "
      "ORDER BY number DESC");
  row.Bind(1, item.physical);
  while (row.Step())
    if (rtl::SameText(row.Text(1), label)) return static_cast<int>(row.Int(0));
  return 0;
}

std::string TDatabase::Content(TItemId id, int version) {
  // One snapshot covers both the look-up of the content id and the read, so a Destroy in between
  // cannot remove the content.
  TTransaction transaction(store_->db, TTransaction::Read);
  TItemInfo item = store_->RequireFile(id);
  std::string content = store_->ReadContent(
      store_->ContentIdOf(item.physical, version ? version : item.versionNumber));
  transaction.Commit();
  return content;
}

}  // namespace sourcesafe
