/*
 * Extends the project tree with a list of the selected project's files and a title bar holding its
 * path. A selection change drives both: the title is refitted first, then the list is refilled
 * from SourceSafe. Each row carries its check-out state as item data, which the drawing code uses
 * directly as an index into the file images. Resizing the window or moving the splitter refits the
 * title alone, with no new query to SourceSafe.
 */
#include "addin/sourcesafe/TFrmTreeList.h"

#include <algorithm>
#include <cstdint>

#include "addin/sourcesafe/FileStateImages.h"
#include "addin/sourcesafe/QRVPaths.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "rtl/Exception.h"
#include "vcl/Graphics.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmTreeList, TFrmTree)

TFrmTreeList::TFrmTreeList(vcl::TComponent* AOwner, ssapi::ComPtr<ssapi::IVSSDatabase> Database)
    : TFrmTree(AOwner, std::move(Database)) {
  SetName("FrmTreeList");
  SetBounds(0, 0, 600, 400);

  // The order of these pictures matters: DrawRow takes a row's check-out state (0, 1 or 2) as the
  // index of its picture.
  imglFiles = new vcl::TImageList(this);
  imglFiles->SetName("imglFiles");
  AddFileStateImages(*imglFiles);

  sbarTitle = new vcl::TStatusBar(this);
  sbarTitle->SetName("sbarTitle");
  sbarTitle->SetParent(this);
  sbarTitle->SetTop(0);
  sbarTitle->SetAlign(vcl::alTop);
  // UpdateTitle writes to panel 0 and sets its width again, so the 200 here holds just until the
  // first call.
  sbarTitle->Panels()->Add()->SetWidth(200);
  sbarTitle->Panels()->Add()->SetWidth(50);

  // Right of the tree, left of the buttons: the list, then the splitter that resizes it.
  lbFileList = new vcl::TListBox(this);
  lbFileList->SetName("lbFileList");
  lbFileList->SetParent(this);
  // Right-aligned controls stand in the order of their right edges: the list's ends left of the
  // buttons' column, the splitter's left of the list's.
  lbFileList->SetBounds(pnlRight->Left() - 241, 0, 240, 100);
  // The bounds come before the alignment because the right edge decides the order. With the button
  // column at 500, the list spans 259 to 499.
  lbFileList->SetAlign(vcl::alRight);
  lbFileList->SetStyle(vcl::lbOwnerDrawFixed);
  lbFileList->SetItemHeight(RowHeight);
  lbFileList->SetTabOrder(1);
  lbFileList->OnDrawItem = [this](vcl::TWinControl*, int Index, const vcl::TRect& Rect,
                                  vcl::TOwnerDrawState) { DrawRow(Index, Rect); };
  lbFileList->OnClick = [this](rtl::TObject*) { FileClicked(); };

  Splitter = new vcl::TSplitter(this);
  Splitter->SetName("Splitter");
  Splitter->SetParent(this);
  // Carrying on that example, the splitter spans 255 to 258, just left of the list at 259.
  Splitter->SetBounds(lbFileList->Left() - 4, 0, 3, 100);
  Splitter->SetAlign(vcl::alRight);
  // Dragging the splitter changes the tree's width without resizing the window, so Resize cannot
  // be relied on to refit the title.
  Splitter->OnMoved = [this](rtl::TObject*) { UpdateTitle(); };
}

void TFrmTreeList::RestorePlacement() {
  TFrmTree::RestorePlacement();
  // A result of 0 means that no width is stored, and the list then keeps the width it has.
  const int width = WindowSettings->ReadFormInteger(*this, FileListWidthValueName, 0);
  if (width > 0) lbFileList->SetWidth(width);
}

void TFrmTreeList::SavePlacement() {
  TFrmTree::SavePlacement();
  WindowSettings->WriteFormInteger(*this, FileListWidthValueName, lbFileList->Width());
}

void TFrmTreeList::Resize() {
  TFrmTree::Resize();
  UpdateTitle();
}

void TFrmTreeList::SelectionChanged() {
  TFrmTree::SelectionChanged();
  UpdateTitle();
  FillFileList();
}

