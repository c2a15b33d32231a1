#pragma once
// The "Associate" dialog of the options: edits one association pattern of a main extension and
// shows, while the pattern is typed, which file it would associate with "Form1" of that extension.

#include <memory>
#include <string>

#include "addin/forms/TQRVForm.h"
#include "addin/sourcesafe/TQRVAssoc.h"
#include "vcl/StdCtrls.h"

namespace qrv {

class TFrmAssociate : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmAssociate)
 public:
  // Extension: the main extension with its dot (".pas"); Pattern: the pattern to edit, if any.
  explicit TFrmAssociate(vcl::TComponent* AOwner = nullptr, const std::string& Extension = "",
                         const std::string& Pattern = "");
  ~TFrmAssociate() override;

  std::string Pattern() const { return edPattern->Text(); }

  vcl::TLabel* lblAssociate = nullptr;
  vcl::TLabel* lblExtension = nullptr;
  vcl::TLabel* lblWith = nullptr;
  vcl::TEdit* edPattern = nullptr;
  vcl::TLabel* lblExampleCaption = nullptr;
  vcl::TLabel* lblExample = nullptr;
  vcl::TButton* btnOK = nullptr;
  vcl::TButton* btnCancel = nullptr;

 protected:
  void DoShow() override;  // the focus goes to the pattern

 private:
  void PatternChanged();
  std::string extension_;
  std::unique_ptr<TQRVAssoc> assoc_;
};

}  // namespace qrv
