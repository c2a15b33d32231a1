#pragma once
// The list and the choice box of the class library's own file and folder dialogs (private).

#include <string>
#include <vector>

#include "vcl/Controls.h"

namespace vcl {

// A list of texts (Qt list widget): one or several selected, double click or Enter activates.
class TDialogList : public TWinControl {
  RTL_DECLARE_CLASS(TDialogList)
 public:
  explicit TDialogList(TComponent* AOwner = nullptr);
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> Items);
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int Index);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool Value);
  std::vector<int> SelectedIndexes() const;
  // Selection changed by the user.
  TNotifyEvent OnChange;
  // An item was double-clicked (or Enter pressed on it).
  TNotifyEvent OnActivate;

 protected:
  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS; }

 private:
  void Mirror();
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  bool multiSelect_ = false;
};

// A drop-down list of texts (Qt combo box).
class TDialogChoice : public TWinControl {
  RTL_DECLARE_CLASS(TDialogChoice)
 public:
  explicit TDialogChoice(TComponent* AOwner = nullptr);
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> Items);
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int Index);
  TNotifyEvent OnChange;

 protected:
  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS; }

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
};

}  // namespace vcl
