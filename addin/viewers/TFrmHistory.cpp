/*
 * Lists a set of files on the left and the SourceSafe versions of the selected file on the right,
 * and views, fetches or compares the versions picked there. SetHistoryFiles must run before
 * SelectFile, which looks up the rows it fills and then lists the versions. A row of the file list
 * has the same index as its file in Files. A version row holds a counted reference to its COM
 * object, taken in AddVersion and given back in ClearHistory, so rows must not be removed by any
 * other way. The buttons turn selected rows into temporary items and act on those.
 */
#include "addin/viewers/TFrmHistory.h"

#include <cstdint>
#include <utility>

#include "addin/forms/TQRVFormFactory.h"
#include "addin/forms/TQRVHintWindow.h"
#include "addin/operations/QRVViewerWindows.h"
#include "addin/operations/TQRVExecute.h"
#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/sourcesafe/FileStateImages.h"
#include "addin/sourcesafe/QRVPaths.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/viewers/TFrmHistoryDetails.h"
#include "rtl/DateTime.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/Graphics.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmHistory, TQRVForm)

namespace {

// Versions with their labels: SourceSafe lists label actions only with this flag.
constexpr int kVersionFlags = 4096;
constexpr int kButtonLeft = 8;
constexpr int kButtonWidth = 75;

// A small yellow tag: a labelled version.
void AddLabelImage(vcl::TImageList& Images) {
  vcl::TBitmap image(16, 16);
  vcl::TCanvas* canvas = image.Canvas();
  canvas->Brush()->SetColor(vcl::clFuchsia);
  canvas->FillRect({0, 0, 16, 16});
  canvas->Pen()->SetColor(vcl::clOlive);
  canvas->Brush()->SetColor(vcl::clYellow);
  canvas->Polygon({{1, 8}, {6, 3}, {14, 3}, {14, 13}, {6, 13}});
  canvas->Brush()->SetColor(vcl::clOlive);
  canvas->Ellipse(5, 7, 8, 10);
  // Fuchsia is the mask colour: the background painted with it above becomes transparent.
  Images.AddMasked(&image, vcl::clFuchsia);
}

vcl::TButton* AddButton(vcl::TWinControl* parent, const char* name, const char* caption,
                        const char* hint, int top) {
  // The button's owner is the panel's owner, the form, while the panel is only its visual parent.
  auto* button = new vcl::TButton(parent->Owner());
  button->SetName(name);
  button->SetParent(parent);
  button->SetCaption(caption);
  button->SetHint(hint);
  button->SetBounds(kButtonLeft, top, kButtonWidth, 25);
  return button;
}

// `size` is the width of a right-aligned panel and the height of the others; the alignment settles
// the other dimension.
vcl::TPanel* AddPanel(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                      vcl::TAlign align, int size) {
  auto* panel = new vcl::TPanel(owner);
  panel->SetName(name);
  panel->SetParent(parent);
  panel->SetCaption("");
  panel->SetBevelOuter(vcl::bvNone);
  if (align == vcl::alRight)
    panel->SetWidth(size);
  else
    panel->SetHeight(size);
  panel->SetAlign(align);
  return panel;
}

}  // namespace

