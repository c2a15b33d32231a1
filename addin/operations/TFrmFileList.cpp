/*
 * Runs an operation over a list of files that the user ticks, leaving the row display to derived
 * classes. SetFiles must come before either run button, as it supplies the list, the operation and
 * the flag set that the advanced panel edits. Row numbers double as list indexes, so rows and
 * entries have to be removed together. "O&K" shortens the list and runs it in one go; "A&pply"
 * keeps the list whole and steps through the ticked rows. After each change of ticks, UpdateStatus
 * refreshes the buttons.
 */
#include "addin/operations/TFrmFileList.h"

#include "addin/operations/TFrmAdvanced.h"
#include "addin/operations/TQRVExecute.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVAssoc.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "rtl/Exception.h"
#include "vcl/ShortCuts.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TFrmFileList, TQRVForm)

namespace {

// Button tops are 8 + Row * 31, so rows 0 to 4 start at 8, 39, 70, 101 and 132.
constexpr int kButtonLeft = 8;
constexpr int kButtonWidth = 85;
constexpr int kButtonHeight = 25;
constexpr int kButtonStep = 31;

}  // namespace

std::string SelectedFilesText(int Count) {
  std::string text = std::to_string(Count);
  text += " Selected Files";
  return text;
}

TFrmFileList::TFrmFileList(vcl::TComponent* AOwner, TQRVProject* Project)
    : TQRVForm(AOwner), Assoc(QRVFactory()->CreateAssoc()), project_(Project) {
  SetName("FrmFileList");
  SetBorderStyle(vcl::bsSizeable);
  SetBounds(150, 120, 460, 330);

  sbarStatus = new vcl::TStatusBar(this);
  sbarStatus->SetName("sbarStatus");
  sbarStatus->SetParent(this);
  sbarStatus->SetAlign(vcl::alBottom);
  // Simple mode makes the bar show the single text that ShowCounts sets, instead of panels.
  sbarStatus->SetSimplePanel(true);

  gboxAdvanced = new vcl::TGroupBox(this);
  gboxAdvanced->SetName("gboxAdvanced");
  gboxAdvanced->SetParent(this);
  gboxAdvanced->SetCaption("Advanced");
  gboxAdvanced->SetVisible(false);

  pnlButtons = new vcl::TPanel(this);
  pnlButtons->SetName("pnlButtons");
  pnlButtons->SetParent(this);
  pnlButtons->SetWidth(kButtonWidth + 2 * kButtonLeft);
  pnlButtons->SetAlign(vcl::alRight);
  pnlButtons->SetBevelOuter(vcl::bvNone);
  pnlButtons->SetCaption("");

  btnOKToAll = AddButton("btnOKToAll", "O&K", "Perform the operation and close this window", 0);
  btnOKToAll->SetDefault(true);
  btnOKToAll->OnClick = [this](rtl::TObject*) { OKToAllClick(); };
  btnOK = AddButton("btnOK", "A&pply", "Perform the operation and leave the window open", 1);
  btnOK->OnClick = [this](rtl::TObject*) { ApplyClick(); };
  btnCancel = AddButton("btnCancel", "Cancel", "", 2);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(vcl::mrCancel);
  btnSelectAll = AddButton("btnSelectAll", SelectAllCaption, "Select/Clear all checkboxes", 3);
  btnSelectAll->OnClick = [this](rtl::TObject*) { SelectAllClick(); };
  btnAdvanced =
      AddButton("btnAdvanced", "Ad&vanced..", "Show advanced settings for this operation", 4);
  btnAdvanced->SetVisible(false);
  btnAdvanced->OnClick = [this](rtl::TObject*) { AdvancedClick(); };

  lblFiles = new vcl::TLabel(this);
  lblFiles->SetName("lblFiles");
  lblFiles->SetParent(this);
  lblFiles->SetAlign(vcl::alTop);
  lblFiles->SetCaption("&Files");

  popupFileList = new vcl::TPopupMenu(this);
  popupFileList->SetName("popupFileList");
  popupSelectAll = new vcl::TMenuItem(this);
  popupSelectAll->SetName("popupSelectAll");
  popupSelectAll->SetCaption(SelectAllCaption);
  popupSelectAll->OnClick = [this](rtl::TObject*) { SelectAllClick(); };
  popupFileList->Items()->Add(popupSelectAll);
  popupInvertSelection = new vcl::TMenuItem(this);
  popupInvertSelection->SetName("popupInvertSelection");
  popupInvertSelection->SetCaption("&Invert Selection");
  popupInvertSelection->SetShortCut(vcl::ShortCut('I', {vcl::ssCtrl}));
  popupInvertSelection->OnClick = [this](rtl::TObject*) { InvertSelectionClick(); };
  popupFileList->Items()->Add(popupInvertSelection);
  // This needs both the button and the menu item, so it comes last. During construction the call
  // reaches this class's version, even when a derived class overrides it.
  SetSelectAllMode(true);
}

