// An item: a project or a file, possibly as it was at one version.
#include "ComObject.h"
#include "Flags.h"
#include "Guard.h"
#include "Session.h"

namespace ssserver {

using namespace ssapi;
using sourcesafe::TItemInfo;
using sourcesafe::TItemType;

namespace {

// Holds just an id and a version number and caches nothing: Info reads the item again on each
// call, so a change made through another object shows up here. A version_ of 0 means the item as
// it is now; another value pins the object to that version, which RefuseOldVersion uses to block
// check-out, check-in and branching.
class TVSSItem final : public IVSSItem2, private TRefCounted {
 public:
  TVSSItem(TSessionPtr session, sourcesafe::TItemId id, int version)
      : session_(std::move(session)), id_(id), version_(version) {}

  SSSERVER_REFCOUNT

  HRESULT QueryInterface(const TGUID& iid, void** object) override {
    return Answer(this, iid, object, IUnknown::IID, IVSSItem::IID, IVSSItem2::IID);
  }

  std::string Spec() override {
    return Guard([&] { return Info().spec; });
  }
  std::string Name() override {
    return Guard([&] { return Info().name; });
  }
  ComPtr<IVSSItem> Parent() override {
    return Guard([&] {
      TItemInfo info = Info();
      // An item whose parent is 0 has none and gives an empty pointer. The parent comes back
      // unpinned, even when this object stands for an old version.
      return info.parent ? MakeItem(session_, info.parent, 0) : ComPtr<IVSSItem>();
    });
  }
  int Type() override {
    return Guard(
        [&] { return Info().type == TItemType::Project ? VSSITEM_PROJECT : VSSITEM_FILE; });
  }
  bool Binary() override {
    return Guard([&] { return Info().binary; });
  }
  void SetBinary(bool binary) override {
    Guard([&] { Db().SetBinary(id_, binary); });
  }
  bool Deleted() override {
    return Guard([&] { return Info().deleted; });
  }
  void SetDeleted(bool deleted) override {
    Guard([&] { Db().SetDeleted(id_, deleted); });
  }
  std::string LocalSpec() override {
    return Guard([&] { return Db().LocalSpec(id_); });
  }
  void SetLocalSpec(const std::string& local) override {
    Guard([&] {
      if (Info().type != TItemType::Project)
        RaiseOle(sourcesafe::kNotAProject, "The working folder is set on a project");
      Db().SetWorkingFolder(id_, FullLocalPath(local));
    });
  }
  int VersionNumber() override {
    // A pinned object answers with its own number: pinned to 3 it says 3, even when the item has
    // reached version 7.
    return Guard([&] { return version_ ? version_ : Info().versionNumber; });
  }
  int IsCheckedOut() override {
    // The engine's enum value goes to the client as it is, so renumbering that enum would change
    // what clients see.
    return Guard([&] { return static_cast<int>(Db().CheckoutStatus(id_)); });
  }
  ComPtr<IVSSCheckouts> Checkouts() override {
    return Guard([&] {
      TItemInfo info = Info();
      // The check-outs are listed under the project that holds the item; an item without a parent
      // stands for itself.
      std::string project = info.parent ? Db().Item(info.parent).spec : info.spec;
      return MakeCheckouts(project, Db().Checkouts(id_));
    });
  }
  bool IsDifferent(const std::string& local, int flags) override {
    return Guard([&] {
      return Db().IsDifferent(id_, version_, FullLocalPath(local), CompareModeOf(flags));
    });
  }

  void Get(std::string& local, int flags) override {
    Guard([&] {
      sourcesafe::TGetOptions options = GetOptionsOf(flags);
      // GetOptionsOf knows only the flags, so the pinned version has to be added here; without it
      // a Get on an old version would not ask for that version.
      options.version = version_;
      // The path goes in and out: the client's text is expanded for the engine, and the path that
      // Get returns replaces it. If Get raises, the caller's string stays as it was.
      local = Db().Get(id_, FullLocalPath(local), options);
    });
  }
  void Checkout(const std::string& comment, const std::string& local, int flags) override {
    Guard([&] {
      // Comes first, so that a pinned object is refused before the engine is asked to change
      // anything.
      RefuseOldVersion("checked out");
      sourcesafe::TCheckoutOptions options = CheckoutOptionsOf(flags);
      options.comment = comment;
      Db().Checkout(id_, FullLocalPath(local), options);
    });
  }
  void Checkin(const std::string& comment, const std::string& local, int flags) override {
    Guard([&] {
      RefuseOldVersion("checked in");
      sourcesafe::TCheckinOptions options = CheckinOptionsOf(flags);
      options.comment = comment;
      Db().Checkin(id_, FullLocalPath(local), options);
    });
  }
  void UndoCheckout(const std::string& local, int flags) override {
    Guard([&] { Db().UndoCheckout(id_, FullLocalPath(local), UndoLocalOf(flags)); });
  }

