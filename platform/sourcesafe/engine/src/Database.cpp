// Creating and opening databases, users, and the session's own facts.
#include <unistd.h>

#include <cctype>

#include "Passwords.h"
#include "Settings.h"
#include "Store.h"

namespace sourcesafe {

namespace {

// Creates a database on disk, opens one after a verified login, and manages its users through the
// TDatabase that Open returns. Create refuses bad input and does its hashing before it touches the
// disk, then fills the store in one transaction; Open starts from the settings file that Create
// writes last. The signed-in user, the admin mark and the machine live in the shared TStore, and
// the user methods check rights against them. Passwords are hashed before a write transaction
// begins, and a check that fails inside one raises before Commit.
constexpr int kMaxUserNameLength = 31;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so limits apply to characters
// and not bytes: "é" is C3 A9, and only C3 is counted, giving 1.
std::size_t CodePoints(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The length limit counts code points, while the loop looks at single bytes. That is enough
// because every byte of a multi-byte UTF-8 character is 0x80 or above and cannot match a refused
// one.
void CheckUserName(const std::string& name) {
  bool ok = !name.empty() && CodePoints(name) <= kMaxUserNameLength;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == ':' || c == '/' || c == '\\') ok = false;
  if (!ok) Raise(kInvalidArgument, "\"" + name + "\" is not a valid user name");
}

// Takes the settings alone so that Create can call it before a store exists; the overload below
// serves the open sessions.
void CheckPasswordLength(const TDatabaseSettings& settings, const std::string& password) {
  if (CodePoints(password) > static_cast<std::size_t>(settings.passwordMaxLength))
    Raise(kPasswordTooLong, "The password is too long");
}

void CheckPasswordLength(const TStore& store, const std::string& password) {
  CheckPasswordLength(store.settings, password);
}

// A key missing from meta leaves the default of THashLimits in place. New hashes thus use the cost
// the database was created with, not one chosen by the session.
THashLimits ReadHashLimits(TStore& store) {
  THashLimits limits;
  auto row =
      store.db.Query("SELECT key, value FROM meta WHERE key IN ('pwhash_ops', 'pwhash_mem')");
  while (row.Step()) {
    if (row.Text(0) == "pwhash_ops") limits.ops = std::stoull(row.Text(1));
    if (row.Text(0) == "pwhash_mem") limits.mem = std::stoull(row.Text(1));
  }
  return limits;
}

// The hash an unknown user's login verifies against. Databases made before it was stored get one
// at their first such login (that login alone costs a second run).
std::string StoredDummyHash(TStore& store) {
  {
    // The inner block ends this read statement before the insert below opens its write
    // transaction.
    auto row = store.db.Query("SELECT value FROM meta WHERE key = 'dummy_hash'");
    if (row.Step()) return row.Text(0);
  }
  std::string dummy = DummyHash(ReadHashLimits(store));
  try {
    TTransaction transaction(store.db, TTransaction::Immediate);
    // Two first logins may get here together. OR IGNORE lets the later one keep the row already
    // stored, and the hash it returns is still usable for its own verification.
    auto insert = store.db.Query("INSERT OR IGNORE INTO meta(key, value) VALUES('dummy_hash', ?)");
    insert.Bind(1, dummy).Run();
    transaction.Commit();
  } catch (const ESourceSafeError&) {
    // A database this user cannot write: the next login makes one again.
  }
  return dummy;
}

// Removes what a failed Create made, so that the folder can be used again.
void RemoveCreated(const std::filesystem::path& folder, const TDatabaseSettings& settings,
                   bool madeFolder) {
  // The error code overload keeps a failed removal from throwing, which would replace the error
  // that Create is about to rethrow.
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(folder / (settings.dataFile + suffix), ignored);
  if (madeFolder) std::filesystem::remove(folder, ignored);  // only when empty
}

std::string HostName() {
  // The buffer is zeroed and its last byte is never offered to gethostname, so a truncated name
  // still ends in a null.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "LOCALHOST";
  std::string upper = name;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 0x7F may have.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

// Shared with the item methods, which call it before they create an entry. A slash would split the
// name in two when a spec is looked up, and a backslash or colon would change the meaning of the
// local path built from it. Raises kInvalidName; a valid name returns silently.
void CheckItemName(const std::string& name) {
  bool ok = !name.empty() && name != "." && name != ".." &&
            name.find_first_of("/\\:") == std::string::npos;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) ok = false;
  if (!ok) Raise(kInvalidName, "\"" + name + "\" is not a valid SourceSafe name");
}

TDatabase::TDatabase(std::unique_ptr<TStore> store, TSessionOptions options)
    : store_(std::move(store)) {
  // The options are read here and on the next line, so the move into the store has to stay last.
  store_->machine = options.machine.empty() ? HostName() : options.machine;
  store_->db.SetBusyTimeout(options.busyTimeoutMs);
  store_->options = std::move(options);
}

TDatabase::~TDatabase() = default;

void TDatabase::Create(const std::filesystem::path& folder, const TCreateOptions& options) {
  std::filesystem::path ini = folder / kIniFileName;
  TDatabaseSettings settings;
  settings.multipleCheckouts = options.multipleCheckouts;
  settings.mergeBackupExt = options.mergeBackupExt;
  settings.passwordMaxLength = options.passwordMaxLength;
  // Either file alone is enough to refuse, so an existing data file is not written over even when
  // its settings file is gone.
  if (std::filesystem::exists(ini) || std::filesystem::exists(folder / settings.dataFile))
    Raise(kItemExists, "A SourceSafe database already exists in " + folder.string());
  // The extension needs the dot and at least one more character: ".bak" passes, "." and "bak" do
  // not.
  if (settings.passwordMaxLength <= 0 || settings.mergeBackupExt.size() < 2 ||
      settings.mergeBackupExt[0] != '.' ||
      settings.mergeBackupExt.find_first_of("/\\:") != std::string::npos)
    Raise(kInvalidArgument, "Invalid database settings");
  // Everything that can be refused, and the slow hashing, before anything is made.
  CheckPasswordLength(settings, options.adminPassword);
  THashLimits limits{options.pwhashOpsLimit, options.pwhashMemLimit};
  std::string adminHash = HashPassword(options.adminPassword, limits);
  std::string dummyHash = DummyHash(limits);

  std::error_code error;
  // Remembered before the folder is made, so that the clean-up removes a folder only if this call
  // created it.
  bool madeFolder = !std::filesystem::exists(folder, error);
  std::filesystem::create_directories(folder, error);
  if (error) Raise(kLocalFileError, "Cannot create the folder " + folder.string());
  try {
    TStore store(folder, settings, true);
    store.user = kAdminUser;
    TTransaction transaction(store.db, TTransaction::Immediate);
    store.CreateSchema();
    // The limits are stored as text beside the hashes made with them; ReadHashLimits parses them
    // back for later users and password changes.
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"schema", "1"},
                                     {"pwhash_ops", std::to_string(limits.ops)},
                                     {"pwhash_mem", std::to_string(limits.mem)},
                                     {"dummy_hash", dummyHash}}) {
      store.db.Query("INSERT INTO meta(key, value) VALUES(?, ?)").Bind(1, key).Bind(2, value).Run();
    }
    auto admin = store.db.Query("INSERT INTO users(name, hash, admin) VALUES(?, ?, 1)");
    admin.Bind(1, kAdminUser).Bind(2, adminHash).Run();
    // The root has the fixed ids 1 and 1, which Root and FindInStore rely on. Its parent is NULL,
    // which reads back as 0, and the item methods recognise the root by that.
    store.db.Query("INSERT INTO physical(id, type, binary, latest) VALUES(1, 0, 0, 0)").Run();
    store.db
        .Query(
            "INSERT INTO entries(id, parent, name, physical, pinned, deleted, since) "
            "VALUES(1, NULL, '', 1, 0, 0, 0)")
        .Run();
    TNewVersion created;
    created.physical = 1;
    created.action = "Created";
    store.AppendVersion(created);
    transaction.Commit();
  } catch (...) {
    // Unwinding has already destroyed the transaction and the store, so the data file is closed
    // before it is removed.
    RemoveCreated(folder, settings, madeFolder);
    throw;
  }
  // srcsafe.ini comes last: its presence marks a complete database.
  try {
    WriteSettings(ini, settings);
  } catch (...) {
    RemoveCreated(folder, settings, madeFolder);
    throw;
  }
}

