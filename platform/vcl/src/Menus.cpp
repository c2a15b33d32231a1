/*
 * Keeps trees of menu items, mirrors them into Qt actions and turns a user's choice back into a
 * click. Each menu owns a root item; a visible change to an item calls Changed(), which updates
 * the item's action if it has one and then tells the menu at the root. A chosen action sends the
 * item's command number to the menu's window; for pop-up menus that is a shared hidden window,
 * which looks for the live menu that has it. Peers are missing until Build walks the tree, so
 * before that a change touches just the item.
 */
#include "vcl/Menus.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <set>

#include "FormWindow.h"
#include "MenuPeer.h"
#include "WidgetPeer.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"

namespace vcl {

RTL_DEFINE_CLASS(TMenuItem, TComponent)
RTL_DEFINE_ABSTRACT_CLASS(EMenuError, rtl::Exception)
RTL_DEFINE_ABSTRACT_CLASS(TMenu, TMenuBase)
RTL_DEFINE_CLASS(TMainMenu, TMenu)
RTL_DEFINE_CLASS(TPopupMenu, TMenu)

namespace {

// Command identifiers in use; a new item takes the lowest free one (from 1, so that no item
// answers the command 0 of a plain control notification).
std::set<WORD>& CommandPool() {
  static std::set<WORD> pool;
  return pool;
}

// The set is sorted, so the first number that doesn't match the counter marks a gap: with 1, 2 and
// 4 in use the result is 3. When 1 to 65535 are all taken, the counter wraps to 0 and the call
// throws.
WORD UniqueCommand() {
  auto& pool = CommandPool();
  WORD command = 1;
  for (WORD used : pool) {
    if (used != command) break;
    ++command;
  }
  if (command == 0) throw EMenuError("Too many menu items");
  pool.insert(command);
  return command;
}

std::vector<TPopupMenu*>& PopupMenus() {
  static std::vector<TPopupMenu*> menus;
  return menus;
}

// The hidden window of the pop-up menus' commands (the original's PopupList window).
class TPopupList : public TWinControl {
 public:
  explicit TPopupList(TComponent* AOwner) : TWinControl(AOwner) { SetVisible(false); }
  ~TPopupList() override;

 protected:
  bool CanHaveWidget() const override { return true; }
  void CreateWidget(TWidgetPeer& Peer) override {
    auto* widget = new QWidget(nullptr, Qt::Tool);
    widget->setObjectName("PopupList");
    Peer.Attach(widget);
  }
  // Command numbers are unique across items, so at most one menu answers; a command that no menu
  // claims goes on to the base class.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_COMMAND) {
      // Copy: a click handler may create or free pop-up menus.
      std::vector<TPopupMenu*> menus = PopupMenus();
      for (TPopupMenu* menu : menus) {
        auto& live = PopupMenus();
        if (std::find(live.begin(), live.end(), menu) == live.end()) continue;
        if (menu->DispatchCommand(LoWord(Message.WParam))) {
          Message.Result = 0;
          return;
        }
      }
    }
    TWinControl::WndProc(Message);
  }
};

// Made on first use with the application as owner. Its destructor clears the pointer, so a later
// call makes a new window rather than using a dead one.
TPopupList* popupList = nullptr;

TPopupList::~TPopupList() {
  if (popupList == this) popupList = nullptr;
}

// Searches depth first, a child before its own sub-items; Item itself is not tested. A short-cut
// of 0 means none, so it never matches.
TMenuItem* FindItemIn(TMenuItem* Item, int Value, TFindItemKind Kind) {
  for (int i = 0; i < Item->Count(); ++i) {
    TMenuItem* child = Item->Items(i);
    if ((Kind == fkCommand && child->Command() == Value) ||
        (Kind == fkShortCut && child->ShortCut() != 0 && child->ShortCut() == Value))
      return child;
    if (TMenuItem* found = FindItemIn(child, Value, Kind)) return found;
  }
  return nullptr;
}

QString MenuText(const TMenuItem* Item) { return QString::fromStdString(Item->DisplayText()); }

}  // namespace

