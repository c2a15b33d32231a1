#pragma once
// "Open from Source Control": the user picks a SourceSafe project and the local folder it goes to
// (its working folder); "&Open" gets the project's files, and on request those of its sub-projects,
// and ties each project's working folder to it ("Default" of the folder's "vss.qrv"). The caller
// takes the local folder from edLocalSpec afterwards.

#include "addin/sourcesafe/TFrmTree.h"

namespace qrv {

class TFrmOpenFromSS : public TFrmTree {
  RTL_DECLARE_CLASS(TFrmOpenFromSS)
 public:
  explicit TFrmOpenFromSS(vcl::TComponent* AOwner = nullptr,
                          ssapi::ComPtr<ssapi::IVSSDatabase> Database = {});

  std::string GetStartProject() override { return "/"; }
  void Resized(int WidthChange, int HeightChange) override;
  void OpenClick();

  vcl::TPanel* pnlLocal = nullptr;
  vcl::TLabel* lblLocalSpec = nullptr;
  vcl::TEdit* edLocalSpec = nullptr;
  vcl::TButton* btnOpen = nullptr;
  vcl::TButton* btnCancel = nullptr;

  static constexpr const char* SubProjectsQuestion = "Would you like to get sub projects too?";

 protected:
  void SelectionChanged() override;

 private:
  void UpdateOpen();
};

}  // namespace qrv
