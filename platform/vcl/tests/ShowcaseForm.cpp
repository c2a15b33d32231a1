/*
 * Builds a form that shows the library's menus, lists, edits and other controls with fixed sample
 * content, all of it in the constructor. Small helpers create each control or menu item, name it,
 * and hand it to the form as owner, so nothing here is deleted by hand. The order matters: the
 * menus and the image list come first because later controls refer to them, and the aligned bars
 * come before the page control that fills the rest. Event handlers capture the form and work on
 * its fields, so they rely on it being alive when they run.
 */
#include "ShowcaseForm.h"

#include <string>

namespace vcl::showcase {

RTL_DEFINE_CLASS(TFrmShowcase, TForm)

namespace {

// A plain aggregate, so that a call to Make can give the place as four numbers in braces.
struct TPlace {
  int Left, Top, Width, Height;
};

// Creates a control owned by the form but shown inside Parent, which may be a panel, a sheet or a
// group box. The parent is set last, so the control joins its container with its name, bounds and
// alignment already in place. T cannot be deduced and must be named in the call.
template <typename T>
T* Make(TFrmShowcase* Form, TWinControl* Parent, const std::string& Name, TPlace At,
        TAlign Align = alNone) {
  auto* control = new T(Form);
  control->SetName(Name);
  control->SetBounds(At.Left, At.Top, At.Width, At.Height);
  control->SetAlign(Align);
  control->SetParent(Parent);
  return control;
}

// Takes the new item's owner from the menu that Parent belongs to, so Parent must already be part
// of a menu that has an owner. The item is returned so that the caller can add a handler or
// children.
TMenuItem* AddItem(TMenuItem* Parent, const std::string& Name, const std::string& Caption,
                   TShortCut ShortCut = scNone) {
  auto* item = new TMenuItem(Parent->GetParentMenu()->Owner());
  item->SetName(Name);
  item->SetCaption(Caption);
  item->SetShortCut(ShortCut);
  Parent->Add(item);
  return item;
}

// A small square picture in a colour with a dark frame.
void PaintSquare(TBitmap& Picture, TColor Color) {
  // The size comes first, since there is no area to paint before it. Both calls paint with the
  // brush, which is why its colour changes in between. The frame sits two pixels in and leaves a
  // border of the main colour around it.
  Picture.SetSize(16, 16);
  Picture.Canvas()->Brush()->SetColor(Color);
  Picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
  Picture.Canvas()->Brush()->SetColor(clNavy);
  Picture.Canvas()->FrameRect(Rect(2, 2, 14, 14));
}

}  // namespace

TFrmShowcase::TFrmShowcase(TComponent* AOwner) : TForm(AOwner) {
  SetName("FrmShowcase");
  SetCaption("Class Library Showcase");
  SetBounds(40, 40, 640, 480);
  SetPosition(poScreenCenter);

  // ---- Menus ----
  mnuMain = new TMainMenu(this);
  mnuMain->SetName("mnuMain");
  TMenuItem* file = AddItem(mnuMain->Items(), "mnuFile", "&File");
  mnuFileOpen = AddItem(file, "mnuFileOpen", "&Open...", ShortCut('O', {ssCtrl}));
  AddItem(file, "mnuFileSep1", "-");
  AddItem(file, "mnuFileClose", "&Close")->OnClick = [this](TObject*) { Close(); };
  TMenuItem* view = AddItem(mnuMain->Items(), "mnuView", "&View");
  mnuViewNames = AddItem(view, "mnuViewNames", "&Names");
  mnuViewDetails = AddItem(view, "mnuViewDetails", "&Details");
  // Radio items with the same group index exclude each other, so checking one clears the other.
  // The handler captures the item pointer by value because the loop variable is gone by the time
  // of a click.
  for (TMenuItem* item : {mnuViewNames, mnuViewDetails}) {
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
    item->OnClick = [item](TObject*) { item->SetChecked(true); };
  }
  mnuViewDetails->SetChecked(true);
  AddItem(view, "mnuViewRefresh", "&Refresh", ShortCut(VK_F5, {}));
  AddItem(mnuMain->Items(), "mnuHelp", "&Help");
  SetMenu(mnuMain);

  pmnuFiles = new TPopupMenu(this);
  pmnuFiles->SetName("pmnuFiles");
  AddItem(pmnuFiles->Items(), "pmnuView", "&View...");
  AddItem(pmnuFiles->Items(), "pmnuSep", "-");
  AddItem(pmnuFiles->Items(), "pmnuDelete", "&Delete...", ShortCut(VK_DELETE, {}));

  imglFiles = new TImageList(this);
  imglFiles->SetName("imglFiles");
  // The order fixes the image indexes used below: 0 lime, 1 yellow, 2 red, 3 aqua.
  for (TColor c : {clLime, clYellow, clRed, clAqua}) {
    TBitmap picture;
    PaintSquare(picture, c);
    imglFiles->Add(&picture);
  }

  // ---- Bottom: status bar and buttons ----
  sbarStatus = Make<TStatusBar>(this, this, "sbarStatus", {0, 440, 640, 19}, alBottom);
  // The first entry spells out the pair so that the bare braces after it can take its type.
  for (auto [text, width] : {std::pair{"Ready", 160}, {"", 140}, {"3 files", 100}}) {
    TStatusPanel* panel = sbarStatus->Panels()->Add();
    panel->SetText(text);
    panel->SetWidth(width);
  }
  // Only this panel is painted by the handler below; the others draw their own text.
  sbarStatus->Panels()->Items(DrawnPanel)->SetStyle(psOwnerDraw);
  sbarStatus->Panels()->Items(2)->SetAlignment(taCenter);
  sbarStatus->OnDrawPanel = [](TStatusBar* Bar, TStatusPanel*, const TRect& R) {
    Bar->Canvas()->Font()->SetColor(MarkColor);
    Bar->Canvas()->Font()->SetStyle({fsBold});
    // A clear brush lets the text stand on the panel's background without a filled box behind it.
    Bar->Canvas()->Brush()->SetStyle(bsClear);
    Bar->Canvas()->TextOut(R.Left + 2, R.Top + 1, "Checked Out");
  };

  pnlButtons = Make<TPanel>(this, this, "pnlButtons", {0, 400, 640, 36}, alBottom);
  pnlButtons->SetBevelOuter(bvNone);
  btnOK = Make<TButton>(this, pnlButtons, "btnOK", {464, 6, 80, 25});
  btnOK->SetCaption("O&K");
  // Enter presses this button and Esc the Cancel button. Their modal results close the form when
  // it is shown modally.
  btnOK->SetDefault(true);
  btnOK->SetModalResult(mrOk);
  btnCancel = Make<TButton>(this, pnlButtons, "btnCancel", {552, 6, 80, 25});
  btnCancel->SetCaption("Cancel");
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);

