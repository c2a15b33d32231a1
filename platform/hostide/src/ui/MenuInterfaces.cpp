/*
 * Gives add-ins access to the main menu through small wrapper objects around its items.
 * TMainMenuIntf hands out TMenuItemIntf objects, which in turn make new ones for children, parents
 * and inserted items, passing along the same menu and owner. Item properties live in the menu item
 * itself, so wrappers on one item agree on them; the click handler is remembered per wrapper.
 * Calls that touch the item first go through Item(), which looks for it in the menu tree.
 */
#include "MenuInterfaces.h"

#include "rtl/Strings.h"
#include "vcl/Menus.h"

namespace hostide {

namespace {

// Compares addresses only and never reads through item, so it may be given a pointer to an item
// already deleted.
bool Contains(vcl::TMenuItem* root, vcl::TMenuItem* item) {
  if (root == item) return true;
  for (int i = 0; i < root->Count(); ++i)
    if (Contains(root->Items(i), item)) return true;
  return false;
}

// Searches depth first and ignores case; the root itself can match, and with duplicates the first
// in menu order wins.
vcl::TMenuItem* FindByName(vcl::TMenuItem* root, const std::string& name) {
  if (rtl::SameText(root->Name(), name)) return root;
  for (int i = 0; i < root->Count(); ++i)
    if (auto* found = FindByName(root->Items(i), name)) return found;
  return nullptr;
}

class TMenuItemIntf : public ota::TIMenuItemIntf {
 public:
  TMenuItemIntf(vcl::TMainMenu* menu, vcl::TComponent* owner, vcl::TMenuItem* item)
      : menu_(menu), owner_(owner), item_(item) {}

  // Refuses the root, which belongs to the menu itself. Other wrappers on the deleted item find
  // out through Item().
  bool DestroyMenuItem() override {
    auto* item = Item();
    if (!item || item == menu_->Items()) return false;
    delete item;
    item_ = nullptr;
    return true;
  }
  int GetIndex() override {
    auto* item = Item();
    return item ? item->MenuIndex() : -1;
  }
  int GetItemCount() override {
    auto* item = Item();
    return item ? item->Count() : 0;
  }
  // Each call makes a new wrapper, so two interfaces on one item have different addresses and
  // cannot be compared to tell items apart.
  ota::TIMenuItemIntf* GetItem(int index) override {
    auto* item = Item();
    if (!item || index < 0 || index >= item->Count()) return nullptr;
    return new TMenuItemIntf(menu_, owner_, item->Items(index));
  }
  std::string GetName() override {
    auto* item = Item();
    return item ? item->Name() : std::string();
  }
  ota::TIMenuItemIntf* GetParent() override {
    auto* item = Item();
    // A top-level item answers null as if it had no parent, although GetMenuItems does give out
    // the root.
    if (!item || !item->Parent() || item->Parent() == menu_->Items()) return nullptr;
    return new TMenuItemIntf(menu_, owner_, item->Parent());
  }
  std::string GetCaption() override {
    auto* item = Item();
    return item ? item->Caption() : std::string();
  }
  // As with the other setters, the result tells whether the item was still in the menu.
  bool SetCaption(const std::string& caption) override {
    auto* item = Item();
    if (item) item->SetCaption(caption);
    return item != nullptr;
  }
  ota::TShortCut GetShortCut() override {
    auto* item = Item();
    return item ? static_cast<ota::TShortCut>(item->ShortCut()) : 0;
  }
  bool SetShortCut(ota::TShortCut shortCut) override {
    auto* item = Item();
    if (item) item->SetShortCut(shortCut);
    return item != nullptr;
  }
  ota::TIMenuFlags GetFlags() override {
    auto* item = Item();
    // Sets a vanished item apart from one that is merely disabled, hidden and unchecked, which
    // gives 0.
    if (!item) return ota::mfInvalid;
    ota::TIMenuFlags flags = 0;
    if (item->Enabled()) flags |= ota::mfEnabled;
    if (item->Visible()) flags |= ota::mfVisible;
    if (item->Checked()) flags |= ota::mfChecked;
    if (item->RadioItem()) flags |= ota::mfRadioItem;
    return flags;
  }
  // mask picks the properties to change and flags gives their new values. With mask mfEnabled |
  // mfChecked and flags mfChecked, the item is disabled and checked, while its visibility stays as
  // it was.
  bool SetFlags(ota::TIMenuFlags mask, ota::TIMenuFlags flags) override {
    auto* item = Item();
    if (!item) return false;
    if (mask & ota::mfEnabled) item->SetEnabled(flags & ota::mfEnabled);
    if (mask & ota::mfVisible) item->SetVisible(flags & ota::mfVisible);
    if (mask & ota::mfChecked) item->SetChecked(flags & ota::mfChecked);
    if (mask & ota::mfRadioItem) item->SetRadioItem(flags & ota::mfRadioItem);
    return true;
  }
  int GetGroupIndex() override {
    auto* item = Item();
    return item ? item->GroupIndex() : 0;
  }
  bool SetGroupIndex(int groupIndex) override {
    auto* item = Item();
    // Only the low eight bits are kept: 257 becomes 1.
    if (item) item->SetGroupIndex(static_cast<vcl::BYTE>(groupIndex));
    return item != nullptr;
  }
  std::string GetHint() override {
    auto* item = Item();
    return item ? item->Hint() : std::string();
  }
  bool SetHint(const std::string& hint) override {
    auto* item = Item();
    if (item) item->SetHint(hint);
    return item != nullptr;
  }
  int GetContext() override {
    auto* item = Item();
    return item ? item->HelpContext() : 0;
  }
  bool SetContext(int context) override {
    auto* item = Item();
    if (item) item->SetHelpContext(context);
    return item != nullptr;
  }
  // Knows only a handler set through this wrapper or given to the InsertItem call that made it. A
  // second wrapper on the same item returns an empty one.
  ota::TIMenuClickEvent GetMenuClickEvent() override { return handler_; }
  bool SetMenuClickEvent(ota::TIMenuClickEvent handler) override {
    auto* item = Item();
    if (!item) return false;
    handler_ = std::move(handler);
    Connect(item, handler_);
    return true;
  }
  // The new item becomes a child of this wrapper's item. It belongs to owner_, so releasing the
  // returned interface leaves it in the menu.
  ota::TIMenuItemIntf* InsertItem(int index, const std::string& caption, const std::string& name,
                                  const std::string& hint, ota::TShortCut shortCut, int context,
                                  int groupIndex, ota::TIMenuFlags flags,
                                  ota::TIMenuClickEvent handler) override {
    auto* parent = Item();
    if (!parent) return nullptr;
    auto* item = new vcl::TMenuItem(owner_);
    if (!name.empty()) item->SetName(name);
    item->SetCaption(caption);
    item->SetHint(hint);
    item->SetShortCut(shortCut);
    item->SetHelpContext(context);
    item->SetGroupIndex(static_cast<vcl::BYTE>(groupIndex));
    item->SetEnabled(flags & ota::mfEnabled);
    item->SetVisible(flags & ota::mfVisible);
    item->SetChecked(flags & ota::mfChecked);
    item->SetRadioItem(flags & ota::mfRadioItem);
    // Out-of-range positions are pulled in: with three children, -1 inserts at the front and 99
    // appends.
    parent->Insert(std::clamp(index, 0, parent->Count()), item);
    auto* intf = new TMenuItemIntf(menu_, owner_, item);
    // Copied before the next line moves the handler away, so the returned interface can still
    // report it.
    intf->handler_ = handler;
    Connect(item, std::move(handler));
    return intf;
  }

