#pragma once
// "Share Items": the database's project tree with the files of the selected project, from which
// projects and files are shared into the IDE project's SourceSafe project ("&Share") or, by
// dragging them, into any project of the tree. Every share is confirmed first (TFrmShareConfirm);
// a share SourceSafe refuses asks whether to go on with the rest.
//
// Made by the form factory (CreateFrmShare) for a database, showing the tree from the root; the
// caller gives it the target project (SetTargetProject) and shows it modally.

#include <memory>
#include <string>
#include <vector>

#include "addin/sourcesafe/TFrmTreeList.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"

namespace qrv {

class TQRVProject;

// What a drag of the share dialog carries: the project it started in (a tree path ending in "/")
// and, when files are dragged, their names.
class TShareObject : public vcl::TDragObject {
  RTL_DECLARE_CLASS(TShareObject)
 public:
  explicit TShareObject(std::string SourcePath = {}) : SourcePath(std::move(SourcePath)) {}
  std::string SourcePath;
  std::vector<std::string> FileNames;  // empty when a project is dragged
};

class TFrmShare : public TFrmTreeList {
  RTL_DECLARE_CLASS(TFrmShare)
 public:
  explicit TFrmShare(vcl::TComponent* AOwner = nullptr,
                     ssapi::ComPtr<ssapi::IVSSDatabase> Database = {});
  ~TFrmShare() override;

  // The project (not owned) whose SourceSafe project "&Share" shares into.
  void SetTargetProject(TQRVProject* Project);
  // The target project's SourceSafe path (without "$"); empty without a target.
  std::string TargetPath() const;

  // Asks, then shares the project at Source into Target (both SourceSafe paths). False when the
  // user said No or the share failed and the user chose not to go on.
  bool ShareProject(const std::string& Source, const std::string& Target);
  // Asks, then shares the files of Folder named in Names into Target, stopping after a failed
  // share the user does not want to go on from. The outcome of the last share.
  bool ShareFiles(const std::string& Folder, const std::vector<std::string>& Names,
                  const std::string& Target);

  // The drag in progress, if it started in this dialog.
  TShareObject* DragObject() const { return drag_.get(); }

  vcl::TPanel* pnlShareDetails = nullptr;
  vcl::TLabel* lblShare = nullptr;
  vcl::TLabel* lblShareSpec = nullptr;
  vcl::TLabel* lblWith = nullptr;
  vcl::TLabel* lblWithSpec = nullptr;
  vcl::TButton* btnShare = nullptr;
  vcl::TButton* btnCancel = nullptr;
  vcl::TButton* btnView = nullptr;

  // The tree scrolls while a drag is this close to its top or bottom edge.
  static constexpr int ScrollUpZone = 15;
  static constexpr int ScrollDownZone = 20;

 protected:
  void Resized(int WidthChange, int HeightChange) override;
  void SelectionChanged() override;
  void FileClicked() override;

 private:
  void UpdateDetails();
  // The "Share:" text for a project path and the names dragged or selected from it.
  void ShowShareSpec(const std::string& Path, const std::vector<std::string>& Names);
  void ShowWithSpec(const std::string& Path);
  std::vector<std::string> SelectedNames() const;
  void ViewClick();
  void ShareClick();
  void StartDrag(bool FromFileList, vcl::TDragObject*& Object);
  void TreeDragOver(rtl::TObject* Source, int X, int Y, bool& Accept);
  void TreeDragDrop(rtl::TObject* Source, int X, int Y);
  bool ShareOne(ssapi::IVSSItem& Item, ssapi::IVSSItem& Target);

  TQRVProject* target_ = nullptr;
  int shareFlags_ = ssapi::VSSFLAG_RECURSNO;
  std::unique_ptr<TShareObject> drag_;
};

}  // namespace qrv
