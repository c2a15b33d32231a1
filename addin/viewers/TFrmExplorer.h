#pragma once
// "Project Explorer": the add-in's own browser of a SourceSafe database, beside the IDE and not
// modal. The project tree on the left; on the right the files of the selected project with their
// state (checked in, checked out to others or to the user, deleted; shared files with a picture of
// their own) and, for checked-out files, who has them where since when. Menus, tool buttons and
// pop-ups get, check out, check in, undo, delete, recover and purge the selected files (every file
// of the project when none is selected; with Shift held the file list dialog opens first), create
// projects, set working folders, label, show history and differences, view files, open them in the
// IDE, follow the links of a shared file and switch databases.
//
// One exists at most: the form factory makes it (CreateFrmExplorer) and keeps it; it frees itself
// when it closes.

#include <string>

#include "addin/sourcesafe/TFrmTree.h"
#include "vcl/Buttons.h"
#include "vcl/ListView.h"
#include "vcl/Menus.h"

namespace qrv {

class TQRVFormFactory;
class TQRVItems;

class TFrmExplorer : public TFrmTree {
  RTL_DECLARE_CLASS(TFrmExplorer)
 public:
  // Factory: the form factory that keeps the single instance (told when the window goes); may be
  // nullptr.
  explicit TFrmExplorer(vcl::TComponent* AOwner = nullptr,
                        ssapi::ComPtr<ssapi::IVSSDatabase> Database = {},
                        TQRVFormFactory* Factory = nullptr);
  ~TFrmExplorer() override;

  // The base placement, then the column widths and the tree's width; saved the other way round.
  void RestorePlacement() override;
  void SavePlacement() override;
  // Over a file row: the comment of the file's latest version.
  bool ShowHelpHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) override;
  void Resized(int WidthChange, int HeightChange) override;
  // The root: every ShowProject selects it.
  std::string GetStartProject() override;

  // The selected project's path and working folder in the title bar.
  void UpdateExplorerTitle();
  // The selected project's files, deleted ones included, sorted by the chosen column.
  void ListFiles();
  // Enables the menu entries and buttons for the focus, the selection and the selected file's
  // state.
  void UpdateActions();
  // The "Lin&ks" sub-menu of the selected file: one entry per link, its own checked.
  void FillLinks();
  // One "&File" entry per known database, between mnuFileStartDB and mnuFileEndDB.
  void BuildDatabaseMenu();
  // Logs in to the database the entry names and shows it from the root.
  void OpenListedDatabase(vcl::TMenuItem* Entry);
  // The options' shortcuts on the get, check-out, check-in and undo entries.
  void ApplyShortcuts();
  // Sorts the rows by the column (0: name) and checks its "&Sort" entry.
  void SortByColumn(int Column);
  int SortColumn() const { return sortColumn_; }

  // The SourceSafe item of a row (a deleted one for a deleted row); nullptr when it cannot be
  // found.
  ssapi::ComPtr<ssapi::IVSSItem> RowVCSItem(const vcl::TListItem* Row);
  ssapi::ComPtr<ssapi::IVSSItem> SelectedProjectItem();
  ssapi::ComPtr<ssapi::IVSSItem> SelectedFileItem();
  // An item for every selected row, or for every row when none is selected.
  void CollectItems(TQRVItems& List);
  // Whether the file has more than one link; false for a deleted file or when SourceSafe fails.
  static bool IsShared(ssapi::IVSSItem& Item);

  // The tagged operations (tag: 0 get, 1 check out, 2 check in, 3 undo, 4 delete, 5 recover,
  // 6 purge) of the menu entry or control Sender.
  void mnuSSGCCUCheckClick(rtl::TObject* Sender);
  // Del: the selected files when the list has the focus, else the selected project.
  void mnuSSDeleteClick();
  void pmnuProjDeleteClick();
  void mnuFileOpenProjectClick();
  void mnuFileDatabaseClick();
  void mnuFileCreateProjectClick();
  void mnuFileSetWorkFolderClick();
  void mnuFileLabelClick();
  void mnuToolsShowHistoryClick();
  void mnuToolsShowDifferenceClick();
  void mnuToolsViewFileClick();
  void mnuToolsOpenFileClick();
  void mnuViewRefreshClick();

  // The states of a file row (its picture without the shared offset).
  static constexpr int StateCheckedIn = 0;
  static constexpr int StateCheckedOutToOther = 1;
  static constexpr int StateCheckedOutToMe = 2;
  static constexpr int StateDeleted = 3;
  static constexpr int SharedImageOffset = 4;
  static constexpr int ColumnCount = 6;
  static constexpr int HintReshowMs = 600;

