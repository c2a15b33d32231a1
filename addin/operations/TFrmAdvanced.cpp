/*
 * Builds the advanced option panels and turns the state of their controls into flag values. Each
 * control's handler hands Changed a small function that writes one field of the flag set, and
 * Changed then notifies the dialog. A drop-down list is translated by position through a table of
 * values, a three-state box through its state, with 0 for the default choice. Showing a panel
 * again resets its lists but not its check boxes.
 */
#include "addin/operations/TFrmAdvanced.h"

#include "addin/settings/TFlags.h"
#include "ssapi/SourceSafe.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmAdvanced, TQRVForm)
RTL_DEFINE_CLASS(TFrmAdvancedGet, TFrmAdvanced)
RTL_DEFINE_CLASS(TFrmAdvancedCheckout, TFrmAdvancedGet)
RTL_DEFINE_CLASS(TFrmAdvancedUndo, TFrmAdvanced)

namespace {

constexpr int kLabelLeft = 8;
constexpr int kListLeft = 120;
constexpr int kListWidth = 140;
// A list is 21 pixels high, so a row of 26 leaves a gap of 5 below it.
constexpr int kRowHeight = 26;

// The flag value of each entry of a list, in the list's order ("Default" first).
constexpr int kTimeValues[] = {0, ssapi::VSSFLAG_TIMENOW, ssapi::VSSFLAG_TIMEMOD,
                               ssapi::VSSFLAG_TIMEUPD};
// The order must match the entries given to AddList for cboxReplace: index 2, "Replace", yields
// VSSFLAG_REPREPLACE. Inserting an entry in only one of the two places shifts every later choice.
constexpr int kReplaceValues[] = {0, ssapi::VSSFLAG_REPASK, ssapi::VSSFLAG_REPREPLACE,
                                  ssapi::VSSFLAG_REPSKIP};
// Pairs with "Default", "Replace", "Leave", "Delete" of the undo panel, whose choice is stored in
// ReplaceFlag, the field the get panel also uses.
constexpr int kLocalCopyValues[] = {0, ssapi::VSSFLAG_DELNOREPLACE, ssapi::VSSFLAG_DELNO,
                                    ssapi::VSSFLAG_DELYES};

// An index outside the table counts as the default: with four values, both -1 (nothing selected)
// and 4 give 0.
template <std::size_t N>
int ValueAt(const int (&values)[N], int index) {
  return index >= 0 && index < static_cast<int>(N) ? values[index] : 0;
}

vcl::TCheckBox* AddCheckBox(vcl::TWinControl* parent, const char* name, const char* caption,
                            const char* hint, int top) {
  auto* box = new vcl::TCheckBox(parent);
  box->SetName(name);
  box->SetParent(parent);
  box->SetCaption(caption);
  box->SetHint(hint);
  // The width is 120 + 140 - 8 = 252, so the box ends at 260, flush with the right edge of the
  // lists.
  box->SetBounds(kLabelLeft, top, kListLeft + kListWidth - kLabelLeft, 17);
  return box;
}

// cleared, checked, grey: the flag value of each state.
int ThreeStateValue(vcl::TCheckBoxState state, int cleared, int checked) {
  // Grey falls to the default branch and gives 0, which leaves the decision open instead of
  // forcing either value.
  switch (state) {
    case vcl::cbUnchecked:
      return cleared;
    case vcl::cbChecked:
      return checked;
    default:
      return 0;
  }
}

}  // namespace

// The size is 268 by 112, room for four rows. The height matters beyond the panel, because the
// file list dialog copies it to its advanced area.
TFrmAdvanced::TFrmAdvanced(vcl::TComponent* AOwner) : TQRVForm(AOwner) {
  SetName("FrmAdvanced");
  SetCaption("Advanced");
  SetBorderStyle(vcl::bsNone);
  SetBounds(0, 0, kListLeft + kListWidth + 8, 4 * kRowHeight + 8);
}

// The flag set is changed before the notification, so a listener already sees the new value.
// Without a flag set the change is dropped, but OnChange still fires.
void TFrmAdvanced::Changed(const std::function<void(TFlags&)>& Change) {
  if (Flags) Change(*Flags);
  if (OnChange) OnChange();
}

// The entries go in before index 0 is selected, since there is nothing to select earlier. The
// caller assigns OnChange only after this returns, so filling the list cannot touch the flag set.
// The label comes back through the reference parameter, and its focus control lets the caption's
// accelerator key jump to the list.
vcl::TComboBox* TFrmAdvanced::AddList(const char* LabelName, const char* Caption,
                                      const char* ListName, const char* Hint,
                                      std::initializer_list<const char*> Entries, int Top,
                                      vcl::TLabel*& Label) {
  auto* list = new vcl::TComboBox(this);
  list->SetName(ListName);
  list->SetParent(this);
  list->SetStyle(vcl::csDropDownList);
  list->SetBounds(kListLeft, Top, kListWidth, 21);
  list->SetHint(Hint);
  for (const char* entry : Entries) list->Items()->Add(entry);
  list->SetItemIndex(0);
  Label = new vcl::TLabel(this);
  Label->SetName(LabelName);
  Label->SetParent(this);
  Label->SetCaption(Caption);
  Label->SetBounds(kLabelLeft, Top + 4, kListLeft - kLabelLeft - 4, 13);
  Label->SetFocusControl(list);
  return list;
}

