#pragma once
// "Open From Source Control Database": the user picks files of a SourceSafe project, which are got
// into their working folders and opened in the IDE's editor; one project file chosen alone (its
// extension one of the host's project extensions) opens its whole project instead: the working
// folders of the project and its sub-projects are tied to them, every file is got and the IDE
// opens the project (a C++Builder project through its ".cpp", a project group as a file).

#include <string>

#include "addin/sourcesafe/TFrmTreeList.h"

namespace qrv {

class TFrmOpenFromVCS : public TFrmTreeList {
  RTL_DECLARE_CLASS(TFrmOpenFromVCS)
 public:
  explicit TFrmOpenFromVCS(vcl::TComponent* AOwner = nullptr,
                           ssapi::ComPtr<ssapi::IVSSDatabase> Database = {});

  void Resized(int WidthChange, int HeightChange) override;
  void OpenClick();

  vcl::TPanel* pnlLocal = nullptr;
  vcl::TLabel* lblLocalSpec = nullptr;
  vcl::TEdit* edLocalSpec = nullptr;
  vcl::TCheckBox* chkbOpenProject = nullptr;
  vcl::TButton* btnOpen = nullptr;
  vcl::TButton* btnCancel = nullptr;

 protected:
  void SelectionChanged() override;
  void FileClicked() override;

 private:
  void OpenProject(const std::string& FileName);
  // The answer to the missing folder question, kept for the dialog's life.
  TForceFolderAnswer folderAnswer_;
};

}  // namespace qrv
