#pragma once
// What the hint manager asks of the editor hook: the component named "EditorHookComp" that the
// hook places in each of the IDE's editor windows implements this to answer the hints of that
// window's controls (its status panel). Declared here, below the hook, so that the hint manager
// routes to it without including it.

#include <string>

#include "vcl/Forms.h"

namespace qrv {

class IEditorHookHints {
 public:
  // Like TQRVForm::ShowHelpHint: true when the hook handled the hint (it may change the text,
  // the can-show flag and the hint information); false leaves all three untouched.
  virtual bool ShowHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) = 0;

 protected:
  ~IEditorHookHints() = default;
};

}  // namespace qrv
