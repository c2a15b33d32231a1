/*
 * Ties one local file to its SourceSafe counterpart and runs the IDE and viewer actions on it. The
 * constructors settle the SourceSafe path, item and database from whichever side is known. For a
 * local file, MapFile tries the given project first and the file's own folder second. Later calls
 * go through GetVSSItem and GetLocalSpec, which refresh or fetch on demand and keep the result. A
 * process-wide counter follows construction and destruction so that leftovers can be detected at
 * unload.
 */
#include "addin/sourcesafe/TQRVItem.h"

#include <atomic>

#include "addin/core/EAssertionFailed.h"
#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "addin/sourcesafe/IQRVViewCommands.h"
#include "addin/sourcesafe/QRVPaths.h"
#include "addin/sourcesafe/QRVProjectPaths.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVItem, rtl::TObject)

namespace {

// Each constructor raises this as its last step. If a constructor throws, its destructor does not
// run, so raising the count any earlier would leave it too high.
std::atomic<int> liveItems{0};

// Attributes that leave the file writable for the first reload of a forced one: every bit from 2
// to 32, read-only clear.
constexpr win::DWORD kReloadAttributes = 62;

// The item at the SourceSafe path; nothing when SourceSafe holds none or refuses.
ssapi::ComPtr<ssapi::IVSSItem> LookUp(ssapi::IVSSDatabase& database, const std::string& spec) {
  // An empty path means no planned location, so SourceSafe is not asked at all.
  if (spec.empty()) return {};
  try {
    return database.VSSItem(spec, false);
  } catch (const rtl::Exception&) {
    return {};
  }
}

// Whether a planned path lies inside a SourceSafe project that exists.
bool LeadsIntoProject(const std::string& spec, ssapi::IVSSDatabase* database) {
  // A planned path containing ".." climbs out of the project it was mapped from, so it does not
  // count as leading into one.
  if (spec.empty() || spec.find("..") != std::string::npos || !database) return false;
  std::string parent = ExtractVSSParent(spec);
  // For a file directly under the root the parent can come back empty; the root project itself is
  // then checked.
  if (parent.empty()) parent = "/";
  return static_cast<bool>(FindVSSProject(*database, parent));
}

}  // namespace

int LiveItemCount() { return liveItems; }

void AssertNoLiveItems() {
  // Read once, so the value tested and the value in the message are the same even if another
  // thread changes the counter in between.
  const int count = liveItems;
  QRVAssert(count == 0, "VCount is " + rtl::IntToStr(count));
}

TQRVItem::TQRVItem(TCreateFromVCS, ssapi::ComPtr<ssapi::IVSSItem> vssItem,
                   ssapi::ComPtr<ssapi::IVSSDatabase> database)
    : vssItem_(std::move(vssItem)), database_(std::move(database)) {
  // Reads the member, not the parameter, which has already been moved from.
  if (vssItem_) spec_ = StripDollar(vssItem_->Spec());
  ++liveItems;
}

TQRVItem::TQRVItem(TCreateFromFile, const std::string& localPath, TQRVProject* project)
    : localPath_(localPath), localPathKnown_(true), project_(project) {
  MapFile();
  ++liveItems;
}

TQRVItem::TQRVItem(TCreateFromVCSPath, const std::string& path,
                   ssapi::ComPtr<ssapi::IVSSDatabase> database)
    : spec_(StripDollar(path)), database_(std::move(database)) {
  if (database_) {
    vssItem_ = LookUp(*database_, spec_);
    if (vssItem_) {
      try {
        spec_ = StripDollar(vssItem_->Spec());
      } catch (const rtl::Exception&) {
        // An item whose path cannot be read is dropped. spec_ still holds the path that was passed
        // in, because the assignment did not take place.
        vssItem_ = {};
      }
    }
  }
  ++liveItems;
}

TQRVItem::TQRVItem(const TQRVItem& other)
    : rtl::TObject(),
      vssItem_(other.vssItem_),
      stale_(other.stale_),
      localPath_(other.localPath_),
      localPathKnown_(other.localPathKnown_),
      spec_(other.spec_),
      database_(other.database_),
      project_(other.project_) {
  ++liveItems;
}

TQRVItem::~TQRVItem() { --liveItems; }

// The order matters: the project's mapping, the folder fallback, the check that the result is a
// file, and last the database, which depends on the project that won.
void TQRVItem::MapFile() {
  if (project_ && project_->HasVSSProject()) {
    if (std::optional<TVSSMapping> mapping = MapLocalToVSS(localPath_, project_->GetTie())) {
      spec_ = mapping->Spec;
      database_ = mapping->Database;
      vssItem_ = mapping->Item;
    }
  }
  // The fallback is skipped when the planned path already lies in an existing project: the file is
  // then merely not added yet, and the given project's mapping stands.
  if (!vssItem_ && !LeadsIntoProject(spec_, database_.get())) MapThroughFolder();
  if (vssItem_) {
    if (vssItem_->Type() == ssapi::VSSITEM_FILE)
      spec_ = StripDollar(vssItem_->Spec());
    else
      vssItem_ = {};
  }
  // Replaces the database set by the mapping. If the folder's association was adopted, project_
  // now points to it and its database is used; if the folder gave only a planned path, the
  // original project's database stays.
  database_ = project_ ? project_->GetDatabase() : nullptr;
}