  vcl::TPanel* pnlTop = nullptr;
  vcl::TSpeedButton* btnGet = nullptr;
  vcl::TSpeedButton* btnCheckOut = nullptr;
  vcl::TSpeedButton* btnCheckIn = nullptr;
  vcl::TSpeedButton* btnUndo = nullptr;
  vcl::TSpeedButton* btnDelete = nullptr;
  vcl::TSpeedButton* btnLabel = nullptr;
  vcl::TSpeedButton* btnCreateProj = nullptr;
  vcl::TSpeedButton* btnWorkingFolder = nullptr;
  vcl::TSpeedButton* btnHistory = nullptr;
  vcl::TSpeedButton* btnDiff = nullptr;
  vcl::TSpeedButton* btnView = nullptr;
  vcl::TSplitter* SplitterH = nullptr;
  vcl::TPanel* pnlFiles = nullptr;
  vcl::TStatusBar* sbarTitle = nullptr;
  vcl::TListView* lvFileList = nullptr;
  vcl::TImageList* imglFiles = nullptr;

  vcl::TMainMenu* mnuMain = nullptr;
  vcl::TMenuItem* mnuFile = nullptr;
  vcl::TMenuItem* mnuFileShowAllProjects = nullptr;
  vcl::TMenuItem* mnuFileOpenProject = nullptr;
  vcl::TMenuItem* mnuFileDatabase = nullptr;
  vcl::TMenuItem* mnuFileCreateProject = nullptr;
  vcl::TMenuItem* mnuFileSetWorkFolder = nullptr;
  vcl::TMenuItem* mnuFileLabel = nullptr;
  vcl::TMenuItem* mnuFileStartDB = nullptr;
  vcl::TMenuItem* mnuFileEndDB = nullptr;
  vcl::TMenuItem* mnuFileClose = nullptr;
  vcl::TMenuItem* mnuSS = nullptr;
  vcl::TMenuItem* mnuSSGet = nullptr;
  vcl::TMenuItem* mnuSSCheckOut = nullptr;
  vcl::TMenuItem* mnuSSCheckIn = nullptr;
  vcl::TMenuItem* mnuSSUndo = nullptr;
  vcl::TMenuItem* mnuSSDelete = nullptr;
  vcl::TMenuItem* mnuSSRecover = nullptr;
  vcl::TMenuItem* mnuSSPurge = nullptr;
  vcl::TMenuItem* mnuTools = nullptr;
  vcl::TMenuItem* mnuToolsShowHistory = nullptr;
  vcl::TMenuItem* mnuToolsShowDifference = nullptr;
  vcl::TMenuItem* mnuToolsOpenFile = nullptr;
  vcl::TMenuItem* mnuToolsViewFile = nullptr;
  vcl::TMenuItem* mnuView = nullptr;
  vcl::TMenuItem* mnuViewSort = nullptr;
  vcl::TMenuItem* mnuViewRefresh = nullptr;
  vcl::TMenuItem* mnuHelp = nullptr;
  vcl::TMenuItem* mnuHelpAbout = nullptr;

  vcl::TPopupMenu* pmnuFiles = nullptr;
  vcl::TMenuItem* pmnuFilesGet = nullptr;
  vcl::TMenuItem* pmnuFilesCheckOut = nullptr;
  vcl::TMenuItem* pmnuFilesCheckIn = nullptr;
  vcl::TMenuItem* pmnuFilesUndo = nullptr;
  vcl::TMenuItem* pmnuFilesOpen = nullptr;
  vcl::TMenuItem* pmnuFilesView = nullptr;
  vcl::TMenuItem* pmnuFilesDiff = nullptr;
  vcl::TMenuItem* pmnuFilesHistory = nullptr;
  vcl::TMenuItem* pmnuFilesLabel = nullptr;
  vcl::TMenuItem* pmnuFilesLinks = nullptr;
  vcl::TMenuItem* pmnuFilesDelete = nullptr;
  vcl::TMenuItem* pmnuFilesRecover = nullptr;
  vcl::TMenuItem* pmnuFilesPurge = nullptr;

  vcl::TPopupMenu* pmnuProjects = nullptr;
  vcl::TMenuItem* pmnuProjDelete = nullptr;

 protected:
  void SelectionChanged() override;
  void DoShow() override;
  void Activate() override;
  void DoClose(vcl::TCloseAction& Action) override;

 private:
  // A row for the SourceSafe file.
  void AddFile(ssapi::IVSSItem& Item);
  int CompareRows(const vcl::TListItem* A, const vcl::TListItem* B) const;
  vcl::TSpeedButton* AddToolButton(const char* Name, const char* Hint, int Glyph, int Left);
  vcl::TMenuItem* AddEntry(vcl::TMenuItem* Parent, const char* Name, const char* Caption,
                           vcl::TNotifyEvent OnClick, vcl::TShortCut ShortCut = 0);
  // An entry of the tagged operations.
  vcl::TMenuItem* AddTagged(vcl::TMenuItem* Parent, const char* Name, const char* Caption, int Tag,
                            vcl::TShortCut ShortCut = 0);
  void BuildMainMenu();
  void BuildPopupMenus();
  void ProjectsPopup();
  void LinkClick(vcl::TMenuItem* Entry);

  TQRVFormFactory* factory_ = nullptr;
  // False while the file list is being filled: the list's events then leave the actions alone.
  bool actionsLive_ = true;
  int sortColumn_ = 0;
};

}  // namespace qrv