TFrmHistory::TFrmHistory(vcl::TComponent* AOwner) : TQRVForm(AOwner) {
  SetName("FrmHistory");
  SetCaption("History");
  SetBounds(0, 0, 640, 380);

  imglFiles = new vcl::TImageList(this);
  imglFiles->SetName("imglFiles");
  // The state pictures go in first because DrawFileRow uses a file's state directly as the image
  // index. The label picture follows them, and LabelImage must be its index.
  AddFileStateImages(*imglFiles);
  AddLabelImage(*imglFiles);

  pnlRight = AddPanel(this, this, "pnlRight", vcl::alRight, kButtonWidth + 2 * kButtonLeft);
  btnClose = AddButton(pnlRight, "btnClose", "Close", "", 28);
  btnClose->SetCancel(true);
  btnClose->SetModalResult(vcl::mrOk);
  btnView = AddButton(pnlRight, "btnView", "Vie&w", "View the selected version", 64);
  btnDetails = AddButton(pnlRight, "btnDetails", "De&tails",
                         "Detaild information on the selected version", 96);
  btnGet = AddButton(pnlRight, "btnGet", "&Get", "Get the selected version", 128);
  btnDiff = AddButton(pnlRight, "btnDiff", "Di&ff",
                      "Shows differnce between the selected version and the file on disk, or "
                      "between two selected versions",
                      160);
  btnView->OnClick = [this](vcl::TObject*) { ViewVersion(); };
  btnDetails->OnClick = [this](vcl::TObject*) { ShowDetails(); };
  btnGet->OnClick = [this](vcl::TObject*) {
    // The count is checked again here, so a click does nothing to the files unless exactly one
    // version is selected.
    if (lvHistory->SelCount() == 1) GetVersion();
    BringToFront();
  };
  btnDiff->OnClick = [this](vcl::TObject*) {
    if (lvHistory->SelCount() == 1)
      DiffWithLocal();
    else if (lvHistory->SelCount() == 2)
      CompareSelected();
  };

  pnlTop = AddPanel(this, this, "pnlTop", vcl::alTop, 22);
  lblFiles = new vcl::TLabel(this);
  lblFiles->SetName("lblFiles");
  lblFiles->SetParent(pnlTop);
  lblFiles->SetCaption("Files:");
  lblFiles->SetBounds(4, 5, 60, 13);
  lblHistory = new vcl::TLabel(this);
  lblHistory->SetName("lblHistory");
  lblHistory->SetParent(pnlTop);
  lblHistory->SetCaption("History:");
  lblHistory->SetBounds(190, 5, 360, 13);

  pnlBottom = AddPanel(this, this, "pnlBottom", vcl::alBottom, 28);
  chkbLabelsOnly = new vcl::TCheckBox(this);
  chkbLabelsOnly->SetName("chkbLabelsOnly");
  chkbLabelsOnly->SetParent(pnlBottom);
  chkbLabelsOnly->SetCaption("&Labels only");
  chkbLabelsOnly->SetBounds(4, 6, 120, 17);
  chkbLabelsOnly->OnClick = [this](vcl::TObject*) { ListSelectedFile(); };

  vlbFileList = new vcl::TListBox(this);
  vlbFileList->SetName("vlbFileList");
  vlbFileList->SetParent(this);
  vlbFileList->SetBounds(0, 22, 180, 300);
  vlbFileList->SetAlign(vcl::alLeft);
  // The rows are drawn by DrawFileRow, since they show a state picture that the list box itself
  // knows nothing of.
  vlbFileList->SetStyle(vcl::lbOwnerDrawVariable);
  vlbFileList->SetItemHeight(16);
  vlbFileList->SetIntegralHeight(true);
  vlbFileList->SetHint("Listof files that belong to this project");
  vlbFileList->OnDrawItem = [this](vcl::TWinControl*, int Index, const vcl::TRect& Rect,
                                   vcl::TOwnerDrawState) { DrawFileRow(Index, Rect); };
  vlbFileList->OnClick = [this](vcl::TObject*) { ListSelectedFile(); };
  vlbFileList->OnKeyPress = [this](vcl::TObject*, char32_t& Key) {
    if (Key == U'\r') ListSelectedFile();
  };

  Splitter = new vcl::TSplitter(this);
  Splitter->SetName("Splitter");
  Splitter->SetParent(this);
  Splitter->SetBounds(180, 22, 3, 300);
  Splitter->SetAlign(vcl::alLeft);

  lvHistory = new vcl::TListView(this);
  lvHistory->SetName("lvHistory");
  lvHistory->SetParent(this);
  lvHistory->SetAlign(vcl::alClient);
  lvHistory->SetViewStyle(vcl::vsReport);
  lvHistory->SetReadOnly(true);
  lvHistory->SetMultiSelect(true);
  lvHistory->SetRowSelect(true);
  lvHistory->SetHideSelection(false);
  lvHistory->SetSmallImages(imglFiles);
  lvHistory->SetHint("History of the selected file");
  // "Date" is wider than the 110 pixels meant for the IDE's smaller dialog font: a date with
  // its time must show whole in this one.
  const std::pair<const char*, int> columns[] = {
      {"Version", 60}, {"User", 65}, {"Date", 140}, {"Action", 195}};
  // Version is the row's caption and the other three columns are its sub-items, so this order must
  // match the one in AddVersion. The placement methods count on four columns as well.
  for (const auto& [caption, width] : columns) {
    vcl::TListColumn* column = lvHistory->Columns()->Add();
    column->SetCaption(caption);
    column->SetWidth(width);
  }
  // A change of selection arrives here too, which keeps the buttons in step with the number of
  // selected rows.
  lvHistory->OnChange = [this](vcl::TObject*, vcl::TListItem*, vcl::TItemChange) {
    EnableActions(lvHistory->SelCount());
  };
  lvHistory->OnDblClick = [this](vcl::TObject*) { ShowDetails(); };
  EnableActions(0);
  // Stays last: restoring the placement reads the check box, the columns and the file list made
  // above.
  AfterConstruction();
}

