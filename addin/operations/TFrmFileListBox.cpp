/*
 * Shows the file list as rows of a check list box and carries ticks, status and execution between
 * that box and the operation. FillList and ListAddedItem both go through AddRow, which matches
 * rows by their GetDisplayText text and stores the result of the SourceSafe comparison beside a
 * new row, where drawing and hints read it. User ticks and preset ticks go through SetRowChecked,
 * which carries them to associated rows and refreshes the counts. The execution hooks take row
 * numbers and pass them to the operation, or select, disable or delete the row.
 */
#include "addin/operations/TFrmFileListBox.h"

#include <algorithm>
#include <cstdint>

#include "addin/forms/TQRVFormFactory.h"
#include "addin/forms/TQRVHintWindow.h"
#include "addin/operations/TQRVExecute.h"
#include "addin/settings/TFlags.h"
#include "addin/settings/TRegProject.h"
#include "addin/sourcesafe/QRVPaths.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TFrmOtherFiles.h"
#include "addin/sourcesafe/TQRVAssoc.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/Strings.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TFrmFileListBox, TFrmFileList)

namespace {

// These markers are stored in a row's object slot as integers cast to a pointer. They never point
// to an object, so the slot must not be dereferenced or freed.
constexpr std::intptr_t kSame = 0;
constexpr std::intptr_t kDiffers = 1;

// Whether SourceSafe holds the file and reports it different from its local copy; a file
// SourceSafe cannot compare counts as the same.
bool Differs(TQRVItem& item) {
  const std::string local = item.GetLocalSpec();
  // With no local copy there is nothing to compare, so the row is drawn in plain type.
  if (local.empty() || !win::FileExists(local)) return false;
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = item.GetVSSItem();
  if (!vssItem) return false;
  try {
    return vssItem->IsDifferent(local, 0);
  } catch (const rtl::Exception&) {
    return false;
  }
}

}  // namespace

TFrmFileListBox::TFrmFileListBox(vcl::TComponent* AOwner, TQRVProject* Project)
    : TFrmFileList(AOwner, Project) {
  SetName("FrmFileListBox");
  vlbFileList = new TQRVListBox(this);
  vlbFileList->SetName("vlbFileList");
  vlbFileList->SetParent(this);
  vlbFileList->SetAlign(vcl::alClient);
  vlbFileList->SetCheckBoxes(true);
  vlbFileList->SetStyle(vcl::lbOwnerDrawFixed);
  vlbFileList->SetItemHeight(RowHeight);
  vlbFileList->SetPopupMenu(popupFileList);
  vlbFileList->SetTabOrder(0);
  vlbFileList->OnDrawItem = [this](vcl::TWinControl*, int Index, const vcl::TRect& Rect,
                                   vcl::TOwnerDrawState State) { DrawRow(Index, Rect, State); };
  vlbFileList->OnClickCheck = [this](rtl::TObject*) {
    // The event does not say which row was clicked, so the selected row is taken. The tick is
    // already in its new state here; passing it back through SetRowChecked brings the associated
    // rows and the counts up to date.
    const int row = vlbFileList->ItemIndex();
    if (row >= 0 && row < vlbFileList->Count()) SetRowChecked(row, vlbFileList->Checked(row));
  };
  lblFiles->SetFocusControl(vlbFileList);

  btnOther = AddButton("btnOther", "&Other..",
                       "Allow you to choose files that does not appear in this dialog", 5);
  // OtherClick needs the project's database, so the button is of use with a project alone.
  btnOther->SetEnabled(GetProject() != nullptr);
  btnOther->OnClick = [this](rtl::TObject*) { OtherClick(); };
}

TFrmFileListBox::~TFrmFileListBox() = default;

void TFrmFileListBox::FillList() {
  vlbFileList->Items()->Clear();
  if (!GetList()) return;
  for (int i = 0; i < GetList()->Count(); ++i) AddRow(*GetList()->GetItem(i));
}

std::string TFrmFileListBox::GetDisplayText(TQRVItem& Item) {
  const std::string spec = Item.GetSpec();
  TQRVProject* project = GetProject();
  // With no SourceSafe project to measure from, the full path is the one text that still
  // identifies the file.
  if (!project || !project->HasVSSProject()) return spec;
  std::string base;
  try {
    base = AddTrailingSlash(StripDollar(project->GetVSSProject()->Spec()));
  } catch (const rtl::Exception&) {
    // Reading the project's path can throw; the row then falls back to the full path instead of
    // stopping the fill.
    return spec;
  }
  const std::string relative = RelativeVSSPath(base, spec);
  // A relative path that has to climb with ".." leaves the project, and the full path reads better
  // there.
  return relative.find("..") == std::string::npos ? relative : spec;
}

