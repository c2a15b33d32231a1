/*
 * Builds the About box in code: the constructor creates the controls at fixed positions, then
 * FormCreate fills in the texts that come from the globals, the registry, the library file and the
 * installed SourceSafe. File-local helpers create, name and parent the controls and paint the
 * badges, so no picture has to be loaded. Afterwards the form's own handlers only answer clicks on
 * the two link labels by passing an address to the shell. The labels must exist before FormCreate
 * runs, because it writes to them without a null check.
 */
#include "addin/sourcesafe/TFrmAbout.h"

#include <cstring>

#include "addin/core/Globals.h"
#include "addin/settings/TQRVRegistry.h"
#include "addin/sourcesafe/QRVCommandRunner.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "rtl/Strings.h"
#include "win/Shell.h"
#include "win/VersionInfo.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmAbout, TQRVForm)

namespace {

constexpr int kClientWidth = 400;
constexpr int kTextLeft = 60;

template <class T>
T* Make(TFrmAbout* form, const char* name) {
  // The form is both owner and parent: as owner it frees the control, as parent it displays it.
  // The raw pointers kept in the class therefore need no delete.
  auto* control = new T(form);
  control->SetName(name);
  control->SetParent(form);
  return control;
}

vcl::TLabel* MakeLabel(TFrmAbout* form, const char* name, const std::string& caption, int left,
                       int top) {
  auto* label = Make<vcl::TLabel>(form, name);
  label->SetCaption(caption);
  label->SetLeft(left);
  label->SetTop(top);
  return label;
}

// A blue, underlined label with the hand cursor that acts as a link.
void MakeLink(vcl::TLabel* label) {
  label->SetCursor(vcl::crHandPoint);
  label->Font()->SetColor(vcl::clBlue);
  label->Font()->SetStyle({vcl::fsUnderline});
}

// The pictures: a 32-by-32 badge in the colours of each product with its initials.
void DrawBadge(vcl::TImage* image, vcl::TColor back, vcl::TColor fore, const char* initials) {
  vcl::TBitmap* bitmap = image->Picture()->Bitmap();
  bitmap->SetSize(32, 32);
  vcl::TCanvas* c = bitmap->Canvas();
  // The whole square gets the dialog's face colour first, so the corners outside the rounded
  // rectangle blend into the form.
  c->Brush()->SetColor(vcl::clBtnFace);
  c->FillRect(vcl::TRect{0, 0, 32, 32});
  c->Brush()->SetColor(back);
  c->Pen()->SetColor(vcl::clBlack);
  c->RoundRect(1, 1, 31, 31, 8, 8);
  c->Font()->SetName("Arial");
  // Three letters fit the badge only a size smaller.
  c->Font()->SetHeight(std::strlen(initials) > 2 ? -10 : -13);
  c->Font()->SetStyle({vcl::fsBold});
  c->Font()->SetColor(fore);
  // With a clear brush the text brings no background box of its own, and the badge colour stays
  // visible between the letters.
  c->Brush()->SetStyle(vcl::bsClear);
  vcl::TRect r{1, 1, 31, 31};
  c->DrawText(initials, r, vcl::DT_CENTER | vcl::DT_VCENTER | vcl::DT_SINGLELINE);
  image->Invalidate();
}

}  // namespace

