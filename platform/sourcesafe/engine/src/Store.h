#pragma once
// The session state behind TDatabase and the row-level helpers its operations share.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LookupCache.h"
#include "Sqlite.h"
#include "sourcesafe/Engine.h"

namespace sourcesafe {

// A version row about to be written.
struct TNewVersion {
  std::int64_t physical = 0;
  std::string action;
  std::string comment;
  std::string label;
  std::string labelComment;
  std::optional<std::int64_t> content;  // files only
  TDateTime mtime = 0;                  // the local file's modification time, when known
};

// Item rows: QRV_ITEM_SELECT ends with its FROM clause (a WHERE or ORDER BY follows, as literal
// text); ItemFromRow reads its columns, all but the item's `spec` path, which the caller sets.
#define QRV_ITEM_SELECT                                                                   \
  "SELECT e.id, e.parent, e.name, p.type, p.binary, e.deleted, e.pinned, p.latest, p.id " \
  "FROM entries e JOIN physical p ON p.id = e.physical "
TItemInfo ItemFromRow(const TStatement& row);
// Check-out rows: QRV_CHECKOUT_SELECT ends with its FROM clause; CheckoutFromRow reads them.
#define QRV_CHECKOUT_SELECT \
  "SELECT user, machine, local_spec, date, version, comment, exclusive FROM checkouts "
TCheckoutInfo CheckoutFromRow(const TStatement& row);
// A content's data from the columns data, size, crc starting at column; raises when it does not
// match its size or checksum.
std::string CheckedContent(const TStatement& row, int column);

// The layout of the data file that this engine writes (meta "schema"). Version 1 compared names
// with SQLite's ASCII-only NOCASE; version 2 keeps each name's folded form beside it.
constexpr int kSchemaVersion = 2;

class TStore {
 public:
  // create: a new data file, readable and writable by the owner and group only (the tables
  // come with CreateSchema()).
  TStore(const std::filesystem::path& folder, const TDatabaseSettings& settings, bool create);
  void CreateSchema();

  TSqlite db;
  std::filesystem::path folder;
  TDatabaseSettings settings;
  std::string user;
  bool admin = false;
  std::string machine;
  TSessionOptions options;
  TLookupCache lookups;
  // While a TBatch is open: the local-file work that waits for its commit, in order.
  bool batchOpen = false;
  std::vector<std::function<void()>> afterCommit;

  // Runs action (writing local files) once the change is in the database: at once, or when the
  // open batch commits.
  void AfterCommit(std::function<void()> action);

  // The host path of a local path; refuses one longer than Windows allows.
  std::filesystem::path HostPath(const std::string& localSpec, bool* missing = nullptr) const;
  // How messages name a file of the database (the caller's form of the path).
  std::string Shown(const std::filesystem::path& hostPath) const;

  // Items. ReadItem raises kItemNotFound for an unknown id; withSpec false leaves the item's
  // `spec` path empty (a walk up to the root less).
  TItemInfo ReadItem(TItemId id, bool withSpec = true);
  std::optional<TItemInfo> FindChild(TItemId parent, const std::string& name);
  std::string SpecOf(TItemId id);
  TItemInfo RequireFile(TItemId id);
  TItemInfo RequireProject(TItemId id);
  // A new link (and its physical item when physical is 0). Returns the link id.
  TItemId InsertEntry(TItemId parent, const std::string& name, std::int64_t physical,
                      TItemType type, bool binary, int pinned);

  // Versions. AppendVersion gives the new version number and updates the physical's latest.
  int AppendVersion(const TNewVersion& version);
  int LatestVersion(std::int64_t physical);
  std::int64_t LastOrder();
  // The content row of a file's version (the latest when number is 0).
  std::int64_t ContentIdOf(std::int64_t physical, int number);
  std::string ReadContent(std::int64_t contentId);
  std::uint32_t ContentChecksum(std::int64_t contentId);
  // The stored size and checksum, without the data.
  struct TContentSummary {
    std::int64_t size;
    std::uint32_t crc;
  };
  TContentSummary ContentSummary(std::int64_t contentId);
  // Stores content and reads it back to check it before the transaction commits.
  std::int64_t StoreContent(const std::string& data);
  // Records a change in a project's own history ("Added Unit1.pas").
  void ProjectEvent(TItemId project, const std::string& action, const std::string& comment);

  // Check-outs of the session user.
  std::optional<TCheckoutInfo> MyCheckout(std::int64_t physical);

  // Removes contents that no version refers to any more.
  void PruneContents();
};

// The store of the database whose srcsafe.ini (or its folder) is given, before any login: raises
// kDatabaseNotFound when there is none, kUnexpected when the data file is not a SourceSafe
// database. A version 1 data file is brought to the current layout.
std::unique_ptr<TStore> OpenStore(const std::filesystem::path& iniPath,
                                  const TSessionOptions& options);

[[noreturn]] void Raise(TErrorCode code, const std::string& message);

}  // namespace sourcesafe