 private:
  // Gives the item only while it is reachable from the menu's root, at the cost of a tree walk per
  // call. The menu itself gets just a null test and must outlive the wrappers.
  vcl::TMenuItem* Item() const {
    return item_ && menu_ && Contains(menu_->Items(), item_) ? item_ : nullptr;
  }
  // The item's click calls the handler with an interface on the item.
  void Connect(vcl::TMenuItem* item, ota::TIMenuClickEvent handler) {
    // Clears the click, since calling an empty handler would throw.
    if (!handler) {
      item->OnClick = nullptr;
      return;
    }
    // Local copies keep this out of the closure: the wrapper may be released long before the user
    // clicks.
    vcl::TMainMenu* menu = menu_;
    vcl::TComponent* owner = owner_;
    item->OnClick = [menu, owner, item, handler](vcl::TObject*) {
      // The reference holds the temporary wrapper for the length of the handler's call.
      ota::TIRef<ota::TIMenuItemIntf> sender(new TMenuItemIntf(menu, owner, item));
      handler(sender.get());
    };
  }

  vcl::TMainMenu* menu_;
  vcl::TComponent* owner_;
  // Not owned and possibly stale; go through Item() before using it.
  vcl::TMenuItem* item_;
  ota::TIMenuClickEvent handler_;
};

class TMainMenuIntf : public ota::TIMainMenuIntf {
 public:
  TMainMenuIntf(vcl::TMainMenu* menu, vcl::TComponent* owner) : menu_(menu), owner_(owner) {}
  ota::TIMenuItemIntf* GetMenuItems() override {
    return new TMenuItemIntf(menu_, owner_, menu_->Items());
  }
  ota::TIMenuItemIntf* FindMenuItem(const std::string& name) override {
    vcl::TMenuItem* item = FindByName(menu_->Items(), name);
    return item ? new TMenuItemIntf(menu_, owner_, item) : nullptr;
  }

 private:
  vcl::TMainMenu* menu_;
  vcl::TComponent* owner_;
};

}  // namespace

// A null menu gives a null interface, so TMainMenuIntf can use its menu without testing it.
ota::TIMainMenuIntf* NewMainMenuInterface(vcl::TMainMenu* menu, vcl::TComponent* owner) {
  return menu ? new TMainMenuIntf(menu, owner) : nullptr;
}

}  // namespace hostide
