// The collections (items, check-outs, versions) and their elements.
#include <vector>

#include "ComObject.h"
#include "Guard.h"
#include "Session.h"

namespace ssserver {

using namespace ssapi;

namespace {

// 1-based access, as the automation collections count.
template <class T>
const T& At(const std::vector<T>& list, int index) {
  // Valid indexes run from 1 to the size: with three elements, 3 reads list[2], while 0, 4 and
  // negative numbers throw, and an empty list refuses every index. The size is cast to int so that
  // the comparison stays signed; unsigned, -1 would turn into a huge number.
  if (index < 1 || index > static_cast<int>(list.size()))
    throw EOleSysError("", 0x8002000Bu);  // DISP_E_BADINDEX
  return list[static_cast<std::size_t>(index - 1)];
}

// Keeps only the ids, in the order given, and makes an item object anew on each Item call. Asking
// twice for the same index therefore runs MakeItem twice.
class TVSSItems final : public IVSSItems, private TRefCounted {
 public:
  TVSSItems(TSessionPtr session, std::vector<sourcesafe::TItemId> ids)
      : session_(std::move(session)), ids_(std::move(ids)) {}
  // Joins the two bases: the interface's AddRef and Release go to the counter in TRefCounted. That
  // counter starts at zero, so a new object must go straight into a ComPtr, whose reference is the
  // first; the Release that brings it back to zero deletes the object.
  SSSERVER_REFCOUNT
  HRESULT QueryInterface(const TGUID& iid, void** object) override {
    // Answer stores this in a void pointer as the concrete class, and the client reads it as the
    // interface. The interface must therefore stay the first base, where both addresses agree.
    return Answer(this, iid, object, IUnknown::IID, IVSSItems::IID);
  }
  int Count() override { return static_cast<int>(ids_.size()); }
  // The 0 stands where TVSSVersion::VSSItem passes a version number; the engine's own calls read 0
  // as the latest or pinned version.
  ComPtr<IVSSItem> Item(int index) override { return MakeItem(session_, At(ids_, index), 0); }

 private:
  TSessionPtr session_;
  std::vector<sourcesafe::TItemId> ids_;
};

// A snapshot of one check-out: the getters answer from the copied record and never go back to the
// database, so a later check-in does not show here. The project is held separately because
// TCheckoutInfo has no field for it.
class TVSSCheckout final : public IVSSCheckout, private TRefCounted {
 public:
  TVSSCheckout(std::string project, sourcesafe::TCheckoutInfo info)
      : project_(std::move(project)), info_(std::move(info)) {}
  SSSERVER_REFCOUNT
  HRESULT QueryInterface(const TGUID& iid, void** object) override {
    return Answer(this, iid, object, IUnknown::IID, IVSSCheckout::IID);
  }
  std::string Username() override { return info_.user; }
  // Needs no conversion, as both sides count days from 1899-12-30: 1.5 is noon on 1899-12-31.
  DATE Date() override { return info_.date; }
  std::string LocalSpec() override { return info_.localSpec; }
  std::string Machine() override { return info_.machine; }
  std::string Project() override { return project_; }
  std::string Comment() override { return info_.comment; }
  int VersionNumber() override { return info_.version; }

 private:
  std::string project_;
  sourcesafe::TCheckoutInfo info_;
};

class TVSSCheckouts final : public IVSSCheckouts, private TRefCounted {
 public:
  TVSSCheckouts(std::string project, std::vector<sourcesafe::TCheckoutInfo> list)
      : project_(std::move(project)), list_(std::move(list)) {}
  SSSERVER_REFCOUNT
  HRESULT QueryInterface(const TGUID& iid, void** object) override {
    return Answer(this, iid, object, IUnknown::IID, IVSSCheckouts::IID);
  }
  int Count() override { return static_cast<int>(list_.size()); }
  ComPtr<IVSSCheckout> Item(int index) override {
    // The constructor takes the record by value, so the element is a copy that stays valid after
    // the collection is released.
    return ComPtr<IVSSCheckout>(new TVSSCheckout(project_, At(list_, index)));
  }

 private:
  std::string project_;
  std::vector<sourcesafe::TCheckoutInfo> list_;
};

// Unlike a check-out, a version needs the session, because VSSItem has to make a live item from
// the recorded id.
class TVSSVersion final : public IVSSVersion2, private TRefCounted {
 public:
  TVSSVersion(TSessionPtr session, sourcesafe::TVersionInfo info)
      : session_(std::move(session)), info_(std::move(info)) {}
  SSSERVER_REFCOUNT
  HRESULT QueryInterface(const TGUID& iid, void** object) override {
    return Answer(this, iid, object, IUnknown::IID, IVSSVersion::IID, IVSSVersion2::IID);
  }
  std::string Username() override { return info_.user; }
  int VersionNumber() override { return info_.number; }
  std::string Action() override { return info_.action; }
  DATE Date() override { return info_.date; }
  std::string Comment() override { return info_.comment; }
  std::string Label() override { return info_.label; }
  // For a label inherited from a project above the file, info_.item is that project, so the item
  // returned may differ from the one whose history was listed.
  ComPtr<IVSSItem> VSSItem() override { return MakeItem(session_, info_.item, info_.number); }
  std::string LabelComment() override { return info_.labelComment; }

 private:
  TSessionPtr session_;
  sourcesafe::TVersionInfo info_;
};

class TVSSVersions final : public IVSSVersions, private TRefCounted {
 public:
  TVSSVersions(TSessionPtr session, std::vector<sourcesafe::TVersionInfo> list)
      : session_(std::move(session)), list_(std::move(list)) {}
  SSSERVER_REFCOUNT
  HRESULT QueryInterface(const TGUID& iid, void** object) override {
    return Answer(this, iid, object, IUnknown::IID, IVSSVersions::IID);
  }
  int Count() override { return static_cast<int>(list_.size()); }
  ComPtr<IVSSVersion> Item(int index) override {
    return ComPtr<IVSSVersion>(new TVSSVersion(session_, At(list_, index)));
  }

 private:
  TSessionPtr session_;
  std::vector<sourcesafe::TVersionInfo> list_;
};

}  // namespace

// Reduces each record to its id; the name, pin and deleted mark are dropped here. Order and
// duplicates are kept, so items[0] becomes Item(1), and an empty list gives a collection with
// Count 0.
ComPtr<IVSSItems> MakeItems(const TSessionPtr& session,
                            const std::vector<sourcesafe::TItemInfo>& items) {
  std::vector<sourcesafe::TItemId> ids;
  ids.reserve(items.size());
  for (const auto& item : items) ids.push_back(item.id);
  return ComPtr<IVSSItems>(new TVSSItems(session, std::move(ids)));
}

ComPtr<IVSSCheckouts> MakeCheckouts(const std::string& project,
                                    const std::vector<sourcesafe::TCheckoutInfo>& checkouts) {
  return ComPtr<IVSSCheckouts>(new TVSSCheckouts(project, checkouts));
}

// The list is copied into the collection, which keeps the caller's order and does not depend on
// the caller's vector afterwards.
ComPtr<IVSSVersions> MakeVersions(const TSessionPtr& session,
                                  const std::vector<sourcesafe::TVersionInfo>& versions) {
  return ComPtr<IVSSVersions>(new TVSSVersions(session, versions));
}

}  // namespace ssserver
