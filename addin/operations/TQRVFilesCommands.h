#pragma once
// The file commands: get, check out, check in, undo check out, add and remove, each for the current
// file and for a set of files, get of the different files, synchronize, history, and the offers
// to synchronize a project as it is opened or closed. A command picks a file list builder, an
// operation and, when asked to, a file list dialog, and wires them together.
//
// The tick mode says which rows a command's dialog shows ticked: 0 none, 1 the current item (the
// mode after construction), 2 every row, 3 the entries of the preset list (SetFiles). A mode set by
// a caller serves the next dialog only.

#include <memory>
#include <string>

#include "rtl/ClassInfo.h"

namespace qrv {

class TFrmFileList;
class TQRVExecute;
class TQRVFileListBuilder;
struct TFilesCommandRow;
class TQRVItem;
class TQRVItems;
class TQRVProject;

class TQRVFilesCommands : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVFilesCommands)
 public:
  TQRVFilesCommands();
  ~TQRVFilesCommands() override;

  virtual void SetMode(int mode);
  // Tick mode 3 with copies of the list's items as the preset list.
  virtual void SetFiles(const TQRVItems& list);
  // Not owned; may be nullptr.
  virtual void SetProject(TQRVProject* project);
  // Keeps a copy of the item, or none.
  virtual void SetCurrentItem(TQRVItem* item);

  virtual void GetFiles(bool showDialog);
  virtual void GetCurrent(bool showDialog);
  virtual void GetDifferent(bool showDialog);
  virtual void CheckOutCurrent(bool showDialog);
  virtual void CheckOutFiles(bool showDialog);
  virtual void CheckInCurrent(bool showDialog);
  virtual void CheckInFiles(bool showDialog);
  virtual void UndoCheckOutCurrent(bool showDialog);
  virtual void UndoCheckOutFiles(bool showDialog);
  virtual void Synchronize(bool showDialog);
  virtual void AddCurrent(bool showDialog);
  virtual void AddFiles(bool showDialog);
  virtual void RemoveCurrent(bool showDialog);
  virtual void RemoveFiles(bool showDialog);
  // The history of every SourceSafe file of the project, or of its SourceSafe project's own files;
  // "Nothing was found for this command!" when there are none.
  virtual void ShowHistory(bool allFiles);
  // Whether the user got the files offered; nothing is asked when nothing is to be got.
  virtual bool SynchronizeOnOpen();
  virtual void SynchronizeOnClose();

  int GetMode() const { return mode_; }
  TQRVItem* GetCurrentItem() const { return currentItem_.get(); }
  TQRVProject* GetProject() const { return project_; }

 protected:
  // Builds the list for the command: the project and the current item as context, the operation
  // (may be nullptr) as filter. The caller owns the list.
  std::unique_ptr<TQRVItems> BuildList(TQRVFileListBuilder& builder, TQRVExecute* operation);
  // Puts the editor in front again when the current item's file is an open module of the IDE
  // other than the project's own, and neither a type library nor a project group.
  void ShowCurrentSource();
  // The dialog's path: build the list (an empty one only when the dialog confirms it), hand it to
  // the dialog, tick the rows by the tick mode, go back to mode 1, show the dialog modally.
  void RunWithDialog(TFrmFileList& dialog, TQRVFileListBuilder& builder, TQRVExecute& operation);
  // Builds the list and runs the operation on it with its log; the tick mode stays.
  void RunWithoutDialog(TQRVFileListBuilder& builder, TQRVExecute& operation);

 private:
  // A file command of the table: operation, builder, with showDialog the dialog and its panel.
  void Run(const TFilesCommandRow& row, bool showDialog);

  TQRVProject* project_ = nullptr;
  std::unique_ptr<TQRVItem> currentItem_;
  int mode_ = 1;
  std::unique_ptr<TQRVItems> preset_;
};

// The question of the project-open offer for the project name (without folder and extension),
// the count of new files and of changed files; system is the profile's VCSName.
std::string SyncOnOpenQuestion(const std::string& name, int newFiles, int changedFiles,
                               const std::string& system);
// The question of the project-close offer.
std::string SyncOnCloseQuestion(const std::string& name);

}  // namespace qrv