  // ---- Top: tool bar ----
  pnlTop = Make<TPanel>(this, this, "pnlTop", {0, 0, 640, 32}, alTop);
  btnGet = Make<TSpeedButton>(this, pnlTop, "btnGet", {4, 4, 24, 24});
  btnGet->SetFlat(true);
  // Kept until the end of the constructor, because the picture on the edits page is taken from it
  // too.
  TBitmap glyph;
  PaintSquare(glyph, clLime);
  btnGet->SetGlyph(&glyph);
  btnGet->SetHint("Get latest version");
  btnGet->SetShowHint(true);
  lblTitle = Make<TLabel>(this, pnlTop, "lblTitle", {36, 9, 200, 16});
  lblTitle->SetCaption("&Short-cut:");
  hkShortCut = Make<THotKey>(this, pnlTop, "hkShortCut", {120, 5, 120, 22});
  hkShortCut->SetHotKey(ShortCut('G', {ssCtrl}));
  // The mnemonic in the label moves the focus to the hot-key control, which therefore has to exist
  // first.
  lblTitle->SetFocusControl(hkShortCut);

  // ---- Left: project tree and splitter ----
  tvProjects = Make<TTreeView>(this, this, "tvProjects", {0, 0, 160, 200}, alLeft);
  tvProjects->SetImages(imglFiles);
  tvProjects->SetRightClickSelect(true);
  tvProjects->SetHideSelection(false);
  TTreeNode* root = tvProjects->Items()->Add(nullptr, "/");
  for (const char* name : {"Common", "Project", "Tools"}) {
    TTreeNode* node = tvProjects->Items()->AddChild(root, name);
    node->SetImageIndex(0);
    // A node shows the lime picture normally and the aqua one while it is selected.
    node->SetSelectedIndex(3);
  }
  TTreeNode* lazy = tvProjects->Items()->AddChild(root, "Archive");
  lazy->SetHasChildren(true);  // its children come when it opens
  // Adds the children on the first opening only: afterwards Count is 2 and the test fails, so they
  // are not added twice. The root is expanded after this handler is set, but it already has four
  // children and passes through untouched.
  tvProjects->OnExpanding = [this](TObject*, TTreeNode* Node, bool&) {
    if (Node->Count() == 0 && Node->HasChildren())
      for (const char* name : {"1998", "1999"}) tvProjects->Items()->AddChild(Node, name);
  };
  // Opens the root alone, so Archive stays closed and unfilled. Item(1) below is "Project".
  root->Expand(false);
  tvProjects->SetSelected(root->Item(1));
  // Starts at 160, the tree's width, so that it lies against the tree's right edge. With its own
  // width of 4 the pages begin at 164.
  Splitter = Make<TSplitter>(this, this, "Splitter", {160, 0, 4, 200}, alLeft);

