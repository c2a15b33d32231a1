/*
 * Builds a borderless strip in code, with this form as both owner and parent of its controls, so
 * they show in it and are freed with it.
 */
#include "addin/ide/TFrmOpenDialog.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmOpenDialog, TQRVForm)

TFrmOpenDialog::TFrmOpenDialog(vcl::TComponent* AOwner) : TQRVForm(AOwner) {
  SetName("FrmOpenDialog");
  SetBorderStyle(vcl::bsNone);
  SetClientWidth(StripWidth);
  SetClientHeight(StripHeight);

  bvlTopLine = new vcl::TBevel(this);
  bvlTopLine->SetName("bvlTopLine");
  bvlTopLine->SetParent(this);
  bvlTopLine->SetShape(vcl::bsTopLine);
  bvlTopLine->SetBounds(8, 2, StripWidth - 16, 4);

  lblOpenFromSS = new vcl::TLabel(this);
  lblOpenFromSS->SetName("lblOpenFromSS");
  lblOpenFromSS->SetParent(this);
  lblOpenFromSS->SetCaption("Open a project or file from SourceSafe");
  lblOpenFromSS->SetBounds(16, 12, 240, 13);

  btnSourceSafe = new vcl::TButton(this);
  btnSourceSafe->SetName("btnSourceSafe");
  btnSourceSafe->SetParent(this);
  btnSourceSafe->SetCaption("&SourceSafe");
  // Starts at 417 - 83 = 334 and ends at 409, in line with the right end of the line above, 8
  // pixels from the edge.
  btnSourceSafe->SetBounds(StripWidth - 83, 6, 75, 25);
  AfterConstruction();
}

}  // namespace qrv
