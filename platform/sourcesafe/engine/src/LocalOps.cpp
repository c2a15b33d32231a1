// Get, check out, check in, undo check-out and the comparison of local copies.
#include <cmath>
#include <filesystem>
#include <memory>

#include "Checksum.h"
#include "LocalFiles.h"
#include "Store.h"
#include "sourcesafe/Merge.h"

namespace sourcesafe {

namespace {

// Carries file content between the stored versions and the user's local copies, and keeps the
// check-out rows in step with both. Each operation that moves content does its database work in a
// transaction, writes the new local content as a TPreparedFile, and passes the final step to
// AfterCommit once its own Commit has run. A raise before that point therefore leaves the target
// file as it was, and the prepared file removes itself. The version number in a check-out row
// links the operations: Checkout records it, and Checkin compares it with the latest version to
// decide whether a merge is needed.
constexpr double kTimeTolerance = 2.0 / 86400.0;  // two seconds, as FAT-era file times allow

// Both times stay 0 when TimesOf finds no row. A zero mtime also means that no file time is known
// for the version, which FileTimeFor answers with the check-in date.
struct TVersionTimes {
  TDateTime date = 0;
  TDateTime mtime = 0;
};

TVersionTimes TimesOf(TStore& store, std::int64_t physical, int number) {
  auto row = store.db.Query("SELECT date, mtime FROM versions WHERE physical = ? AND number = ?");
  row.Bind(1, physical).Bind(2, number);
  TVersionTimes times;
  if (row.Step()) {
    times.date = row.Double(0);
    times.mtime = row.Double(1);
  }
  return times;
}

std::optional<TDateTime> FileTimeFor(TFileTimeMode mode, const TVersionTimes& times) {
  switch (mode) {
    case TFileTimeMode::Modified:
      // Checkin stores mtime 0 when it cannot read the local file's time, so the date stands in
      // for it here.
      return times.mtime != 0 ? times.mtime : times.date;
    case TFileTimeMode::CheckIn:
      return times.date;
    default:
      return std::nullopt;  // now
  }
}

// What to do about the local copy before writing content over it.
enum class TLocalAction { Write, Leave };

// Decides whether a local copy may be overwritten. Only a writable regular file is protected: a
// missing or read-only one gives Write before the mode is looked at. Modes other than Skip and
// Replace raise, unless the copy already equals the new content.
TLocalAction CheckWritable(const std::filesystem::path& host, const std::string& localSpec,
                           const std::string& content, TWritableMode mode) {
  if (!IsLocalFileWritable(host)) return TLocalAction::Write;
  if (mode == TWritableMode::Skip) return TLocalAction::Leave;
  if (mode == TWritableMode::Replace) return TLocalAction::Write;
  std::optional<std::string> existing = ReadLocalFile(host);
  if (existing && *existing == content) return TLocalAction::Write;  // nothing would be lost
  Raise(kWritableFile, "A writable copy of " + localSpec + " already exists");
}

// The extension must bring its own dot. A dot counts only after the last separator of either kind:
// in "C:\v1.2\makefile" the dot is at 5 and the slash at 7, so the extension is appended, while
// "C:\src\main.cpp" loses ".cpp" first.
std::string ChangeExtension(const std::string& path, const std::string& extension) {
  std::size_t slash = path.find_last_of("\\/");
  std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return path + extension;
  return path.substr(0, dot) + extension;
}

// An explicit path wins over the working folder. The message names the parent project, or the item
// itself when it has no parent.
std::string ResolveLocal(TDatabase& database, TItemId id, const std::string& localSpec) {
  if (!localSpec.empty()) return localSpec;
  std::string local = database.LocalSpec(id);
  if (local.empty()) {
    TItemInfo item = database.Item(id);
    Raise(kNoWorkingFolder,
          "No working folder is set for " + database.Item(item.parent ? item.parent : id).spec);
  }
  return local;
}

TCheckoutStatus ReadCheckoutStatus(TStore& store, TItemId id) {
  // The aggregates return one row even when nothing matches, so a count of 0 for e.id is what
  // reveals a missing entry. The LEFT JOIN keeps an entry without check-outs, with COUNT(c.user) 0
  // and MAX turned from NULL into 0. With check-outs by this user and one other, the row reads 2,
  // 2, 1, and the user's own takes precedence.
  auto row = store.db.Query(
      "SELECT COUNT(e.id), COUNT(c.user), COALESCE(MAX(c.user = ?1), 0) FROM entries e "
      "LEFT JOIN checkouts c ON c.physical = e.physical WHERE e.id = ?2");
  row.Bind(1, store.user).Bind(2, id);
  row.Step();
  if (row.Int(0) == 0) Raise(kItemNotFound, "The item no longer exists in the SourceSafe database");
  if (row.Int(2) != 0) return TCheckoutStatus::CurrentUser;
  return row.Int(1) > 0 ? TCheckoutStatus::OtherUser : TCheckoutStatus::NotCheckedOut;
}

}  // namespace

TCheckoutStatus TDatabase::CheckoutStatus(TItemId id) {
  // Sync must run before the query. If it returns false there is no stamp to judge age by, so the
  // cache is neither read nor filled.
  const bool cacheable = store_->lookups.Sync(store_->db);
  if (cacheable)
    if (const TCheckoutStatus* kept = store_->lookups.Checkout(id)) return *kept;
  const TCheckoutStatus status = ReadCheckoutStatus(*store_, id);
  if (cacheable) store_->lookups.KeepCheckout(id, status);
  return status;
}

std::vector<TCheckoutInfo> TDatabase::Checkouts(TItemId id) {
  TItemInfo item = store_->ReadItem(id);
  std::vector<TCheckoutInfo> checkouts;
  // Check-outs belong to the physical file, so entries that share one report the same list.
  auto row = store_->db.Query(QRV_CHECKOUT_SELECT "WHERE physical = ? ORDER BY rowid");
  row.Bind(1, item.physical);
  while (row.Step()) checkouts.push_back(CheckoutFromRow(row));
  return checkouts;
}

// Reads everything it needs in one short read transaction, then works on the local path and file
// after that has ended. An explicit version wins over a pin, and a pin over the latest: with pin 3
// and latest 7, version 0 gets 3 and version 5 gets 5.
std::string TDatabase::Get(TItemId id, const std::string& localSpec, const TGetOptions& options) {
  std::string content;
  TVersionTimes times;
  bool mine = false;
  {
    TTransaction transaction(store_->db, TTransaction::Read);
    // The item, the version's times, its content and whether the user has the file checked out,
    // in one statement: a Get of many files runs it once per file. The item's path (a walk to the
    // root) is read only for a message.
    auto row = store_->db.Query(
        "SELECT p.type, v.number IS NOT NULL, v.content IS NULL, v.date, v.mtime, "
        "c.id IS NOT NULL, c.data, c.size, c.crc, "
        "EXISTS(SELECT 1 FROM checkouts k WHERE k.physical = p.id AND k.user = ?3), "
        "CASE WHEN ?2 <> 0 THEN ?2 WHEN e.pinned <> 0 THEN e.pinned ELSE p.latest END "
        "FROM entries e JOIN physical p ON p.id = e.physical "
        "LEFT JOIN versions v ON v.physical = p.id AND v.number = "
        "CASE WHEN ?2 <> 0 THEN ?2 WHEN e.pinned <> 0 THEN e.pinned ELSE p.latest END "
        "LEFT JOIN contents c ON c.id = v.content WHERE e.id = ?1");
    row.Bind(1, id).Bind(2, options.version).Bind(3, store_->user);
    // The version and its content are LEFT JOINed, so no row at all means the entry is gone. The
    // tests below tell the other gaps apart by column number, so a change to the SELECT list must
    // renumber them, including the data, size and crc that start at column 6.
    if (!row.Step()) Raise(kItemNotFound, "The item no longer exists in the SourceSafe database");
    if (row.Int(0) == 0) store_->RequireFile(id);  // raises, naming the project
    if (row.Int(1) == 0)
      Raise(kItemNotFound, "Version " + std::to_string(row.Int(10)) + " not found");
    if (row.Int(2) != 0) Raise(kNotAFile, "The version has no content");
    if (row.Int(5) == 0) Raise(kUnexpected, "A version's content is missing from the database");
    times.date = row.Double(3);
    times.mtime = row.Double(4);
    content = CheckedContent(row, 6);
    mine = row.Int(9) != 0;
    transaction.Commit();
  }
  std::string local = ResolveLocal(*this, id, localSpec);
  bool missing = false;
  std::filesystem::path host = store_->HostPath(local, &missing);
  // A copy the mapping has just found missing is not writable: no second look.
  if (!missing && CheckWritable(host, local, content, options.writable) == TLocalAction::Leave)
    return local;
  // A file the user has checked out stays writable whatever the option says, so that a Get does
  // not lock them out of their own edit.
  bool readOnly = !(options.readOnly == TReadOnlyMode::Writable || mine);
  // Shared because a TPreparedFile cannot be copied and has to live until the callback runs. When
  // the last reference goes without a Commit, the temporary file goes too.
  auto file =
      std::make_shared<TPreparedFile>(host, content, readOnly, FileTimeFor(options.time, times));
  store_->AfterCommit([file] { file->Commit(); });
  return local;
}

std::string TDatabase::Checkout(TItemId id, const std::string& localSpec,
                                const TCheckoutOptions& options) {
  std::string local = ResolveLocal(*this, id, localSpec);
  std::filesystem::path host = store_->HostPath(local);
  std::shared_ptr<TPreparedFile> file;

  // The write lock is taken before the checks, so no other process can add a check-out between the
  // look at the existing ones and the insert.
  TTransaction transaction(store_->db, TTransaction::Immediate);
  TItemInfo item = store_->RequireFile(id);
  if (item.deleted) Raise(kItemDeleted, item.spec + " has been deleted");
  if (item.pinnedVersion)
    Raise(kPinned, "File " + item.spec + " is pinned and cannot be checked out");
  if (store_->MyCheckout(item.physical))
    Raise(kAlreadyCheckedOut, "You currently have file " + item.spec + " checked out");
  // A binary file is exclusive even when a shared check-out was asked for, because Checkin refuses
  // to merge binary content.
  bool exclusive =
      options.mode == TCheckoutMode::Exclusive ||
      (options.mode == TCheckoutMode::Default && !store_->settings.multipleCheckouts) ||
      item.binary;
  {
    auto others =
        store_->db.Query("SELECT user, exclusive FROM checkouts WHERE physical = ? ORDER BY rowid");
    others.Bind(1, item.physical);
    std::string first;
    // Every row is read, since any one of them may be exclusive, while the message names just the
    // first user.
    bool otherExclusive = false;
    while (others.Step()) {
      if (first.empty()) first = others.Text(0);
      otherExclusive = otherExclusive || others.Int(1) != 0;
    }
    // Exclusiveness blocks in both directions: an exclusive request fails on any other check-out,
    // and a shared request fails on an exclusive one. A shared request beside two shared
    // check-outs passes.
    if (!first.empty() && (exclusive || otherExclusive))
      Raise(kCheckedOutByOther, "File " + item.spec + " is checked out by " + first);
  }
  int latest = store_->LatestVersion(item.physical);
  if (options.getLocalCopy) {
    std::string content = store_->ReadContent(store_->ContentIdOf(item.physical, latest));
    // On Leave the file pointer stays null and the check-out is still recorded, with the user's
    // writable copy untouched. A raise comes before the insert.
    if (CheckWritable(host, local, content, options.writable) == TLocalAction::Write)
      file = std::make_shared<TPreparedFile>(
          host, content, false, FileTimeFor(options.time, TimesOf(*store_, item.physical, latest)));
  }
  auto insert = store_->db.Query(
      "INSERT INTO checkouts(physical, user, machine, local_spec, date, version, comment, "
      "exclusive) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
  insert.Bind(1, item.physical).Bind(2, store_->user).Bind(3, store_->machine).Bind(4, local);
  // The version stored here is the base that Checkin later merges from, so it must be the one
  // whose content was handed out.
  insert.Bind(5, Now()).Bind(6, latest).Bind(7, options.comment).Bind(8, exclusive ? 1 : 0).Run();
  // Reads the row back before the commit, so a mismatch raises while the insert is still
  // uncommitted.
  std::optional<TCheckoutInfo> check = store_->MyCheckout(item.physical);
  if (!check || check->version != latest || check->localSpec != local)
    Raise(kUnexpected, "The check-out could not be verified; nothing was changed");
  transaction.Commit();
  if (file) store_->AfterCommit([file] { file->Commit(); });
  return local;
}

TCheckinResult TDatabase::Checkin(TItemId id, const std::string& localSpec,
                                  const TCheckinOptions& options) {
  // The lock covers reading the latest version, the merge and the append, so the version merged
  // with is still the latest when the new one is added.
  TTransaction transaction(store_->db, TTransaction::Immediate);
  TItemInfo item = store_->RequireFile(id);
  if (item.pinnedVersion)
    Raise(kPinned, "File " + item.spec + " is pinned and cannot be checked in");
  std::optional<TCheckoutInfo> mine = store_->MyCheckout(item.physical);
  if (!mine) Raise(kNotCheckedOut, "You do not have file " + item.spec + " checked out");
  // Without an explicit path, the file is taken from where the check-out recorded it, not from the
  // current working folder.
  std::string local = localSpec.empty() ? mine->localSpec : localSpec;
  std::filesystem::path host = store_->HostPath(local);
  std::optional<std::string> content = ReadLocalFile(host);
  if (!content) Raise(kLocalFileNotFound, "File " + local + " not found");
  // Taken now, because the file may be replaced by the merged text later and would then carry a
  // new time.
  TDateTime mtime = LocalFileTime(host).value_or(0);

  int latest = store_->LatestVersion(item.physical);
  std::string latestContent = store_->ReadContent(store_->ContentIdOf(item.physical, latest));
  std::string newContent = *content;
  TCheckinResult result;
  // Someone else has checked in since. Checked out at 4 with latest 6, version 4 is the base,
  // version 6 the database side and the local file the other side.
  if (mine->version != latest) {
    std::string baseContent =
        store_->ReadContent(store_->ContentIdOf(item.physical, mine->version));
    // When later versions ended up with the base's content, there is nothing to merge and the
    // local content goes in as it is.
    if (baseContent != latestContent) {
      if (item.binary)
        Raise(kBinaryMerge, "File " + item.spec +
                                " was changed since you checked it out; a binary file cannot be "
                                "merged");
      TMergeResult merge = Merge3(baseContent, latestContent, *content);
      if (merge.conflicts > 0) {
        // The user's own version goes beside the file; the file gets the merge with its
        // conflict blocks. The check-out moves on to the version merged with, so the resolved
        // file checks in without merging again. Both files are put in place only once that is
        // committed, the backup first, so the user's version is never lost.
        result.backupSpec = ChangeExtension(local, store_->settings.mergeBackupExt);
        auto backup = std::make_shared<TPreparedFile>(store_->HostPath(result.backupSpec), *content,
                                                      false, std::nullopt);
        auto merged = std::make_shared<TPreparedFile>(host, merge.text, false, std::nullopt);
        // Both files are prepared before this update, so a failure to write them raises with the
        // check-out still on its old version.
        auto update =
            store_->db.Query("UPDATE checkouts SET version = ? WHERE physical = ? AND user = ?");
        update.Bind(1, latest).Bind(2, item.physical).Bind(3, store_->user).Run();
        std::optional<TCheckoutInfo> check = store_->MyCheckout(item.physical);
        if (!check || check->version != latest)
          Raise(kUnexpected, "The merge could not be recorded");
        transaction.Commit();
        store_->AfterCommit([backup, merged] {
          backup->Commit();
          merged->Commit();
        });
        // No version is added and the check-out remains even if keepCheckedOut is false. The
        // version returned is the one merged with.
        result.outcome = TCheckinOutcome::Conflicts;
        result.version = latest;
        result.merged = true;
        return result;
      }
      newContent = std::move(merge.text);
      result.merged = true;
    }
  }

  // By default the copy becomes read-only when the check-out ends and stays writable when it is
  // kept. An explicit ReadOnly applies in both cases.
  bool readOnly = options.readOnly == TReadOnlyMode::ReadOnly ||
                  (options.readOnly == TReadOnlyMode::Default && !options.keepCheckedOut);
  std::shared_ptr<TPreparedFile> file;
  // The local file is rewritten only when a merge changed its text. Otherwise the pointer stays
  // null and only the attribute is set at the end.
  if (newContent != *content)
    file = std::make_shared<TPreparedFile>(host, newContent, readOnly, std::nullopt);

  int version = latest;
  // Compares with the latest version, not the base. If the user changed nothing and the merge
  // gives back the latest text, this is Unchanged, yet the local file is still brought up to date.
  if (newContent == latestContent && options.unchanged != TUnchangedMode::CheckIn) {
    result.outcome = TCheckinOutcome::Unchanged;
  } else {
    TNewVersion checkedIn;
    checkedIn.physical = item.physical;
    checkedIn.action = "Checked in " + store_->SpecOf(item.parent);
    checkedIn.comment = options.comment;
    checkedIn.content = store_->StoreContent(newContent);
    checkedIn.mtime = mtime;
    version = store_->AppendVersion(checkedIn);
    result.outcome = TCheckinOutcome::NewVersion;
  }
  // A kept check-out moves to the new version. Left at 6 after adding 7, the next check-in would
  // merge the user's file with their own earlier change.
  if (options.keepCheckedOut) {
    auto update =
        store_->db.Query("UPDATE checkouts SET version = ? WHERE physical = ? AND user = ?");
    update.Bind(1, version).Bind(2, item.physical).Bind(3, store_->user).Run();
  } else {
    auto remove = store_->db.Query("DELETE FROM checkouts WHERE physical = ? AND user = ?");
    remove.Bind(1, item.physical).Bind(2, store_->user).Run();
  }
  std::optional<TCheckoutInfo> check = store_->MyCheckout(item.physical);
  // Covers both outcomes: the row must exist exactly when the check-out is kept, and then carry
  // the final version.
  if (check.has_value() != options.keepCheckedOut || (check && check->version != version))
    Raise(kUnexpected, "The check-in could not be verified; nothing was changed");
  transaction.Commit();
  result.version = version;

  store_->AfterCommit([file, host, readOnly] {
    // The prepared file already has its permission bits, so nothing more is needed. A failure to
    // put it in place is passed on, unlike a failure to set the attribute below.
    if (file) {
      file->Commit();
      return;
    }
    try {
      SetLocalFileReadOnly(host, readOnly);
    } catch (const ESourceSafeError&) {
      // Checked in; the attribute is only a convenience.
    }
  });
  return result;
}

void TDatabase::UndoCheckout(TItemId id, const std::string& localSpec, TUndoLocalMode local) {
  std::shared_ptr<TPreparedFile> file;
  std::filesystem::path host;

  TTransaction transaction(store_->db, TTransaction::Immediate);
  TItemInfo item = store_->RequireFile(id);
  std::optional<TCheckoutInfo> mine = store_->MyCheckout(item.physical);
  if (!mine) Raise(kNotCheckedOut, "You do not have file " + item.spec + " checked out");
  std::string path = localSpec.empty() ? mine->localSpec : localSpec;
  host = store_->HostPath(path);
  // These two modes overwrite the local copy without asking CheckWritable, so the user's edits are
  // discarded. In other modes the pointer stays null.
  if (local == TUndoLocalMode::Default || local == TUndoLocalMode::Replace) {
    // Restores the item's current version number, which can be later than the one the user checked
    // out.
    std::string content =
        store_->ReadContent(store_->ContentIdOf(item.physical, item.versionNumber));
    file = std::make_shared<TPreparedFile>(host, content, true, std::nullopt);
  }
  auto remove = store_->db.Query("DELETE FROM checkouts WHERE physical = ? AND user = ?");
  remove.Bind(1, item.physical).Bind(2, store_->user).Run();
  if (store_->MyCheckout(item.physical))
    Raise(kUnexpected, "The undo could not be verified; nothing was changed");
  transaction.Commit();

  // The local copy is replaced or deleted only after the check-out row is gone for good, so a
  // failed undo leaves the user's edits in place.
  store_->AfterCommit([file, host, local] {
    if (file) file->Commit();
    if (local == TUndoLocalMode::Delete) RemoveLocalFile(host);
  });
}

bool TDatabase::IsDifferent(TItemId id, int version, const std::string& localSpec,
                            TCompareMode mode) {
  TTransaction transaction(store_->db, TTransaction::Read);
  TItemInfo item = store_->RequireFile(id);
  int number = version ? version : item.versionNumber;
  std::int64_t contentId = store_->ContentIdOf(item.physical, number);
  std::string local = ResolveLocal(*this, id, localSpec);
  std::filesystem::path host = store_->HostPath(local);
  // Starts as different, so a missing or unreadable-size file and a size mismatch need no branch
  // of their own.
  bool different = true;
  if (mode == TCompareMode::Time) {
    std::optional<TDateTime> time = LocalFileTime(host);
    TVersionTimes times = TimesOf(*store_, item.physical, number);
    // A match with either time is enough, since Get can stamp a copy with the check-in date or the
    // modification time. The values are in days: 1.5 seconds off is about 0.000017, within the
    // tolerance of about 0.000023, while 3 seconds off both counts as different.
    different = !time || (std::fabs(*time - times.date) > kTimeTolerance &&
                          std::fabs(*time - times.mtime) > kTimeTolerance);
  } else {
    // The stored data is read only when the size and the checksum both match: a synchronize asks
    // this for every file of a project, most of them unchanged or plainly different.
    const TStore::TContentSummary stored = store_->ContentSummary(contentId);
    // The error code keeps a missing file from throwing and leaves the answer at different.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(host, error);
    if (!error && static_cast<std::int64_t>(size) == stored.size) {
      std::optional<std::string> content = ReadLocalFile(host);
      if (content) {
        different = Crc32(*content) != stored.crc;
        // Checksum mode accepts equal size and CRC as the same. The other modes that get here
        // compare the bytes too, since different contents can share a CRC.
        if (!different && mode != TCompareMode::Checksum)
          different = *content != store_->ReadContent(contentId);
      }
    }
  }
  transaction.Commit();
  return different;
}

}  // namespace sourcesafe