// The version references are released here while the list view still exists; the list would drop
// its rows without knowing what their data pointers hold.
TFrmHistory::~TFrmHistory() { ClearHistory(); }

void TFrmHistory::RestorePlacement() {
  TQRVForm::RestorePlacement();
  // Setting Checked fires OnClick, which would list versions in the middle of restoring. The
  // handler is taken off for that time and put back afterwards.
  const vcl::TNotifyEvent click = std::exchange(chkbLabelsOnly->OnClick, nullptr);
  chkbLabelsOnly->SetChecked(
      WindowSettings->ReadFormInteger(*this, "LabelsOnly", chkbLabelsOnly->Checked() ? 1 : 0) != 0);
  chkbLabelsOnly->OnClick = click;
  for (int i = 0; i < 4; ++i) {
    vcl::TListColumn* column = lvHistory->Columns()->Items(i);
    // Each column has its own key, ColumnWidth0 to ColumnWidth3, and keeps its built-in width when
    // nothing is stored.
    column->SetWidth(
        WindowSettings->ReadFormInteger(*this, "ColumnWidth" + std::to_string(i), column->Width()));
  }
  vlbFileList->SetWidth(WindowSettings->ReadFormInteger(*this, "FilesWidth", vlbFileList->Width()));
}

void TFrmHistory::SavePlacement() {
  WindowSettings->WriteFormInteger(*this, "FilesWidth", vlbFileList->Width());
  for (int i = 0; i < 4; ++i)
    WindowSettings->WriteFormInteger(*this, "ColumnWidth" + std::to_string(i),
                                     lvHistory->Columns()->Items(i)->Width());
  WindowSettings->WriteFormInteger(*this, "LabelsOnly", chkbLabelsOnly->Checked() ? 1 : 0);
  TQRVForm::SavePlacement();
}

// Fills the file list alone; no versions are read until SelectFile or a click picks a row. Both
// pointers are kept as they are, so the objects must outlive their use here.
void TFrmHistory::SetHistoryFiles(TQRVItems* files, TQRVProject* project) {
  Files = files;
  Project = project;
  FillHistoryFileList();
  EnableActions(lvHistory->SelCount());
}

void TFrmHistory::FillHistoryFileList() {
  rtl::TStrings* rows = vlbFileList->Items();
  rows->BeginUpdate();
  rows->Clear();
  // Files without source control get a row too: skipping one would shift the indexes that
  // ListSelectedFile uses to find the file. A null Files leaves the list empty.
  for (int i = 0; Files && i < Files->Count(); ++i) {
    TQRVItem* file = Files->GetItem(i);
    const std::string path =
        Project ? rtl::ExtractRelativePath(Project->GetProjectPath(), file->GetLocalSpec())
                : file->GetLocalSpec();
    ssapi::ComPtr<ssapi::IVSSItem> vss = file->IsInSourceControl() ? file->GetVSSItem() : nullptr;
    const int state = vss ? vss->IsCheckedOut() : 0;
    // The object slot carries the state number itself, not an object, and must never be
    // dereferenced. DrawFileRow reads it back with GetItemData.
    rows->AddObject(path, reinterpret_cast<rtl::TObject*>(static_cast<std::intptr_t>(state)));
  }
  rows->EndUpdate();
}

