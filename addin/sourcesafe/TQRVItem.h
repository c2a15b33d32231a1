#pragma once
// An item: one file as both the IDE and SourceSafe see it. It knows the file's local path, its
// SourceSafe path (also the planned path of a file SourceSafe does not hold yet), the SourceSafe
// item when SourceSafe has one, and the database. The SourceSafe item and the local path are
// fetched when first needed; MarkStale makes the next GetVSSItem look the item up again. Lookups
// never raise out of the item: a failed lookup means the file is not in SourceSafe.
//
// Items are made through the main factory (TQRVFactory), which picks the host IDE's variant; the
// caller owns what it asked for, a file list owns what it was given.

#include <memory>
#include <string>

#include "rtl/ClassInfo.h"
#include "ssapi/SourceSafe.h"
#include "ssapi/Unknown.h"

namespace qrv {

class TQRVProject;

// Tags naming the item's constructors.
struct TCreateFromVCS {};
struct TCreateFromFile {};
struct TCreateFromVCSPath {};
inline constexpr TCreateFromVCS CreateFromVCS{};
inline constexpr TCreateFromFile CreateFromFile{};
inline constexpr TCreateFromVCSPath CreateFromVCSPath{};

class TQRVItem : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVItem)
 public:
  // The item of a SourceSafe item: its Spec without "$"; the local path is not known yet.
  TQRVItem(TCreateFromVCS, ssapi::ComPtr<ssapi::IVSSItem> vssItem,
           ssapi::ComPtr<ssapi::IVSSDatabase> database);
  // The item of a local file under the project association (not owned; may be nullptr). The file
  // maps through the project's SourceSafe project; when that gives no SourceSafe file and the
  // planned path leads into no existing SourceSafe project, through the association of the file's
  // own folder ("Default" in that folder's "vss.qrv"), which the item keeps when it found the file.
  TQRVItem(TCreateFromFile, const std::string& localPath, TQRVProject* project);
  // The item at a SourceSafe path (with or without "$"); with a database, SourceSafe's own
  // spelling of the path when it holds an item there.
  TQRVItem(TCreateFromVCSPath, const std::string& path,
           ssapi::ComPtr<ssapi::IVSSDatabase> database);
  // CreateCopy: the same fields; the copy does not own the project.
  TQRVItem(const TQRVItem& other);
  TQRVItem& operator=(const TQRVItem&) = delete;
  ~TQRVItem() override;

  // The SourceSafe item, looked up again first when the item was marked stale; nullptr when
  // SourceSafe holds nothing at the SourceSafe path.
  virtual ssapi::ComPtr<ssapi::IVSSItem> GetVSSItem();
  virtual bool IsInSourceControl();
  // The local path; for an item made from SourceSafe, the SourceSafe item's local path under its
  // working folder (empty when there is no item).
  virtual std::string GetLocalSpec();
  // The SourceSafe path, without "$".
  virtual std::string GetSpec() const;
  // Asks the IDE to save the file (its module without force when the IDE has one open); the IDE's
  // answer.
  virtual bool SaveInIDE();
  // Shows the file's source in the IDE's editor when the IDE has it open.
  virtual void ShowInEditor();
  // Makes the IDE take the file up from disk again. With force the read-only attribute is lifted
  // for a first reload and put back for a second, so the IDE sees the change both ways.
  virtual void Reload(bool force);
  // The viewers: the SourceSafe version, the local file, the differences against SourceSafe, two
  // items compared.
  virtual void ViewVCSVersion();
  virtual void ViewFile();
  virtual void ShowDifferences();
  virtual void CompareVersions(TQRVItem& other);

  // The next GetVSSItem looks the item up again (the local path stays).
  void MarkStale() { stale_ = true; }
  bool IsStale() const { return stale_; }
  ssapi::ComPtr<ssapi::IVSSDatabase> GetDatabase() const { return database_; }
  TQRVProject* GetProject() const { return project_; }
  bool OwnsProject() const { return ownedProject_ != nullptr; }

 private:
  // Steps 2 and 3 of making an item from a file: the project's mapping, then the folder's own.
  void MapFile();
  void MapThroughFolder();

  ssapi::ComPtr<ssapi::IVSSItem> vssItem_;
  bool stale_ = false;
  std::string localPath_;
  bool localPathKnown_ = false;
  std::string spec_;
  ssapi::ComPtr<ssapi::IVSSDatabase> database_;
  TQRVProject* project_ = nullptr;
  std::unique_ptr<TQRVProject> ownedProject_;  // the folder association the item made itself
};

// A file's SourceSafe state, read from SourceSafe now.
enum class TQRVFileState {
  NotInSourceSafe,  // no SourceSafe item, or the path names a project
  CheckedIn,        // IsCheckedOut 0
  CheckedOutOther,  // IsCheckedOut 1: by another user
  CheckedOutMe,     // IsCheckedOut 2: by the logged-in user
};
TQRVFileState GetFileState(TQRVItem& item);

// Items alive in this process. At unload the count must be 0: AssertNoLiveItems raises
// EAssertionFailed "VCount is <count>" otherwise.
int LiveItemCount();
void AssertNoLiveItems();

}  // namespace qrv
