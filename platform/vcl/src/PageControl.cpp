/*
 * Implements a tabbed container on Qt: pages_ holds the sheets in order, activePage_ the one
 * shown, and a QTabBar mirrors the sheets whose tab is visible. Changes to the list, a caption or
 * a tab's visibility end in PagesChanged, which rebuilds the tabs and lays the sheets out again.
 * Changes of the active sheet go through SetActivePage and ShowActivePage, which raise neither
 * OnChanging nor OnChange. A click arrives in UserChoseTab, which asks CanChange first and calls
 * Change afterwards. Page indices count hidden tabs and tab indices skip them, so the two must not
 * be mixed.
 */
#include "vcl/PageControl.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

#include "WidgetPeer.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"

namespace vcl {

RTL_DEFINE_CLASS(TTabSheet, TWinControl)
RTL_DEFINE_CLASS(TPageControl, TWinControl)

namespace {
constexpr int DisplayMargin = 4;  // between the frame and the sheets
}  // namespace

// The widget: a tab bar along the top and a framed area below it where the sheets lie.
class TPageControlWidget : public QWidget {
 public:
  TPageControlWidget(TPageControl* Control, QWidget* Parent)
      : QWidget(Parent), control_(Control), tabs_(new QTabBar(this)) {
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    // Qt emits currentChanged for changes made by code as well as for clicks. The Updating test
    // drops the former, otherwise rebuilding the tabs would look like a user's choice and raise
    // OnChanging.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int Index) {
      if (control_->Peer() && control_->Peer()->Updating()) return;
      control_->UserChoseTab(Index);
    });
  }
  QTabBar* Tabs() const { return tabs_; }

  // Rebuilds the bar from nothing, in page order and without the hidden tabs, so a position in the
  // bar equals the sheet's TabIndex.
  void SyncTabs() {
    TWidgetUpdate guard(control_->Peer());
    while (tabs_->count() > 0) tabs_->removeTab(tabs_->count() - 1);
    for (TTabSheet* page : control_->pages_)
      if (page->TabVisible()) tabs_->addTab(QString::fromStdString(page->Caption()));
    tabs_->setCurrentIndex(control_->TabIndex());
    LayoutTabs();
  }

  void LayoutTabs() { tabs_->setGeometry(2, 0, std::max(0, width() - 4), control_->TabHeight()); }

 protected:
  void resizeEvent(QResizeEvent*) override { LayoutTabs(); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    int top = control_->TabHeight();
    QRect frame(0, top, width() - 1, height() - top - 1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(frame.topLeft(), frame.topRight());
    p.drawLine(frame.topLeft(), frame.bottomLeft());
    // The dark lines come after the light ones, so the top right and bottom left corners, which
    // both share, end up dark.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(frame.bottomLeft(), frame.bottomRight());
    p.drawLine(frame.topRight(), frame.bottomRight());
  }

 private:
  TPageControl* control_;
  QTabBar* tabs_;
};

namespace {
// Null until the peer exists and holds this kind of widget; callers then skip the tab bar, and
// InitializeWidget fills it later.
TPageControlWidget* WidgetOf(const TPageControl* Control) {
  return Control->Peer() ? dynamic_cast<TPageControlWidget*>(Control->Peer()->Widget()) : nullptr;
}
}  // namespace

// ---- TTabSheet ------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  SetVisible(false);  // the page control shows its active sheet
  TControlStyle style = ControlStyle();
  style.Include(csAcceptsControls);
  SetControlStyle(style);
}

// Leaves the list so that the control keeps no pointer to a dead sheet. If the control died first,
// it has already set pageControl_ to null.
TTabSheet::~TTabSheet() {
  if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value) { SetParent(Value); }