  // ---- Client: pages ----
  pgcMain = Make<TPageControl>(this, this, "pgcMain", {164, 32, 476, 393}, alClient);
  tabLists = new TTabSheet(this);
  tabLists->SetName("tabLists");
  tabLists->SetCaption("&Lists");
  tabLists->SetPageControl(pgcMain);
  tabEdits = new TTabSheet(this);
  tabEdits->SetName("tabEdits");
  tabEdits->SetCaption("&Edits");
  tabEdits->SetPageControl(pgcMain);
  tabHidden = new TTabSheet(this);
  tabHidden->SetName("tabHidden");
  tabHidden->SetCaption("Hidden");
  tabHidden->SetPageControl(pgcMain);
  // The sheet remains the third page of the control and only loses its tab.
  tabHidden->SetTabVisible(false);

  // The lists page: a header over an owner-drawn list box, and a list view in report style.
  hdrFiles = Make<THeaderControl>(this, tabLists, "hdrFiles", {0, 0, 200, 18}, alNone);
  // The sections add up to 18 + 110 + 72 = 200, the width of the header and of the list box under
  // it, so they line up with the rows.
  for (auto [text, width] : {std::pair{"", 18}, {"Name", 110}, {"Status", 72}}) {
    THeaderSection* section = hdrFiles->Sections()->Add();
    section->SetText(text);
    section->SetWidth(width);
  }
  // Keeps the user from widening the narrow picture column.
  hdrFiles->Sections()->Items(0)->SetMaxWidth(18);
  lbFiles = Make<TListBox>(this, tabLists, "lbFiles", {0, 18, 200, 150});
  lbFiles->SetStyle(lbOwnerDrawFixed);
  // As high as the 16-pixel pictures that the handler draws into each row.
  lbFiles->SetItemHeight(16);
  lbFiles->SetMultiSelect(true);
  for (const char* name : {"Main.pas", "Conflict.pas", "Unit2.dfm", "Project1.dpr", "About.pas"})
    lbFiles->Items()->Add(name);
  lbFiles->OnDrawItem = [this](TWinControl*, int Index, const TRect& R, TOwnerDrawState State) {
    TCanvas* c = lbFiles->Canvas();
    // The mark gives way to the selection: a selected row keeps the brush colour it came with. The
    // whole row is filled before the picture and the text, which would otherwise be painted over.
    if (Index == MarkedRow && !State.Contains(odSelected)) c->Brush()->SetColor(MarkColor);
    c->FillRect(R);
    // The pictures repeat when the rows outnumber them: with four pictures, row 4 (About.pas)
    // shows picture 0 again.
    imglFiles->Draw(c, R.Left + 1, R.Top, Index % imglFiles->Count());
    c->Brush()->SetStyle(bsClear);
    c->TextOut(R.Left + 20, R.Top + 1, lbFiles->Items()->Get(Index));
  };
  // The height 168 is the header's 18 plus the list box's 150, so both sides of the page end
  // level.
  lvHistory = Make<TListView>(this, tabLists, "lvHistory", {206, 0, 260, 168});
  lvHistory->SetViewStyle(vsReport);
  lvHistory->SetRowSelect(true);
  lvHistory->SetMultiSelect(true);
  lvHistory->SetHideSelection(false);
  lvHistory->SetReadOnly(true);
  lvHistory->SetSmallImages(imglFiles);
  lvHistory->SetPopupMenu(pmnuFiles);
  for (auto [caption, width] : {std::pair{"Version", 60}, {"User", 65}, {"Action", 120}}) {
    TListColumn* column = lvHistory->Columns()->Add();
    column->SetCaption(caption);
    column->SetWidth(width);
  }
  struct TRow {
    const char* Version;
    const char* User;
    const char* Action;
  };
  for (TRow r : {TRow{"3", "anna", "Checked in $/Project"},
                 {"2", "ben", "Labeled Release 1"},
                 {"1", "anna", "Created"}}) {
    TListItem* item = lvHistory->Items()->Add();
    // The caption fills the first column and the sub-items the following ones in the order they
    // are added, so User must come before Action.
    item->SetCaption(r.Version);
    item->SubItems()->Add(r.User);
    item->SubItems()->Add(r.Action);
    // The item is already in the list, so its index is valid; the middle row, the labelled
    // version, gets the aqua picture.
    item->SetImageIndex(item->Index() == 1 ? 3 : 0);
  }
  lvHistory->Items()->Item(0)->SetSelected(true);

