#pragma once
// Menus: menu items, the main menu of a form and pop-up menus.
//
// Every item has a command identifier, unique in the process while the item lives. Choosing an
// item (with the mouse, the keyboard or a short-cut) sends WM_COMMAND with that identifier to the
// menu's window: a form's main menu to the form, pop-up menus to the pop-up list window
// (PopupListWindow()); the window procedure finds the item by its command and clicks it. So a
// command message sent by code reaches the item exactly as a user's choice does.
//
// Items belong to their parent item: deleting a parent deletes its sub-items, deleting an item
// removes it from its parent, and Delete/Remove take an item out without deleting it (the caller
// then owns it). Captions "-" are separators; "&" marks the mnemonic. An item whose short-cut is
// set shows the short-cut's text beside its caption.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/ShortCuts.h"

namespace vcl {

class TMenu;
class TMenuItemPeer;  // private: the Qt action (and sub-menu) behind an item

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
enum TFindItemKind { fkCommand, fkHandle, fkShortCut };

class TMenuItem : public TComponent {
  RTL_DECLARE_CLASS(TMenuItem)
 public:
  explicit TMenuItem(TComponent* AOwner = nullptr);
  // Deletes the sub-items and leaves the parent item.
  ~TMenuItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  bool IsLine() const { return caption_ == "-"; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  // Checking a radio item unchecks the other radio items of its group among its siblings.
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool Value);
  BYTE GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(BYTE Value);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut Value);
  bool Default() const { return default_; }
  void SetDefault(bool Value);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& Value);
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int Value) { helpContext_ = Value; }
  TMenuBreak Break() const { return break_; }
  void SetBreak(TMenuBreak Value) { break_ = Value; }
  // The text the menu shows: the caption, then a tab and the short-cut's text when there is one.
  std::string DisplayText() const;

  // ---- Sub-items ----
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int Index) const;  // raises rtl::Exception for a wrong index
  TMenuItem* operator[](int Index) const { return Items(Index); }
  // Inserts Item (which must not be in a menu yet) at Index (0..Count). Raises EMenuError when
  // the item already has a parent or the index is wrong.
  void Insert(int Index, TMenuItem* Item);
  void Add(TMenuItem* Item) { Insert(Count(), Item); }
  // Takes the item at Index out of this item without deleting it.
  void Delete(int Index);
  void Remove(TMenuItem* Item);  // takes Item out; raises EMenuError when it is not a sub-item
  void Clear();                  // deletes every sub-item
  int IndexOf(const TMenuItem* Item) const;
  // The sub-item whose caption without "&" equals ACaption without "&" (case-insensitive).
  TMenuItem* Find(const std::string& ACaption) const;
  TMenuItem* Parent() const { return parent_; }
  int MenuIndex() const;  // position in the parent, -1 without one
  void SetMenuIndex(int Value);
  // The menu this item belongs to (through its parents), or nullptr.
  TMenu* GetParentMenu() const;

  // The identifier that WM_COMMAND carries for this item.
  WORD Command() const { return command_; }

  // Fires OnClick (for an item with sub-items: before the sub-menu opens).
  virtual void Click();
  // Opens the item's menu as the user's click on it does and leaves it open: OnClick fires, then
  // the drop-down shows (under the title for an item of a form's menu bar, beside the item for an
  // item of an open menu, with the item highlighted). An item without sub-items shows an empty
  // drop-down. False when the menu the item is in is not showing, or the item is hidden or
  // disabled. CloseMenus closes it again.
  bool DropDown();
  TNotifyEvent OnClick;

  TMenuItemPeer* Peer() const { return peer_.get(); }  // src/ only

 private:
  friend class TMenu;
  friend class TMenuItemPeer;
  void Changed();
  void SetParentMenu(TMenu* Menu);
  void UncheckRadioSiblings();

  std::string caption_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  bool radioItem_ = false;
  BYTE groupIndex_ = 0;
  TShortCut shortCut_ = 0;
  bool default_ = false;
  std::string hint_;
  int helpContext_ = 0;
  TMenuBreak break_ = mbNone;
  WORD command_ = 0;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;          // set on the root item of a menu
  std::vector<TMenuItem*> items_;  // owned
  std::unique_ptr<TMenuItemPeer> peer_;
};