  ComPtr<IVSSItems> Items(bool includeDeleted) override {
    return Guard([&] { return MakeItems(session_, Db().Children(id_, includeDeleted)); });
  }
  ComPtr<IVSSItem> Add(const std::string& local, const std::string& comment, int flags) override {
    return Guard([&] {
      sourcesafe::TAddOptions options = AddOptionsOf(flags);
      options.comment = comment;
      return MakeItem(session_, Db().AddFile(id_, FullLocalPath(local), options).id, 0);
    });
  }
  ComPtr<IVSSItem> NewSubproject(const std::string& name, const std::string& comment) override {
    return Guard([&] { return MakeItem(session_, Db().NewProject(id_, name, comment).id, 0); });
  }
  void Share(const ComPtr<IVSSItem>& item, const std::string& comment, int flags) override {
    Guard([&] {
      // Share needs the private id and version of the source, which the interface does not offer.
      // The cast yields null for an empty pointer or another implementation of IVSSItem, and both
      // are refused below.
      auto* source = dynamic_cast<TVSSItem*>(item.get());
      // Ids have a meaning only within one database. Folders are compared rather than sessions, so
      // an item from another login to the same database is accepted.
      if (!source || !source->session_->database ||
          source->session_->database->Folder() != Db().Folder())
        RaiseOle(sourcesafe::kInvalidArgument, "The item to share is not in this database");
      // Recursion must be asked for here, while Versions recurses unless told not to; the two
      // tests differ on an unset group.
      bool recursive = (flags & VSSFLAG_RECURS_MASK) == VSSFLAG_RECURSYES;
      Db().Share(source->id_, id_, source->version_, recursive, comment);
    });
  }

  void Destroy() override {
    Guard([&] { Db().Destroy(id_); });
  }
  void Label(const std::string& label, const std::string& comment) override {
    Guard([&] { Db().Label(id_, version_, label, comment); });
  }
  ComPtr<IVSSVersions> Versions(int flags) override {
    return Guard([&] {
      bool recursive = (flags & VSSFLAG_RECURS_MASK) != VSSFLAG_RECURSNO;
      return MakeVersions(session_, Db().Versions(id_, recursive));
    });
  }
  ComPtr<IVSSItem> Version(int number) override {
    return Guard([&] {
      Db().Version(id_, number);  // raises when there is no such version
      return MakeItem(session_, id_, number);
    });
  }
  ComPtr<IVSSItem> VersionByLabel(const std::string& label) override {
    return Guard([&] {
      // The engine answers 0 for an unknown label. That must not reach MakeItem, where 0 would
      // mean the current version.
      int number = Db().VersionOfLabel(id_, label);
      if (!number)
        RaiseOle(sourcesafe::kItemNotFound,
                 "Version " + label + " of " + Info().spec + " does not exist");
      return MakeItem(session_, id_, number);
    });
  }

  ComPtr<IVSSItems> Links() override {
    return Guard([&] { return MakeItems(session_, Db().Links(id_)); });
  }
  ComPtr<IVSSItem> Branch(const std::string& comment, int /*flags*/) override {
    return Guard([&] {
      RefuseOldVersion("branched");
      // The new object takes its id from the result of Branch, not from id_, and is unpinned.
      return MakeItem(session_, Db().Branch(id_, comment).id, 0);
    });
  }

 private:
  sourcesafe::TDatabase& Db() {
    // Only the database is tested: session_ itself must not be null, which whoever calls MakeItem
    // has to ensure.
    if (!session_->database)
      RaiseOle(sourcesafe::kUnexpected, "The SourceSafe database is not open");
    return *session_->database;
  }
  TItemInfo Info() { return Db().Item(id_); }

  // The argument completes the message, as in "An old version of $/app/main.c cannot be checked
  // out".
  void RefuseOldVersion(const char* what) {
    if (version_)
      RaiseOle(sourcesafe::kInvalidArgument,
               "An old version of " + Info().spec + " cannot be " + what);
  }

  TSessionPtr session_;
  sourcesafe::TItemId id_;
  int version_;
};

}  // namespace

ComPtr<IVSSItem> MakeItem(const TSessionPtr& session, sourcesafe::TItemId id, int version) {
  return ComPtr<IVSSItem>(new TVSSItem(session, id, version));
}

}  // namespace ssserver
