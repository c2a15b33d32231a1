/*
 * Opens a SourceSafe data file and turns its rows of items, versions, contents and check-outs into
 * the engine's structures and back. OpenStore settles which file is meant, checks it and its
 * layout, and hands out a TStore whose single connection the row helpers share. To record a new
 * file version, StoreContent gives a content id and AppendVersion writes the row that refers to
 * it; InsertEntry links an item into a project. Apart from the layout upgrade nothing here begins
 * a transaction, so a caller that needs several steps to hold together must have one open. Errors
 * leave through Raise as ESourceSafeError, and the caller's transaction then undoes what was
 * written.
 */
#include "Store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Checksum.h"
#include "Names.h"
#include "Settings.h"

namespace sourcesafe {

namespace {

// An entry is a link: several entries may point to one physical row, which carries the versions
// and check-outs. versions.number counts within one physical, while ord counts across the whole
// database. The unique index on (parent, fold) also covers deleted entries, so a deleted item
// keeps its name taken. The root entry is the one with a NULL parent.
constexpr const char* kSchema = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE users(
  name TEXT PRIMARY KEY COLLATE NOCASE,
  hash TEXT NOT NULL,
  admin INTEGER NOT NULL DEFAULT 0);
CREATE TABLE contents(
  id INTEGER PRIMARY KEY,
  size INTEGER NOT NULL,
  crc INTEGER NOT NULL,
  data BLOB NOT NULL);
CREATE TABLE physical(
  id INTEGER PRIMARY KEY,
  type INTEGER NOT NULL,
  binary INTEGER NOT NULL DEFAULT 0,
  latest INTEGER NOT NULL DEFAULT 0);
CREATE TABLE versions(
  seq INTEGER PRIMARY KEY,
  physical INTEGER NOT NULL REFERENCES physical(id) ON DELETE CASCADE,
  number INTEGER NOT NULL,
  ord INTEGER NOT NULL,
  user TEXT NOT NULL,
  date REAL NOT NULL,
  action TEXT NOT NULL,
  comment TEXT NOT NULL DEFAULT '',
  label TEXT NOT NULL DEFAULT '',
  label_comment TEXT NOT NULL DEFAULT '',
  content INTEGER REFERENCES contents(id),
  mtime REAL NOT NULL DEFAULT 0,
  UNIQUE(physical, number));
CREATE INDEX versions_content ON versions(content);
CREATE INDEX versions_ord ON versions(ord);
CREATE TABLE entries(
  id INTEGER PRIMARY KEY,
  parent INTEGER REFERENCES entries(id),
  name TEXT NOT NULL,
  fold TEXT NOT NULL DEFAULT '',
  physical INTEGER NOT NULL REFERENCES physical(id),
  pinned INTEGER NOT NULL DEFAULT 0,
  deleted INTEGER NOT NULL DEFAULT 0,
  since INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX entries_name ON entries(parent, fold);
CREATE INDEX entries_physical ON entries(physical);
CREATE TABLE checkouts(
  physical INTEGER NOT NULL REFERENCES physical(id) ON DELETE CASCADE,
  user TEXT NOT NULL COLLATE NOCASE,
  machine TEXT NOT NULL,
  local_spec TEXT NOT NULL,
  date REAL NOT NULL,
  version INTEGER NOT NULL,
  comment TEXT NOT NULL,
  exclusive INTEGER NOT NULL,
  PRIMARY KEY(physical, user));
CREATE TABLE working_folders(
  user TEXT NOT NULL COLLATE NOCASE,
  project INTEGER NOT NULL REFERENCES entries(id) ON DELETE CASCADE,
  folder TEXT NOT NULL,
  PRIMARY KEY(user, project));
)sql";

}  // namespace

void Raise(TErrorCode code, const std::string& message) { throw ESourceSafeError(code, message); }

namespace {

// Makes the new data file for the owner and the group that shares the database, whatever the
// umask; SQLite gives its journal files the data file's permissions.
const std::filesystem::path& CreatedForGroup(const std::filesystem::path& file, bool create) {
  if (!create) return file;
  // O_EXCL makes this fail with EEXIST when the file is there, so an existing database is never
  // opened for creation, even if two processes try at once.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
  // The mode given to open is cut by the umask (0660 under 077 becomes 0600), so fchmod sets it
  // again.
  if (fd < 0 || ::fchmod(fd, 0660) != 0) {
    // Kept before close, which may overwrite errno.
    int error = errno;
    if (fd >= 0) ::close(fd);
    if (error == EEXIST)
      Raise(kItemExists, "A SourceSafe database already exists in " + file.parent_path().string());
    Raise(kLocalFileError, "Cannot create " + file.string() + ": " + std::strerror(error));
  }
  ::close(fd);
  // Returns the argument itself, a temporary in TStore's initialiser that lives until the
  // connection has been opened.
  return file;
}

std::string ShownPath(const TSessionOptions& options, const std::filesystem::path& file) {
  if (!options.toLocalPath) return file.string();
  // The path is wanted for messages, often of an error about to be raised; an exception from the
  // conversion would hide that error, so the host path serves instead.
  try {
    return options.toLocalPath(file);
  } catch (const std::exception&) {
    return file.string();
  }
}

// Version 1 compared names with NOCASE: give every name its folded form and make that the key.
void UpgradeFromVersion1(TStore& store, const std::string& shown) {
  // An error anywhere below leaves this uncommitted, and its destructor then takes back the new
  // column, the folded names and the dropped index together.
  TTransaction transaction(store.db, TTransaction::Immediate);
  store.db.Exec("ALTER TABLE entries ADD COLUMN fold TEXT NOT NULL DEFAULT ''");
  std::vector<std::pair<TItemId, std::string>> names;
  {
    // The names are collected and the select is closed before the updates start, since changing a
    // table while a select walks it can make rows come twice or not at all.
    auto row = store.db.Query("SELECT id, name FROM entries");
    while (row.Step()) names.emplace_back(row.Int(0), row.Text(1));
  }
  for (const auto& [id, name] : names)
    store.db.Query("UPDATE entries SET fold = ? WHERE id = ?")
        .Bind(1, FoldName(name))
        .Bind(2, id)
        .Run();
  // The old index has the same name, so it goes first. The new one must wait until fold is filled:
  // before that every fold is '' and two items in one project would already collide.
  store.db.Exec("DROP INDEX entries_name");
  try {
    // NOCASE folds A-Z only, so it kept names such as "Ä.txt" and "ä.txt" apart; if their folded
    // forms are equal, the unique index cannot be built.
    store.db.Exec("CREATE UNIQUE INDEX entries_name ON entries(parent, fold)");
  } catch (const ESourceSafeError&) {
    Raise(kUnexpected, "The SourceSafe database " + shown +
                           " holds names in one project that differ only in the case of letters "
                           "beyond A-Z; open it with the earlier version and rename one of them");
  }
  // Written in the same transaction as the column and index, so the file never claims the new
  // layout without having them.
  store.db.Query("UPDATE meta SET value = ? WHERE key = 'schema'")
      .Bind(1, std::to_string(kSchemaVersion))
      .Run();
  transaction.Commit();
}

}  // namespace

// The file is created while db's argument is evaluated, so it has its permissions before SQLite
// opens it.
TStore::TStore(const std::filesystem::path& folder_, const TDatabaseSettings& settings_,
               bool create)
    : db(CreatedForGroup(folder_ / settings_.dataFile, create), create),
      folder(folder_),
      settings(settings_) {}

void TStore::CreateSchema() { db.Exec(kSchema); }

// Without an open batch the action runs before this returns, so the caller must have committed its
// change first.
void TStore::AfterCommit(std::function<void()> action) {
  if (batchOpen)
    afterCommit.push_back(std::move(action));
  else
    action();
}

std::unique_ptr<TStore> OpenStore(const std::filesystem::path& iniPath,
                                  const TSessionOptions& options) {
  std::filesystem::path ini = iniPath;
  std::error_code error;
  // The overloads taking an error code do not throw: a path that cannot be examined counts as
  // absent and ends as kDatabaseNotFound below.
  if (std::filesystem::is_directory(ini, error)) ini /= kIniFileName;
  auto shown = [&](const std::filesystem::path& file) { return ShownPath(options, file); };
  if (!std::filesystem::is_regular_file(ini, error))
    Raise(kDatabaseNotFound, "The SourceSafe database " + shown(ini) + " does not exist");
  TDatabaseSettings settings = ReadSettings(ini);
  const std::filesystem::path dataFile = ini.parent_path() / settings.dataFile;
  if (!std::filesystem::exists(dataFile, error))
    Raise(kDatabaseNotFound,
          "The SourceSafe database " + shown(ini) + " has no data file " + shown(dataFile));
  // Done before TStore opens the file, so that an empty file or another program's is turned away
  // before a connection sets it up with WAL.
  if (!HasSqliteHeader(dataFile))
    Raise(kUnexpected, shown(dataFile) + " is not a SourceSafe database");
  auto store = std::make_unique<TStore>(ini.parent_path(), settings, false);
  store->options = options;
  // A data file of another program, or an empty one, has no SourceSafe schema to read.
  std::string version;
  // A missing meta table raises and a missing row leaves version empty; both end in the message
  // below. Leaving the block also ends the select before an upgrade begins its transaction.
  try {
    auto row = store->db.Query("SELECT value FROM meta WHERE key = 'schema'");
    if (row.Step()) version = row.Text(0);
  } catch (const ESourceSafeError&) {
  }
  if (version.empty()) Raise(kUnexpected, shown(dataFile) + " is not a SourceSafe database");
  // With kSchemaVersion 2, "1" is upgraded, "2" passes both tests and a value such as "3" is
  // refused.
  if (version == "1") {
    UpgradeFromVersion1(*store, shown(dataFile));
  } else if (version != std::to_string(kSchemaVersion)) {
    Raise(kUnexpected,
          shown(dataFile) + " was made by a newer version of SourceSafe (layout " + version + ")");
  }
  return store;
}

std::filesystem::path TStore::HostPath(const std::string& localSpec, bool* missing) const {
  CheckLocalPathLength(localSpec);
  bool ignored = false;
  // Cleared first, so a caller without a toHostPath conversion reads false.
  if (missing) *missing = false;
  if (options.toHostPath) return options.toHostPath(localSpec, missing ? missing : &ignored);
  return std::filesystem::path(localSpec);
}

std::string TStore::Shown(const std::filesystem::path& hostPath) const {
  return ShownPath(options, hostPath);
}

namespace {
// Adjacent literals join into one constant. The statement cache is keyed by the pointer, not the
// text, so SQL passed to Query must keep its address.
constexpr const char* kItemSql = QRV_ITEM_SELECT "WHERE e.id = ?";
constexpr const char* kChildSql = QRV_ITEM_SELECT "WHERE e.parent = ? AND e.fold = ?";
}  // namespace

// Columns are read by position, so a change to QRV_ITEM_SELECT must be matched here.
TItemInfo ItemFromRow(const TStatement& row) {
  TItemInfo info;
  info.id = row.Int(0);
  info.parent = row.IsNull(1) ? 0 : row.Int(1);
  info.name = row.Text(2);
  info.type = row.Int(3) == 0 ? TItemType::Project : TItemType::File;
  info.binary = row.Int(4) != 0;
  info.deleted = row.Int(5) != 0;
  info.pinnedVersion = static_cast<int>(row.Int(6));
  // A pin wins over the latest version: pinned 3 with latest 7 gives 3, pinned 0 gives 7.
  info.versionNumber = info.pinnedVersion ? info.pinnedVersion : static_cast<int>(row.Int(7));
  info.physical = row.Int(8);
  return info;
}

TCheckoutInfo CheckoutFromRow(const TStatement& row) {
  TCheckoutInfo info;
  info.user = row.Text(0);
  info.machine = row.Text(1);
  info.localSpec = row.Text(2);
  info.date = row.Double(3);
  info.version = static_cast<int>(row.Int(4));
  info.comment = row.Text(5);
  info.exclusive = row.Int(6) != 0;
  return info;
}

TItemInfo TStore::ReadItem(TItemId id, bool withSpec) {
  auto row = db.Query(kItemSql);
  row.Bind(1, id);
  if (!row.Step()) Raise(kItemNotFound, "The item no longer exists in the SourceSafe database");
  TItemInfo info = ItemFromRow(row);
  if (withSpec) info.spec = SpecOf(id);
  return info;
}

// A deleted child is found too, so the caller must look at deleted; spec stays empty. The root
// cannot be found this way, as its NULL parent equals nothing.
std::optional<TItemInfo> TStore::FindChild(TItemId parent, const std::string& name) {
  auto row = db.Query(kChildSql);
  row.Bind(1, parent).Bind(2, FoldName(name));
  if (!row.Step()) return std::nullopt;
  return ItemFromRow(row);
}

// Walks up to the root, putting each name in front: for Unit1.pas in Src, "/Unit1.pas", then
// "/Src/Unit1.pas", then the root ends the loop and "$/Src/Unit1.pas" results. The root's own name
// is not used.
std::string TStore::SpecOf(TItemId id) {
  std::string spec;
  while (true) {
    // Declared inside the loop so that each turn resets the cached statement before the next one
    // asks for it.
    auto row = db.Query("SELECT parent, name FROM entries WHERE id = ?");
    row.Bind(1, id);
    if (!row.Step()) Raise(kItemNotFound, "The item no longer exists in the SourceSafe database");
    if (row.IsNull(0)) break;
    spec = "/" + row.Text(1) + spec;
    id = row.Int(0);
  }
  return spec.empty() ? "$/" : "$" + spec;
}

// Lets a deleted file through, unlike RequireProject, which refuses a deleted project.
TItemInfo TStore::RequireFile(TItemId id) {
  TItemInfo info = ReadItem(id);
  if (info.type != TItemType::File) Raise(kNotAFile, info.spec + " is a project, not a file");
  return info;
}

TItemInfo TStore::RequireProject(TItemId id) {
  TItemInfo info = ReadItem(id);
  if (info.type != TItemType::Project) Raise(kNotAProject, info.spec + " is not a project");
  if (info.deleted) Raise(kItemDeleted, info.spec + " has been deleted");
  return info;
}

TItemId TStore::InsertEntry(TItemId parent, const std::string& name, std::int64_t physical,
                            TItemType type, bool binary, int pinned) {
  const std::string parentSpec = SpecOf(parent);
  // Checked before anything is written. The root's path already ends in a slash: "$/" and "P" give
  // "$/P", while "$/P" and "a.txt" need one between them.
  CheckSpecLength(parentSpec == "$/" ? parentSpec + name : parentSpec + "/" + name);
  // With a physical given, the new link shares that item's history, and type and binary are not
  // used.
  if (physical == 0) {
    auto insert = db.Query("INSERT INTO physical(type, binary, latest) VALUES(?, ?, 0)");
    insert.Bind(1, type == TItemType::Project ? 0 : 1).Bind(2, binary ? 1 : 0).Run();
    // Read now, because the insert into entries below replaces the last id.
    physical = db.LastInsertId();
  }
  auto insert = db.Query(
      "INSERT INTO entries(parent, name, fold, physical, pinned, deleted, since) "
      "VALUES(?, ?, ?, ?, ?, 0, ?)");
  insert.Bind(1, parent).Bind(2, name).Bind(3, FoldName(name)).Bind(4, physical).Bind(5, pinned);
  // The highest order so far: versions appended after the link was made get a greater ord.
  insert.Bind(6, LastOrder());
  insert.Run();
  return db.LastInsertId();
}

std::int64_t TStore::LastOrder() {
  // An aggregate yields one row even from an empty table, and COALESCE makes that 0, so the first
  // version gets order 1.
  auto row = db.Query("SELECT COALESCE(MAX(ord), 0) FROM versions");
  row.Step();
  return row.Int(0);
}

int TStore::LatestVersion(std::int64_t physical) {
  auto row = db.Query("SELECT latest FROM physical WHERE id = ?");
  row.Bind(1, physical);
  if (!row.Step()) Raise(kItemNotFound, "The item no longer exists in the SourceSafe database");
  return static_cast<int>(row.Int(0));
}

// Both counters are read and then written, so the caller must hold the write lock. With latest 4
// and a highest order of 120, the new row gets number 5 and order 121.
int TStore::AppendVersion(const TNewVersion& version) {
  int number = LatestVersion(version.physical) + 1;
  std::int64_t order = LastOrder() + 1;
  auto insert = db.Query(
      "INSERT INTO versions(physical, number, ord, user, date, action, comment, label, "
      "label_comment, content, mtime) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  insert.Bind(1, version.physical).Bind(2, number).Bind(3, order).Bind(4, user).Bind(5, Now());
  insert.Bind(6, version.action).Bind(7, version.comment).Bind(8, version.label);
  insert.Bind(9, version.labelComment);
  if (version.content)
    insert.Bind(10, *version.content);
  else
    insert.BindNull(10);
  insert.Bind(11, version.mtime);
  insert.Run();
  auto update = db.Query("UPDATE physical SET latest = ? WHERE id = ?");
  update.Bind(1, number).Bind(2, version.physical).Run();
  // Read back: the new version must be the latest and carry the content it was given.
  auto check = db.Query(
      "SELECT p.latest, v.content FROM physical p JOIN versions v ON v.physical = p.id "
      "AND v.number = p.latest WHERE p.id = ?");
  check.Bind(1, version.physical);
  // Raising does not undo the rows by itself; the caller's transaction does that when it rolls
  // back.
  if (!check.Step() || check.Int(0) != number ||
      (version.content && check.Int(1) != *version.content))
    Raise(kUnexpected, "The new version could not be verified; nothing was changed");
  return number;
}

std::int64_t TStore::ContentIdOf(std::int64_t physical, int number) {
  auto row = db.Query(
      "SELECT content FROM versions WHERE physical = ?1 AND number = "
      "CASE WHEN ?2 = 0 THEN (SELECT latest FROM physical WHERE id = ?1) ELSE ?2 END");
  // Number 0 makes the CASE look up latest, so 0 with latest 5 reads version 5; any other number
  // is taken as it is.
  row.Bind(1, physical).Bind(2, number);
  if (!row.Step()) Raise(kItemNotFound, "Version " + std::to_string(number) + " not found");
  if (row.IsNull(0)) Raise(kNotAFile, "The version has no content");
  return row.Int(0);
}

std::string TStore::ReadContent(std::int64_t contentId) {
  auto row = db.Query("SELECT data, size, crc FROM contents WHERE id = ?");
  row.Bind(1, contentId);
  if (!row.Step()) Raise(kUnexpected, "A version's content is missing from the database");
  return CheckedContent(row, 0);
}

std::string CheckedContent(const TStatement& row, int column) {
  std::string data = row.Blob(column);
  // The cheap size comparison comes first, so the checksum is computed only over data of the right
  // length.
  if (static_cast<std::int64_t>(data.size()) != row.Int(column + 1) ||
      Crc32(data) != static_cast<std::uint32_t>(row.Int(column + 2)))
    Raise(kUnexpected, "A version's content is damaged in the database");
  return data;
}

// Gives the stored checksum without reading the data, so damage to the data goes unnoticed here;
// ReadContent is what compares them.
std::uint32_t TStore::ContentChecksum(std::int64_t contentId) {
  auto row = db.Query("SELECT crc FROM contents WHERE id = ?");
  row.Bind(1, contentId);
  if (!row.Step()) Raise(kUnexpected, "A version's content is missing from the database");
  return static_cast<std::uint32_t>(row.Int(0));
}

TStore::TContentSummary TStore::ContentSummary(std::int64_t contentId) {
  auto row = db.Query("SELECT size, crc FROM contents WHERE id = ?");
  row.Bind(1, contentId);
  if (!row.Step()) Raise(kUnexpected, "A version's content is missing from the database");
  return {row.Int(0), static_cast<std::uint32_t>(row.Int(1))};
}

// Equal data is not looked for: each call adds a row, which PruneContents removes if no version
// comes to refer to it.
std::int64_t TStore::StoreContent(const std::string& data) {
  std::uint32_t crc = Crc32(data);
  auto insert = db.Query("INSERT INTO contents(size, crc, data) VALUES(?, ?, ?)");
  insert.Bind(1, static_cast<std::int64_t>(data.size()))
      .Bind(2, static_cast<std::int64_t>(crc))
      .BindBlob(3, data)
      .Run();
  std::int64_t id = db.LastInsertId();
  auto check = db.Query("SELECT data FROM contents WHERE id = ?");
  check.Bind(1, id);
  if (!check.Step() || check.Blob(0) != data)
    Raise(kUnexpected, "The content could not be verified after writing; nothing was changed");
  return id;
}

// The event becomes a version of the project without content, so it raises the project's latest
// version number too.
void TStore::ProjectEvent(TItemId project, const std::string& action, const std::string& comment) {
  TItemInfo info = ReadItem(project);
  TNewVersion version;
  version.physical = info.physical;
  version.action = action;
  version.comment = comment;
  AppendVersion(version);
}

std::optional<TCheckoutInfo> TStore::MyCheckout(std::int64_t physical) {
  // The user column is NOCASE, so "bob" finds Bob's check-out, and the primary key allows one row
  // at most.
  auto row = db.Query(QRV_CHECKOUT_SELECT "WHERE physical = ? AND user = ?");
  row.Bind(1, physical).Bind(2, user);
  if (!row.Step()) return std::nullopt;
  return CheckoutFromRow(row);
}

// Content stored but not yet named by a version counts as unused, so this must not run between
// StoreContent and AppendVersion. NOT EXISTS matters: project versions have NULL content, and one
// NULL in a NOT IN list would keep every row from being deleted.
void TStore::PruneContents() {
  db.Query(
        "DELETE FROM contents WHERE NOT EXISTS "
        "(SELECT 1 FROM versions v WHERE v.content = contents.id)")
      .Run();
}

}  // namespace sourcesafe