void TFrmTreeList::UpdateTitle() {
  // A resize can arrive while the constructor is still making the controls; the splitter is made
  // last, so both are tested.
  if (!sbarTitle || !Splitter) return;
  // The panel ends under the middle of the splitter: a tree 300 wide and a splitter 3 wide give
  // 301, and the path is shortened to fit 293.
  const int width = tvProjects->Width() + Splitter->Width() / 2;
  vcl::TStatusPanel* panel = sbarTitle->Panels()->Items(0);
  panel->SetWidth(width);
  // Text is measured on a scratch bitmap, which must have the title bar's font or the shortened
  // path would not match the space.
  vcl::TBitmap measure;
  measure.Canvas()->Font()->Assign(sbarTitle->Font());
  panel->SetText(
      ShortenVSSPathToWidth(NodePath(tvProjects->Selected()), *measure.Canvas(), width - 8));
}

// Rebuilds the whole list from the selected node. With no node selected it stays empty.
void TFrmTreeList::FillFileList() {
  if (!lbFileList) return;
  TWaitCursor wait;
  rtl::TStrings* rows = lbFileList->Items();
  rows->BeginUpdate();
  rows->Clear();
  try {
    if (vcl::TTreeNode* node = tvProjects->Selected()) {
      // NodePath leaves out the "$" that SourceSafe paths start with, so "/A/B/" is asked for as
      // "$/A/B/".
      ssapi::ComPtr<ssapi::IVSSItems> children =
          Database()->VSSItem("$" + NodePath(node), false)->Items(false);
      const int count = children->Count();
      // SourceSafe collections count from 1, so the last index is count itself.
      for (int i = 1; i <= count; ++i) {
        ssapi::ComPtr<ssapi::IVSSItem> child = children->Item(i);
        if (child->Type() != ssapi::VSSITEM_FILE) continue;
        // The object slot holds the state as a plain number, not a pointer: it must never be
        // dereferenced or freed. DrawRow reads it back with GetItemData.
        rows->AddObject(child->Name(), reinterpret_cast<rtl::TObject*>(
                                           static_cast<std::intptr_t>(child->IsCheckedOut())));
      }
    }
  } catch (const rtl::Exception&) {
    rows->Clear();  // a project SourceSafe cannot list shows no files
  }
  // Reached after a caught failure too, so that the BeginUpdate above is matched and the list
  // paints again.
  rows->EndUpdate();
}

// NodePath ends in "/", so the name is simply appended: "/A/B/" and "Main.pas" give
// "/A/B/Main.pas". Index must be an existing row.
std::string TFrmTreeList::FilePath(int Index) const {
  return NodePath(tvProjects->Selected()) + lbFileList->Items()->Get(Index);
}

void TFrmTreeList::DrawRow(int Index, const vcl::TRect& Rect) {
  vcl::TCanvas* canvas = lbFileList->Canvas();
  canvas->FillRect(Rect);
  const auto state = static_cast<int>(lbFileList->GetItemData(Index));
  // A state without a picture leaves the space blank, and the name still starts at the same place.
  if (state >= 0 && state < imglFiles->Count())
    imglFiles->Draw(canvas, Rect.Left + 2, Rect.Top, state);
  canvas->TextOut(Rect.Left + imglFiles->Width() + 6, Rect.Top, lbFileList->Items()->Get(Index));
}

bool TFrmTreeList::ShowHelpHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) {
  if (HintInfo.HintControl == lbFileList) {
    // Passing true gives -1 for a position below the last row, so empty space falls through to the
    // inherited hint.
    const int index = lbFileList->ItemAtPos(HintInfo.CursorPos, true);
    if (index >= 0) {
      const std::string name = lbFileList->Items()->Get(index);
      lbFileList->Canvas()->Font()->Assign(lbFileList->Font());
      // With a list 240 wide and images 16 wide, names wider than 199 get the hint.
      if (lbFileList->Canvas()->TextWidth(name) > lbFileList->Width() - imglFiles->Width() - 25) {
        const vcl::TRect row = lbFileList->ItemRect(index);
        HintStr = name;
        CanShow = true;
        // Limiting the hint to this row makes it end when the mouse leaves the row, so the next
        // row can show its own name.
        HintInfo.CursorRect = row;
        HintInfo.HintPos =
            lbFileList->ClientToScreen({row.Left + imglFiles->Width() + 4, row.Top - 2});
        return true;
      }
    }
  }
  return TFrmTree::ShowHelpHint(HintStr, CanShow, HintInfo);
}

}  // namespace qrv
