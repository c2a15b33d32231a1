#pragma once
// The label dialog: attaches a SourceSafe label, with a comment, to a project or file. It proposes
// the next label by counting up the number in the item's latest own label ("Release 1.9" gives
// "Release 1.10"), lists the item's earlier labels when the drop-down opens, and shows the comment
// of the latest label as the hint of the mark beside that list. A label SourceSafe refuses keeps
// the dialog open.
//
// Made by the form factory (CreateFrmLabel) for a database and an item; shown modally, freed by
// the caller.

#include <string>

#include "addin/forms/TQRVForm.h"
#include "ssapi/SourceSafe.h"
#include "ssapi/Unknown.h"
#include "vcl/ComboBox.h"
#include "vcl/StatusBar.h"
#include "vcl/StdCtrls.h"

namespace qrv {

class TFrmLabel : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmLabel)
 public:
  // Reads the item's latest own label (SourceSafe errors pass on to the caller).
  explicit TFrmLabel(vcl::TComponent* AOwner = nullptr, ssapi::ComPtr<ssapi::IVSSItem> Item = {},
                     ssapi::ComPtr<ssapi::IVSSDatabase> Database = {});

  bool ShowHelpHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) override;

  // The version that carries the item's latest own label; empty when it has none.
  ssapi::ComPtr<ssapi::IVSSVersion> LatestLabelVersion() const { return latestLabelVersion_; }
  bool LabelsLoaded() const { return labelsLoaded_; }

  vcl::TLabel* lblItem = nullptr;
  vcl::TEdit* edItemSpec = nullptr;
  vcl::TLabel* lblLabel = nullptr;
  vcl::TEdit* edLabel = nullptr;
  vcl::TLabel* lblLatestLabels = nullptr;
  vcl::TComboBox* cboxLatestLabels = nullptr;
  vcl::TLabel* lblLastLabel = nullptr;
  vcl::TLabel* lblComment = nullptr;
  vcl::TMemo* memoComment = nullptr;
  vcl::TButton* btnOK = nullptr;
  vcl::TButton* btnCancel = nullptr;
  vcl::TStatusBar* sbarStatus = nullptr;

  // Added to SourceSafe's message when it refuses the label.
  static constexpr const char* LabelRefusedSuffix = " (Label was probably too long)";

 private:
  void LoadLatestLabel();
  void LabelChanged();
  void OkClick();
  void LatestLabelsDropDown();
  // Whether the version belongs to the item itself (not to a project above it).
  bool IsOwnVersion(ssapi::IVSSVersion& Version);

  ssapi::ComPtr<ssapi::IVSSItem> item_;
  ssapi::ComPtr<ssapi::IVSSDatabase> database_;
  ssapi::ComPtr<ssapi::IVSSVersion> latestLabelVersion_;
  bool labelsLoaded_ = false;
};

// The label proposed after Label: its last run of digits counted up by one, written without
// leading zeros ("Build 1.2.15 beta" gives "Build 1.2.16 beta", "ver007" gives "ver8"); empty for
// a label without digits.
std::string NextLabel(const std::string& Label);

}  // namespace qrv
