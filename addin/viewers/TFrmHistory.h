#pragma once
// The history window: the files of a command's file list on the left, the SourceSafe versions of
// the selected file on the right (newest first, or only the labelled ones), and the actions on the
// selected versions: view, details, get, and compare with the local file or with each other.
#include <memory>
#include <string>

#include "addin/forms/TQRVForm.h"
#include "ssapi/SourceSafe.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"
#include "vcl/ListBox.h"
#include "vcl/ListView.h"
#include "vcl/StdCtrls.h"

namespace qrv {

class TQRVItem;
class TQRVItems;
class TQRVProject;

class TFrmHistory : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmHistory)
 public:
  explicit TFrmHistory(vcl::TComponent* AOwner = nullptr);
  ~TFrmHistory() override;

  void RestorePlacement() override;
  void SavePlacement() override;
  bool ShowHelpHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) override;

  virtual void FillHistoryFileList();
  // files and project are the caller's; both must outlive the window's use of them.
  virtual void SetHistoryFiles(TQRVItems* files, TQRVProject* project);
  // Selects the first file of files (row 0 when it is not listed) and lists its versions.
  virtual void SelectFile(const TQRVItems& files);

  // The versions the actions work on (a project label row stands for the file version below).
  ssapi::ComPtr<ssapi::IVSSVersion> SelectedVersion() const;
  ssapi::ComPtr<ssapi::IVSSVersion> SecondSelectedVersion() const;
  std::unique_ptr<TQRVItem> SelectedVersionItem() const;
  std::unique_ptr<TQRVItem> SecondSelectedVersionItem() const;

  void ListVersions(TQRVItem& file);
  void ViewVersion();
  void DiffWithLocal();
  void CompareSelected();
  void GetVersion();
  void ShowDetails();
  // The details dialog's "&Next" and "&Previous".
  void SelectNewer();
  void SelectOlder();

  vcl::TPanel* pnlRight;
  vcl::TButton* btnClose;
  vcl::TButton* btnView;
  vcl::TButton* btnDetails;
  vcl::TButton* btnGet;
  vcl::TButton* btnDiff;
  vcl::TPanel* pnlTop;
  vcl::TLabel* lblFiles;
  vcl::TLabel* lblHistory;
  vcl::TListBox* vlbFileList;
  vcl::TSplitter* Splitter;
  vcl::TListView* lvHistory;
  vcl::TPanel* pnlBottom;
  vcl::TCheckBox* chkbLabelsOnly;
  vcl::TImageList* imglFiles;

  static constexpr int LabelImage = 3;

 private:
  void ClearHistory();
  void AddVersion(TQRVItem& file, ssapi::IVSSVersion& version);
  void EnableActions(int selected);
  void ListSelectedFile();
  void DrawFileRow(int Index, const vcl::TRect& Rect);
  ssapi::ComPtr<ssapi::IVSSVersion> VersionFrom(vcl::TListItem* row) const;
  std::unique_ptr<TQRVItem> ItemOf(const ssapi::ComPtr<ssapi::IVSSVersion>& version) const;
  void MoveSelection(int step);

  TQRVItems* Files = nullptr;      // the caller's
  TQRVProject* Project = nullptr;  // the caller's
};

}  // namespace qrv