void TFrmHistory::SelectFile(const TQRVItems& files) {
  if (files.Count() > 0 && Project) {
    // Built in the same way as the row texts in FillHistoryFileList; a different form of the path
    // would not be found by IndexOf.
    const std::string path =
        rtl::ExtractRelativePath(Project->GetProjectPath(), files.GetItem(0)->GetLocalSpec());
    const int row = vlbFileList->Items()->IndexOf(path);
    // A file that is not in the list falls back to the first row.
    vlbFileList->SetItemIndex(row >= 0 ? row : 0);
    vlbFileList->SetTopIndex(vlbFileList->ItemIndex());
  } else if (files.Count() > 0) {
    vlbFileList->SetItemIndex(0);
  }
  // Covers an empty selection: the window still opens on the first file when there is one.
  if (vlbFileList->ItemIndex() < 0 && vlbFileList->Items()->Count() > 0)
    vlbFileList->SetItemIndex(0);
  // Setting ItemIndex from code does not fire OnClick, so the versions are listed explicitly.
  ListSelectedFile();
}

void TFrmHistory::ListSelectedFile() {
  const int row = vlbFileList->ItemIndex();
  // With no row selected the index is -1, and the version list stays as it is.
  if (Files && row >= 0 && row < Files->Count()) ListVersions(*Files->GetItem(row));
}

void TFrmHistory::DrawFileRow(int Index, const vcl::TRect& Rect) {
  vcl::TCanvas* canvas = vlbFileList->Canvas();
  canvas->FillRect(Rect);
  const auto state = static_cast<int>(vlbFileList->GetItemData(Index));
  // A state without a picture is drawn as text alone, still indented like the other rows. With
  // images 16 pixels wide the picture covers 2 to 18 and the text starts at 22.
  if (state >= 0 && state < imglFiles->Count())
    imglFiles->Draw(canvas, Rect.Left + 2, Rect.Top, state);
  canvas->TextOut(Rect.Left + imglFiles->Width() + 6, Rect.Top, vlbFileList->Items()->Get(Index));
}

void TFrmHistory::ListVersions(TQRVItem& file) {
  TWaitCursor wait;
  vcl::TListItems* rows = lvHistory->Items();
  // Holds back repainting while the rows are rebuilt. The matching EndUpdate is called on the
  // failure path too, or the list would stay frozen.
  rows->BeginUpdate();
  try {
    ClearHistory();
    ssapi::ComPtr<ssapi::IVSSItem> vss = file.GetVSSItem();
    if (vss) {
      ssapi::ComPtr<ssapi::IVSSVersions> versions = vss->Versions(kVersionFlags);
      const std::string spec = vss->Spec();
      // The versions collection counts from 1, as COM collections commonly do.
      for (int i = 1; i <= versions->Count(); ++i) {
        ssapi::ComPtr<ssapi::IVSSVersion> version = versions->Item(i);
        // The list can hold entries whose item is not the file itself; the differing spec tells
        // them apart.
        const bool ownItem = rtl::SameText(version->VSSItem()->Spec(), spec);
        // With "Labels only" ticked, the file's own versions without a label are dropped. Entries
        // of another item stay whatever their label, and a labelled version of the file stays too.
        if (chkbLabelsOnly->Checked() && ownItem && version->Label().empty()) continue;
        AddVersion(file, *version);
      }
    }
    std::string heading = "History of: ";
    // A file without a SourceSafe item has no rows, and its heading uses the item's own spec. The
    // count that follows is of rows shown: 3 labelled versions out of 12 give "3 Items" while the
    // filter is on.
    heading += vss ? vss->Spec() : file.GetSpec();
    heading += ' ';
    heading += std::to_string(rows->Count());
    heading += " Items";
    lblHistory->SetCaption(heading);
  } catch (...) {
    rows->EndUpdate();
    throw;
  }
  rows->EndUpdate();
  // The rebuilt list has lost the old selection, so the buttons are set again.
  EnableActions(lvHistory->SelCount());
}

void TFrmHistory::AddVersion(TQRVItem& file, ssapi::IVSSVersion& version) {
  vcl::TListItem* row = lvHistory->Items()->Add();
  row->SetCaption(std::to_string(version.VersionNumber()));
  row->SetImageIndex(-1);
  ssapi::ComPtr<ssapi::IVSSItem> own = file.GetVSSItem();
  if (own && !rtl::SameText(version.VSSItem()->Spec(), own->Spec())) {
    // The empty caption is more than display: VersionFrom and SecondSelectedVersion take it as the
    // sign of a row without a version number and go on downwards.
    row->SetCaption("");
    row->SetImageIndex(LabelImage);
  } else if (!version.Label().empty()) {
    row->SetImageIndex(LabelImage);
  }
  // The smart pointer takes a reference of its own and Detach leaves that reference to the row, so
  // the version survives the caller's pointer.
  row->SetData(ssapi::ComPtr<ssapi::IVSSVersion>(&version).Detach());
  row->SubItems()->Add(version.Username());
  row->SubItems()->Add(rtl::DateTimeToStr(version.Date()));
  row->SubItems()->Add(version.Action());
}

