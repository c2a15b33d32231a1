/*
 * Builds setup's window in code and connects its buttons to the installation. The constructor lays
 * out the controls and sets the handlers; FormCreate, run by the OnCreate event, fills in what
 * depends on the distribution. The text of edDirectory links the handlers: FormCreate proposes a
 * folder, Browse may replace it, and OK hands it to TInstaller.
 */
#include "TFormMain.h"

#include <utility>

#include "TInstaller.h"
#include "rtl/Paths.h"
#include "vcl/Dialogs.h"
#include "win/Files.h"

namespace setup {

RTL_DEFINE_ABSTRACT_CLASS(TFormMain, vcl::TForm)

namespace {

// The form passed to the constructor becomes the control's owner and frees it, so the pointers
// kept in the form's fields must not be deleted. SetParent is what makes the control appear in the
// window.
template <typename T>
T* Place(vcl::TForm* form, const std::string& name, int left, int top, int width, int height) {
  auto* control = new T(form);
  control->SetName(name);
  control->SetBounds(left, top, width, height);
  control->SetParent(form);
  return control;
}

vcl::TButton* PlaceButton(vcl::TForm* form, const std::string& name, const std::string& caption,
                          int left, int top) {
  auto* button = Place<vcl::TButton>(form, name, left, top, 75, 25);
  button->SetCaption(caption);
  return button;
}

}  // namespace

TFormMain::TFormMain(vcl::TComponent* AOwner, TSetupKind kind, std::string sourceFolder)
    : vcl::TForm(AOwner), kind_(std::move(kind)), sourceFolder_(std::move(sourceFolder)) {
  SetName("FormMain");
  SetBorderStyle(vcl::bsDialog);
  SetBorderIcons({vcl::biSystemMenu});
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(480);
  SetClientHeight(360);

  lblTitle = Place<vcl::TLabel>(this, "lblTitle", 16, 12, 448, 29);
  lblTitle->Font()->SetName("Arial");
  lblTitle->Font()->SetSize(16);
  lblTitle->Font()->SetStyle({vcl::fsBold});

  MemoLicense = Place<vcl::TMemo>(this, "MemoLicense", 16, 52, 448, 212);
  MemoLicense->SetReadOnly(true);
  MemoLicense->SetScrollBars(vcl::ssBoth);
  // Without wrapping, the licence keeps its own line breaks, and long lines are reached with the
  // horizontal scroll bar.
  MemoLicense->SetWordWrap(false);

  lblDirectory = Place<vcl::TLabel>(this, "lblDirectory", 16, 276, 120, 13);
  lblDirectory->SetCaption("Install Directory");
  edDirectory = Place<vcl::TEdit>(this, "edDirectory", 16, 292, 364, 21);
  lblDirectory->SetFocusControl(edDirectory);
  BtnBrowse = PlaceButton(this, "BtnBrowse", "&Browse", 389, 290);
  BtnBrowse->OnClick = [this](vcl::TObject* sender) { BtnBrowseClick(sender); };

  btnOk = PlaceButton(this, "btnOk", "&OK", 308, 326);
  // Enter presses OK, and Escape presses Cancel through SetCancel below.
  btnOk->SetDefault(true);
  btnOk->OnClick = [this](vcl::TObject* sender) { btnOkClick(sender); };
  BtnCancel = PlaceButton(this, "BtnCancel", "Cancel", 389, 326);
  BtnCancel->SetCancel(true);
  BtnCancel->OnClick = [this](vcl::TObject* sender) { BtnCancelClick(sender); };

  OnCreate = [this](vcl::TObject* sender) { FormCreate(sender); };
}

void TFormMain::FormCreate(vcl::TObject*) {
  // Must equal the table's key for kind 14 exactly. The message only informs; setup continues
  // after it.
  if (kind_.IDEKey == "Delphi\\4.0")
    vcl::Application()->MessageBox(
        "Quorvane needs Delphi 4 with update pack #2 at least.\rPlease make sure you have the "
        "update pack installed before installing Quorvane",
        "Quorvane Setup", vcl::MB_OK | vcl::MB_ICONINFORMATION);
  lblTitle->SetCaption(kind_.Title());
  SetCaption(kind_.Title() + " Installation");
  const std::string licence = rtl::IncludeTrailingBackslash(sourceFolder_) + "License.txt";
  // A licence that cannot be read leaves the memo empty and does not stop setup.
  MemoLicense->Lines()->SetText(win::ReadFileText(licence).value_or(std::string()));
  // ProgramFilesFolder ends in a backslash, so the name is appended directly.
  edDirectory->SetText(ProgramFilesFolder() + "Quorvane");
}

void TFormMain::BtnBrowseClick(vcl::TObject*) {
  std::string folder = edDirectory->Text();
  // A folder still to be created cannot be the starting point, so browsing then begins at Program
  // Files.
  if (!win::DirectoryExists(folder)) folder = ProgramFilesFolder();
  // The installation copies from the current folder, which the selection may change.
  const std::string current = win::GetCurrentDir();
  const bool chosen =
      vcl::SelectDirectory(folder, {vcl::sdAllowCreate, vcl::sdPerformCreate, vcl::sdPrompt});
  win::SetCurrentDir(current);
  // After a cancelled selection the typed text stays as it was.
  if (chosen) edDirectory->SetText(folder);
}

void TFormMain::btnOkClick(vcl::TObject*) {
  // Install checks the typed text itself and throws on a bad path or a folder it cannot create. An
  // exception skips both the completion message and Close, so the window stays open for another
  // try.
  TInstaller(kind_, sourceFolder_).Install(edDirectory->Text());
  vcl::Application()->MessageBox("Installation Completed", "Setup",
                                 vcl::MB_OK | vcl::MB_ICONINFORMATION);
  Close();
}

void TFormMain::BtnCancelClick(vcl::TObject*) { Close(); }

}  // namespace setup
