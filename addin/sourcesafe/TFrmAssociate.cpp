/*
 * Builds a small modal form that edits one pattern and previews its effect. Each change in the
 * edit box runs PatternChanged, which asks the form's own TQRVAssoc which file the pattern gives
 * for a sample name. The form saves nothing: the edited text is read back through Pattern(), which
 * needs the form to be still alive.
 */
#include "addin/sourcesafe/TFrmAssociate.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmAssociate, TQRVForm)

namespace {

template <class T>
T* Make(TFrmAssociate* form, const char* name, int left, int top, int width, int height) {
  auto* control = new T(form);
  control->SetName(name);
  control->SetParent(form);
  control->SetBounds(left, top, width, height);
  return control;
}

}  // namespace

TFrmAssociate::TFrmAssociate(vcl::TComponent* AOwner, const std::string& Extension,
                             const std::string& Pattern)
    : TQRVForm(AOwner), extension_(Extension), assoc_(std::make_unique<TQRVAssoc>()) {
  SetName("FrmAssociate");
  SetCaption("Associate");
  SetBorderStyle(vcl::bsDialog);
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(340);
  SetClientHeight(112);

  lblAssociate = Make<vcl::TLabel>(this, "lblAssociate", 8, 12, 60, 13);
  lblAssociate->SetCaption("Associate:");
  lblExtension = Make<vcl::TLabel>(this, "lblExtension", 72, 12, 120, 13);
  lblExtension->SetCaption(Extension);
  edPattern = Make<vcl::TEdit>(this, "edPattern", 72, 34, 260, 21);
  edPattern->SetHint("Pattern of the associated file: * stands for the file's name");
  lblWith = Make<vcl::TLabel>(this, "lblWith", 8, 38, 60, 13);
  lblWith->SetCaption("With:");
  lblWith->SetFocusControl(edPattern);
  lblExampleCaption = Make<vcl::TLabel>(this, "lblExampleCaption", 8, 62, 60, 13);
  lblExampleCaption->SetCaption("Example:");
  lblExample = Make<vcl::TLabel>(this, "lblExample", 72, 62, 260, 13);
  // The text includes what the user types, so an ampersand must appear as itself instead of
  // underlining the next letter.
  lblExample->SetShowAccelChar(false);

  btnOK = Make<vcl::TButton>(this, "btnOK", 176, 82, 75, 25);
  btnOK->SetCaption("OK");
  btnOK->SetDefault(true);
  btnOK->SetModalResult(vcl::mrOk);
  btnCancel = Make<vcl::TButton>(this, "btnCancel", 257, 82, 75, 25);
  btnCancel->SetCaption("Cancel");
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(vcl::mrCancel);

  edPattern->OnChange = [this](rtl::TObject*) { PatternChanged(); };
  edPattern->SetText(Pattern);
  // Called directly as well, because setting an empty pattern on an empty box need not fire
  // OnChange, and the example would stay blank.
  PatternChanged();
  AfterConstruction();
}

TFrmAssociate::~TFrmAssociate() = default;

void TFrmAssociate::DoShow() {
  TQRVForm::DoShow();
  SetActiveControl(edPattern);
}

void TFrmAssociate::PatternChanged() {
  // For the extension ".pas" the sample is "Form1.pas"; only the name is made up, so the preview
  // follows the real extension.
  const std::string file = "Form1" + extension_;
  std::string example = file;
  example += " will be associated with ";
  example += assoc_->GetAssociatedFile(file, edPattern->Text());
  lblExample->SetCaption(example);
}

}  // namespace qrv
