#pragma once
// The combo box: a drop-down list of entries (each with an object), either pick-only
// (csDropDownList) or with an edit field the user can type into (csDropDown).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rtl/StringList.h"
#include "vcl/Controls.h"

namespace vcl {

// The notification code in HiWord(WParam) of WM_COMMAND when the user picked an entry.
constexpr WORD CBN_SELCHANGE = 1;

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox : public TWinControl {
  RTL_DECLARE_CLASS(TCustomComboBox)
 public:
  explicit TCustomComboBox(TComponent* AOwner = nullptr);
  ~TCustomComboBox() override;

  // The entries; an entry's object is kept with it.
  rtl::TStrings* Items() const { return items_.get(); }
  void SetItems(const rtl::TStrings* Value);
  void Clear();  // removes the entries and the text

  // csDropDown and csSimple have an edit field; the other styles only pick entries.
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle Value);
  bool HasEditField() const { return style_ == csDropDown || style_ == csSimple; }
  bool Sorted() const { return sorted_; }
  void SetSorted(bool Value);
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int Value);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int Value);

  // The chosen entry, -1 when none (or when the typed text is not an entry's). Setting it shows
  // the entry's text; it does not fire OnChange.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int Value);

  // ---- The edit field (the text is Text()) ----
  int SelStart() const { return selStart_; }
  void SetSelStart(int Value);
  int SelLength() const { return selLength_; }
  void SetSelLength(int Value);
  std::string SelText() const;
  void SelectAll();

  // ---- The list ----
  bool DroppedDown() const;
  void SetDroppedDown(bool Value);

  // After the user changed the text or picked an entry (not after changes made by code).
  TNotifyEvent OnChange;
  // Before the list drops down: the handler may still fill the entries.
  TNotifyEvent OnDropDown;

 protected:
  virtual void Change();    // fires OnChange
  virtual void DropDown();  // fires OnDropDown

  // CN_COMMAND with CBN_SELCHANGE (the parent's WM_COMMAND reflected): the chosen entry is the
  // user's pick, as after a click in the list.
  void WndProc(TMessage& Message) override;
  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;
  void TextChanged() override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

 private:
  friend class TComboBoxStrings;
  friend class TComboBoxWidget;
  struct TEntry {
    std::string Text;
    TObject* Object = nullptr;
  };
  void CheckIndex(int Index) const;
  int InsertEntry(int Index, const std::string& Text);
  void RemoveEntry(int Index);
  void RemoveAllEntries();
  void MirrorEntries();
  void MirrorStyle();
  void MirrorSelection();
  void StoreText(const std::string& Value);
  // Qt signal handlers (user actions).
  void UserPicked(int Index);
  void UserEdited(const std::string& Text);
  void UserSelectionMoved(int Start, int Length);

  std::unique_ptr<rtl::TStrings> items_;
  std::vector<TEntry> entries_;
  TComboBoxStyle style_ = csDropDown;
  bool sorted_ = false;
  int dropDownCount_ = 8;
  int maxLength_ = 0;
  int itemIndex_ = -1;
  int selStart_ = 0;
  int selLength_ = 0;
  bool storingText_ = false;
};

class TComboBox : public TCustomComboBox {
  RTL_DECLARE_CLASS(TComboBox)
 public:
  explicit TComboBox(TComponent* AOwner = nullptr);
};

}  // namespace vcl
