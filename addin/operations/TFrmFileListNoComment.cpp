/*
 * Gives the check list box dialog a concrete class and a form name of its own, with no further
 * controls or behaviour.
 */
#include "addin/operations/TFrmFileListNoComment.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmFileListNoComment, TFrmFileListBox)

TFrmFileListNoComment::TFrmFileListNoComment(vcl::TComponent* AOwner, TQRVProject* Project)
    : TFrmFileListBox(AOwner, Project) {
  SetName("FrmFileListNoComment");
}

}  // namespace qrv