// The controls sit at tops 8, 34 and 62; the check-out panel builds on the last of these
// positions.
TFrmAdvancedGet::TFrmAdvancedGet(vcl::TComponent* AOwner) : TFrmAdvanced(AOwner) {
  SetName("FrmAdvancedGet");
  cboxFileTime = AddList("lblSetFileTime", "Set file &time:", "cboxFileTime",
                         "Timestamp that will be set on the selected files",
                         {"Default", "Current", "Modification", "Check In"}, 8, lblSetFileTime);
  cboxFileTime->SetTabOrder(0);
  cboxFileTime->OnChange = [this](rtl::TObject*) {
    Changed([this](TFlags& f) { f.TimeFlag = ValueAt(kTimeValues, cboxFileTime->ItemIndex()); });
  };
  cboxReplace = AddList("lblReplaceWriteable", "&Replace writeable:", "cboxReplace",
                        "What to do with files that are marked as writeable on disk",
                        {"Default", "Ask", "Replace", "Skip"}, 8 + kRowHeight, lblReplaceWriteable);
  cboxReplace->SetTabOrder(1);
  cboxReplace->OnChange = [this](rtl::TObject*) {
    Changed(
        [this](TFlags& f) { f.ReplaceFlag = ValueAt(kReplaceValues, cboxReplace->ItemIndex()); });
  };
  chkbMakeWriteable = AddCheckBox(this, "chkbMakeWriteable", "Make &writeable",
                                  "Makes the file writeable on disk", 8 + 2 * kRowHeight + 2);
  chkbMakeWriteable->SetTabOrder(2);
  // This box has two states, so a click stores one of two explicit values and never 0. Once
  // clicked, it cannot bring back a default.
  chkbMakeWriteable->OnClick = [this](rtl::TObject*) {
    Changed([this](TFlags& f) {
      f.ReadOnlyFlag =
          chkbMakeWriteable->Checked() ? ssapi::VSSFLAG_USERRONO : ssapi::VSSFLAG_USERROYES;
    });
  };
  AfterConstruction();
}

void TFrmAdvancedGet::DoShow() {
  cboxFileTime->SetItemIndex(0);
  cboxReplace->SetItemIndex(0);
  TFrmAdvanced::DoShow();
}

// The base constructor has already made "Make &writeable"; it is hidden, not removed, so base code
// may still use the pointer. The first new box takes over its top, 62, and the second goes to 84,
// still inside the height of 112.
TFrmAdvancedCheckout::TFrmAdvancedCheckout(vcl::TComponent* AOwner) : TFrmAdvancedGet(AOwner) {
  SetName("FrmAdvancedCheckout");
  chkbMakeWriteable->SetVisible(false);
  const int top = chkbMakeWriteable->Top();
  chkbAllowMultiple = AddCheckBox(this, "chkbAllowMultiple", "Allow Multi&ple Checkouts",
                                  "Allow other users to check out the same file", top);
  chkbCheckPinnedFiles =
      AddCheckBox(this, "chkbCheckPinnedFiles", "Don't check out &pinned files",
                  "Checks if the file pinned, and if yes, will not check it out", top + 22);
  // Grey before the handlers are set: the flag set keeps its defaults until the user clicks.
  for (vcl::TCheckBox* box : {chkbAllowMultiple, chkbCheckPinnedFiles}) {
    box->SetAllowGrayed(true);
    box->SetState(vcl::cbGrayed);
  }
  chkbAllowMultiple->SetTabOrder(3);
  chkbCheckPinnedFiles->SetTabOrder(4);
  // The caption and the flag have opposite senses: allowing multiple check-outs means exclusive
  // "no", so the checked state maps to VSSFLAG_CHKEXCLUSIVENO.
  chkbAllowMultiple->OnClick = [this](rtl::TObject*) {
    Changed([this](TFlags& f) {
      f.CheckOutFlag = ThreeStateValue(chkbAllowMultiple->State(), ssapi::VSSFLAG_CHKEXCLUSIVEYES,
                                       ssapi::VSSFLAG_CHKEXCLUSIVENO);
    });
  };
  // A tick turns the pinned test on (cpCheck), a cleared box turns it off (cpDontCheck), and grey
  // stores the value 0.
  chkbCheckPinnedFiles->OnClick = [this](rtl::TObject*) {
    Changed([this](TFlags& f) {
      f.CheckPinned = static_cast<TCheckPinned>(
          ThreeStateValue(chkbCheckPinnedFiles->State(), cpDontCheck, cpCheck));
    });
  };
}

TFrmAdvancedUndo::TFrmAdvancedUndo(vcl::TComponent* AOwner) : TFrmAdvanced(AOwner) {
  SetName("FrmAdvancedUndo");
  cboxLocalCopy = AddList("lblLocalCopy", "&Local Copy:", "cboxLocalCopy",
                          "What to do with local files after the undo operation",
                          {"Default", "Replace", "Leave", "Delete"}, 8, lblLocalCopy);
  cboxLocalCopy->SetTabOrder(0);
  cboxLocalCopy->OnChange = [this](rtl::TObject*) {
    Changed([this](TFlags& f) {
      f.ReplaceFlag = ValueAt(kLocalCopyValues, cboxLocalCopy->ItemIndex());
    });
  };
  AfterConstruction();
}

void TFrmAdvancedUndo::DoShow() {
  cboxLocalCopy->SetItemIndex(0);
  TFrmAdvanced::DoShow();
}

}  // namespace qrv
