/*
 * Adds a panel with a label and a memo below the file list and supplies the memo's text through
 * Comment, which the base passes to the operation when it executes. The text is read at each call,
 * so an edit made between two files applies to the later one.
 */
#include "addin/operations/TFrmFileListComment.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmFileListComment, TFrmFileListBox)

namespace {

constexpr const char* kCommentHint =
    "Enter a comment for this operation. The comment will be applied to all selected files";

}  // namespace

TFrmFileListComment::TFrmFileListComment(vcl::TComponent* AOwner, TQRVProject* Project)
    : TFrmFileListBox(AOwner, Project) {
  SetName("FrmFileListComment");
  // The form grows by 90 and the panel takes 96, so the list gives up about 6 pixels.
  SetHeight(Height() + 90);
  pnlComment = new vcl::TPanel(this);
  pnlComment->SetName("pnlComment");
  pnlComment->SetParent(this);
  pnlComment->SetBevelOuter(vcl::bvNone);
  pnlComment->SetCaption("");
  pnlComment->SetHeight(96);
  pnlComment->SetAlign(vcl::alBottom);

  lblComment = new vcl::TLabel(this);
  lblComment->SetName("lblComment");
  lblComment->SetParent(pnlComment);
  lblComment->SetCaption("&Comment");
  lblComment->SetHint(kCommentHint);
  lblComment->SetAlign(vcl::alTop);

  memoComment = new vcl::TMemo(this);
  memoComment->SetName("memoComment");
  memoComment->SetParent(pnlComment);
  memoComment->SetScrollBars(vcl::ssVertical);
  memoComment->SetHint(kCommentHint);
  memoComment->SetAlign(vcl::alClient);
  // Leaves place 0 in the panel to a control a subclass adds, as the check-in dialog does.
  memoComment->SetTabOrder(1);
  lblComment->SetFocusControl(memoComment);
}

std::string TFrmFileListComment::Comment() { return memoComment->Text(); }

}  // namespace qrv