void TFrmHistory::ClearHistory() {
  vcl::TListItems* rows = lvHistory->Items();
  for (int i = 0; i < rows->Count(); ++i) {
    vcl::TListItem* row = rows->Item(i);
    // Attach takes over the row's reference without adding one, and the unnamed pointer releases
    // it at the end of the statement. The data is then cleared so that the row keeps no dead
    // pointer.
    ssapi::ComPtr<ssapi::IVSSVersion>::Attach(static_cast<ssapi::IVSSVersion*>(row->Data()));
    row->SetData(nullptr);
  }
  rows->Clear();
}

// Comparing works with one version, against the local file, or with two against each other; the
// other actions need exactly one.
void TFrmHistory::EnableActions(int selected) {
  btnView->SetEnabled(selected == 1);
  btnDetails->SetEnabled(selected == 1);
  btnGet->SetEnabled(selected == 1);
  btnDiff->SetEnabled(selected == 1 || selected == 2);
}

// From row on down, the first row with a version number; the last row when none has one.
ssapi::ComPtr<ssapi::IVSSVersion> TFrmHistory::VersionFrom(vcl::TListItem* row) const {
  if (!row) return nullptr;
  vcl::TListItems* rows = lvHistory->Items();
  // Starting on the blank row of "5", "", "4" this ends at version 4. The bound stops at the last
  // row, so the index is valid even when no number follows.
  int index = row->Index();
  while (index < rows->Count() - 1 && rows->Item(index)->Caption().empty()) ++index;
  // The caller gets its own reference, which stays good if the list is rebuilt meanwhile.
  return ssapi::ComPtr<ssapi::IVSSVersion>(
      static_cast<ssapi::IVSSVersion*>(rows->Item(index)->Data()));
}

ssapi::ComPtr<ssapi::IVSSVersion> TFrmHistory::SelectedVersion() const {
  return VersionFrom(lvHistory->Selected());
}

ssapi::ComPtr<ssapi::IVSSVersion> TFrmHistory::SecondSelectedVersion() const {
  // The search goes on below the first selected row, so this version stands lower in the list than
  // SelectedVersion's row.
  vcl::TListItem* second = lvHistory->GetNextItem(lvHistory->Selected(), {vcl::isSelected});
  if (!second) return nullptr;
  vcl::TListItems* rows = lvHistory->Items();
  for (int index = second->Index(); index < rows->Count(); ++index)
    if (!rows->Item(index)->Caption().empty())
      return ssapi::ComPtr<ssapi::IVSSVersion>(
          static_cast<ssapi::IVSSVersion*>(rows->Item(index)->Data()));
  // Unlike VersionFrom, this gives null when no numbered row follows, and CompareSelected then
  // does nothing.
  return nullptr;
}

std::unique_ptr<TQRVItem> TFrmHistory::ItemOf(
    const ssapi::ComPtr<ssapi::IVSSVersion>& version) const {
  // Passes a missing version on as a missing item, which the callers test for. The returned item
  // belongs to the caller.
  if (!version) return nullptr;
  return QRVFactory()->CreateItemFromVCS(version->VSSItem(),
                                         Project ? Project->GetDatabase() : nullptr);
}

std::unique_ptr<TQRVItem> TFrmHistory::SelectedVersionItem() const {
  return ItemOf(SelectedVersion());
}

std::unique_ptr<TQRVItem> TFrmHistory::SecondSelectedVersionItem() const {
  return ItemOf(SecondSelectedVersion());
}

void TFrmHistory::ViewVersion() {
  TWaitCursor wait;
  if (std::unique_ptr<TQRVItem> item = SelectedVersionItem()) item->ViewVCSVersion();
}

void TFrmHistory::DiffWithLocal() {
  TWaitCursor wait;
  if (std::unique_ptr<TQRVItem> item = SelectedVersionItem()) item->ShowDifferences();
}