HWND PopupListWindow() {
  if (!popupList) popupList = new TPopupList(Application());
  return popupList->Handle();
}

// ---- TMenuItemPeer --------------------------------------------------------------------------

TMenuItemPeer::TMenuItemPeer(TMenuItem* Item) : item_(Item), action_(std::make_unique<QAction>()) {
  connect(action_.get(), &QAction::triggered, this, [this] { Triggered(); });
  Sync();
}

TMenuItemPeer::~TMenuItemPeer() {
  // The action leaves every widget it was added to when it is deleted; the sub-menu goes first so
  // that the action no longer refers to it.
  if (menu_) action_->setMenu(static_cast<QMenu*>(nullptr));
  menu_.reset();
  delete bar_.data();
}

QMenuBar* TMenuItemPeer::MenuBar() {
  if (!bar_) {
    bar_ = new QMenuBar();
    bar_->setNativeMenuBar(false);
    SyncChildren();
  }
  return bar_;
}

QMenu* TMenuItemPeer::SubMenu() {
  if (!menu_) {
    menu_ = std::make_unique<QMenu>();
    menu_->setObjectName(QString::fromStdString(item_->Name()));
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] { AboutToShow(); });
  }
  return menu_.get();
}

void TMenuItemPeer::Sync() {
  ++updating_;
  action_->setObjectName(QString::fromStdString(item_->Name()));
  action_->setSeparator(item_->IsLine());
  action_->setText(MenuText(item_));
  action_->setEnabled(item_->Enabled());
  action_->setVisible(item_->Visible());
  // Checkable comes before checked, because Qt shows a mark only on a checkable action.
  action_->setCheckable(item_->Checked() || item_->RadioItem());
  action_->setChecked(item_->Checked());
  action_->setStatusTip(QString::fromStdString(item_->Hint()));
  QFont font = action_->font();
  font.setBold(item_->Default());
  action_->setFont(font);
  // An item with sub-items carries the sub-menu on its action. When the last one goes, the menu is
  // detached so that the action stands alone again, but the menu object is kept for reuse.
  if (item_->Count() > 0) {
    QMenu* sub = SubMenu();
    if (action_->menu<QMenu*>() != sub) action_->setMenu(sub);
  } else if (menu_ && action_->menu<QMenu*>()) {
    action_->setMenu(static_cast<QMenu*>(nullptr));
  }
  --updating_;
}

// Empties and refills, so it serves for adding, removing and reordering alike. The sub-menu and
// the bar share the same action objects. Only direct children get peers here; Build goes deeper.
void TMenuItemPeer::SyncChildren() {
  QMenu* sub = SubMenu();
  for (QAction* a : sub->actions()) sub->removeAction(a);
  if (bar_)
    for (QAction* a : bar_->actions()) bar_->removeAction(a);
  for (int i = 0; i < item_->Count(); ++i) {
    TMenuItem* child = item_->Items(i);
    if (!child->peer_) child->peer_ = std::make_unique<TMenuItemPeer>(child);
    sub->addAction(child->peer_->Action());
    if (bar_) bar_->addAction(child->peer_->Action());
  }
  Sync();
}

void TMenuItemPeer::Build(TMenuItem* Item) {
  if (!Item->peer_) Item->peer_ = std::make_unique<TMenuItemPeer>(Item);
  for (int i = 0; i < Item->Count(); ++i) Build(Item->Items(i));
  if (Item->Count() > 0 || Item->peer_->HasSubMenu()) Item->peer_->SyncChildren();
}

void TMenuItemPeer::Triggered() {
  if (updating_) return;
  // Qt toggled the check mark; the item's own state stays the truth until its handler runs.
  ++updating_;
  action_->setChecked(item_->Checked());
  --updating_;
  // The window and command are read before anything is sent. With no window, as for a main menu on
  // no form, the item is clicked directly.
  TMenu* menu = item_->GetParentMenu();
  HWND wnd = menu ? menu->WindowHandle() : nullptr;
  WORD command = item_->Command();
  if (wnd) {
    detail::SendFromEvent(wnd, WM_COMMAND, MakeWParam(command, 0), 0);
  } else {
    TMenuItem* item = item_;
    GuardedCall(item, [item] { item->Click(); });
  }
}