// Parent and page control change together. The sheet leaves its old control before the base call
// and joins the new one after it, so it already has its parent when InsertPage shows it. A parent
// that is no page control gives a null control, and the sheet just leaves.
void TTabSheet::SetParent(TWinControl* AParent) {
  auto* control = dynamic_cast<TPageControl*>(AParent);
  if (pageControl_ && pageControl_ != control) pageControl_->RemovePage(this);
  TWinControl::SetParent(AParent);
  if (control && pageControl_ != control) control->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  const auto& pages = pageControl_->pages_;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// Clamps to the list, so for A, B, C moving A to 9 means 2: erasing leaves B, C, and inserting at
// 2, now the end, gives B, C, A.
void TTabSheet::SetPageIndex(int Value) {
  if (!pageControl_) return;
  auto& pages = pageControl_->pages_;
  Value = std::clamp(Value, 0, static_cast<int>(pages.size()) - 1);
  pages.erase(pages.begin() + PageIndex());
  pages.insert(pages.begin() + Value, this);
  pageControl_->PagesChanged();
}

void TTabSheet::SetTabVisible(bool Value) {
  if (tabVisible_ == Value) return;
  tabVisible_ = Value;
  if (!pageControl_) return;
  if (!Value && pageControl_->activePage_ == this) {
    // tabVisible_ is already false here, so the search passes over this sheet and returns null
    // when no other tab is left.
    TTabSheet* next = pageControl_->FindNextPage(this, true, true);
    pageControl_->SetActivePage(next != this ? next : nullptr);
  } else if (Value && !pageControl_->activePage_) {
    pageControl_->SetActivePage(this);
  }
  pageControl_->PagesChanged();
}

// Counts the visible tabs before this one: with A, B (hidden), C, sheet C has tab index 1 but page
// index 2.
int TTabSheet::TabIndex() const {
  if (!pageControl_ || !tabVisible_) return -1;
  int index = 0;
  for (TTabSheet* page : pageControl_->pages_) {
    if (page == this) return index;
    if (page->tabVisible_) ++index;
  }
  return -1;
}

void TTabSheet::TextChanged() {
  TWinControl::TextChanged();
  if (pageControl_) pageControl_->PagesChanged();
}

void TTabSheet::VisibleChanged() {
  TWinControl::VisibleChanged();
  if (Visible()) {
    if (OnShow) OnShow(this);
  } else if (OnHide) {
    OnHide(this);
  }
}

// ---- TPageControl ---------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

// The back pointers are cleared first, so a sheet destroyed later does not call RemovePage on a
// control that is gone.
TPageControl::~TPageControl() {
  for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
  pages_.clear();
  activePage_ = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount())
    throw rtl::Exception("List index out of bounds (" + rtl::IntToStr(Index) + ")");
  return pages_[static_cast<std::size_t>(Index)];
}

void TPageControl::InsertPage(TTabSheet* Page) {
  pages_.push_back(Page);
  // Must precede SetActivePage, which ignores a sheet belonging to another control.
  Page->pageControl_ = this;
  // The first sheet with a tab shows until code chooses another.
  if (!activePage_ && Page->TabVisible())
    SetActivePage(Page);
  else
    Page->SetVisible(false);
  PagesChanged();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  // The successor is looked up before the erase, because the search starts from the sheet's own
  // position. It may wrap round to Page itself, which the test below rejects.
  TTabSheet* next = activePage_ == Page ? FindNextPage(Page, true, true) : activePage_;
  pages_.erase(std::remove(pages_.begin(), pages_.end(), Page), pages_.end());
  Page->pageControl_ = nullptr;
  if (activePage_ == Page) {
    activePage_ = nullptr;
    if (next != Page) SetActivePage(next);
  }
  if (!ComponentState().Contains(csDestroying)) PagesChanged();
}

void TPageControl::PagesChanged() {
  if (auto* w = WidgetOf(this)) w->SyncTabs();
  Realign();
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  if (Page && Page->pageControl_ != this) return;
  activePage_ = Page;
  ShowActivePage();
}

// An index out of range leaves no sheet active, whereas Pages throws for it.
void TPageControl::SetActivePageIndex(int Value) {
  SetActivePage(Value >= 0 && Value < PageCount() ? Pages(Value) : nullptr);
}