// The lower (older) selected version goes into the left pane.
void TFrmHistory::CompareSelected() {
  TWaitCursor wait;
  std::unique_ptr<TQRVItem> upper = SelectedVersionItem();
  std::unique_ptr<TQRVItem> lower = SecondSelectedVersionItem();
  if (upper && lower) lower->CompareVersions(*upper);
}

void TFrmHistory::GetVersion() {
  TWaitCursor wait;
  std::unique_ptr<TQRVItem> item = SelectedVersionItem();
  if (!item) return;
  std::unique_ptr<TQRVItems> list = QRVFactory()->CreateItems();
  // The list takes over the item, and the operation below is given only a plain pointer to the
  // list. As `get` is declared after `list` it is destroyed first, so the pointer stays valid for
  // its whole life.
  list->Add(std::move(item));
  TExecutePtr<TQRVExecute> get = QRVExecuteFactory()->CreateGet();
  get->SetItems(list.get());
  get->Execute("");
}

void TFrmHistory::ShowDetails() {
  // A double click can come with no row selected; there is nothing to show then.
  if (!SelectedVersion()) return;
  TFormPtr<TFrmHistoryDetails> details = QRVFormFactory()->CreateFrmHistoryDetails(this);
  details->SetLeft(Left() + 210);
  details->SetTop(Top() + 72);
  details->ShowModal();
}

void TFrmHistory::MoveSelection(int step) {
  vcl::TListItem* row = lvHistory->Selected();
  if (row) {
    const int target = row->Index() + step;
    // At either end the target falls outside the list, -1 above the first row or Count() below the
    // last, and the selection stays where it is.
    if (target >= 0 && target < lvHistory->Items()->Count()) {
      // The list allows several selected rows, so the old one must be deselected by hand or both
      // would count.
      row->SetSelected(false);
      vcl::TListItem* next = lvHistory->Items()->Item(target);
      next->SetSelected(true);
      next->SetFocused(true);
      next->MakeVisible(false);
    }
  }
  lvHistory->Repaint();
}

// Newer versions stand higher in the list, so a step of -1 goes to the newer one.
void TFrmHistory::SelectNewer() { MoveSelection(-1); }

void TFrmHistory::SelectOlder() { MoveSelection(1); }

bool TFrmHistory::ShowHelpHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) {
  if (HintInfo.HintControl != vlbFileList)
    return TQRVForm::ShowHelpHint(HintStr, CanShow, HintInfo);
  const int index = vlbFileList->ItemAtPos(HintInfo.CursorPos, true);
  if (index < 0) {
    // Over the empty space below the rows the hint is suppressed, and true tells the caller that
    // the request has been dealt with.
    CanShow = false;
    return true;
  }
  const std::string name = vlbFileList->Items()->Get(index);
  // The canvas must carry the list's font, or the width measured next would not be that of the
  // text on screen.
  vlbFileList->Canvas()->Font()->Assign(vlbFileList->Font());
  // Only a name too long for its row gets a hint. A list 180 wide with images of 16 leaves 180 -
  // 16 - 16 = 148 pixels, so a name of 148 or less shows none.
  if (vlbFileList->Canvas()->TextWidth(name) <= vlbFileList->Width() - imglFiles->Width() - 16) {
    CanShow = false;
    return true;
  }
  const vcl::TRect row = vlbFileList->ItemRect(index);
  HintStr = name;
  CanShow = true;
  // The hint is tied to this one row: when the mouse leaves the rectangle, a new hint is asked for
  // and the next name can show.
  HintInfo.CursorRect = row;
  // The window is placed over the row's own text, just right of the picture, so the full name
  // covers the cut one.
  HintInfo.HintPos = vlbFileList->ClientToScreen({row.Left + imglFiles->Width() + 4, row.Top - 2});
  HintInfo.HintWindowClass = &TQRVHintWindow::StaticClass();
  return true;
}

void ShowHistoryWindow(TQRVItems* files, TQRVProject* project, const TQRVItems& selected) {
  TFormPtr<TFrmHistory> history = QRVFormFactory()->CreateFrmHistory();
  history->SetCaption("Show History");
  // The rows must exist before SelectFile looks for one. ShowModal returns only after the window
  // is closed, so `files` and `project` have to live until then.
  history->SetHistoryFiles(files, project);
  history->SelectFile(selected);
  history->ShowModal();
}

}  // namespace qrv
