#pragma once
// The SourceSafe engine: a database is a folder holding srcsafe.ini and an SQLite data file. A
// TDatabase is one user's logged-in session on it; several sessions (in one or many processes) may
// use a database at once. Every change is one transaction that waits for other writers, checks
// what it wrote before it commits, and writes local files under a temporary name before renaming
// them into place.
//
// Items are addressed by SourceSafe path ("$/Proj/Unit1.pas"; the "$" may be left out, "$/" or
// "/" is the root project) or by TItemId. A file shared into several projects is one file with
// several links: each link has its own id, name, pin and deleted mark, and all links share the
// file's versions and check-outs.
//
// Local paths are the caller's (the automation server and SS.EXE pass Windows paths); they are
// recorded as given and mapped to host paths for file access by TSessionOptions::toHostPath.
//
// A TDatabase is not thread-safe; use one per thread. Errors raise ESourceSafeError (Errors.h).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sourcesafe/Errors.h"

namespace sourcesafe {

class TStore;
class TTransaction;

using TItemId = std::int64_t;  // one link of an item (a project, or a file in one project)
using TDateTime = double;      // days since 1899-12-30, local time, as the platform counts them

constexpr const char* kIniFileName = "srcsafe.ini";
constexpr const char* kAdminUser = "Admin";

// ---------------------------------------------------------------------------------------------
// Database creation and login

struct TCreateOptions {
  std::string adminPassword;            // the Admin user's password (empty by default)
  bool multipleCheckouts = false;       // srcsafe.ini "Multiple_Checkouts"
  std::string mergeBackupExt = ".org";  // srcsafe.ini "Merge_Backup_Ext"
  int passwordMaxLength = 15;           // srcsafe.ini "Password_Max_Length"
  // Argon2id cost for password hashes made in this database; 0 = libsodium's interactive limits.
  // Tests lower them to keep logins fast; the limits are stored in the database.
  unsigned long long pwhashOpsLimit = 0;
  std::size_t pwhashMemLimit = 0;
};

struct TSessionOptions {
  std::string machine;  // recorded with check-outs; empty = the host name
  // Maps a local path as the caller passes it to a host path; identity when empty. It may set
  // *missing (never null) when it found that nothing exists there, which saves a look.
  std::function<std::filesystem::path(const std::string&, bool* missing)> toHostPath;
  // The other way, for messages that name the database's files; the host path when empty.
  std::function<std::string(const std::filesystem::path&)> toLocalPath;
  // How long a change waits for other processes' transactions before failing as busy.
  int busyTimeoutMs = 60000;
};

// The settings of srcsafe.ini that the engine reads.
struct TDatabaseSettings {
  bool multipleCheckouts = false;
  std::string mergeBackupExt = ".org";
  int passwordMaxLength = 15;
  std::string dataFile = "ssdata.db";  // relative to the database folder
};

// ---------------------------------------------------------------------------------------------
// What the engine reports

enum class TItemType { Project = 0, File = 1 };

// IsCheckedOut from the session user's view.
enum class TCheckoutStatus { NotCheckedOut = 0, OtherUser = 1, CurrentUser = 2 };

struct TItemInfo {
  TItemId id = 0;
  TItemId parent = 0;  // 0 for the root project
  std::string name;    // "" for the root
  std::string spec;    // "$/Proj/Unit1.pas", "$/Proj", "$/"
  TItemType type = TItemType::File;
  bool binary = false;
  bool deleted = false;
  int pinnedVersion = 0;      // 0 when not pinned
  int versionNumber = 0;      // latest version, or the pinned one
  std::int64_t physical = 0;  // the file (or project) behind the link; equal for shared links
};

struct TCheckoutInfo {
  std::string user;
  std::string machine;
  std::string localSpec;
  TDateTime date = 0;
  int version = 0;  // the version the check-out started from (moved on by a conflicting merge)
  std::string comment;
  bool exclusive = true;
};

struct TVersionInfo {
  TItemId item = 0;  // the file itself, or the project above it whose label this is
  std::string spec;  // that item's path
  int number = 0;
  std::string user;
  TDateTime date = 0;
  std::string action;  // "Created", "Checked in $/Proj", "Labeled", "Added Unit1.pas", ...
  std::string comment;
  std::string label;
  std::string labelComment;
};

// ---------------------------------------------------------------------------------------------
// Operation options (the automation flag words map onto these)

enum class TReadOnlyMode { Default, Writable, ReadOnly };
enum class TFileTimeMode { Default, Now, Modified, CheckIn };
// What to do with a writable local copy that differs from what would be written. Default and
// Ask both raise kWritableFile (help context 0): the engine never asks.
enum class TWritableMode { Default, Ask, Replace, Skip };
enum class TCompareMode { Default, Contents, Time, Checksum };  // Default = Contents
enum class TCheckoutMode { Default, Exclusive, Multiple };      // Default = srcsafe.ini setting
enum class TUnchangedMode { Default, CheckIn, Undo };           // Default = Undo
enum class TUndoLocalMode { Default, Replace, Leave, Delete };  // Default = Replace
enum class TBinaryMode { Detect, Binary, Text };

struct TGetOptions {
  int version = 0;                                  // 0 = the latest (or pinned) version
  TReadOnlyMode readOnly = TReadOnlyMode::Default;  // Default: read-only unless checked out to me
  TFileTimeMode time = TFileTimeMode::Default;      // Default: now
  TWritableMode writable = TWritableMode::Default;
};

struct TCheckoutOptions {
  std::string comment;
  TCheckoutMode mode = TCheckoutMode::Default;
  bool getLocalCopy = true;  // false: record the check-out only
  TFileTimeMode time = TFileTimeMode::Default;
  TWritableMode writable = TWritableMode::Default;  // Skip: check out, keep the local file
};

struct TCheckinOptions {
  std::string comment;
  bool keepCheckedOut = false;
  TUnchangedMode unchanged = TUnchangedMode::Default;
  TReadOnlyMode readOnly = TReadOnlyMode::Default;  // Default: read-only unless kept checked out
};

enum class TCheckinOutcome {
  NewVersion,  // a version was made (also after a clean merge)
  Unchanged,   // nothing to check in; the check-out ended (or stayed, when kept)
  Conflicts,   // merge conflicts written into the local file; still checked out
};

struct TCheckinResult {
  TCheckinOutcome outcome = TCheckinOutcome::NewVersion;
  int version = 0;         // the file's latest version afterwards
  bool merged = false;     // others' changes were merged in
  std::string backupSpec;  // with conflicts: the local path of the user's saved version
};

struct TAddOptions {
  std::string comment;
  bool keepCheckedOut = false;
  TBinaryMode binary = TBinaryMode::Detect;  // Detect: binary when the content holds a NUL byte
  TReadOnlyMode readOnly = TReadOnlyMode::Default;  // Default: read-only unless kept checked out
};

// What Analyze found: each problem in a sentence of its own.
struct TAnalysis {
  std::vector<std::string> problems;  // what is wrong (after a repair: what is still wrong)
  std::vector<std::string> repaired;  // what the repair put right
  bool Sound() const { return problems.empty(); }
};

// ---------------------------------------------------------------------------------------------

class TDatabase {
 public:
  // Makes folder (created when missing) a new database: srcsafe.ini, the data file, the root
  // project "$/" and the Admin user. Refuses a folder that already holds srcsafe.ini.
  static void Create(const std::filesystem::path& folder, const TCreateOptions& options = {});
  // Logs in. iniPath is the host path of srcsafe.ini (or of its folder). Raises kDatabaseNotFound,
  // kPasswordTooLong (before any look-up) or kLoginFailed (same message for an unknown user and a
  // wrong password).
  static std::unique_ptr<TDatabase> Open(const std::filesystem::path& iniPath,
                                         const std::string& user, const std::string& password,
                                         TSessionOptions options = {});
  // Checks a database without a login, so that it works when the users table is damaged: the
  // data file's integrity and foreign keys, every stored content against its size and checksum,
  // every file version's content, check-outs of users that no longer exist and the folded name
  // of every item. With repair it rebuilds the indexes, drops the check-outs of missing users
  // and folds names again, all in one transaction; damaged contents cannot be repaired.
  static TAnalysis Analyze(const std::filesystem::path& iniPath, bool repair,
                           TSessionOptions options = {});
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  const std::string& UserName() const;  // as stored ("Admin"), whatever case was typed
  bool IsAdmin() const;
  const std::filesystem::path& Folder() const;  // host folder of the database
  const TDatabaseSettings& Settings() const;
  const std::string& Machine() const;

