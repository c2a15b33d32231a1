#pragma once
// An open file of the IDE: its editor buffer, its designed form when it is a unit with a form
// file, and the module notifiers add-ins attached to it.

#include <memory>
#include <string>
#include <vector>

#include "hostide/EditBuffer.h"
#include "hostide/FormFile.h"
#include "ota/EditIntf.h"

namespace hostide {

class TModule {
 public:
  TModule(std::string fileName, bool projectModule);

  const std::string& FileName() const { return fileName_; }
  bool IsProjectModule() const { return projectModule_; }
  TEditBuffer& Buffer() { return buffer_; }
  const TEditBuffer& Buffer() const { return buffer_; }

  // The designed form; nullptr for a file without form.
  TFormObject* Form() { return form_.get(); }
  const std::string& FormFileName() const { return formFileName_; }
  bool FormModified() const { return formModified_; }
  void SetForm(std::string formFileName, std::unique_ptr<TFormObject> form);
  void SetFormModified(bool modified) { formModified_ = modified; }
  std::unique_ptr<TFormObject> TakeForm() { return std::move(form_); }
  // The form file holds the binary form resource (it is saved so again).
  bool FormBinary() const { return formBinary_; }
  void SetFormBinary(bool binary) { formBinary_ = binary; }
  // The name of the form class this module's form inherits from, read from the unit source
  // ("TForm2 = class(TForm1)"); empty when it inherits from none of the project's forms.
  std::string AncestorFormClass() const;

  bool Modified() const { return buffer_.Modified() || formModified_; }

  bool AddNotifier(ota::TIModuleNotifier* notifier);
  bool RemoveNotifier(ota::TIModuleNotifier* notifier);
  size_t NotifierCount() const { return notifiers_.size(); }
  // Tells every notifier; one that removes itself (or others) during the call is handled.
  void Notify(ota::TNotifyCode code);

 private:
  std::string fileName_;
  bool projectModule_;
  TEditBuffer buffer_;
  std::string formFileName_;
  std::unique_ptr<TFormObject> form_;
  bool formBinary_ = false;
  bool formModified_ = false;
  std::vector<ota::TIModuleNotifier*> notifiers_;
};

}  // namespace hostide