// Defined here because the unique_ptr needs the complete TQRVAssoc to delete it, and the header
// only declares that class.
TFrmFileList::~TFrmFileList() = default;

vcl::TButton* TFrmFileList::AddButton(const char* Name, const char* Caption, const char* Hint,
                                      int Row) {
  auto* button = new vcl::TButton(this);
  button->SetName(Name);
  button->SetParent(pnlButtons);
  button->SetCaption(Caption);
  button->SetHint(Hint);
  button->SetBounds(kButtonLeft, 8 + Row * kButtonStep, kButtonWidth, kButtonHeight);
  button->SetTabOrder(Row);
  return button;
}

void TFrmFileList::FlagsChanged() {
  if (advancedPanel_ && advancedPanel_->Flags) flags_ = advancedPanel_->Flags;
}

bool TFrmFileList::GetSelectAllMode() { return btnSelectAll->Tag() != 0; }

// The tag is the state and the captions merely follow it; the button and the menu item must change
// together because both run SelectAllClick.
void TFrmFileList::SetSelectAllMode(bool Value) {
  btnSelectAll->SetTag(Value ? 1 : 0);
  const char* caption = Value ? SelectAllCaption : ClearAllCaption;
  btnSelectAll->SetCaption(caption);
  popupSelectAll->SetCaption(caption);
}

// Works before or after SetAdvancedPanel, since each passes the current flag set to the panel. The
// fields are set before FillList so that the override can use them. Without an operation the flag
// set is nullptr.
void TFrmFileList::SetFiles(TQRVItems* List, TQRVExecute* Operation) {
  list_ = List;
  operation_ = Operation;
  flags_ = Operation ? Operation->GetFlags() : nullptr;
  if (advancedPanel_) advancedPanel_->Flags = flags_;
  FillList();
}

void TFrmFileList::SetAdvancedPanel(TFrmAdvanced* Panel) {
  if (!Panel) return;
  advancedPanel_ = Panel;
  Panel->Flags = flags_;
  Panel->OnChange = [this] { FlagsChanged(); };
  btnAdvanced->SetVisible(true);
  // The height is read while the panel still has its own size; once aligned to the client area,
  // the panel follows the group box instead.
  gboxAdvanced->SetHeight(Panel->Height());
  gboxAdvanced->SetAlign(vcl::alBottom);
  Panel->SetParent(gboxAdvanced);
  Panel->SetAlign(vcl::alClient);
}

// The area opens once and stays open, hence the disabled button. The form grows by the area's
// height, so the file list keeps its size. With the status bar at 300 and an area of 112, the
// area's top becomes 189 and its bottom 301, one pixel past a comment ending at 300, which sorts
// it below that comment.
void TFrmFileList::AdvancedClick() {
  if (!advancedPanel_ || gboxAdvanced->Visible()) return;
  btnAdvanced->SetEnabled(false);
  SetHeight(Height() + gboxAdvanced->Height());
  // Bottom-aligned controls stack by their bottom edges (the one aligned last goes lowest): the
  // area right above the status bar, below a comment.
  gboxAdvanced->SetTop(sbarStatus->Top() + 1 - gboxAdvanced->Height());
  gboxAdvanced->SetVisible(true);
  StatusBarToBottom();
  advancedPanel_->Show();
}