  // --- users (changes need the Admin user, except a user changing their own password)
  std::vector<std::string> Users();
  void AddUser(const std::string& name, const std::string& password);
  void DeleteUser(const std::string& name);
  void SetPassword(const std::string& name, const std::string& password);

  // --- items
  TItemInfo Root();
  // The item at a path; raises kItemNotFound. With deleted set the last component may be (and
  // must be) marked deleted; projects on the way never may.
  TItemInfo Lookup(const std::string& spec, bool deleted = false);
  std::optional<TItemInfo> Find(const std::string& spec, bool deleted = false);
  TItemInfo Item(TItemId id);
  // Children in name order (letter case ignored), projects and files mixed.
  std::vector<TItemInfo> Children(TItemId project, bool includeDeleted = false);
  TItemInfo NewProject(TItemId parent, const std::string& name, const std::string& comment);
  // Adds the local file to the project under its file name.
  TItemInfo AddFile(TItemId project, const std::string& localSpec, const TAddOptions& options);
  void SetDeleted(TItemId id, bool deleted);
  void SetBinary(TItemId id, bool binary);
  // Removes the link (a project with everything below it) for good; a file's versions go with
  // its last link.
  void Destroy(TItemId id);

  // --- shares, pins, branches
  // Shares item into targetProject. A file gets a new link (pinned at pinVersion when given);
  // sharing a file into its own project with pinVersion pins it there, with 0 unpins it. A
  // project is re-created in the target with its files shared, and with recursive its
  // sub-projects too. Returns the new (or re-pinned) link.
  TItemInfo Share(TItemId item, TItemId targetProject, int pinVersion, bool recursive,
                  const std::string& comment);
  void Pin(TItemId id, int version);
  void Unpin(TItemId id);
  // Gives this link a file of its own, starting from its current (pinned) version; unpins it.
  TItemInfo Branch(TItemId id, const std::string& comment);
  // Every link of the file, this one included, deleted ones too; a project's only link is itself.
  std::vector<TItemInfo> Links(TItemId id);