void TQRVItem::MapThroughFolder() {
  std::unique_ptr<TQRVProject> folder =
      QRVFactory()->CreateProject(rtl::ExtractFilePath(localPath_));
  if (!folder->HasVSSProject()) return;
  std::optional<TVSSMapping> mapping = MapLocalToVSS(localPath_, folder->GetTie());
  if (!mapping) return;
  // The folder's tie decides the planned path even when SourceSafe holds no file there.
  spec_ = mapping->Spec;
  vssItem_ = mapping->Item;
  if (!vssItem_) return;  // the association goes with `folder`
  // The item has to keep the association alive, since project_ is a plain pointer to it.
  ownedProject_ = std::move(folder);
  project_ = ownedProject_.get();
}

ssapi::ComPtr<ssapi::IVSSItem> TQRVItem::GetVSSItem() {
  // The flag is cleared even when the lookup finds nothing, so a miss is remembered until
  // MarkStale is called again. Without a database there is nothing to ask, and the item already
  // held is returned.
  if (stale_ && database_) {
    vssItem_ = LookUp(*database_, spec_);
    stale_ = false;
  }
  return vssItem_;
}

bool TQRVItem::IsInSourceControl() { return static_cast<bool>(GetVSSItem()); }

std::string TQRVItem::GetLocalSpec() {
  if (!localPathKnown_) {
    localPath_.clear();
    if (ssapi::ComPtr<ssapi::IVSSItem> item = GetVSSItem()) {
      try {
        localPath_ = item->LocalSpec();
      } catch (const rtl::Exception&) {
      }
    }
    // Set after a failure too: an empty path is then remembered and not fetched again, even after
    // MarkStale.
    localPathKnown_ = true;
  }
  return localPath_;
}

std::string TQRVItem::GetSpec() const { return spec_; }

bool TQRVItem::SaveInIDE() {
  ota::TIToolServices* services = QRVGlobals()->ToolServices;
  if (!services) return false;
  const std::string local = GetLocalSpec();
  ota::TIRef<ota::TIModuleInterface> module(services->GetModuleInterface(local));
  // An open module is saved as a module; a file without one goes through the tool services by its
  // path.
  if (module) return module->Save(false);
  return services->SaveFile(local);
}

void TQRVItem::ShowInEditor() {
  ota::TIToolServices* services = QRVGlobals()->ToolServices;
  if (!services) return;
  ota::TIRef<ota::TIModuleInterface> module(services->GetModuleInterface(GetLocalSpec()));
  if (module) module->ShowSource();
}

void TQRVItem::Reload(bool force) {
  ota::TIToolServices* services = QRVGlobals()->ToolServices;
  if (!services) return;
  const std::string local = GetLocalSpec();
  const win::DWORD attributes =
      force ? win::GetFileAttributes(local) : win::INVALID_FILE_ATTRIBUTES;
  // Covers two cases with one plain reload: force was not asked for, or the file's attributes
  // could not be read. For a forced reload of a file with attributes 33 (read-only 1 plus archive
  // 32), the file gets 62, is reloaded, gets 33 back and is reloaded again.
  if (attributes == win::INVALID_FILE_ATTRIBUTES) {
    services->ReloadFile(local);
    return;
  }
  // The IDE sees the file writable, then as it really is: both changes reach its editor.
  win::SetFileAttributes(local, kReloadAttributes);
  try {
    services->ReloadFile(local);
  } catch (...) {
    // The attributes are put back before the exception travels on, so a failed reload does not
    // leave the file writable.
    win::SetFileAttributes(local, attributes);
    services->ReloadFile(local);
    throw;
  }
  win::SetFileAttributes(local, attributes);
  services->ReloadFile(local);
}

void TQRVItem::ViewVCSVersion() {
  TWaitCursor wait;
  CreateViewCommands()->ViewVCSVersion(*this);
}

void TQRVItem::ViewFile() {
  TWaitCursor wait;
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = GetVSSItem();
  // Without a SourceSafe item the file is treated as not binary.
  CreateViewCommands()->ViewFile(GetLocalSpec(), vssItem && vssItem->Binary());
}

void TQRVItem::ShowDifferences() {
  TWaitCursor wait;
  CreateViewCommands()->ShowDifferences(*this);
}

void TQRVItem::CompareVersions(TQRVItem& other) {
  TWaitCursor wait;
  CreateViewCommands()->CompareVersions(*this, other);
}

TQRVFileState GetFileState(TQRVItem& item) {
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = item.GetVSSItem();
  if (!vssItem) return TQRVFileState::NotInSourceSafe;
  try {
    if (vssItem->Type() != ssapi::VSSITEM_FILE) return TQRVFileState::NotInSourceSafe;
    switch (vssItem->IsCheckedOut()) {
      case ssapi::VSSFILE_CHECKEDOUT:
        return TQRVFileState::CheckedOutOther;
      case ssapi::VSSFILE_CHECKEDOUT_ME:
        return TQRVFileState::CheckedOutMe;
      // Every value other than the two checked-out ones counts as checked in.
      default:
        return TQRVFileState::CheckedIn;
    }
  } catch (const rtl::Exception&) {
    return TQRVFileState::NotInSourceSafe;
  }
}

}  // namespace qrv