// Accepts the settings file or the folder that holds it. Raises kDatabaseNotFound without a data
// file, and the same kLoginFailed for an unknown user as for a wrong password.
std::unique_ptr<TDatabase> TDatabase::Open(const std::filesystem::path& iniPath,
                                           const std::string& user, const std::string& password,
                                           TSessionOptions options) {
  std::filesystem::path ini = iniPath;
  std::error_code error;
  if (std::filesystem::is_directory(ini, error)) ini /= kIniFileName;
  TDatabaseSettings settings = ReadSettings(ini);
  if (!std::filesystem::exists(ini.parent_path() / settings.dataFile, error))
    Raise(kDatabaseNotFound, "The SourceSafe database " + ini.string() + " has no data file");
  auto store = std::make_unique<TStore>(ini.parent_path(), settings, false);
  // Done before the user is looked up, so an overlong password gets the same answer for a known
  // and an unknown name.
  CheckPasswordLength(*store, password);

  bool found = false;
  bool isAdmin = false;
  std::string name;
  std::string hash;
  {
    auto row = store->db.Query("SELECT name, hash, admin FROM users WHERE name = ?");
    row.Bind(1, user);
    found = row.Step();
    if (found) {
      // The session keeps the stored spelling of the name, not the typed one. SetPassword compares
      // against it to recognise the user's own account.
      name = row.Text(0);
      hash = row.Text(1);
      isAdmin = row.Int(2) != 0;
    }
  }
  // One verification either way, so the time taken does not tell whether the user exists.
  bool ok = VerifyPassword(found ? hash : StoredDummyHash(*store), password) && found;
  if (!ok) Raise(kLoginFailed, "Invalid SourceSafe user name or password");
  store->user = name;
  store->admin = isAdmin;
  return std::unique_ptr<TDatabase>(new TDatabase(std::move(store), std::move(options)));
}