// Opening a sub-menu clicks its item before the menu appears, so an OnClick handler can still
// update the sub-items.
void TMenuItemPeer::AboutToShow() {
  TMenuItem* item = item_;
  // The root's menu is a pop-up menu, which fired OnPopup already.
  if (item->Parent()) GuardedCall(item, [item] { item->Click(); });
}

// ---- TMenuItem ------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), command_(UniqueCommand()) {}

// Children are unlinked before being deleted, so their destructors don't call back into Remove.
// This item then leaves its parent while its action still exists, and its command number is freed
// last for reuse.
TMenuItem::~TMenuItem() {
  while (!items_.empty()) {
    TMenuItem* child = items_.back();
    items_.pop_back();
    child->parent_ = nullptr;
    child->BeforeDestruction();
    delete child;
  }
  if (parent_) parent_->Remove(this);
  peer_.reset();
  CommandPool().erase(command_);
}

void TMenuItem::SetCaption(const std::string& Value) {
  if (caption_ == Value) return;
  caption_ = Value;
  Changed();
}

void TMenuItem::SetEnabled(bool Value) {
  if (enabled_ == Value) return;
  enabled_ = Value;
  Changed();
}

void TMenuItem::SetVisible(bool Value) {
  if (visible_ == Value) return;
  visible_ = Value;
  Changed();
}

void TMenuItem::SetChecked(bool Value) {
  if (checked_ != Value) {
    checked_ = Value;
    Changed();
  }
  // Runs even if the item was checked already. The siblings get SetChecked(false), which doesn't
  // reach this call, so the recursion ends there.
  if (Value && radioItem_) UncheckRadioSiblings();
}

void TMenuItem::SetRadioItem(bool Value) {
  if (radioItem_ == Value) return;
  radioItem_ = Value;
  if (checked_ && radioItem_) UncheckRadioSiblings();
  Changed();
}

void TMenuItem::SetGroupIndex(BYTE Value) {
  if (groupIndex_ == Value) return;
  groupIndex_ = Value;
  if (checked_ && radioItem_) UncheckRadioSiblings();
}

// A radio group is the radio items under one parent with the same group index. The checked item
// that joins last wins: changing the group index, turning on RadioItem and inserting the item all
// lead here.
void TMenuItem::UncheckRadioSiblings() {
  if (!parent_) return;
  for (TMenuItem* sibling : parent_->items_)
    if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_)
      sibling->SetChecked(false);
}

void TMenuItem::SetShortCut(TShortCut Value) {
  if (shortCut_ == Value) return;
  shortCut_ = Value;
  Changed();
}

void TMenuItem::SetDefault(bool Value) {
  if (default_ == Value) return;
  if (Value && parent_)
    for (TMenuItem* sibling : parent_->items_)
      if (sibling != this) sibling->SetDefault(false);
  default_ = Value;
  Changed();
}

void TMenuItem::SetHint(const std::string& Value) {
  if (hint_ == Value) return;
  hint_ = Value;
  Changed();
}

// Qt menus show what follows the tab as the short-cut. It is text only: Sync gives the action no
// key sequence, and IsShortCut does the matching of keys.
std::string TMenuItem::DisplayText() const {
  if (shortCut_ == 0 || IsLine()) return caption_;
  return caption_ + "\t" + ShortCutToText(shortCut_);
}

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw rtl::Exception("List index out of bounds (" + rtl::IntToStr(Index) + ")");
  return items_[static_cast<std::size_t>(Index)];
}

// An item may sit in one place only, so one that has a parent or is a menu's root is refused. The
// walk up from here also refuses this item itself and its ancestors, which would make a loop. Null
// is ignored.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item) return;
  if (Item->parent_ || Item->menu_) throw EMenuError("Menu inserted twice");
  if (Index < 0 || Index > Count())
    throw EMenuError("Menu index out of range (" + rtl::IntToStr(Index) + ")");
  for (TMenuItem* p = this; p; p = p->parent_)
    if (p == Item) throw EMenuError("Menu inserted twice");
  items_.insert(items_.begin() + Index, Item);
  Item->parent_ = this;
  if (Item->checked_ && Item->radioItem_) Item->UncheckRadioSiblings();
  if (peer_) {
    TMenuItemPeer::Build(Item);
    peer_->SyncChildren();
  }
  Changed();
}