// The sheets get their bounds before one appears, and the new sheet is shown before the others are
// hidden, so there is no moment without a visible one.
void TPageControl::ShowActivePage() {
  Realign();
  if (activePage_) activePage_->SetVisible(true);
  for (TTabSheet* page : pages_)
    if (page != activePage_) page->SetVisible(false);
  if (activePage_) activePage_->BringToFront();
  if (auto* w = WidgetOf(this)) {
    TWidgetUpdate guard(Peer());
    w->Tabs()->setCurrentIndex(TabIndex());
  }
}

// Walks the list circularly and tries CurPage last, so it can return CurPage itself. An unknown
// CurPage starts one step outside: with 4 pages, forward starts at 3 and tries 0 first, backward
// starts at 0 and tries 3 first.
TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward,
                                      bool CheckTabVisible) const {
  int count = PageCount();
  if (count == 0) return nullptr;
  auto it = std::find(pages_.begin(), pages_.end(), CurPage);
  int start =
      it == pages_.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(it - pages_.begin());
  int i = start;
  for (int n = 0; n < count; ++n) {
    i = GoForward ? (i + 1) % count : (i + count - 1) % count;
    TTabSheet* page = pages_[static_cast<std::size_t>(i)];
    if (!CheckTabVisible || page->TabVisible()) return page;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward) {
  TTabSheet* next = FindNextPage(activePage_, GoForward, true);
  if (!next || next == activePage_ || !CanChange()) return;
  SetActivePage(next);
  Change();
}

void TPageControl::UserChoseTab(int TabIndex) {
  TTabSheet* target = nullptr;
  int index = 0;
  for (TTabSheet* page : pages_) {
    if (!page->TabVisible()) continue;
    if (index++ == TabIndex) target = page;
  }
  if (!target || target == activePage_) return;
  // Stays false unless CanChange completes and agrees. The bar has already moved to the clicked
  // tab by now, hence the step back on refusal.
  bool allowed = false;
  GuardedCall(this, [&] { allowed = CanChange(); });
  if (!allowed) {
    // Refused: the tab of the page still shown comes back.
    if (auto* w = WidgetOf(this)) {
      TWidgetUpdate guard(Peer());
      w->Tabs()->setCurrentIndex(this->TabIndex());
    }
    return;
  }
  SetActivePage(target);
  GuardedCall(this, [this] { Change(); });
}

// Without a handler the change is allowed; a handler refuses by setting its second argument to
// false.
bool TPageControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TPageControl::Change() {
  if (OnChange) OnChange(this);
}

int TPageControl::TabHeight() const {
  Application();  // font metrics need the Qt application
  return QFontMetrics(ToQFont(*Font())).height() + 10;
}

// The default size of 289 by 193 with a tab height of 26 gives 4, 30, 285, 189. The max calls keep
// right and bottom from falling below left and top in a tiny control.
void TPageControl::AdjustClientRect(TRect& Rect) const {
  Rect = {DisplayMargin, TabHeight() + DisplayMargin,
          std::max(DisplayMargin, Width() - DisplayMargin),
          std::max(TabHeight() + DisplayMargin, Height() - DisplayMargin)};
}

// Hidden sheets get the full area too, not just the active one.
void TPageControl::AlignControls(TControl* AControl, TRect& Rect) {
  for (TTabSheet* page : pages_) page->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
  TWinControl::AlignControls(AControl, Rect);
}

void TPageControl::CreateWidget(TWidgetPeer& Peer) {
  auto* w = new TPageControlWidget(this, Peer.ParentWidget());
  Peer.Attach(w);
  Peer.Watch(w->Tabs());
}

// Sheets added before the widget existed found no tab bar to update, so their tabs are made here.
void TPageControl::InitializeWidget() {
  TWinControl::InitializeWidget();
  if (auto* w = WidgetOf(this)) w->SyncTabs();
}

}  // namespace vcl
