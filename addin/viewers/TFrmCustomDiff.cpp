/*
 * Builds the common window of the difference views and keeps its two panes aligned. Handlers set
 * in the constructor send scrolling and wheel turns straight to the other pane, while clicks,
 * presses and drags go through PaneSelected to SelectLine. Buttons and keys end in the same
 * NextDifference and PrevDifference, which a derived class supplies. A resize runs ArrangePanes;
 * EqualizeExtents has to be called once both panes have their scroll widths.
 */
#include "addin/viewers/TFrmCustomDiff.h"

#include <algorithm>

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TFrmCustomDiff, TQRVForm)

namespace {

// The pictures of the navigation buttons: a triangle pointing up or down.
void PaintUp(vcl::TCanvas& canvas) { canvas.Polygon({{3, 11}, {12, 11}, {7, 4}}); }
void PaintDown(vcl::TCanvas& canvas) { canvas.Polygon({{3, 5}, {12, 5}, {7, 12}}); }

TQRVListBox* MakePane(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                      vcl::TAlign align) {
  auto* pane = new TQRVListBox(owner);
  pane->SetName(name);
  pane->SetParent(parent);
  pane->SetAlign(align);
  pane->SetStyle(vcl::lbVirtual);
  pane->SetHScrollBar(true);
  pane->Font()->SetName("Courier New");
  return pane;
}

}  // namespace

TFrmCustomDiff::TFrmCustomDiff(vcl::TComponent* AOwner) : TQRVForm(AOwner) {
  SetName("FrmCustomDiff");
  SetCaption("Difference Viewer");
  SetBorderIcons({vcl::biSystemMenu, vcl::biMaximize});
  // Lets the form see F6, F7 and Esc before the focused pane does.
  SetKeyPreview(true);
  SetShowHint(true);
  SetBounds(100, 80, 760, 480);

  PanelToolBar = new vcl::TPanel(this);
  PanelToolBar->SetName("PanelToolBar");
  PanelToolBar->SetParent(this);
  PanelToolBar->SetAlign(vcl::alTop);
  PanelToolBar->SetHeight(31);
  PanelToolBar->SetCaption("");
  btnPrevDiff = AddToolButton("btnPrevDiff", "Previous Difference (F6)", 4, PaintUp);
  btnNextDiff = AddToolButton("btnNextDiff", "Next Difference (F7)", 29, PaintDown);
  btnPrevDiff->OnClick = [this](vcl::TObject*) { PrevDifference(); };
  btnNextDiff->OnClick = [this](vcl::TObject*) { NextDifference(); };

  StatusBar = new vcl::TStatusBar(this);
  StatusBar->SetName("StatusBar");
  StatusBar->SetParent(this);
  StatusBar->SetAlign(vcl::alBottom);

  pnlLists = new vcl::TPanel(this);
  pnlLists->SetName("pnlLists");
  pnlLists->SetParent(this);
  pnlLists->SetAlign(vcl::alClient);
  pnlLists->SetCaption("");
  pnlLists->SetBevelOuter(vcl::bvNone);

  stbarFileNames = new vcl::TStatusBar(this);
  stbarFileNames->SetName("stbarFileNames");
  stbarFileNames->SetParent(pnlLists);
  stbarFileNames->SetAlign(vcl::alTop);
  stbarFileNames->SetSizeGrip(false);
  // ArrangePanes addresses these two panels as items 0 and 1.
  stbarFileNames->Panels()->Add();
  stbarFileNames->Panels()->Add();

  lbLeftPane = MakePane(this, pnlLists, "lbLeftPane", vcl::alLeft);
  lbRightPane = MakePane(this, pnlLists, "lbRightPane", vcl::alRight);
  for (auto [from, to] : {std::pair{lbLeftPane, lbRightPane}, std::pair{lbRightPane, lbLeftPane}}) {
    TQRVListBox* other = to;
    from->OnScroll = [other](vcl::TObject*, const vcl::TMessage& Message) {
      other->ScrollQuietly(Message);
    };
    from->OnWheel = [other](vcl::TObject*, const vcl::TMessage& Message) {
      other->PerformQuietly(Message);
    };
    from->OnClick = [this, from, other](vcl::TObject*) { PaneSelected(from, other); };
    from->OnMouseDown = [this, from, other](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int,
                                            int) { PaneSelected(from, other); };
    from->OnMouseMove = [this, from, other](vcl::TObject*, vcl::TShiftState Shift, int, int) {
      if (Shift.Contains(vcl::ssLeft)) PaneSelected(from, other);
    };
  }

  OnKeyDown = [this](vcl::TObject*, vcl::WORD& Key, vcl::TShiftState Shift) {
    FormKeyDown(Key, Shift);
  };
  // Assigned after the controls exist: ArrangePanes uses the title bar and both panes, which would
  // still be null if a resize during construction reached it.
  OnResize = [this](vcl::TObject*) { ArrangePanes(); };
}