int TFrmFileListBox::AddRow(TQRVItem& Item) {
  const std::string text = GetDisplayText(Item);
  rtl::TStrings* rows = vlbFileList->Items();
  // The text is the row's identity: "Unit1.pas" and "UNIT1.PAS" share one row. Returning before
  // Differs also spares a second comparison with SourceSafe for a file already shown.
  for (int i = 0; i < rows->Count(); ++i)
    if (rtl::AnsiSameText(rows->Get(i), text)) return i;
  // The comparison is made once, when the row is added, so redrawing the list costs no SourceSafe
  // call. A row keeps this marker until the list is filled again.
  const std::intptr_t marker = Differs(Item) ? kDiffers : kSame;
  return rows->AddObject(text, reinterpret_cast<rtl::TObject*>(marker));
}

bool TFrmFileListBox::RowDiffers(int Row) const {
  return reinterpret_cast<std::intptr_t>(vlbFileList->Items()->Objects(Row)) == kDiffers;
}

void TFrmFileListBox::SetRowChecked(int Row, bool State) {
  vlbFileList->SetChecked(Row, State);
  // The lookup is given the row's text and its answers are matched against the other rows' texts,
  // so a change to the form of GetDisplayText also affects which rows are found. Associated rows
  // are set on the list box directly and not through this method, so the associations of those
  // rows are not followed in turn.
  if (Assoc->IsEnabled()) {
    rtl::TStringList associated;
    Assoc->GetAssociatedFiles(vlbFileList->Items()->Get(Row), associated);
    for (int a = 0; a < associated.Count(); ++a)
      for (int i = 0; i < vlbFileList->Count(); ++i)
        if (i != Row && rtl::AnsiSameText(vlbFileList->Items()->Get(i), associated.Get(a)))
          vlbFileList->SetChecked(i, State);
  }
  UpdateStatus();
}

// Finds each given item by its display text and ticks its row; items without a row are passed
// over. Ticks already present are left alone, so this adds to the selection and does not replace
// it.
void TFrmFileListBox::CheckItems(TQRVItems& List) {
  rtl::TStrings* rows = vlbFileList->Items();
  for (int i = 0; i < List.Count(); ++i) {
    const std::string text = GetDisplayText(*List.GetItem(i));
    for (int row = 0; row < rows->Count(); ++row) {
      if (!rtl::AnsiSameText(rows->Get(row), text)) continue;
      SetRowChecked(row, true);
      break;
    }
  }
  // Selects the first ticked row and scrolls it to the top, so that preset ticks far down a long
  // list are in view. The row may have been ticked earlier or by association, not just by the loop
  // above.
  for (int row = 0; row < rows->Count(); ++row) {
    if (!vlbFileList->Checked(row)) continue;
    vlbFileList->SetItemIndex(row);
    vlbFileList->SetTopIndex(row);
    break;
  }
  UpdateStatus();
}

// Sets the boxes directly, without associations, as every row gets the same state anyway. The
// counts are not refreshed here, so a caller that shows them has to call UpdateStatus.
void TFrmFileListBox::CheckAll(bool State) {
  for (int row = 0; row < vlbFileList->Count(); ++row) vlbFileList->SetChecked(row, State);
}

void TFrmFileListBox::InvertChecks() {
  // Associations are left out on purpose of a plain inversion: following them would flip some rows
  // more than once, with a result that depends on row order.
  for (int row = 0; row < vlbFileList->Count(); ++row)
    vlbFileList->SetChecked(row, !vlbFileList->Checked(row));
}

void TFrmFileListBox::UpdateStatus() { ShowCounts(vlbFileList->ChkCount(), vlbFileList->Count()); }

void TFrmFileListBox::ExecuteAll() { GetOperation()->Execute(Comment(), GetFlagsInUse()); }

void TFrmFileListBox::ExecuteOne(int Row) {
  // ExecuteItem takes its flags by reference, so a missing dialog flag set is replaced by the
  // operation's own. ExecuteAll can hand the pointer on as it is.
  TFlags* flags = GetFlagsInUse() ? GetFlagsInUse() : GetOperation()->GetFlags();
  GetOperation()->ExecuteItem(Row, Comment(), *flags);
}

