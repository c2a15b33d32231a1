// Shares (several links to one file), pins and branches.
#include "Store.h"

namespace sourcesafe {

namespace {

// Versions run from 1 to the latest of the physical file, which its links share. Version 0, which
// means "no pin" elsewhere, is refused here.
void CheckVersionExists(TStore& store, const TItemInfo& item, int version) {
  if (version < 1 || version > store.LatestVersion(item.physical))
    Raise(kItemNotFound,
          "Version " + std::to_string(version) + " of " + item.spec + " does not exist");
}

// Sets the pin of one link; other links to the same file keep theirs. Version 0 removes the pin.
// The caller must hold a write transaction, because the throw at the end relies on its rollback to
// undo the update and the event.
void SetPin(TStore& store, const TItemInfo& item, int version) {
  auto update = store.db.Query("UPDATE entries SET pinned = ? WHERE id = ?");
  update.Bind(1, version).Bind(2, item.id).Run();
  store.ProjectEvent(item.parent,
                     version ? "Pinned " + item.name + " at version " + std::to_string(version)
                             : "Unpinned " + item.name,
                     "");
  if (store.ReadItem(item.id).pinnedVersion != version)
    Raise(kUnexpected, "The pin could not be verified; nothing was changed");
}

// Climbs from the project through its parents until it meets the ancestor or reaches parent 0. A
// project counts as inside itself.
bool IsInside(TStore& store, TItemId project, TItemId ancestor) {
  for (TItemId id = project; id != 0;) {
    if (id == ancestor) return true;
    id = store.ReadItem(id).parent;
  }
  return false;
}

// Re-creates project `source` under `target`, sharing its files (and, recursive, its
// sub-projects the same way).
TItemId ShareProjectInto(TStore& store, const TItemInfo& source, TItemId target, bool recursive,
                         const std::string& comment) {
  // In the recursive calls the target is a project just created, so this mainly guards the top
  // one.
  if (store.FindChild(target, source.name))
    Raise(kItemExists,
          "An item with the name " + source.name + " already exists in " + store.SpecOf(target));
  // A shared project gets an entry and a history of its own; only the files in it are linked.
  // Physical 0 is passed in, and the number the entry really has is read back below for its first
  // version.
  TItemId id = store.InsertEntry(target, source.name, 0, TItemType::Project, false, 0);
  TNewVersion created;
  created.physical = store.ReadItem(id).physical;
  created.action = "Created";
  created.comment = comment;
  store.AppendVersion(created);
  store.ProjectEvent(target, "Shared " + source.spec, comment);

  // The list is complete before anything is inserted for the children. The inner block ends the
  // query first, so the statement is free again when the recursion asks for the same SQL.
  std::vector<TItemInfo> children;
  {
    auto row = store.db.Query(
        "SELECT e.id FROM entries e WHERE e.parent = ? AND e.deleted = 0 "
        "ORDER BY e.fold, e.name");
    row.Bind(1, source.id);
    std::vector<TItemId> ids;
    while (row.Step()) ids.push_back(row.Int(0));
    for (TItemId child : ids) children.push_back(store.ReadItem(child));
  }
  for (const TItemInfo& child : children) {
    if (child.type == TItemType::File) {
      // Passing the child's physical makes this a second link to the same file. The new link
      // starts with the pin of the old one.
      store.InsertEntry(id, child.name, child.physical, TItemType::File, child.binary,
                        child.pinnedVersion);
      store.ProjectEvent(id, "Shared " + child.spec, comment);
    } else if (recursive) {
      ShareProjectInto(store, child, id, true, comment);
    }
  }
  return id;
}

}  // namespace

// Links a file into another project, or re-creates a project there, and returns the new item. For
// a file already in the target project it changes the pin instead. pinVersion applies to files
// only and 0 means no pin; recursive applies to projects only.
TItemInfo TDatabase::Share(TItemId item, TItemId targetProject, int pinVersion, bool recursive,
                           const std::string& comment) {
  // Takes the write lock before the first read, so what the checks below find still holds when the
  // changes are made.
  TTransaction transaction(store_->db, TTransaction::Immediate);
  TItemInfo source = store_->ReadItem(item);
  TItemInfo target = store_->RequireProject(targetProject);
  if (source.deleted) Raise(kItemDeleted, source.spec + " has been deleted");
  TItemId result = 0;
  if (source.type == TItemType::File) {
    if (pinVersion) CheckVersionExists(*store_, source, pinVersion);
    if (source.parent == targetProject) {
      // Sharing a file into its own project moves its pin.
      if (!pinVersion && !source.pinnedVersion)
        Raise(kItemExists, source.spec + " is already in " + target.spec);
      // With pinVersion 0 and an existing pin, this removes the pin.
      SetPin(*store_, source, pinVersion);
      result = source.id;
    } else {
      if (store_->FindChild(targetProject, source.name))
        Raise(kItemExists,
              "An item with the name " + source.name + " already exists in " + target.spec);
      result = store_->InsertEntry(targetProject, source.name, source.physical, TItemType::File,
                                   source.binary, pinVersion);
      store_->ProjectEvent(targetProject, "Shared " + source.spec, comment);
    }
  } else {
    // ShareProjectInto inserts the new project before it lists the children. Inside its own
    // source, the new project would turn up in that list and the recursion would feed itself.
    if (IsInside(*store_, targetProject, source.id))
      Raise(kInvalidArgument, "A project cannot be shared into itself or its sub-projects");
    result = ShareProjectInto(*store_, source, targetProject, recursive, comment);
  }
  TItemInfo shared = store_->ReadItem(result);
  // A file share must point to the same physical; a project has a new one, hence the test of the
  // type. The throw comes before Commit, so the transaction rolls back.
  if (shared.physical != source.physical && source.type == TItemType::File)
    Raise(kUnexpected, "The share could not be verified; nothing was changed");
  transaction.Commit();
  return shared;
}

void TDatabase::Pin(TItemId id, int version) {
  TTransaction transaction(store_->db, TTransaction::Immediate);
  TItemInfo item = store_->RequireFile(id);
  // Refuses 0, so a pin is removed through Unpin and not by pinning at 0.
  CheckVersionExists(*store_, item, version);
  SetPin(*store_, item, version);
  transaction.Commit();
}

void TDatabase::Unpin(TItemId id) {
  TTransaction transaction(store_->db, TTransaction::Immediate);
  TItemInfo item = store_->RequireFile(id);
  // A file without a pin is left alone and gets no "Unpinned" event.
  if (item.pinnedVersion) SetPin(*store_, item, 0);
  transaction.Commit();
}

// Gives this one link a physical file of its own, while other links stay on the old one. With the
// item at version 5, versions 1 to 5 are copied, the branch itself is recorded as version 6, and
// the entry is then moved to the new physical.
TItemInfo TDatabase::Branch(TItemId id, const std::string& comment) {
  TTransaction transaction(store_->db, TTransaction::Immediate);
  TItemInfo item = store_->RequireFile(id);
  if (item.deleted) Raise(kItemDeleted, item.spec + " has been deleted");
  int base = item.versionNumber;
  // latest starts at the base version so that AppendVersion continues from it; the check at the
  // end expects base + 1.
  auto insert = store_->db.Query("INSERT INTO physical(type, binary, latest) VALUES(1, ?, ?)");
  insert.Bind(1, item.binary ? 1 : 0).Bind(2, base).Run();
  // Must be read before the next insert, which would replace the value.
  std::int64_t physical = store_->db.LastInsertId();
  // The branch keeps the history up to its starting point; the contents are shared, not copied.
  auto copy = store_->db.Query(
      "INSERT INTO versions(physical, number, ord, user, date, action, comment, label, "
      "label_comment, content, mtime) SELECT ?, number, ord, user, date, action, comment, label, "
      "label_comment, content, mtime FROM versions WHERE physical = ? AND number <= ?");
  copy.Bind(1, physical).Bind(2, item.physical).Bind(3, base).Run();
  TNewVersion branched;
  branched.physical = physical;
  branched.action = "Branched at version " + std::to_string(base);
  branched.comment = comment;
  // The branch version has the same content as the base; only its action and comment are new.
  branched.content = store_->ContentIdOf(item.physical, base);
  store_->AppendVersion(branched);
  // The pin is cleared with the move, so the link follows the new history.
  auto relink = store_->db.Query("UPDATE entries SET physical = ?, pinned = 0 WHERE id = ?");
  relink.Bind(1, physical).Bind(2, id).Run();
  store_->ProjectEvent(item.parent, "Branched " + item.name, comment);
  TItemInfo result = store_->ReadItem(id);
  if (result.physical != physical || result.pinnedVersion != 0 || result.versionNumber != base + 1)
    Raise(kUnexpected, "The branch could not be verified; nothing was changed");
  transaction.Commit();
  return result;
}

// Lists the entries that share the item's physical file, the item itself included. The query does
// not filter on deleted, so deleted links appear too.
std::vector<TItemInfo> TDatabase::Links(TItemId id) {
  // One read transaction keeps the id list and the items read after it in the same state of the
  // database.
  TTransaction transaction(store_->db, TTransaction::Read);
  TItemInfo item = store_->ReadItem(id);
  std::vector<TItemInfo> links;
  // Sharing a project makes a new physical, so a project has no link but itself.
  if (item.type == TItemType::Project) {
    links.push_back(item);
  } else {
    std::vector<TItemId> ids;
    auto row = store_->db.Query("SELECT id FROM entries WHERE physical = ? ORDER BY id");
    row.Bind(1, item.physical);
    while (row.Step()) ids.push_back(row.Int(0));
    for (TItemId link : ids) links.push_back(store_->ReadItem(link));
  }
  transaction.Commit();
  return links;
}

}  // namespace sourcesafe