TFrmAbout::TFrmAbout(vcl::TComponent* AOwner) : TQRVForm(AOwner) {
  SetName("FrmAbout");
  SetBorderStyle(vcl::bsDialog);
  SetBorderIcons({vcl::biSystemMenu});
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(250);

  imgDelphi = Make<vcl::TImage>(this, "imgDelphi");
  imgDelphi->SetBounds(12, 12, 32, 32);
  DrawBadge(imgDelphi, vcl::RGB(200, 40, 40), vcl::clWhite, "D");
  imgCBuilder = Make<vcl::TImage>(this, "imgCBuilder");
  imgCBuilder->SetBounds(12, 52, 32, 32);
  DrawBadge(imgCBuilder, vcl::RGB(40, 90, 190), vcl::clWhite, "C++");
  imgSourceSafe = Make<vcl::TImage>(this, "imgSourceSafe");
  imgSourceSafe->SetBounds(12, 92, 32, 32);
  DrawBadge(imgSourceSafe, vcl::RGB(230, 190, 60), vcl::clBlack, "SS");

  LabelProduct = MakeLabel(this, "LabelProduct", "Quorvane", kTextLeft, 8);
  LabelProduct->Font()->SetName("Times New Roman");
  LabelProduct->Font()->SetHeight(-29);
  LabelProduct->Font()->SetStyle({vcl::fsBold});
  LabelDescription = MakeLabel(this, "LabelDescription", "", kTextLeft, 46);
  // An auto-sized label would shrink to its text and leave nothing to centre in. The fixed width
  // runs from the text column to 8 pixels before the right edge: 400 - 60 - 8 = 332.
  LabelDescription->SetAutoSize(false);
  LabelDescription->SetAlignment(vcl::taCenter);
  LabelDescription->SetBounds(kTextLeft, 46, kClientWidth - kTextLeft - 8, 16);
  LabelVersion = MakeLabel(this, "LabelVersion", "", kTextLeft, 72);
  lblIDE = MakeLabel(this, "lblIDE", "", kTextLeft, 90);
  lblSSVer = MakeLabel(this, "lblSSVer", "", kTextLeft, 108);

  Bevel = Make<vcl::TBevel>(this, "Bevel");
  Bevel->SetShape(vcl::bsTopLine);
  Bevel->SetBounds(8, 136, kClientWidth - 16, 2);

  lblEmailPrompt =
      MakeLabel(this, "lblEmailPrompt", "Questions or suggestions? Write to us at:", 12, 146);
  lblEmail = MakeLabel(this, "lblEmail", "", 12, 164);
  MakeLink(lblEmail);
  lblEmail->OnClick = [this](vcl::TObject*) { lblEmailClick(); };
  lblWebSitePrompt = MakeLabel(this, "lblWebSitePrompt", "Web Site:", 12, 188);
  lblWebSite = MakeLabel(this, "lblWebSite", "", 66, 188);
  MakeLink(lblWebSite);
  lblWebSite->OnClick = [this](vcl::TObject*) { lblWebSiteClick(); };

  ButtonOk = Make<vcl::TButton>(this, "ButtonOk");
  ButtonOk->SetCaption("OK");
  ButtonOk->SetDefault(true);
  // Esc presses this button as well as Enter, and its modal result closes the dialog without a
  // click handler.
  ButtonOk->SetCancel(true);
  ButtonOk->SetModalResult(vcl::mrOk);
  ButtonOk->SetBounds((kClientWidth - 75) / 2, 214, 75, 25);

  FormCreate();
  AfterConstruction();
}

std::string TFrmAbout::LibraryFileVersion() {
  TQRVRegistry registry("");
  const std::string library = registry.ReadString("DllName", "");
  if (library.empty()) return {};
  const auto info = win::GetFileVersionInfo(library);
  if (!info) return {};
  // Looks in one fixed string table only, so a library that keeps its version strings under
  // another language or code page gives an empty text.
  return win::VerQueryValue(*info, "\\StringFileInfo\\040904E4\\FileVersion").value_or("");
}

std::string TFrmAbout::SourceSafeVersionText(int Version) {
  switch (Version) {
    case 0:
      return "Not Installed";
    case 5:
      return "5.0";
    // Every value other than 0 and 5 ends up here, so a further version number needs its own case
    // above.
    default:
      return "6.0";
  }
}

void TFrmAbout::FormCreate() {
  TQRVGlobals* globals = QRVGlobals();
  LabelProduct->SetCaption(globals->ProductName);
  LabelDescription->SetCaption("SourceSafe Integration for Delphi and C++ Builder");
  std::string version = "Version ";
  version += LibraryFileVersion();
  LabelVersion->SetCaption(version);
  std::string ide = "IDE: ";
  // Backslashes in the key become spaces for display: "A\B\7.0" would read "A B 7.0".
  ide += rtl::StringReplace(globals->IDEKey, "\\", " ", rtl::rfReplaceAll);
  lblIDE->SetCaption(ide);
  std::string ss = "SourceSafe: ";
  ss += SourceSafeVersionText(GetSourceSafeVersion());
  lblSSVer->SetCaption(ss);
  lblEmail->SetCaption(globals->Email);
  lblWebSite->SetCaption(globals->WebSite);
  std::string caption = "About ";
  caption += globals->ProductName;
  caption += ' ';
  caption += globals->Version;
  SetCaption(caption);
}

void TFrmAbout::lblEmailClick() {
  TWaitCursor wait;
  std::string address = "mailto:";
  address += lblEmail->Caption();
  win::ShellExecute("open", address);
}

void TFrmAbout::lblWebSiteClick() {
  int result;
  {
    // The inner block ends the hourglass before an error box can appear; the result is declared
    // outside it so that it survives for the test.
    TWaitCursor wait;
    result = win::ShellExecute("open", QRVGlobals()->WebSite);
  }
  // ShellExecute signals success with a value above 32; anything up to 32 is an error code.
  if (result <= 32) ShowError("Can not start web browser!");
}

}  // namespace qrv
