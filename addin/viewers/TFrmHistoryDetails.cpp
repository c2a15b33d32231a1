/*
 * Builds a dialog of read-only fields for one SourceSafe version and fills them from whatever
 * version the history window has selected. The dialog keeps no position of its own: each step
 * button first moves the selection in the history window, then reads the selected version back and
 * displays it. The history window and the dialog therefore stay on the same row, and that window
 * has to outlive the dialog.
 */
#include "addin/viewers/TFrmHistoryDetails.h"

#include "addin/sourcesafe/QRVPaths.h"
#include "addin/viewers/TFrmHistory.h"
#include "rtl/DateTime.h"
#include "vcl/Graphics.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmHistoryDetails, TQRVForm)

namespace {

constexpr int kValueLeft = 70;
constexpr int kValueWidth = 290;

// An empty name leaves the label unnamed, which is how AddField creates its captions: nothing
// needs to look them up later.
vcl::TLabel* AddLabel(TQRVForm* form, const char* name, const std::string& caption, int left,
                      int top, int width) {
  auto* label = new vcl::TLabel(form);
  if (*name) label->SetName(name);
  label->SetParent(form);
  label->SetCaption(caption);
  label->SetBounds(left, top, width, 13);
  return label;
}

// Creates a caption and value pair on one row and returns only the value label, since the caption
// never changes. The caption is 58 wide (70 - 12), which leaves a gap before the values at 70.
vcl::TLabel* AddField(TQRVForm* form, const char* caption, const char* name, const char* hint,
                      int top) {
  AddLabel(form, "", caption, 8, top, kValueLeft - 12);
  vcl::TLabel* value = AddLabel(form, name, "", kValueLeft, top, kValueWidth);
  value->SetHint(hint);
  return value;
}

vcl::TButton* AddButton(TQRVForm* form, const char* name, const char* caption, const char* hint,
                        int left) {
  auto* button = new vcl::TButton(form);
  button->SetName(name);
  button->SetParent(form);
  button->SetCaption(caption);
  button->SetHint(hint);
  button->SetBounds(left, 258, 75, 25);
  return button;
}

}  // namespace

TFrmHistoryDetails::TFrmHistoryDetails(vcl::TComponent* AOwner, TFrmHistory* history)
    : TQRVForm(AOwner), History(history) {
  SetName("FrmHistoryDetails");
  SetCaption("History Details");
  SetBorderStyle(vcl::bsDialog);
  SetClientWidth(kValueLeft + kValueWidth + 8);
  SetClientHeight(292);

  lblFileStr = AddField(this, "File:", "lblFileStr", "Name and path to the file", 10);
  lblVersionStr = AddField(this, "Version:", "lblVersionStr", "Version number", 30);
  lblDateStr = AddField(this, "Date:", "lblDateStr", "Date in which this file was created", 50);
  lblUserStr =
      AddField(this, "User:", "lblUserStr", "Name of the user who created this version", 70);
  lblLabelStr =
      AddField(this, "Label:", "lblLabelStr", "Label that was attached to this version", 90);
  edAction = new vcl::TEdit(this);
  edAction->SetName("edAction");
  edAction->SetParent(this);
  edAction->SetReadOnly(true);
  edAction->SetHint("Operation that created this version");
  edAction->SetBounds(8, 112, kValueLeft + kValueWidth - 8, 21);
  AddLabel(this, "lblComment", "Co&mment", 8, 140, 80);
  memComment = new vcl::TMemo(this);
  memComment->SetName("memComment");
  memComment->SetParent(this);
  memComment->SetReadOnly(true);
  memComment->SetHint("Comment that was entered when this version was created");
  memComment->SetBounds(8, 156, kValueLeft + kValueWidth - 8, 92);

  btnClose = AddButton(this, "btnClose", "&Close", "", 8);
  btnClose->SetCancel(true);
  btnClose->SetModalResult(vcl::mrCancel);
  btnNext = AddButton(this, "btnNext", "&Next", "Go to the next version", 206);
  btnNext->SetDefault(true);
  btnPrev = AddButton(this, "btnPrev", "&Previous", "Go to the previous version", 285);
  btnNext->OnClick = [this](vcl::TObject*) {
    History->SelectNewer();
    ShowVersion(History->SelectedVersion());
  };
  btnPrev->OnClick = [this](vcl::TObject*) {
    History->SelectOlder();
    ShowVersion(History->SelectedVersion());
  };
  SetActiveControl(btnNext);
  AfterConstruction();
  // Has to come after the controls are created, because ShowVersion writes to them. Without a
  // history window the fields stay blank.
  if (History) ShowVersion(History->SelectedVersion());
}

// An empty version changes nothing, so the fields keep showing the version displayed before.
void TFrmHistoryDetails::ShowVersion(const ssapi::ComPtr<ssapi::IVSSVersion>& version) {
  if (!version) return;
  // The bitmap is never drawn; its canvas, given the label's font, only measures text so that the
  // path can be shortened to the width the label really has.
  vcl::TBitmap measure;
  measure.Canvas()->Font()->Assign(lblFileStr->Font());
  lblFileStr->SetCaption(
      ShortenVSSPathToWidth(version->VSSItem()->Spec(), *measure.Canvas(), lblFileStr->Width()));
  lblVersionStr->SetCaption(std::to_string(version->VersionNumber()));
  lblDateStr->SetCaption(rtl::DateToStr(version->Date()));
  lblUserStr->SetCaption(version->Username());
  lblLabelStr->SetCaption(version->Label());
  edAction->SetText(version->Action());
  memComment->Lines()->SetText(version->Comment());
}

}  // namespace qrv