void TFrmFileList::StatusBarToBottom() {
  // The control aligned last goes lowest.
  sbarStatus->SetTop(ClientHeight());
}

// Repeated at each show, because bottom-aligned controls added after the constructor could
// otherwise end up below the bar.
void TFrmFileList::DoShow() {
  StatusBarToBottom();
  TQRVForm::DoShow();
}

// Undoes the growth made by AdvancedClick: a form of 330 that became 442 is saved as 330. Hiding
// the area first also prevents a second call from subtracting again.
void TFrmFileList::SavePlacement() {
  if (gboxAdvanced->Visible()) {
    gboxAdvanced->SetVisible(false);
    SetHeight(Height() - gboxAdvanced->Height());
  }
  TQRVForm::SavePlacement();
}

// With 3 of 5 ticked the select button offers to tick all; with 5 of 5 it offers to clear. An
// empty list also gives "Clear &All", as 0 < 0 is false, and disables both run buttons.
void TFrmFileList::ShowCounts(int Ticked, int Rows) {
  sbarStatus->SetSimpleText(SelectedFilesText(Ticked));
  btnOKToAll->SetEnabled(Ticked > 0);
  btnOK->SetEnabled(Ticked > 0);
  SetSelectAllMode(Ticked < Rows);
}

// The mode is read before the ticks change; UpdateStatus then sets it anew from the resulting
// count.
void TFrmFileList::SelectAllClick() {
  CheckAll(GetSelectAllMode());
  UpdateStatus();
}

void TFrmFileList::InvertSelectionClick() {
  InvertChecks();
  UpdateStatus();
}

void TFrmFileList::OKToAllClick() {
  if (!operation_ || !list_) return;
  {
    TWaitCursor wait;
    // Going from the last row down keeps the remaining row numbers equal to the list indexes. Rows
    // already done by "A&pply" count as unticked here, so they are dropped and not run twice.
    for (int row = RowCount() - 1; row >= 0; --row) {
      if (RowChecked(row)) continue;
      list_->Delete(row);
      DeleteRow(row);
    }
    operation_->SetItems(list_);
    Hide();
    ExecuteAll();
  }
  // Set only after the run, so the modal loop does not end while the operation still needs the
  // list.
  SetModalResult(vcl::mrOk);
}

void TFrmFileList::ApplyClick() {
  if (!operation_ || !list_) return;
  // However the run ends: the counts again, and what was applied stays applied, so closing now
  // confirms the dialog.
  struct TAfterApply {
    TFrmFileList& Form;
    ~TAfterApply() {
      Form.UpdateStatus();
      Form.btnCancel->SetCaption(CloseCaption);
      Form.btnCancel->SetModalResult(vcl::mrOk);
    }
  } after{*this};
  // Declared after the guard and therefore destroyed before it: the wait cursor object is gone
  // when the counts are refreshed.
  TWaitCursor wait;
  // The operation gets the whole list here; unticked rows are skipped, not deleted, so they can
  // still be ticked and applied later.
  operation_->SetItems(list_);
  operation_->BeforeExecute();
  for (int row = 0; row < RowCount(); ++row) {
    if (!RowChecked(row)) continue;
    SelectRow(row);
    try {
      ExecuteOne(row);
      // Reached only when the step succeeded. A failed row stays ticked and enabled, so another
      // "A&pply" tries it again.
      RowDone(row);
      // The loop runs inside the click handler, so the window is repainted explicitly to show the
      // finished row at once.
      Repaint();
      BringToFront();
    } catch (const rtl::Exception& e) {
      std::string question = list_->GetItem(row)->GetLocalSpec();
      question += "\r";
      question += e.Message();
      question += "\rContinue operation on other files?";
      // Any answer but Yes stops the loop; the rows after the failed one keep their ticks.
      if (ShowMessageBox(question, vcl::MB_YESNO | vcl::MB_ICONSTOP) != vcl::IDYES) break;
    }
  }
}

}  // namespace qrv