bool TFrmFileListBox::ConfirmEmpty() {
  return ShowMessageBox(
             "No files were found for this operation.\rWould you still like to open "
             "the dialog?",
             vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDYES;
}

bool TFrmFileListBox::RowChecked(int Row) {
  // A row that RowDone has disabled no longer counts as ticked, whatever its box shows.
  return vlbFileList->Checked(Row) && vlbFileList->ItemEnabled(Row);
}

int TFrmFileListBox::RowCount() { return vlbFileList->Count(); }

void TFrmFileListBox::DeleteRow(int Row) { vlbFileList->Items()->Delete(Row); }

void TFrmFileListBox::SelectRow(int Row) {
  vlbFileList->SetItemIndex(Row);
  const vcl::TRect rect = vlbFileList->ItemRect(Row);
  // Scrolls just when the row is partly or wholly out of view, so the list does not jump while a
  // run moves through rows already visible.
  if (rect.Top < 0 || rect.Bottom > vlbFileList->ClientHeight()) vlbFileList->SetTopIndex(Row);
}

void TFrmFileListBox::RowDone(int Row) {
  // The row stays in the list, unticked and disabled, so the numbers of the rows after it do not
  // shift.
  vlbFileList->SetChecked(Row, false);
  vlbFileList->SetItemEnabled(Row, false);
}

void TFrmFileListBox::DoShow() {
  TFrmFileList::DoShow();
  UpdateStatus();
  // With nothing to tick, the button that adds files is the useful place to start. Focus cannot go
  // to a hidden or disabled control, hence both tests.
  if (vlbFileList->Count() == 0 && btnOther->Visible() && btnOther->Enabled())
    SetActiveControl(btnOther);
}

void TFrmFileListBox::DrawRow(int Index, const vcl::TRect& Rect, vcl::TOwnerDrawState State) {
  vcl::TCanvas* canvas = vlbFileList->Canvas();
  canvas->FillRect(Rect);
  // The style is set for plain rows too, because the canvas font would otherwise stay bold from an
  // earlier row.
  canvas->Font()->SetStyle(RowDiffers(Index) ? vcl::TFontStyles{vcl::fsBold} : vcl::TFontStyles{});
  std::string text = vlbFileList->Items()->Get(Index);
  // Two pixels are taken off for the left inset used by TextOut: a rectangle from 20 to 220 leaves
  // 198 for the text.
  const int width = Rect.Right - Rect.Left - 2;
  if (State.Contains(vcl::odSelected)) text = ShortenVSSPathToWidth(text, *canvas, width);
  canvas->TextOut(Rect.Left + 2, Rect.Top, text);
}

bool TFrmFileListBox::ShowHelpHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) {
  if (HintInfo.HintControl != vlbFileList)
    return TFrmFileList::ShowHelpHint(HintStr, CanShow, HintInfo);
  const int index = vlbFileList->ItemAtPos(HintInfo.CursorPos, true);
  // The pointer is below the last row. Returning true with CanShow cleared marks the request as
  // handled with no hint.
  if (index < 0) {
    CanShow = false;
    return true;
  }
  const std::string text = vlbFileList->Items()->Get(index);
  vcl::TCanvas* canvas = vlbFileList->Canvas();
  // The text is measured in the font the row is drawn with. Bold text is wider, so measuring it in
  // plain type could miss a row that is cut off.
  canvas->Font()->Assign(vlbFileList->Font());
  if (RowDiffers(index)) canvas->Font()->SetStyle({vcl::fsBold});
  // In a list 300 pixels wide, a text of 268 pixels gets no hint and one of 269 does.
  if (canvas->TextWidth(text) <= vlbFileList->ClientWidth() - HintMargin) {
    CanShow = false;
    return true;
  }
  const vcl::TRect row = vlbFileList->ItemRect(index);
  HintStr = text;
  CanShow = true;
  HintInfo.HintWindowClass = &TQRVHintWindow::StaticClass();
  // Limiting the hint to this row's rectangle makes moving to another row ask again, so the text
  // follows the pointer.
  HintInfo.CursorRect = row;
  HintInfo.HintPos = vlbFileList->ClientToScreen({row.Left + HintShiftX, row.Top - HintRise});
  return true;
}

void TFrmFileListBox::OtherClick() {
  TQRVProject* project = GetProject();
  if (!project) return;
  // The window is made once and its handler connected once; later clicks show the same window
  // again.
  if (!otherFiles_) {
    otherFiles_ = QRVFormFactory()->CreateFrmOtherFiles(project->GetDatabase());
    otherFiles_->OnAddFile = [this](TQRVItem& Item, bool Always) { AddOtherFile(Item, Always); };
  }
  otherFiles_->Show();
}

void TFrmFileListBox::AddOtherFile(TQRVItem& Item, bool Always) {
  if (!GetList()) return;
  // Remembering is skipped without project settings, but the file is still listed for this run.
  if (Always && GetProject() && GetProject()->GetSettings())
    GetProject()->GetSettings()->AddOtherFile(Item.GetSpec());
  ListAddedItem(GetList()->AddCopy(&Item));
}

void TFrmFileListBox::ListAddedItem(int Index) {
  // The list keeps one entry per SourceSafe path: a file listed already is ticked where it is.
  const int row = AddRow(*GetList()->GetItem(Index));
  // Ticking through SetRowChecked also ticks associated rows and updates the counts for the new
  // row.
  SetRowChecked(row, true);
  vlbFileList->SetItemIndex(row);
  vlbFileList->SetTopIndex(row);
}

}  // namespace qrv