// Only unlinks; the item isn't freed and stays the caller's to deal with. A bad index throws in
// Items() before anything changes.
void TMenuItem::Delete(int Index) {
  TMenuItem* item = Items(Index);
  items_.erase(items_.begin() + Index);
  item->parent_ = nullptr;
  if (peer_) peer_->SyncChildren();
  Changed();
}

void TMenuItem::Remove(TMenuItem* Item) {
  int index = IndexOf(Item);
  if (index < 0) throw EMenuError("Sub-menu is not in menu");
  Delete(index);
}

// Unlike Delete, this frees the children. Each destructor calls Remove on this item, which is what
// shrinks items_ and ends the loop.
void TMenuItem::Clear() {
  while (!items_.empty()) {
    TMenuItem* child = items_.back();
    child->BeforeDestruction();
    delete child;  // leaves this item
  }
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TMenuItem* TMenuItem::Find(const std::string& ACaption) const {
  std::string wanted = StripHotkey(ACaption);
  for (TMenuItem* item : items_)
    if (rtl::AnsiSameText(StripHotkey(item->caption_), wanted)) return item;
  return nullptr;
}

int TMenuItem::MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }

// Value is the final position, clamped to the list: with three items, 7 becomes 2. Moving A to 2
// in A, B, C leaves B, C after the erase and B, C, A after the insert. An item without a parent is
// left alone.
void TMenuItem::SetMenuIndex(int Value) {
  if (!parent_) return;
  TMenuItem* parent = parent_;
  int current = MenuIndex();
  Value = std::clamp(Value, 0, parent->Count() - 1);
  if (Value == current) return;
  parent->items_.erase(parent->items_.begin() + current);
  parent->items_.insert(parent->items_.begin() + Value, this);
  if (parent->peer_) parent->peer_->SyncChildren();
  parent->Changed();
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->parent_) item = item->parent_;
  return item->menu_;
}

void TMenuItem::SetParentMenu(TMenu* Menu) { menu_ = Menu; }

void TMenuItem::Click() {
  if (enabled_ && OnClick) OnClick(this);
}

void TMenuItem::Changed() {
  if (peer_) peer_->Sync();
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged(this);
}

// The item has no owner: the caller must insert it, after which its parent frees it, or delete it.
TMenuItem* NewItem(const std::string& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                   TNotifyEvent AOnClick, int AHelpContext, const std::string& AName) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(ACaption);
  item->SetShortCut(AShortCut);
  item->SetChecked(AChecked);
  item->SetEnabled(AEnabled);
  item->OnClick = std::move(AOnClick);
  item->SetHelpContext(AHelpContext);
  item->SetName(AName);
  return item;
}

TMenuItem* NewLine() {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption("-");
  return item;
}

// ---- TMenu ----------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TMenuBase(AOwner), items_(std::make_unique<TMenuItem>()) {
  items_->SetParentMenu(this);
}

TMenu::~TMenu() {
  items_->BeforeDestruction();
  items_.reset();
}

TMenuItem* TMenu::FindItem(int Value, TFindItemKind Kind) const {
  if (Kind == fkHandle) return nullptr;
  return FindItemIn(items_.get(), Value, Kind);
}

bool TMenu::DispatchCommand(WORD Command) {
  TMenuItem* item = FindItem(Command, fkCommand);
  if (!item) return false;
  item->Click();
  return true;
}

