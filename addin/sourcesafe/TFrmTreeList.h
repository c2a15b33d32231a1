#pragma once
// The project tree with the files of the selected project beside it: an owner-drawn list of file
// names, each with the picture of its check-out state, right of the tree behind a splitter, and a
// title bar above both that shows the selected project's path. A name too wide for the list shows
// in full in a hint over its row. The width of the list is remembered with the window's placement.

#include <string>

#include "addin/sourcesafe/TFrmTree.h"
#include "vcl/ListBox.h"

namespace qrv {

class TFrmTreeList : public TFrmTree {
  RTL_DECLARE_CLASS(TFrmTreeList)
 public:
  explicit TFrmTreeList(vcl::TComponent* AOwner = nullptr,
                        ssapi::ComPtr<ssapi::IVSSDatabase> Database = {});

  void RestorePlacement() override;
  void SavePlacement() override;
  bool ShowHelpHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) override;

  // The selected project's files, each row's data its IsCheckedOut state (0 checked in, 1 checked
  // out to another user, 2 to the logged-in user). A project SourceSafe cannot list leaves the list
  // empty.
  void FillFileList();
  // The first title panel: the selected project's path, shortened to the tree's width.
  void UpdateTitle();
  // The SourceSafe path of the file in row Index.
  std::string FilePath(int Index) const;

  vcl::TStatusBar* sbarTitle = nullptr;
  vcl::TSplitter* Splitter = nullptr;
  vcl::TListBox* lbFileList = nullptr;
  vcl::TImageList* imglFiles = nullptr;

  static constexpr const char* FileListWidthValueName = "FileListWidth";
  static constexpr int RowHeight = 16;

 protected:
  void Resize() override;
  void SelectionChanged() override;
  // A click on the file list (the selection of files changed).
  virtual void FileClicked() {}

 private:
  void DrawRow(int Index, const vcl::TRect& Rect);
};

}  // namespace qrv
