#include "addin/forms/TQRVHintWindow.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVHintWindow, vcl::THintWindow)

TQRVHintWindow::TQRVHintWindow(vcl::TComponent* AOwner) : vcl::THintWindow(AOwner) {
  SetWindowBorder(false);
}

void TQRVHintWindow::Paint() {
  vcl::THintWindow::Paint();
  const vcl::TRect r = ClientRect();
  vcl::TCanvas* c = Canvas();
  c->Pen()->SetColor(vcl::clBlack);
  c->Pen()->SetWidth(1);
  // Right and bottom one pixel inside: the client rectangle's right and bottom are exclusive.
  c->Polyline({{r.Left, r.Top},
               {r.Right - 1, r.Top},
               {r.Right - 1, r.Bottom - 1},
               {r.Left, r.Bottom - 1},
               {r.Left, r.Top}});
}

}  // namespace qrv