vcl::TSpeedButton* TFrmCustomDiff::AddToolButton(const char* Name, const char* Hint, int Left,
                                                 void (*Paint)(vcl::TCanvas& Canvas)) {
  auto* button = new vcl::TSpeedButton(this);
  button->SetName(Name);
  button->SetParent(PanelToolBar);
  button->SetBounds(Left, 3, 25, 25);
  button->SetFlat(true);
  button->SetHint(Hint);
  vcl::TBitmap glyph(16, 16);
  vcl::TCanvas& canvas = *glyph.Canvas();
  // By default the VCL takes a bitmap's transparent colour from its bottom-left pixel. The
  // triangles stay within x 3 to 12 and y 4 to 12, so that corner remains fuchsia; a new Paint
  // function must leave it free too.
  canvas.Brush()->SetColor(vcl::clFuchsia);
  canvas.FillRect({0, 0, 16, 16});
  canvas.Brush()->SetColor(vcl::clNavy);
  canvas.Pen()->SetColor(vcl::clNavy);
  Paint(canvas);
  glyph.SetTransparent(true);
  button->SetGlyph(&glyph);
  return button;
}

void TFrmCustomDiff::SelectLine(int Row) {
  lbLeftPane->SetItemIndex(Row);
  lbRightPane->SetItemIndex(Row);
}

void TFrmCustomDiff::PaneSelected(TQRVListBox* From, TQRVListBox* To) {
  SelectLine(From->ItemIndex());
  // Comes after the selection, since selecting a row can scroll a list box to show it. With row 52
  // selected and row 40 on top in From, To ends with the same two values.
  To->SetTopIndex(From->TopIndex());
}

void TFrmCustomDiff::FormKeyDown(vcl::WORD& Key, vcl::TShiftState Shift) {
  // Drops mouse buttons from the set, so F7 with the left button held still counts as plain F7.
  // Ctrl+F7 matches no branch and keeps its key value.
  const vcl::TShiftState keys = Shift * vcl::TShiftState{vcl::ssShift, vcl::ssAlt, vcl::ssCtrl};
  if (Key == vcl::VK_F7 && keys.Empty()) {
    NextDifference();
  } else if (Key == vcl::VK_F7 && keys == vcl::TShiftState{vcl::ssShift}) {
    PrevDifference();
  } else if (Key == vcl::VK_F6) {
    PrevDifference();
  } else if (Key == vcl::VK_ESCAPE) {
    Close();
  } else {
    return;
  }
  // A zero key tells the VCL that it has been handled, so the focused control does not act on it
  // as well.
  Key = 0;
}

void TFrmCustomDiff::ArrangePanes() {
  // A bar of 760 pixels gives title panels of 380 and panes of 379, which leaves 2 pixels between
  // the panes.
  const int half = stbarFileNames->Width() / 2;
  stbarFileNames->Panels()->Items(0)->SetWidth(half);
  stbarFileNames->Panels()->Items(1)->SetWidth(half);
  lbLeftPane->SetWidth(half - 1);
  lbRightPane->SetWidth(half - 1);
}

// Equal extents give both horizontal scroll bars the same range, so a position handed from one
// pane to the other means the same column: 900 and 1200 become 1200 in both.
void TFrmCustomDiff::EqualizeExtents() {
  const int extent = std::max(lbLeftPane->ScrollWidth(), lbRightPane->ScrollWidth());
  lbLeftPane->SetScrollWidth(extent);
  lbRightPane->SetScrollWidth(extent);
}

}  // namespace qrv