  // The edits page: the simple controls in a group box, with a bevel and a picture.
  grpEdits = Make<TGroupBox>(this, tabEdits, "grpEdits", {8, 8, 300, 300});
  grpEdits->SetCaption("Check In");
  lblName = Make<TLabel>(this, grpEdits, "lblName", {12, 22, 80, 16});
  lblName->SetCaption("&Name:");
  edName = Make<TEdit>(this, grpEdits, "edName", {96, 20, 190, 21});
  edName->SetText("Main.pas");
  lblName->SetFocusControl(edName);
  edPassword = Make<TEdit>(this, grpEdits, "edPassword", {96, 46, 190, 21});
  edPassword->SetPasswordChar(U'*');
  edPassword->SetText("secret");
  edReadOnly = Make<TEdit>(this, grpEdits, "edReadOnly", {96, 72, 190, 21});
  edReadOnly->SetReadOnly(true);
  edReadOnly->SetColor(clBtnFace);
  edReadOnly->SetText("$/Project/Main.pas");
  memComment = Make<TMemo>(this, grpEdits, "memComment", {12, 100, 274, 60});
  memComment->Lines()->Add("First line of the comment");
  memComment->Lines()->Add("Second line");
  chkbKeep = Make<TCheckBox>(this, grpEdits, "chkbKeep", {12, 168, 200, 17});
  chkbKeep->SetCaption("&Keep checked out");
  chkbKeep->SetAllowGrayed(true);
  chkbKeep->SetState(cbGrayed);
  // The two radio buttons share the group box as parent, and so only one of them can be checked.
  rbFirst = Make<TRadioButton>(this, grpEdits, "rbFirst", {12, 190, 120, 17});
  rbFirst->SetCaption("&Recursive");
  rbFirst->SetChecked(true);
  rbSecond = Make<TRadioButton>(this, grpEdits, "rbSecond", {140, 190, 120, 17});
  rbSecond->SetCaption("&Flat");
  cboxPick = Make<TComboBox>(this, grpEdits, "cboxPick", {12, 214, 130, 21});
  cboxPick->SetStyle(csDropDownList);
  for (const char* s : {"Get", "Check Out", "Check In", "Undo Check Out"})
    cboxPick->Items()->Add(s);
  // The index refers to the items just added and selects "Check Out". This box takes only entries
  // from its list, while the next one accepts free text such as "*.pas;*.dfm", which its list does
  // not hold.
  cboxPick->SetItemIndex(1);
  cboxEdit = Make<TComboBox>(this, grpEdits, "cboxEdit", {150, 214, 136, 21});
  cboxEdit->SetStyle(csDropDown);
  for (const char* s : {"*.pas", "*.dfm", "*.dpr"}) cboxEdit->Items()->Add(s);
  cboxEdit->SetText("*.pas;*.dfm");
  // Two pixels wide with only the left line drawn, this serves as a vertical divider 8 pixels to
  // the right of the group box.
  Bevel = Make<TBevel>(this, tabEdits, "Bevel", {316, 8, 2, 300});
  Bevel->SetShape(bsLeftLine);
  imgLogo = Make<TImage>(this, tabEdits, "imgLogo", {330, 12, 32, 32});
  imgLogo->Picture()->Bitmap()->Assign(&glyph);
  // The picture is 16 pixels square and the control 32, so it is shown at twice its size.
  imgLogo->SetStretch(true);

  tmrRefresh = new TTimer(this);
  tmrRefresh->SetName("tmrRefresh");
  // Switched off before the interval is set, so no tick comes until something enables it.
  tmrRefresh->SetEnabled(false);
  tmrRefresh->SetInterval(1000);

  // Set at the end, when the sheets and their controls are complete, so the form opens on the
  // lists page.
  pgcMain->SetActivePage(tabLists);
}

}  // namespace vcl::showcase