// Raised for wrong menu operations ("Menu inserted twice", "Sub-menu is not in menu").
class EMenuError : public rtl::Exception {
  RTL_DECLARE_CLASS(EMenuError)
 public:
  using Exception::Exception;
};

class TMenu : public TMenuBase {
  RTL_DECLARE_CLASS(TMenu)
 public:
  explicit TMenu(TComponent* AOwner = nullptr);
  ~TMenu() override;

  // The invisible root item; the menu's entries are its sub-items.
  TMenuItem* Items() const { return items_.get(); }
  // Searches the whole menu; fkHandle is not supported (nullptr).
  TMenuItem* FindItem(int Value, TFindItemKind Kind) const;

  bool DispatchCommand(WORD Command) override;
  // Clicks the parents of the matching item (so they can update it), then the item when it is
  // enabled. True when an item has the short-cut.
  bool IsShortCut(WORD Key, TShiftState Shift) override;

  // The window WM_COMMAND goes to when an item is chosen.
  virtual HWND WindowHandle() const = 0;

 protected:
  // An item of this menu changed (caption, state, sub-items).
  virtual void MenuChanged(TMenuItem* Item);

 private:
  friend class TMenuItem;
  std::unique_ptr<TMenuItem> items_;
};

// The menu bar of a form: assign it with Form->SetMenu(MainMenu).
class TMainMenu : public TMenu {
  RTL_DECLARE_CLASS(TMainMenu)
 public:
  explicit TMainMenu(TComponent* AOwner = nullptr);
  ~TMainMenu() override;              // leaves the form whose menu it is
  void Popup(int X, int Y) override;  // main menus do not pop up: does nothing
  // The form whose Menu this is (looked up among the screen's forms); nullptr when none.
  TCustomForm* Form() const;
  HWND WindowHandle() const override;
  // Puts the menu bar into the form's window, or takes it away.
  void FormMenuChanged(TCustomForm* Form, bool Attached) override;

 protected:
  void MenuChanged(TMenuItem* Item) override;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TMenu {
  RTL_DECLARE_CLASS(TPopupMenu)
 public:
  explicit TPopupMenu(TComponent* AOwner = nullptr);
  ~TPopupMenu() override;
  // Fires OnPopup, then shows the menu with its top-left corner (for paLeft) at the screen
  // position and returns; the chosen item's command arrives as WM_COMMAND later.
  void Popup(int X, int Y) override;
  // Closes the menu if it is showing.
  void CloseMenu();
  bool Showing() const;
  TPoint PopupPoint() const { return popupPoint_; }
  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool Value) { autoPopup_ = Value; }
  TPopupAlignment Alignment() const { return alignment_; }
  void SetAlignment(TPopupAlignment Value) { alignment_ = Value; }
  HWND WindowHandle() const override;
  TNotifyEvent OnPopup;

 protected:
  virtual void DoPopup(TObject* Sender);  // fires OnPopup

 private:
  TPoint popupPoint_;
  bool autoPopup_ = true;
  TPopupAlignment alignment_ = paLeft;
};

// The hidden window that receives the commands of every pop-up menu and clicks their items.
HWND PopupListWindow();

// Closes every open drop-down and pop-up menu.
void CloseMenus();

// A new item in the style of the original NewItem/NewLine helpers (owner nullptr).
TMenuItem* NewItem(const std::string& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                   TNotifyEvent AOnClick, int AHelpContext, const std::string& AName);
TMenuItem* NewLine();

}  // namespace vcl
