#pragma once
// "Other Files": a window beside a file dialog from which the user adds SourceSafe files that are
// not among the project's own to that dialog's list. It is not modal, and closing it only hides
// it. Each file added goes to the opener's add handler with the state of "Always a&dd this file"
// (the opener then remembers the file with the project).

#include <functional>

#include "addin/sourcesafe/TFrmTreeList.h"

namespace qrv {

class TQRVItem;

class TFrmOtherFiles : public TFrmTreeList {
  RTL_DECLARE_CLASS(TFrmOtherFiles)
 public:
  // The item is the handler's only while it runs (it is freed afterwards).
  using TAddFileEvent = std::function<void(TQRVItem& Item, bool Always)>;

  explicit TFrmOtherFiles(vcl::TComponent* AOwner = nullptr,
                          ssapi::ComPtr<ssapi::IVSSDatabase> Database = {});

  // Hands each selected file, in list order, to the add handler.
  void AddClick();

  TAddFileEvent OnAddFile;

  vcl::TButton* btnAdd = nullptr;
  vcl::TButton* btnClose = nullptr;
  vcl::TCheckBox* chkbAlways = nullptr;

 protected:
  void DoClose(vcl::TCloseAction& Action) override;
};

}  // namespace qrv
