#include "Store.h"

#include "Checksum.h"

namespace sourcesafe {

namespace {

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
  physical INTEGER NOT NULL REFERENCES physical(id),
  pinned INTEGER NOT NULL DEFAULT 0,
  deleted INTEGER NOT NULL DEFAULT 0,
  since INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX entries_name ON entries(parent, name COLLATE NOCASE);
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

TStore::TStore(const std::filesystem::path& folder_, const TDatabaseSettings& settings_,
               bool create)
    : db(folder_ / settings_.dataFile, create), folder(folder_), settings(settings_) {}

void TStore::CreateSchema() { db.Exec(kSchema); }

void TStore::AfterCommit(std::function<void()> action) {
  if (batchOpen)
    afterCommit.push_back(std::move(action));
  else
    action();
}

std::filesystem::path TStore::HostPath(const std::string& localSpec) const {
  if (options.toHostPath) return options.toHostPath(localSpec);
  return std::filesystem::path(localSpec);
}

namespace {
constexpr const char* kItemSql =
    "SELECT e.id, e.parent, e.name, p.type, p.binary, e.deleted, e.pinned, p.latest, p.id "
    "FROM entries e JOIN physical p ON p.id = e.physical WHERE e.id = ?";
constexpr const char* kChildSql =
    "SELECT e.id, e.parent, e.name, p.type, p.binary, e.deleted, e.pinned, p.latest, p.id "
    "FROM entries e JOIN physical p ON p.id = e.physical WHERE e.parent = ? AND e.name = ? "
    "COLLATE NOCASE";

TItemInfo ItemFromRow(const TStatement& row) {
  TItemInfo info;
  info.id = row.Int(0);
  info.parent = row.IsNull(1) ? 0 : row.Int(1);
  info.name = row.Text(2);
  info.type = row.Int(3) == 0 ? TItemType::Project : TItemType::File;
  info.binary = row.Int(4) != 0;
  info.deleted = row.Int(5) != 0;
  info.pinnedVersion = static_cast<int>(row.Int(6));
  info.versionNumber = info.pinnedVersion ? info.pinnedVersion : static_cast<int>(row.Int(7));
  info.physical = row.Int(8);
  return info;
}
}  // namespace

TItemInfo TStore::ReadItem(TItemId id) {
  auto row = db.Query(kItemSql);
  row.Bind(1, id);
  if (!row.Step()) Raise(kItemNotFound, "The item no longer exists in the SourceSafe database");
  TItemInfo info = ItemFromRow(row);
  info.spec = SpecOf(id);
  return info;
}

std::optional<TItemInfo> TStore::FindChild(TItemId parent, const std::string& name) {
  auto row = db.Query(kChildSql);
  row.Bind(1, parent).Bind(2, name);
  if (!row.Step()) return std::nullopt;
  return ItemFromRow(row);
}

std::string TStore::SpecOf(TItemId id) {
  std::string spec;
  while (true) {
    auto row = db.Query("SELECT parent, name FROM entries WHERE id = ?");
    row.Bind(1, id);
    if (!row.Step()) Raise(kItemNotFound, "The item no longer exists in the SourceSafe database");
    if (row.IsNull(0)) break;
    spec = "/" + row.Text(1) + spec;
    id = row.Int(0);
  }
  return spec.empty() ? "$/" : "$" + spec;
}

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
  if (physical == 0) {
    auto insert = db.Query("INSERT INTO physical(type, binary, latest) VALUES(?, ?, 0)");
    insert.Bind(1, type == TItemType::Project ? 0 : 1).Bind(2, binary ? 1 : 0).Run();
    physical = db.LastInsertId();
  }
  auto insert = db.Query(
      "INSERT INTO entries(parent, name, physical, pinned, deleted, since) VALUES(?, ?, ?, ?, 0, "
      "?)");
  insert.Bind(1, parent).Bind(2, name).Bind(3, physical).Bind(4, pinned).Bind(5, LastOrder());
  insert.Run();
  return db.LastInsertId();
}

std::int64_t TStore::LastOrder() {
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
  if (!check.Step() || check.Int(0) != number ||
      (version.content && check.Int(1) != *version.content))
    Raise(kUnexpected, "The new version could not be verified; nothing was changed");
  return number;
}

std::int64_t TStore::ContentIdOf(std::int64_t physical, int number) {
  auto row = db.Query(
      "SELECT content FROM versions WHERE physical = ?1 AND number = "
      "CASE WHEN ?2 = 0 THEN (SELECT latest FROM physical WHERE id = ?1) ELSE ?2 END");
  row.Bind(1, physical).Bind(2, number);
  if (!row.Step()) Raise(kItemNotFound, "Version " + std::to_string(number) + " not found");
  if (row.IsNull(0)) Raise(kNotAFile, "The version has no content");
  return row.Int(0);
}

std::string TStore::ReadContent(std::int64_t contentId) {
  auto row = db.Query("SELECT data, size, crc FROM contents WHERE id = ?");
  row.Bind(1, contentId);
  if (!row.Step()) Raise(kUnexpected, "A version's content is missing from the database");
  std::string data = row.Blob(0);
  if (static_cast<std::int64_t>(data.size()) != row.Int(1) ||
      Crc32(data) != static_cast<std::uint32_t>(row.Int(2)))
    Raise(kUnexpected, "A version's content is damaged in the database");
  return data;
}

std::uint32_t TStore::ContentChecksum(std::int64_t contentId) {
  auto row = db.Query("SELECT crc FROM contents WHERE id = ?");
  row.Bind(1, contentId);
  if (!row.Step()) Raise(kUnexpected, "A version's content is missing from the database");
  return static_cast<std::uint32_t>(row.Int(0));
}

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

void TStore::ProjectEvent(TItemId project, const std::string& action, const std::string& comment) {
  TItemInfo info = ReadItem(project);
  TNewVersion version;
  version.physical = info.physical;
  version.action = action;
  version.comment = comment;
  AppendVersion(version);
}

std::optional<TCheckoutInfo> TStore::MyCheckout(std::int64_t physical) {
  auto row = db.Query(
      "SELECT user, machine, local_spec, date, version, comment, exclusive FROM checkouts "
      "WHERE physical = ? AND user = ?");
  row.Bind(1, physical).Bind(2, user);
  if (!row.Step()) return std::nullopt;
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

void TStore::PruneContents() {
  db.Query(
        "DELETE FROM contents WHERE NOT EXISTS "
        "(SELECT 1 FROM versions v WHERE v.content = contents.id)")
      .Run();
}

}  // namespace sourcesafe
