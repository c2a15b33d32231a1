// Projects and files: look-up, creation, deleted marks, destruction, working folders.
#include <algorithm>

#include "LocalFiles.h"
#include "Store.h"

namespace sourcesafe {

namespace {

// Resolves SourceSafe specs and local paths to and from item ids, and creates, marks and destroys
// the entries behind them. Look-ups first call Sync on the store's shared cache, answer from it
// when they can, and otherwise read the tables and keep the result. The changing methods each work
// in one immediate transaction: they check, write, in most cases record an event on the parent
// project, and commit. An entry is one link in the tree, and several entries may share a physical
// record that holds the versions.
constexpr const char* kWorkingFolderSql =
    "SELECT folder FROM working_folders WHERE user = ? AND project = ?";

// Accepts "$/a/b" and "/a/b" alike and drops empty parts: "$/Src//Main.cpp/" gives "Src" and
// "Main.cpp". "Src/Main.cpp" has no leading slash and sets valid to false. The root is valid with
// no parts, so callers must test valid before they read an empty result as the root.
std::vector<std::string> SplitSpec(const std::string& spec, bool& valid) {
  std::string path = spec;
  if (!path.empty() && path[0] == '$') path.erase(0, 1);
  if (spec == "$") path = "/";  // "$" alone is the root, as "$/" is
  valid = !path.empty() && path[0] == '/';
  std::vector<std::string> parts;
  std::size_t start = 1;
  while (valid && start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

[[noreturn]] void NotFound(const std::string& spec) {
  Raise(kItemNotFound, spec + " is not an existing filename or project");
}

// Splits at either kind of slash, whatever the host: "C:\Work\a.txt" gives "a.txt". A spec ending
// in a slash gives an empty name, which CheckItemName then refuses.
std::string FileNameOf(const std::string& localSpec) {
  std::size_t slash = localSpec.find_last_of("\\/");
  return slash == std::string::npos ? localSpec : localSpec.substr(slash + 1);
}

std::string JoinLocal(const std::string& folder, const std::string& name) {
  // An empty folder means that no working folder is known, and the result has to stay empty too; a
  // bare name would look like a relative path.
  if (folder.empty()) return {};
  // The folder's own slashes choose the delimiter: "/home/w" gives "/home/w/a.c" and "C:\Work"
  // gives "C:\Work\a.c". Without a slash, or with both kinds, the backslash is used.
  bool hostStyle = folder.find('\\') == std::string::npos && folder.find('/') != std::string::npos;
  char delimiter = hostStyle ? '/' : '\\';
  if (folder.back() == delimiter) return folder + name;
  return folder + delimiter + name;
}

// Walks the tree from the root, entry 1, one name at a time. Returns nothing for an invalid spec,
// a missing part, or an item whose deleted mark differs from the one asked for, so a deleted item
// is found only with deleted set to true.
std::optional<TItemInfo> FindInStore(TStore& store, const std::string& spec, bool deleted) {
  bool valid = false;
  std::vector<std::string> parts = SplitSpec(spec, valid);
  if (!valid) return std::nullopt;
  if (parts.empty()) {
    if (deleted) return std::nullopt;
    return store.ReadItem(1);
  }
  TItemId current = 1;
  std::string path = "$";
  std::optional<TItemInfo> item;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    item = store.FindChild(current, parts[i]);
    if (!item) return std::nullopt;
    bool last = i + 1 == parts.size();
    // The parts on the way must be undeleted projects, which hides everything below a deleted
    // project even though those entries carry no mark of their own.
    if (!last && (item->type != TItemType::Project || item->deleted)) return std::nullopt;
    if (last && item->deleted != deleted) return std::nullopt;
    // Built from the stored names, so the returned spec has the database's spelling and not the
    // caller's.
    path += "/" + item->name;
    current = item->id;
  }
  item->spec = path;
  return item;
}

// LocalSpec inside a read transaction: only names are joined, no SourceSafe paths are built.
std::string LocalSpecIn(TStore& store, TItemId id, bool cacheable) {
  if (cacheable)
    if (const std::string* kept = store.lookups.LocalSpec(id)) return *kept;
  // The false leaves out the SourceSafe path, which this walk does not need at any level.
  TItemInfo item = store.ReadItem(id, false);
  std::string local;
  if (item.type == TItemType::Project) {
    auto row = store.db.Query(kWorkingFolderSql);
    row.Bind(1, store.user).Bind(2, id);
    if (row.Step()) local = row.Text(0);
  }
  // A sub-project without a folder of its own lies below its parent's, as a file does.
  if (local.empty() && !(item.type == TItemType::Project && item.parent == 0))
    local = JoinLocal(LocalSpecIn(store, item.parent, cacheable), item.name);
  // Kept at each level, so the next file of the same project stops at its parent. An empty result
  // is kept as well.
  if (cacheable && store.lookups.HasRoom()) store.lookups.KeepLocalSpec(id, local);
  return local;
}

}  // namespace

TItemInfo TDatabase::Root() { return store_->ReadItem(1); }

// Returns an empty optional for an item that does not exist; Lookup is the variant that raises.
std::optional<TItemInfo> TDatabase::Find(const std::string& spec, bool deleted) {
  TLookupCache& cache = store_->lookups;
  const bool cacheable = cache.Sync(store_->db);
  if (cacheable)
    if (const std::optional<TItemInfo>* kept = cache.Item(spec, deleted)) return *kept;
  std::optional<TItemInfo> item = FindInStore(*store_, spec, deleted);
  if (cacheable) cache.KeepItem(spec, deleted, item);
  return item;
}

TItemInfo TDatabase::Lookup(const std::string& spec, bool deleted) {
  std::optional<TItemInfo> item = Find(spec, deleted);
  if (!item) NotFound(spec);
  return *item;
}

// The cache is synchronised before the read, in the same order as in Children, so the kept item is
// not older than the state it is filed under.
TItemInfo TDatabase::Item(TItemId id) {
  TLookupCache& cache = store_->lookups;
  const bool cacheable = cache.Sync(store_->db);
  if (cacheable)
    if (const TItemInfo* kept = cache.ItemById(id)) return *kept;
  TItemInfo item = store_->ReadItem(id);
  if (cacheable) cache.KeepItemById(item);
  return item;
}

std::vector<TItemInfo> TDatabase::Children(TItemId project, bool includeDeleted) {
  // The children are kept for Item(): a caller that lists a project goes on to ask each child
  // for its name or state, and would otherwise read each row again in a transaction of its own.
  // The count is taken before the snapshot, so nothing kept is older than it.
  TLookupCache& cache = store_->lookups;
  const bool cacheable = cache.Sync(store_->db);
  TTransaction transaction(store_->db, TTransaction::Read);
  TItemInfo parent = store_->ReadItem(project);
  if (parent.type != TItemType::Project) Raise(kNotAProject, parent.spec + " is not a project");
  std::vector<TItemInfo> children;
  auto row = store_->db.Query(QRV_ITEM_SELECT "WHERE e.parent = ? ORDER BY e.fold, e.name");
  row.Bind(1, project);
  // The root's spec already ends in a slash, so adding another would give "$//Src".
  std::string prefix = parent.spec == "$/" ? "$/" : parent.spec + "/";
  while (row.Step()) {
    TItemInfo child = ItemFromRow(row);
    child.spec = prefix + child.name;
    // Has to come before the two steps below: deleted children are kept even when the caller does
    // not want them, and the move would leave nothing to copy.
    if (cacheable && cache.HasRoom()) cache.KeepItemById(child);
    if (child.deleted && !includeDeleted) continue;
    children.push_back(std::move(child));
  }
  transaction.Commit();
  return children;
}

// Writes two histories: "Created" on the new project itself and "Added" on its parent. Both go
// into one transaction with the entry, so neither can exist without it.
TItemInfo TDatabase::NewProject(TItemId parent, const std::string& name,
                                const std::string& comment) {
  CheckItemName(name);
  TTransaction transaction(store_->db, TTransaction::Immediate);
  TItemInfo project = store_->RequireProject(parent);
  // FindChild also returns deleted entries, as FindInStore relies on, so a deleted item still
  // occupies its name.
  if (store_->FindChild(parent, name))
    Raise(kItemExists, "An item with the name " + name + " already exists in " + project.spec);
  TItemId id = store_->InsertEntry(parent, name, 0, TItemType::Project, false, 0);
  // Read back to learn the physical record that the first version must be attached to.
  TItemInfo created = store_->ReadItem(id);
  TNewVersion version;
  version.physical = created.physical;
  version.action = "Created";
  version.comment = comment;
  store_->AppendVersion(version);
  store_->ProjectEvent(parent, "Added " + name, comment);
  std::optional<TItemInfo> check = store_->FindChild(parent, name);
  if (!check || check->id != id)
    Raise(kUnexpected, "The new project could not be verified; nothing was changed");
  transaction.Commit();
  // Read again because the copy above was taken before the first version was appended.
  return store_->ReadItem(id);
}

// The local file is read in full before the transaction starts, so a slow disk does not hold up
// other writers. The name comes from the last part of localSpec, while HostPath gives the path
// that is opened.
TItemInfo TDatabase::AddFile(TItemId project, const std::string& localSpec,
                             const TAddOptions& options) {
  std::string name = FileNameOf(localSpec);
  CheckItemName(name);
  std::filesystem::path host = store_->HostPath(localSpec);
  std::optional<std::string> content = ReadLocalFile(host);
  if (!content) Raise(kLocalFileNotFound, "File " + localSpec + " not found");
  // Detect treats a file as binary if it contains a null byte anywhere; an explicit mode skips the
  // search.
  bool binary = options.binary == TBinaryMode::Binary ||
                (options.binary == TBinaryMode::Detect && content->find('\0') != std::string::npos);
  TDateTime mtime = LocalFileTime(host).value_or(0);

  TTransaction transaction(store_->db, TTransaction::Immediate);
  TItemInfo parent = store_->RequireProject(project);
  if (store_->FindChild(project, name))
    Raise(kItemExists, "An item with the name " + name + " already exists in " + parent.spec);
  TItemId id = store_->InsertEntry(project, name, 0, TItemType::File, binary, 0);
  TItemInfo added = store_->ReadItem(id);
  TNewVersion version;
  version.physical = added.physical;
  version.action = "Created";
  version.comment = options.comment;
  version.content = store_->StoreContent(*content);
  version.mtime = mtime;
  store_->AppendVersion(version);
  store_->ProjectEvent(project, "Added " + name, options.comment);
  if (options.keepCheckedOut) {
    // The check-out is written in the same transaction as the file, so nobody else can check it
    // out in between. Its version is the literal 1, the file's first.
    auto insert = store_->db.Query(
        "INSERT INTO checkouts(physical, user, machine, local_spec, date, version, comment, "
        "exclusive) VALUES(?, ?, ?, ?, ?, 1, ?, ?)");
    insert.Bind(1, added.physical).Bind(2, store_->user).Bind(3, store_->machine);
    insert.Bind(4, localSpec).Bind(5, Now()).Bind(6, options.comment);
    // A check-out is shared only if the database allows several and the file is text; a binary
    // file is exclusive whatever the setting.
    insert.Bind(7, store_->settings.multipleCheckouts && !binary ? 0 : 1).Run();
  }
  transaction.Commit();

  // An explicit choice wins. By default the local file becomes read-only, unless it stays checked
  // out and has to remain writable.
  bool readOnly = options.readOnly == TReadOnlyMode::ReadOnly ||
                  (options.readOnly == TReadOnlyMode::Default && !options.keepCheckedOut);
  // Deferred until the commit, so a failed add leaves the local file's attribute alone. The path
  // and flag are captured by copy and do not depend on this call's variables.
  store_->AfterCommit([host, readOnly] {
    try {
      SetLocalFileReadOnly(host, readOnly);
    } catch (const ESourceSafeError&) {
      // The file is in the database; its local attribute is only a convenience.
    }
  });
  return store_->ReadItem(id);
}

// Marks only this entry. The items below keep their own marks and are merely out of reach, so
// recovering a project brings them back as they were.
void TDatabase::SetDeleted(TItemId id, bool deleted) {
  TTransaction transaction(store_->db, TTransaction::Immediate);
  TItemInfo item = store_->ReadItem(id);
  if (item.parent == 0) Raise(kInvalidArgument, "The root project cannot be deleted");
  // Returning early keeps a repeated call from adding a second event to the parent's history.
  if (item.deleted == deleted) {
    transaction.Commit();
    return;
  }
  auto update = store_->db.Query("UPDATE entries SET deleted = ? WHERE id = ?");
  update.Bind(1, deleted ? 1 : 0).Bind(2, id).Run();
  store_->ProjectEvent(item.parent, (deleted ? "Deleted " : "Recovered ") + item.name, "");
  if (store_->ReadItem(id).deleted != deleted)
    Raise(kUnexpected, "The deleted mark could not be verified; nothing was changed");
  transaction.Commit();
}

// The flag sits on the physical record, so it changes for every entry that shares the file. No
// version or project event is recorded.
void TDatabase::SetBinary(TItemId id, bool binary) {
  TTransaction transaction(store_->db, TTransaction::Immediate);
  TItemInfo item = store_->RequireFile(id);
  auto update = store_->db.Query("UPDATE physical SET binary = ? WHERE id = ?");
  update.Bind(1, binary ? 1 : 0).Bind(2, item.physical).Run();
  transaction.Commit();
}

// Removes entries for good, including those already marked deleted. A physical record goes only
// with its last entry, and a content only when no version uses it.
void TDatabase::Destroy(TItemId id) {
  TTransaction transaction(store_->db, TTransaction::Immediate);
  TItemInfo item = store_->ReadItem(id);
  if (item.parent == 0) Raise(kInvalidArgument, "The root project cannot be destroyed");
  // The link and everything below it, deepest first.
  std::vector<std::pair<TItemId, std::int64_t>> doomed;  // entry, physical
  {
    auto row = store_->db.Query(
        "WITH RECURSIVE tree(id, physical, depth) AS ("
        "  SELECT id, physical, 0 FROM entries WHERE id = ? "
        "  UNION ALL SELECT e.id, e.physical, t.depth + 1 FROM entries e "
        "  JOIN tree t ON e.parent = t.id) "
        "SELECT id, physical FROM tree ORDER BY depth DESC");
    row.Bind(1, id);
    while (row.Step()) doomed.emplace_back(row.Int(0), row.Int(1));
  }
  std::vector<std::int64_t> contents;
  // If "$/A/x.c" and "$/B/x.c" share physical 7, destroying "$/A" removes one entry and leaves 7
  // alone. If both lie in the doomed tree, the first finds the other link and skips, and the
  // second drops the record.
  for (auto [entry, physical] : doomed) {
    auto remove = store_->db.Query("DELETE FROM entries WHERE id = ?");
    remove.Bind(1, entry).Run();
    auto links = store_->db.Query("SELECT 1 FROM entries WHERE physical = ? LIMIT 1");
    links.Bind(1, physical);
    if (links.Step()) continue;
    // The last link went: the versions, check-outs and contents go too.
    auto used = store_->db.Query(
        "SELECT DISTINCT content FROM versions WHERE physical = ? AND content IS NOT NULL");
    used.Bind(1, physical);
    while (used.Step()) contents.push_back(used.Int(0));
    auto drop = store_->db.Query("DELETE FROM physical WHERE id = ?");
    drop.Bind(1, physical).Run();
  }
  for (std::int64_t content : contents) {
    // Versions of other files may use the same content, hence the NOT EXISTS. An id collected
    // twice does no harm, as the second delete matches nothing.
    auto drop = store_->db.Query(
        "DELETE FROM contents WHERE id = ?1 AND NOT EXISTS "
        "(SELECT 1 FROM versions WHERE content = ?1)");
    drop.Bind(1, content).Run();
  }
  store_->ProjectEvent(item.parent, "Destroyed " + item.name, "");
  auto check = store_->db.Query("SELECT 1 FROM entries WHERE id = ?");
  check.Bind(1, id);
  if (check.Step()) Raise(kUnexpected, "The item could not be destroyed; nothing was changed");
  transaction.Commit();
}

// Gives only the folder set on this very project for the current user, or an empty string.
// LocalSpec is the one that falls back to the parents.
std::string TDatabase::WorkingFolder(TItemId project) {
  auto row = store_->db.Query(kWorkingFolderSql);
  row.Bind(1, store_->user).Bind(2, project);
  return row.Step() ? row.Text(0) : std::string();
}

std::vector<std::pair<TItemId, std::string>> TDatabase::WorkingFolders() {
  std::vector<std::pair<TItemId, std::string>> folders;
  auto row = store_->db.Query("SELECT project, folder FROM working_folders WHERE user = ?");
  row.Bind(1, store_->user);
  while (row.Step()) folders.emplace_back(row.Int(0), row.Text(1));
  return folders;
}

void TDatabase::SetWorkingFolder(TItemId project, const std::string& folder) {
  std::string value = folder;
  // "C:\Work\" and "C:\Work" are the same folder; a drive's root keeps its backslash.
  while (value.size() > 1 && (value.back() == '\\' || value.back() == '/') &&
         value[value.size() - 2] != ':')
    value.pop_back();
  TTransaction transaction(store_->db, TTransaction::Immediate);
  store_->RequireProject(project);
  // An empty folder removes the setting, so the project follows its parent's folder again.
  if (value.empty()) {
    auto remove = store_->db.Query("DELETE FROM working_folders WHERE user = ? AND project = ?");
    remove.Bind(1, store_->user).Bind(2, project).Run();
  } else {
    auto upsert = store_->db.Query(
        "INSERT INTO working_folders(user, project, folder) VALUES(?, ?, ?) "
        "ON CONFLICT(user, project) DO UPDATE SET folder = excluded.folder");
    upsert.Bind(1, store_->user).Bind(2, project).Bind(3, value).Run();
  }
  // Works for the removal too, since WorkingFolder returns an empty string when there is no row.
  if (WorkingFolder(project) != value)
    Raise(kUnexpected, "The working folder could not be verified; nothing was changed");
  transaction.Commit();
}

// Returns an empty string when neither the item's project nor any above it has a working folder.
// The cache is keyed by id alone, although folders differ per user, because a session's store
// serves one user.
std::string TDatabase::LocalSpec(TItemId id) {
  // Kept with the look-ups: a get asks for the path of every file, and the files of a project
  // share the walk up to its folder.
  const bool cacheable = store_->lookups.Sync(store_->db);
  // LocalSpecIn would find the same entry, but looking here first saves opening a transaction.
  if (cacheable)
    if (const std::string* kept = store_->lookups.LocalSpec(id)) return *kept;
  TTransaction transaction(store_->db, TTransaction::Read);
  std::string local = LocalSpecIn(*store_, id, cacheable);
  transaction.Commit();
  return local;
}

}  // namespace sourcesafe
