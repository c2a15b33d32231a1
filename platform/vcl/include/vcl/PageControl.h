#pragma once
// The page control: tab sheets stacked in one place, one shown at a time, chosen by their tabs.
// A sheet whose tab is hidden (TabVisible off) keeps its page index but shows no tab.

#include <functional>
#include <vector>

#include "vcl/Controls.h"

namespace vcl {

class TPageControl;

class TTabSheet : public TWinControl {
  RTL_DECLARE_CLASS(TTabSheet)
 public:
  explicit TTabSheet(TComponent* AOwner = nullptr);
  ~TTabSheet() override;  // leaves its page control

  // Setting the page control also makes it the sheet's parent (and the other way round).
  TPageControl* PageControl() const { return pageControl_; }
  void SetPageControl(TPageControl* Value);
  void SetParent(TWinControl* AParent) override;
  int PageIndex() const;
  void SetPageIndex(int Value);
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool Value);
  // The position of the sheet's tab among the tabs shown; -1 when its tab is hidden.
  int TabIndex() const;

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

 protected:
  void TextChanged() override;  // the tab's caption
  void VisibleChanged() override;

 private:
  friend class TPageControl;
  TPageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
  RTL_DECLARE_CLASS(TPageControl)
 public:
  explicit TPageControl(TComponent* AOwner = nullptr);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int Index) const;  // raises rtl::Exception for a wrong index
  // The sheet shown, nullptr when there is none. Setting it by code fires no events.
  TTabSheet* ActivePage() const { return activePage_; }
  void SetActivePage(TTabSheet* Page);
  int ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }
  void SetActivePageIndex(int Value);
  // The index of the active page's tab among the tabs shown, -1 when none.
  int TabIndex() const { return activePage_ ? activePage_->TabIndex() : -1; }
  TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
  // Moves to the next (or previous) page with a tab as the user would: with the events.
  void SelectNextPage(bool GoForward);

  // Asked before the user moves to another tab; the change happens only when allowed.
  TTabChangingEvent OnChanging;
  // After the user moved to another tab.
  TNotifyEvent OnChange;

 protected:
  virtual bool CanChange();  // fires OnChanging
  virtual void Change();     // fires OnChange
  void AdjustClientRect(TRect& Rect) const override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;

 private:
  friend class TTabSheet;
  friend class TPageControlWidget;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void PagesChanged();
  void ShowActivePage();
  void UserChoseTab(int TabIndex);
  int TabHeight() const;

  std::vector<TTabSheet*> pages_;  // not owned (owners own)
  TTabSheet* activePage_ = nullptr;
};

}  // namespace vcl
