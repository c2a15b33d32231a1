/*
 * Lets the user attach a label and a comment to one SourceSafe item, starting from a proposed
 * label. While being built, the dialog searches the item's versions for its latest own label and
 * derives the proposal from it; the complete list of earlier labels is read only when the
 * drop-down first opens, because that walks the whole history. Both searches use the item path
 * shown in edItemSpec to tell the item's own versions from others, so that text is set before
 * either loop. The version found first is kept and later supplies the hint of the mark beside the
 * list.
 */
#include "addin/viewers/TFrmLabel.h"

#include <algorithm>
#include <cctype>

#include "addin/forms/TQRVHintWindow.h"
#include "addin/sourcesafe/QRVPaths.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "rtl/Strings.h"
#include "ssapi/OleErrors.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmLabel, TQRVForm)

namespace {

constexpr int kMargin = 8;
constexpr int kWidth = 320;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// The form is both owner and parent, so it frees the control together with itself; the pointers
// kept in the form's fields must not be deleted separately.
template <class T>
T* Make(TFrmLabel* form, const char* name, int left, int top, int width, int height) {
  auto* control = new T(form);
  control->SetName(name);
  control->SetParent(form);
  control->SetBounds(left, top, width, height);
  return control;
}

vcl::TLabel* MakeCaption(TFrmLabel* form, const char* name, const char* caption, int top) {
  auto* label = Make<vcl::TLabel>(form, name, kMargin, top, kWidth, 13);
  label->SetCaption(caption);
  return label;
}

// The cast matters for labels with accented letters: std::isdigit is undefined for negative
// values, which a plain char can hold.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The decimal digits plus one, without leading zeros.
std::string Increment(const std::string& Digits) {
  // For a text of zeros only, find_first_not_of returns npos; the clamp to the size turns that
  // into an empty number instead of an out-of-range substr. "000" thus becomes "1".
  std::string number = Digits.substr(std::min(Digits.find_first_not_of('0'), Digits.size()));
  if (number.empty()) return "1";
  int i = static_cast<int>(number.size()) - 1;
  // Carries by hand on the text, so a number of any length works without integer overflow. "199"
  // turns into "100" with i at 0 and then "200"; "99" turns into "00" with i at -1 and gets a new
  // leading "1", giving "100".
  for (; i >= 0 && number[static_cast<std::size_t>(i)] == '9'; --i)
    number[static_cast<std::size_t>(i)] = '0';
  if (i < 0)
    number.insert(number.begin(), '1');
  else
    ++number[static_cast<std::size_t>(i)];
  return number;
}

}  // namespace

// Two scans from the right find the end and then the start of the last digit run; the text on both
// sides is kept unchanged. For "v2-rc09 x" the run is "09", so the result is "v2-rc" + "10" + "
// x", and the earlier "2" is not touched.
std::string NextLabel(const std::string& Label) {
  std::size_t end = Label.size();
  while (end > 0 && !IsDigit(Label[end - 1])) --end;
  if (end == 0) return {};
  std::size_t begin = end;
  while (begin > 0 && IsDigit(Label[begin - 1])) --begin;
  std::string result = Label.substr(0, begin);
  result += Increment(Label.substr(begin, end - begin));
  result += Label.substr(end);
  return result;
}