const std::string& TDatabase::UserName() const { return store_->user; }
bool TDatabase::IsAdmin() const { return store_->admin; }
const std::filesystem::path& TDatabase::Folder() const { return store_->folder; }
const TDatabaseSettings& TDatabase::Settings() const { return store_->settings; }
const std::string& TDatabase::Machine() const { return store_->machine; }

std::vector<std::string> TDatabase::Users() {
  std::vector<std::string> users;
  auto row = store_->db.Query("SELECT name FROM users ORDER BY name COLLATE NOCASE");
  while (row.Step()) users.push_back(row.Text(0));
  return users;
}

// Admin only. The new user gets admin 0, so the admin mark is set only by Create.
void TDatabase::AddUser(const std::string& name, const std::string& password) {
  if (!store_->admin) Raise(kAccessDenied, "Only the Admin user can add users");
  CheckUserName(name);
  CheckPasswordLength(*store_, password);
  std::string hash = HashPassword(password, ReadHashLimits(*store_));
  TTransaction transaction(store_->db, TTransaction::Immediate);
  // Asked inside the immediate transaction, so no other writer can add the same name between this
  // check and the insert.
  auto exists = store_->db.Query("SELECT 1 FROM users WHERE name = ?");
  exists.Bind(1, name);
  if (exists.Step()) Raise(kUserExists, "User \"" + name + "\" already exists");
  auto insert = store_->db.Query("INSERT INTO users(name, hash, admin) VALUES(?, ?, 0)");
  insert.Bind(1, name).Bind(2, hash).Run();
  auto check = store_->db.Query("SELECT hash FROM users WHERE name = ?");
  check.Bind(1, name);
  if (!check.Step() || check.Text(0) != hash)
    Raise(kUnexpected, "The new user could not be verified; nothing was changed");
  transaction.Commit();
}

void TDatabase::DeleteUser(const std::string& name) {
  if (!store_->admin) Raise(kAccessDenied, "Only the Admin user can delete users");
  TTransaction transaction(store_->db, TTransaction::Immediate);
  auto row = store_->db.Query("SELECT admin FROM users WHERE name = ?");
  row.Bind(1, name);
  if (!row.Step()) Raise(kUserNotFound, "User \"" + name + "\" not found");
  // The refusal goes by the stored admin mark, not by the name.
  if (row.Int(0) != 0) Raise(kAccessDenied, "The Admin user cannot be deleted");
  auto remove = store_->db.Query("DELETE FROM users WHERE name = ?");
  remove.Bind(1, name).Run();
  // Changes reports on the latest write, so it has to be read before another statement changes
  // rows.
  if (store_->db.Changes() != 1) Raise(kUnexpected, "The user could not be deleted");
  transaction.Commit();
}

// An admin may set any password, other users only their own. The old password is not asked for
// here.
void TDatabase::SetPassword(const std::string& name, const std::string& password) {
  bool self = false;
  {
    auto row = store_->db.Query("SELECT name FROM users WHERE name = ?");
    row.Bind(1, name);
    if (!row.Step()) Raise(kUserNotFound, "User \"" + name + "\" not found");
    self = row.Text(0) == store_->user;
  }
  if (!store_->admin && !self) Raise(kAccessDenied, "Only the Admin user can change passwords");
  CheckPasswordLength(*store_, password);
  // The slow hashing runs outside the transaction, so other writers are not kept waiting for it.
  std::string hash = HashPassword(password, ReadHashLimits(*store_));
  TTransaction transaction(store_->db, TTransaction::Immediate);
  auto update = store_->db.Query("UPDATE users SET hash = ? WHERE name = ?");
  update.Bind(1, hash).Bind(2, name).Run();
  // The user may have been deleted while the hash was computed; the update then matches no row.
  if (store_->db.Changes() != 1) Raise(kUserNotFound, "User \"" + name + "\" not found");
  transaction.Commit();
}

std::string TDatabase::IntegrityCheck() {
  std::string result;
  // SQLite answers with the single row "ok" when it finds nothing wrong, otherwise with one row
  // per problem; these are joined by line breaks.
  auto row = store_->db.Query("PRAGMA integrity_check");
  while (row.Step()) result += (result.empty() ? "" : "\n") + row.Text(0);
  return result;
}

}  // namespace sourcesafe
