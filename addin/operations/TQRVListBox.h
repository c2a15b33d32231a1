#pragma once
// The add-in's list box, shared by the file list dialogs, the header list box, the execute log and
// the difference windows. Its rows can carry check boxes (clear, ticked or grey), can be disabled
// one by one and keep an object for their owner; its horizontal scroll range grows to the widest
// row ever added; and it reports its scrolling and wheel turns, so that a second list can follow
// it (ScrollQuietly and PerformQuietly hand such a message on without its being reported again).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vcl/ListBox.h"
#include "vcl/StdCtrls.h"

namespace qrv {

// A scroll or wheel message the list has just performed.
using TListMessageEvent = std::function<void(vcl::TObject* Sender, const vcl::TMessage& Message)>;

class TQRVListBox : public vcl::TCustomListBox {
  RTL_DECLARE_CLASS(TQRVListBox)
 public:
  explicit TQRVListBox(vcl::TComponent* AOwner = nullptr);
  ~TQRVListBox() override;

  // Rows show a check box column; changing it makes the window afresh.
  bool CheckBoxes() const { return checkBoxes_; }
  void SetCheckBoxes(bool Value);
  // A click on a clear box makes it grey instead of ticked.
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }
  // The number of ticked rows (grey ones do not count).
  int ChkCount() const;
  // The horizontal scroll range follows the widest row added; changing it makes the window afresh.
  bool HScrollBar() const { return hScrollBar_; }
  void SetHScrollBar(bool Value);

  // Row operations; a wrong index raises the list's index error. Setting a tick or a state does
  // nothing to a disabled row.
  bool Checked(int Index) const { return State(Index) == vcl::cbChecked; }
  void SetChecked(int Index, bool Value);
  vcl::TCheckBoxState State(int Index) const;
  void SetState(int Index, vcl::TCheckBoxState Value);
  bool ItemEnabled(int Index) const;
  void SetItemEnabled(int Index, bool Value);

  // Performs a message of another list without firing OnScroll or OnWheel for it.
  void ScrollQuietly(const vcl::TMessage& Message);
  vcl::LRESULT PerformQuietly(const vcl::TMessage& Message);

  // The system's check box size (its check box bitmap's width / 4 and height / 3), read once.
  static int CheckWidth();
  static int CheckHeight();
  // The check column: the box and 2 pixels.
  static int CheckColumnWidth() { return CheckWidth() + 2; }

  // The row's object is the owner's; the list keeps its own row record behind it.
  std::intptr_t GetItemData(int Index) const override;
  void SetItemData(int Index, std::intptr_t Data) override;

  vcl::TNotifyEvent OnClickCheck;  // after the user toggled a row (also a disabled one)
  TListMessageEvent OnScroll;      // after a horizontal or vertical scroll message
  TListMessageEvent OnWheel;       // after a mouse wheel message

 protected:
  // The check box, a disabled row's grey text, then the row as the base draws it (the owner's
  // draw event, or plain text) in the rest of the row.
  void DrawItem(int Index, const vcl::TRect& Rect, vcl::TOwnerDrawState State) override;
  int InsertString(int Index, const std::string& Text) override;
  void DeleteString(int Index) override;
  void ResetContent() override;
  void WndProc(vcl::TMessage& Message) override;
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void KeyPress(char32_t& Key) override;
  void Resize() override;
  // A new window takes back the states saved when the old one went.
  void InitializeWidget() override;
  void DestroyWidget() override;
  // Fires OnClickCheck.
  virtual void ClickCheck();

 private:
  struct TRowRecord {
    std::intptr_t Object = 0;
    vcl::TCheckBoxState State = vcl::cbUnchecked;
    bool Enabled = true;
  };
  TRowRecord* RecordOf(int Index) const;  // nullptr until the row's object or state is set
  TRowRecord& RecordNeeded(int Index);
  void FreeRecord(int Index);
  void ToggleClickCheck(int Index);
  void DrawCheck(const vcl::TRect& Column, vcl::TCheckBoxState State);

  bool checkBoxes_ = false;
  bool allowGrayed_ = false;
  bool hScrollBar_ = false;
  int widestRow_ = 0;
  std::unordered_map<const TRowRecord*, std::unique_ptr<TRowRecord>> records_;
  // The row states while the window is made afresh.
  std::vector<vcl::TCheckBoxState> savedStates_;
  bool statesSaved_ = false;
};

}  // namespace qrv