TFrmLabel::TFrmLabel(vcl::TComponent* AOwner, ssapi::ComPtr<ssapi::IVSSItem> Item,
                     ssapi::ComPtr<ssapi::IVSSDatabase> Database)
    : TQRVForm(AOwner), item_(std::move(Item)), database_(std::move(Database)) {
  SetName("FrmLabel");
  SetCaption("Label");
  SetBorderStyle(vcl::bsDialog);
  SetBorderIcons({vcl::biSystemMenu});
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(kWidth + 2 * kMargin);

  int top = kMargin;
  edItemSpec = Make<vcl::TEdit>(this, "edItemSpec", kMargin, top + 16, kWidth, 21);
  edItemSpec->SetReadOnly(true);
  edItemSpec->SetColor(vcl::clBtnFace);
  edItemSpec->SetHint("Name of the item the label will be attached to");
  lblItem = MakeCaption(this, "lblItem", "&Item", top);
  lblItem->SetFocusControl(edItemSpec);

  top += 44;
  edLabel = Make<vcl::TEdit>(this, "edLabel", kMargin, top + 16, kWidth, 21);
  edLabel->SetHint("Enter a label for this item");
  edLabel->OnChange = [this](rtl::TObject*) { LabelChanged(); };
  lblLabel = MakeCaption(this, "lblLabel", "&Label", top);
  lblLabel->SetFocusControl(edLabel);

  top += 44;
  lblLatestLabels = MakeCaption(this, "lblLatestLabels", "Latest Labels:", top);
  lblLatestLabels->SetHint("The last label that was attached to this item");
  cboxLatestLabels =
      Make<vcl::TComboBox>(this, "cboxLatestLabels", kMargin, top + 16, kWidth - 24, 21);
  cboxLatestLabels->SetStyle(vcl::csDropDownList);
  cboxLatestLabels->OnDropDown = [this](rtl::TObject*) { LatestLabelsDropDown(); };
  // No text of its own: the mark whose hint is the latest label's comment.
  lblLastLabel = Make<vcl::TLabel>(this, "lblLastLabel", kMargin + kWidth - 18, top + 16, 18, 21);
  lblLastLabel->SetAutoSize(false);
  lblLastLabel->SetCaption("");
  // Only a placeholder: ShowHelpHint replaces it with the label's comment, or clears it when there
  // is no label.
  lblLastLabel->SetHint("-");

  top += 44;
  memoComment = Make<vcl::TMemo>(this, "memoComment", kMargin, top + 16, kWidth, 64);
  memoComment->SetScrollBars(vcl::ssVertical);
  memoComment->SetHint("Enter a comment for the label operation");
  lblComment = MakeCaption(this, "lblComment", "Co&mment", top);
  lblComment->SetFocusControl(memoComment);

  top += 16 + 64 + 12;
  btnOK = Make<vcl::TButton>(this, "btnOK", kMargin + kWidth - 2 * kButtonWidth - 6, top,
                             kButtonWidth, kButtonHeight);
  btnOK->SetCaption("&OK");
  btnOK->SetDefault(true);
  // Stays disabled until LabelChanged sees text in edLabel, so an empty label cannot be submitted.
  btnOK->SetEnabled(false);
  btnOK->OnClick = [this](rtl::TObject*) { OkClick(); };
  btnCancel = Make<vcl::TButton>(this, "btnCancel", kMargin + kWidth - kButtonWidth, top,
                                 kButtonWidth, kButtonHeight);
  btnCancel->SetCaption("&Cancel");
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(vcl::mrCancel);

  sbarStatus = new vcl::TStatusBar(this);
  sbarStatus->SetName("sbarStatus");
  sbarStatus->SetParent(this);
  sbarStatus->SetSimplePanel(true);
  sbarStatus->SetAlign(vcl::alBottom);
  SetClientHeight(top + kButtonHeight + 10 + sbarStatus->Height());
  SetActiveControl(edLabel);

  // Runs after all controls exist, since it fills three of them and a change of edLabel reaches
  // btnOK through LabelChanged.
  LoadLatestLabel();
  AfterConstruction();
}

// Compares with the text of edItemSpec, ignoring case, so that field must already hold the item's
// path. A version without an item counts as not its own.
bool TFrmLabel::IsOwnVersion(ssapi::IVSSVersion& Version) {
  ssapi::ComPtr<ssapi::IVSSItem> versionItem = Version.VSSItem();
  return versionItem && rtl::AnsiSameText(StripDollar(versionItem->Spec()), edItemSpec->Text());
}