// True means the key is used up, even when the item or one of its parents is disabled. For Save
// under File, File is clicked first; if its handler gives the short-cut to another item, the
// search starts again.
bool TMenu::IsShortCut(WORD Key, TShiftState Shift) {
  TShortCut shortCut = vcl::ShortCut(Key, Shift);
  if (shortCut == 0) return false;
  enum TClickResult { crDisabled, crClicked, crShortCutMoved };
  TMenuItem* target = nullptr;
  // Parents are clicked first, as when the user opens their sub-menus: their handlers may update
  // (or even move) the item before it is clicked.
  std::function<TClickResult(TMenuItem*)> doClick = [&](TMenuItem* item) {
    TClickResult result = crClicked;
    if (item->Parent()) result = doClick(item->Parent());
    if (result != crClicked) return result;
    if (!item->Enabled()) return crDisabled;
    item->Click();
    if (item != target && FindItem(shortCut, fkShortCut) != target) return crShortCutMoved;
    return crClicked;
  };
  // The limit ends the search when handlers keep moving the short-cut; the key then still counts
  // as used.
  for (int rounds = 0; rounds < 8; ++rounds) {
    target = FindItem(shortCut, fkShortCut);
    if (!target) return false;
    if (doClick(target) != crShortCutMoved) return true;
  }
  return true;
}

void TMenu::MenuChanged(TMenuItem*) {}

// ---- TMainMenu ------------------------------------------------------------------------------

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu() {
  if (TCustomForm* form = Form()) form->SetMenu(nullptr);
}

void TMainMenu::Popup(int, int) {}

TCustomForm* TMainMenu::Form() const {
  // Looked up rather than remembered: a form going away lets go of its menu without telling it.
  for (int i = 0; i < Screen()->FormCount(); ++i)
    if (Screen()->Forms(i)->Menu() == this) return Screen()->Forms(i);
  return nullptr;
}

HWND TMainMenu::WindowHandle() const {
  TCustomForm* form = Form();
  return form ? form->Handle() : nullptr;
}

// Attaching builds the peers first, as the root has none until then. Detaching touches only a form
// that has a widget.
void TMainMenu::FormMenuChanged(TCustomForm* Form, bool Attached) {
  if (!Form) return;
  if (!Attached) {
    if (Form->WidgetAllocated()) SetFormMenuBar(Form, nullptr);
    return;
  }
  TMenuItemPeer::Build(Items());
  SetFormMenuBar(Form, Items()->Peer()->MenuBar());
}

void TMainMenu::MenuChanged(TMenuItem* Item) {
  TMenu::MenuChanged(Item);
  TCustomForm* form = Form();
  if (!form || !form->WidgetAllocated() || !Items()->Peer()) return;
  // Items of the bar itself may change its height.
  if (Item == Items() || (Item && Item->Parent() == Items()))
    SetFormMenuBar(form, Items()->Peer()->MenuBar());
}

// ---- TPopupMenu -----------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) { PopupMenus().push_back(this); }

TPopupMenu::~TPopupMenu() {
  auto& menus = PopupMenus();
  menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
  CloseMenu();
}

HWND TPopupMenu::WindowHandle() const { return PopupListWindow(); }

void TPopupMenu::DoPopup(TObject* Sender) {
  if (OnPopup) OnPopup(Sender);
}

// OnPopup runs before Build, so items changed by the handler are in the menu shown. X is the left
// edge, middle or right edge by alignment: at 300 with a width of 120 the menu starts at 300, 240
// or 180. The call to popup() returns without waiting for a choice.
void TPopupMenu::Popup(int X, int Y) {
  popupPoint_ = {X, Y};
  DoPopup(this);
  PopupListWindow();  // commands need their window before the menu shows
  TMenuItemPeer::Build(Items());
  QMenu* menu = Items()->Peer()->SubMenu();
  QPoint at(X, Y);
  if (alignment_ != paLeft) {
    int width = menu->sizeHint().width();
    at.rx() -= alignment_ == paRight ? width : width / 2;
  }
  menu->popup(at);
}

// HasSubMenu() is tested because SubMenu() would otherwise create a menu just to hide it.
void TPopupMenu::CloseMenu() {
  if (Items()->Peer() && Items()->Peer()->HasSubMenu()) Items()->Peer()->SubMenu()->hide();
}

bool TPopupMenu::Showing() const {
  return Items()->Peer() && Items()->Peer()->HasSubMenu() &&
         Items()->Peer()->SubMenu()->isVisible();
}

}  // namespace vcl
