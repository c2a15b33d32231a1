#pragma once
// "Add project to source control": the user picks the SourceSafe project an IDE project goes into,
// or makes it ("&Create" makes the typed path below the selected project, with every missing
// level), and OK ties the IDE project to it. PrepareAddProject readies the dialog for a project: it
// selects the nearest existing SourceSafe project of the project's folder and proposes the missing
// rest as the name. The add operation uses the same dialog, captioned "Select project", to let the
// user pick the parent project of a file, with a folder association as the project.

#include <string>

#include "addin/sourcesafe/TFrmTree.h"

namespace qrv {

class TQRVProject;

class TFrmAddProject : public TFrmTree {
  RTL_DECLARE_CLASS(TFrmAddProject)
 public:
  explicit TFrmAddProject(vcl::TComponent* AOwner = nullptr,
                          ssapi::ComPtr<ssapi::IVSSDatabase> Database = {});

  // With a project: its folder relative to the root project's working folder, as a SourceSafe
  // path. Without one, or when the root cannot be looked up: "/".
  std::string GetStartProject() override;
  void Resized(int WidthChange, int HeightChange) override;

  // The project the dialog adds (not owned); set by PrepareAddProject.
  TQRVProject* Project = nullptr;

  vcl::TPanel* pnlName = nullptr;
  vcl::TLabel* lblProject = nullptr;
  vcl::TEdit* edProject = nullptr;
  vcl::TLabel* lblSpec = nullptr;
  vcl::TButton* btnOK = nullptr;
  vcl::TButton* btnCancel = nullptr;
  vcl::TButton* btnCreate = nullptr;

  // Creates the project at the selected project's path followed by the name box's text.
  void CreateClick();
  // Ties the project to the selected project followed by the name box's text; stays open with the
  // error when SourceSafe has no such project.
  void OkClick();

 protected:
  void SelectionChanged() override;

 private:
  void UpdateSpec();
  // The IDE project's folder, with a trailing backslash.
  std::string ProjectFolder() const;
};

// Readies the dialog for the project (not owned; it must outlive the dialog's use).
void PrepareAddProject(TFrmAddProject& Dialog, TQRVProject* Project);

// The dialog's caption when the add operation asks for a file's parent project.
inline constexpr const char* SelectProjectCaption = "Select project";

}  // namespace qrv