void TFrmLabel::LoadLatestLabel() {
  labelsLoaded_ = false;
  if (!item_) return;
  edItemSpec->SetText(StripDollar(item_->Spec()));
  latestLabelVersion_ = {};
  ssapi::ComPtr<ssapi::IVSSVersions> versions = item_->Versions(ssapi::VSSFLAG_RECURSNO);
  const int count = versions->Count();
  // The collection counts from 1. The loop stops at the first labelled version of the item itself,
  // so it relies on the versions arriving newest first.
  for (int i = 1; i <= count && !latestLabelVersion_; ++i) {
    ssapi::ComPtr<ssapi::IVSSVersion> version = versions->Item(i);
    if (!version->Label().empty() && IsOwnVersion(*version)) latestLabelVersion_ = version;
  }
  if (cboxLatestLabels->Items()->Count() > 0) cboxLatestLabels->SetItemIndex(0);
  if (!latestLabelVersion_) return;
  const std::string label = latestLabelVersion_->Label();
  // Add returns the row of the new entry, which selects it whatever the list held before.
  cboxLatestLabels->SetItemIndex(cboxLatestLabels->Items()->Add(label));
  // A label without digits yields an empty proposal, and the user has to type one.
  edLabel->SetText(NextLabel(label));
}

void TFrmLabel::LabelChanged() { btnOK->SetEnabled(!edLabel->Text().empty()); }

// Only success sets the modal result. After an EOleError the dialog stays open with the entered
// text intact, while exceptions of other types pass on to the caller.
void TFrmLabel::OkClick() {
  try {
    item_->Label(edLabel->Text(), memoComment->Text());
  } catch (const ssapi::EOleError& e) {
    // Mostly a label longer than SourceSafe takes: the user can shorten it and try again.
    std::string message = e.Message();
    message += LabelRefusedSuffix;
    ShowError(message);
    return;
  }
  SetModalResult(vcl::mrOk);
}

// Reads the whole history once per dialog. The loaded flag is set only at the very end, so if
// reading throws, the next opening tries again.
void TFrmLabel::LatestLabelsDropDown() {
  if (labelsLoaded_ || !item_) return;
  TWaitCursor wait;
  edItemSpec->SetText(StripDollar(item_->Spec()));
  rtl::TStrings* labels = cboxLatestLabels->Items();
  ssapi::ComPtr<ssapi::IVSSVersions> versions = item_->Versions(ssapi::VSSFLAG_RECURSNO);
  const int count = versions->Count();
  for (int i = 1; i <= count; ++i) {
    ssapi::ComPtr<ssapi::IVSSVersion> version = versions->Item(i);
    const std::string label = version->Label();
    if (label.empty() || !IsOwnVersion(*version)) continue;
    bool known = false;
    // The list already holds the latest label from LoadLatestLabel, and perhaps entries from an
    // interrupted attempt; this comparison, which ignores case, keeps each label to one row.
    for (int j = 0; j < labels->Count() && !known; ++j)
      known = rtl::AnsiSameText((*labels)[j], label);
    if (!known) labels->Add(label);
  }
  if (labels->Count() > 0) cboxLatestLabels->SetItemIndex(0);
  labelsLoaded_ = true;
}

// Handles only the mark beside the list; hints of other controls go to the base class. Without a
// latest label the hint is suppressed, yet the request still counts as handled.
bool TFrmLabel::ShowHelpHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) {
  if (HintInfo.HintControl != lblLastLabel)
    return TQRVForm::ShowHelpHint(HintStr, CanShow, HintInfo);
  if (!latestLabelVersion_) {
    HintStr.clear();
    CanShow = false;
    return true;
  }
  // The newer interface offers the comment given with the label separately. When the version does
  // not support it, the version's general comment is shown instead.
  if (ssapi::ComPtr<ssapi::IVSSVersion2> newer = latestLabelVersion_.As<ssapi::IVSSVersion2>())
    HintStr = newer->LabelComment();
  else
    HintStr = latestLabelVersion_->Comment();
  CanShow = ShowHints;
  HintInfo.HintWindowClass = &TQRVHintWindow::StaticClass();
  return true;
}

}  // namespace qrv