  // --- history
  // Labels the item (version 0) with a new label version, or puts the label on an existing one.
  void Label(TItemId id, int version, const std::string& label, const std::string& comment);
  // Newest first. A file's list holds its own versions and the labels given to the projects
  // above it since it was added there. A project's list holds its own versions and, with
  // recursive, those of everything below it.
  std::vector<TVersionInfo> Versions(TItemId id, bool recursive);
  TVersionInfo Version(TItemId id, int number);
  // The version that carries the label (the newest one), or 0 when none does.
  int VersionOfLabel(TItemId id, const std::string& label);
  std::string Content(TItemId id, int version = 0);

  // --- check-outs and local copies
  TCheckoutStatus CheckoutStatus(TItemId id);
  std::vector<TCheckoutInfo> Checkouts(TItemId id);
  // The local path is the given one, or the item's LocalSpec when empty; the one used comes back.
  std::string Get(TItemId id, const std::string& localSpec, const TGetOptions& options);
  std::string Checkout(TItemId id, const std::string& localSpec, const TCheckoutOptions& options);
  // Empty localSpec: the check-out's own local path.
  TCheckinResult Checkin(TItemId id, const std::string& localSpec, const TCheckinOptions& options);
  void UndoCheckout(TItemId id, const std::string& localSpec, TUndoLocalMode local);
  // Contents: byte comparison; Checksum: CRC-32 against the stored one; Time: the local file's
  // modification time matches neither the version's check-in time nor the modification time
  // recorded with it. A missing local file is different.
  bool IsDifferent(TItemId id, int version, const std::string& localSpec, TCompareMode mode);

  // --- working folders (per user)
  std::string WorkingFolder(TItemId project);
  void SetWorkingFolder(TItemId project, const std::string& folder);  // "" removes it
  // Every working folder of the session user: project and folder.
  std::vector<std::pair<TItemId, std::string>> WorkingFolders();
  // The working path of an item: a project's own working folder, else its parent's working path,
  // "\" and its name (up to the root); a file's is its project's path, "\" and its name. "" when
  // neither the project nor any project above it has a working folder.
  std::string LocalSpec(TItemId id);

  // --- maintenance
  // SQLite's integrity check: "ok" when the data file is sound.
  std::string IntegrityCheck();

 private:
  friend class TBatch;
  TDatabase(std::unique_ptr<TStore> store, TSessionOptions options);
  std::unique_ptr<TStore> store_;
};

// Makes the operations of one session, from now until Commit(), one transaction: each still
// checks its own work, but the database takes all of them or none, and the local files they
// write wait until it has (a run killed after the commit left only local copies to fetch again).
// Going without Commit() (an error) undoes them all. A Read batch only reads, and gives every
// operation the same snapshot. One batch per session at a time.
class TBatch {
 public:
  enum TKind { Change, Read };
  explicit TBatch(TDatabase& database, TKind kind = Change);
  ~TBatch();
  TBatch(const TBatch&) = delete;
  TBatch& operator=(const TBatch&) = delete;
  // Commits, then writes the local files in the order the operations made them. A local file
  // that cannot be written raises (the first such error) after the others were written.
  void Commit();
  // The database has the change (Commit() got past the commit).
  bool Committed() const { return committed_; }

 private:
  TStore& store_;
  std::unique_ptr<TTransaction> transaction_;
  bool committed_ = false;
};

// Windows' limits, which names and paths keep so that every item can be fetched to a local
// folder: a name of at most 255 characters, a path ("$/a/b", or a local one) of at most 259.
// Characters count as Windows counts them (UTF-16 units).
constexpr std::size_t kMaxNameLength = 255;
constexpr std::size_t kMaxPathLength = 259;
std::size_t WindowsLength(std::string_view text);

// Refuses (kInvalidName, with the rule in the message) the names Windows refuses for a file or
// folder: empty, "." or "..", holding * ? | " < > : / \ or control characters, ending in a dot
// or a blank, a device name (CON, NUL, COM1, ...), not UTF-8, longer than kMaxNameLength.
void CheckItemName(const std::string& name);
// Refuses (kLocalFileError) a local path longer than kMaxPathLength.
void CheckLocalPathLength(const std::string& localSpec);

// The current time as a TDateTime.
TDateTime Now();

}  // namespace sourcesafe
