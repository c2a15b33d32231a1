#pragma once
// "Explore Project": the user types or picks the SourceSafe path of a project. Typing completes
// the name of a sub-project 300 ms after the last key (the completed letters selected, to be typed
// over; never after Backspace or Delete); the drop-down lists the sub-projects of the project the
// text names, or else the projects explored last ("OpenedProjects", the ten newest kept). OK is
// enabled only while the text names a project.
//
// Made by the form factory (CreateFrmExploreProj) for a database; SetPath gives the start text;
// after a modal OK, ProjectPath is the chosen path (without "$").

#include <memory>
#include <string>

#include "addin/forms/TQRVForm.h"
#include "rtl/StringList.h"
#include "ssapi/SourceSafe.h"
#include "ssapi/Unknown.h"
#include "vcl/ComboBox.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace qrv {

class TFrmExploreProj : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmExploreProj)
 public:
  explicit TFrmExploreProj(vcl::TComponent* AOwner = nullptr,
                           ssapi::ComPtr<ssapi::IVSSDatabase> Database = {});
  ~TFrmExploreProj() override;

  // The base placement, then the recent projects.
  void RestorePlacement() override;
  // The recent projects (the ten newest), then the base placement.
  void SavePlacement() override;

  void SetPath(const std::string& Path);
  // OK enabled exactly when the text names a project of the database.
  void ValidatePath();
  // Completes the partial name after the text's last "/" with the first sub-project (SourceSafe's
  // order) whose name begins with it, without regard to case; only with the caret at the end.
  void AutoComplete();
  // The combo's list: the sub-projects of the project the text names.
  void ListSubprojects();
  // The combo's list: the projects explored last, oldest first.
  void LoadRecentProjects();

  std::string ProjectPath;

  vcl::TLabel* lblProjectName = nullptr;
  vcl::TComboBox* cboxProjectName = nullptr;
  vcl::TButton* btnOK = nullptr;
  vcl::TButton* btnCancel = nullptr;
  vcl::TTimer* timAutoComplete = nullptr;

  static constexpr const char* OpenedProjectsValueName = "OpenedProjects";
  static constexpr int MaxRecentProjects = 10;
  static constexpr unsigned AutoCompleteDelayMs = 300;

 private:
  // The combo's list becomes Entries; the text and its selection stay.
  void SetEntries(const rtl::TStrings& Entries);
  void DropDown();
  void ProjectNameKeyDown(vcl::WORD Key);
  void TimerFired();
  void OkClick();

  ssapi::ComPtr<ssapi::IVSSDatabase> database_;
  // The recent projects as stored, plus the one chosen with OK: kept apart from the combo's list,
  // which may show sub-projects when the dialog closes.
  std::unique_ptr<rtl::TStringList> recentProjects_;
};

}  // namespace qrv
