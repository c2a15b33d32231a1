/*
 * Browses a SourceSafe database: projects in a tree on the left, the chosen project's files in a
 * list on the right, with menus and tool buttons that act on either. A new tree selection updates
 * the title bar, refills the list and decides again which commands are enabled. A command finds
 * its target when it is clicked, from the focus, the selected node and the selected rows, and
 * looks the item up by path. Rows hold no SourceSafe item: their state is read back from the
 * picture index, so pictures, state values and status texts must keep the same order.
 */
#include "addin/viewers/TFrmExplorer.h"

#include <memory>
#include <utility>
#include <vector>

#include "addin/core/Globals.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/forms/TQRVHintWindow.h"
#include "addin/operations/QRVViewerWindows.h"
#include "addin/operations/TFrmFileListCheckin.h"
#include "addin/operations/TFrmFileListComment.h"
#include "addin/operations/TFrmFileListNoComment.h"
#include "addin/operations/TQRVCommands.h"
#include "addin/operations/TQRVCommandsFactory.h"
#include "addin/operations/TQRVExecute.h"
#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/operations/TQRVFilesCommands.h"
#include "addin/settings/TFlags.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/settings/TRegVSS.h"
#include "addin/sourcesafe/FileStateImages.h"
#include "addin/sourcesafe/QRVPaths.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/viewers/TFrmExploreProj.h"
#include "addin/viewers/TFrmLabel.h"
#include "addin/viewers/TQRVViewCommands.h"
#include "ota/ToolIntf.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"
#include "rtl/Strings.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/Messages.h"
#include "vcl/ShortCuts.h"
#include "vcl/Windows.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmExplorer, TFrmTree)

namespace {

// Indexed by the row's state, so the order must follow the State constants. The second text ends
// in "to" because the user column beside it completes the sentence.
constexpr const char* kStatusTexts[] = {"Checked In", "Checked Out to", "Checked Out", "Deleted"};
// One caption for each column, in the order of kColumns: BuildMainMenu gives entry i the job of
// sorting by column i, so a column moved in one table must move in the other.
constexpr const char* kSortCaptions[] = {"&Name",    "&Status",     "&User",
                                         "&Machine", "&Loacl Path", "&Date"};
// The design's widths (100, 65, 100, 55, 160, 80) were made for a narrower font than this
// platform's: these fit a status, a machine name, a working folder and a date and time in full.
constexpr std::pair<const char*, int> kColumns[] = {{"Name", 120},       {"Status", 100},
                                                    {"User", 100},       {"Machine", 90},
                                                    {"Local Path", 250}, {"Date", 130}};
// The tags tell mnuSSGCCUCheckClick which operation its sender stands for. The first four must
// stay consecutive from 0 in the order get, check out, check in, undo: the constructor numbers
// those buttons by counting up.
constexpr int kTagGet = 0;
constexpr int kTagCheckOut = 1;
constexpr int kTagCheckIn = 2;
constexpr int kTagUndo = 3;
constexpr int kTagDelete = 4;
constexpr int kTagRecover = 5;
constexpr int kTagPurge = 6;
constexpr int kToolButtonSize = 25;

// The tool buttons' pictures, in the order of the buttons.
enum TGlyph {
  gGet,
  gCheckOut,
  gCheckIn,
  gUndo,
  gDelete,
  gLabel,
  gCreateProject,
  gWorkingFolder,
  gHistory,
  gDiff,
  gView
};

// A page 10 wide and 13 high with its upper right corner cut off; at (1, 1) it reaches to (11,
// 14). The pen's width is left as it is, so callers draw the page before they widen the pen.
void DrawPage(vcl::TCanvas& Canvas, int Left, int Top) {
  Canvas.Pen()->SetColor(vcl::clGray);
  Canvas.Brush()->SetColor(vcl::clWhite);
  Canvas.Polygon({{Left, Top},
                  {Left + 7, Top},
                  {Left + 10, Top + 3},
                  {Left + 10, Top + 13},
                  {Left, Top + 13}});
}

void DrawFolder(vcl::TCanvas& Canvas) {
  Canvas.Pen()->SetColor(vcl::RGB(128, 96, 0));
  Canvas.Brush()->SetColor(vcl::RGB(240, 200, 80));
  Canvas.Polygon({{1, 3}, {6, 3}, {7, 4}, {14, 4}, {14, 13}, {1, 13}});
}

// Both arrows lie between 6 and 15 in each direction, over the lower right part of a page drawn at
// (1, 1); the page must therefore be drawn first.
void DrawArrow(vcl::TCanvas& Canvas, vcl::TColor Color, bool Down) {
  Canvas.Pen()->SetColor(Color);
  Canvas.Brush()->SetColor(Color);
  if (Down)
    Canvas.Polygon({{9, 6}, {12, 6}, {12, 10}, {15, 10}, {10, 15}, {6, 10}, {9, 10}});
  else
    Canvas.Polygon({{9, 15}, {12, 15}, {12, 11}, {15, 11}, {10, 6}, {6, 11}, {9, 11}});
}

// Paints one 16 by 16 button picture on a fuchsia ground. Fuchsia serves as the background colour,
// so no picture may use it for its own lines or areas.
void DrawGlyph(vcl::TBitmap& Image, TGlyph Glyph) {
  vcl::TCanvas& canvas = *Image.Canvas();
  canvas.Brush()->SetColor(vcl::clFuchsia);
  canvas.FillRect({0, 0, 16, 16});
  switch (Glyph) {
    case gGet:
      DrawPage(canvas, 1, 1);
      DrawArrow(canvas, vcl::clBlue, true);
      break;
    case gCheckOut:
      DrawPage(canvas, 1, 1);
      DrawArrow(canvas, vcl::clRed, false);
      break;
    case gCheckIn:
      DrawPage(canvas, 1, 1);
      DrawArrow(canvas, vcl::clGreen, true);
      break;
    case gUndo:
      DrawPage(canvas, 1, 1);
      canvas.Pen()->SetColor(vcl::clNavy);
      canvas.Pen()->SetWidth(2);
      canvas.Polyline({{14, 14}, {14, 9}, {12, 7}, {7, 7}});
      canvas.Polyline({{9, 4}, {6, 7}, {9, 10}});
      break;
    case gDelete:
      canvas.Pen()->SetColor(vcl::clRed);
      canvas.Pen()->SetWidth(3);
      canvas.MoveTo(3, 3);
      canvas.LineTo(13, 13);
      canvas.MoveTo(13, 3);
      canvas.LineTo(3, 13);
      break;
    case gLabel:
      canvas.Pen()->SetColor(vcl::clOlive);
      canvas.Brush()->SetColor(vcl::clYellow);
      canvas.Polygon({{1, 8}, {6, 3}, {14, 3}, {14, 13}, {6, 13}});
      canvas.Brush()->SetColor(vcl::clOlive);
      canvas.Ellipse(5, 7, 8, 10);
      break;
    case gCreateProject:
      DrawFolder(canvas);
      canvas.Pen()->SetColor(vcl::clGreen);
      canvas.Pen()->SetWidth(2);
      canvas.MoveTo(11, 0);
      canvas.LineTo(11, 7);
      canvas.MoveTo(8, 3);
      canvas.LineTo(15, 3);
      break;
    case gWorkingFolder:
      DrawFolder(canvas);
      canvas.Pen()->SetColor(vcl::clNavy);
      canvas.Brush()->SetColor(vcl::clNavy);
      canvas.Rectangle(3, 9, 12, 11);
      break;
    case gHistory:
      canvas.Pen()->SetColor(vcl::clNavy);
      canvas.Brush()->SetColor(vcl::clWhite);
      canvas.Ellipse(1, 1, 15, 15);
      canvas.MoveTo(8, 8);
      canvas.LineTo(8, 3);
      canvas.MoveTo(8, 8);
      canvas.LineTo(12, 8);
      break;
    case gDiff:
      // The second page is filled white and covers part of the first, which makes the two look
      // stacked; the red and green lines go on the front page.
      DrawPage(canvas, 0, 0);
      DrawPage(canvas, 5, 2);
      canvas.Pen()->SetColor(vcl::clRed);
      canvas.MoveTo(7, 8);
      canvas.LineTo(13, 8);
      canvas.Pen()->SetColor(vcl::clGreen);
      canvas.MoveTo(7, 11);
      canvas.LineTo(13, 11);
      break;
    case gView:
      DrawPage(canvas, 1, 1);
      canvas.Pen()->SetColor(vcl::clBlack);
      canvas.Pen()->SetWidth(2);
      canvas.Brush()->SetColor(vcl::clAqua);
      canvas.Ellipse(6, 6, 12, 12);
      canvas.MoveTo(11, 11);
      canvas.LineTo(15, 15);
      break;
  }
}

// The picture of a file row: the page of its check-out state; a deleted file's page greyed and
// crossed out; a shared file's page with a second page behind it.
void AddStateImage(vcl::TImageList& Images, int State, bool Shared) {
  vcl::TBitmap image(16, 16);
  vcl::TCanvas& canvas = *image.Canvas();
  canvas.Brush()->SetColor(vcl::clFuchsia);
  canvas.FillRect({0, 0, 16, 16});
  // A shared file's page moves one pixel to the right, to make room for the second page that shows
  // behind it from x = 1.
  const int left = Shared ? 4 : 3;
  if (Shared) DrawPage(canvas, 1, 0);
  canvas.Pen()->SetColor(vcl::clGray);
  canvas.Brush()->SetColor(State == TFrmExplorer::StateDeleted ? vcl::clSilver : vcl::clWhite);
  canvas.Polygon({{left, 2}, {left + 7, 2}, {left + 10, 5}, {left + 10, 15}, {left, 15}});
  // Lines of text at y = 6, 8, 10 and 12. They come before the check-out mark and the cross, which
  // have to lie on top.
  for (int y = 6; y < 14; y += 2) {
    canvas.MoveTo(left + 2, y);
    canvas.LineTo(left + 8, y);
  }
  if (State == TFrmExplorer::StateCheckedOutToOther || State == TFrmExplorer::StateCheckedOutToMe) {
    const vcl::TColor mark =
        State == TFrmExplorer::StateCheckedOutToOther ? vcl::clRed : vcl::clGreen;
    canvas.Pen()->SetColor(mark);
    canvas.Brush()->SetColor(mark);
    // The mark fills the lower right corner: red for a check-out by someone else, green for one's
    // own. A checked-in file gets neither mark nor cross.
    canvas.Rectangle(9, 9, 16, 16);
  } else if (State == TFrmExplorer::StateDeleted) {
    canvas.Pen()->SetColor(vcl::clRed);
    canvas.Pen()->SetWidth(2);
    canvas.MoveTo(left, 4);
    canvas.LineTo(left + 10, 14);
    canvas.MoveTo(left + 10, 4);
    canvas.LineTo(left, 14);
  }
  // The picture is appended, so its index in the list follows from the order of the calls; the
  // constructor's loops fix that order.
  Images.AddMasked(&image, vcl::clFuchsia);
}

// The file name shortened to the width as the class library shortens file names: the folders
// after the drive give way to "..." from the front; the name itself is kept.
std::string MinimizeName(const std::string& Name, vcl::TCanvas& Canvas, int Width) {
  // An empty name or one that fits is returned unchanged, so the splitting below works on names
  // that are too wide.
  if (Name.empty() || Canvas.TextWidth(Name) <= Width) return Name;
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t end = Name.find('\\', start);
    // For the last part end is npos, and npos - start is larger than what remains; substr then
    // stops at the end of the string, which gives the file name.
    parts.push_back(Name.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Without a backslash there is no folder to leave out, so the name stays whole even though it is
  // too wide.
  if (parts.size() < 2) return Name;
  const std::string drive = parts.front();
  // Each round drops one more folder from the front. For C:\a\b\c.txt the candidates are
  // C:\...\a\b\c.txt, then C:\...\b\c.txt, then C:\...\c.txt; the first one that fits is taken.
  for (size_t first = 1; first < parts.size(); ++first) {
    std::string text = drive + "\\...";
    for (size_t i = first; i < parts.size(); ++i) text += "\\" + parts[i];
    if (Canvas.TextWidth(text) <= Width) return text;
  }
  // The last resort drops the drive as well and is not measured, so the result can be wider than
  // Width. That also covers a Width of zero or less, which a narrow window can produce.
  return "...\\" + parts.back();
}

// Any answer other than Yes counts as No, so a question that is dismissed leaves everything as it
// was.
bool IsYes(const char* Question) {
  return ShowMessageBox(Question, vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDYES;
}

}  // namespace

// The base class supplies the tree and its panels, which are rearranged here. Factory may be null;
// otherwise it must outlive the window, because the destructor reports to it.
TFrmExplorer::TFrmExplorer(vcl::TComponent* AOwner, ssapi::ComPtr<ssapi::IVSSDatabase> Database,
                           TQRVFormFactory* Factory)
    : TFrmTree(AOwner, std::move(Database)), factory_(Factory) {
  SetName("FrmExplorer");
  SetCaption("Project Explorer");
  SetBorderIcons({vcl::biSystemMenu, vcl::biMinimize, vcl::biMaximize});
  SetBounds(0, 0, 1000, 460);
  SetPosition(vcl::poScreenCenter);
  pnlRight->SetVisible(false);

  imglFiles = new vcl::TImageList(this);
  imglFiles->SetName("imglFiles");
  // First all states unshared, then all states shared. A row's picture index is thus its state, or
  // its state plus SharedImageOffset, which has to equal the number of states.
  for (bool shared : {false, true})
    for (int state = StateCheckedIn; state <= StateDeleted; ++state)
      AddStateImage(*imglFiles, state, shared);

  pnlTop = new vcl::TPanel(this);
  pnlTop->SetName("pnlTop");
  pnlTop->SetParent(this);
  pnlTop->SetCaption("");
  pnlTop->SetBevelOuter(vcl::bvNone);
  pnlTop->SetBounds(0, 0, ClientWidth(), kToolButtonSize + 4);
  pnlTop->SetAlign(vcl::alTop);
  int left = 2;
  // Returns the left edge for the next button and moves on by one button width; gap sets off a new
  // group. Starting at 2, the first five buttons stand at 2, 27, 52, 77 and 102, and next(8) then
  // puts the label button at 135 instead of 127.
  const auto next = [&left](int gap = 0) {
    const int at = left + gap;
    left = at + kToolButtonSize;
    return at;
  };
  btnGet = AddToolButton("btnGet", "Get latest version", gGet, next());
  btnCheckOut = AddToolButton("btnCheckOut", "Check out", gCheckOut, next());
  btnCheckIn = AddToolButton("btnCheckIn", "Check in", gCheckIn, next());
  btnUndo = AddToolButton("btnUndo", "Undo check out", gUndo, next());
  btnDelete = AddToolButton("btnDelete", "Delete/Purge", gDelete, next());
  btnLabel = AddToolButton("btnLabel", "Label project", gLabel, next(8));
  btnCreateProj = AddToolButton("btnCreateProj", "Create project", gCreateProject, next());
  btnWorkingFolder =
      AddToolButton("btnWorkingFolder", "Set working folder", gWorkingFolder, next());
  btnHistory = AddToolButton("btnHistory", "Show history", gHistory, next(8));
  btnDiff = AddToolButton("btnDiff", "Show differences", gDiff, next());
  btnView = AddToolButton("btnView", "View file", gView, next());
  const vcl::TNotifyEvent tagged = [this](rtl::TObject* Sender) { mnuSSGCCUCheckClick(Sender); };
  int tag = kTagGet;
  // Counts the tags up from kTagGet, so the order of the buttons in this list must match the order
  // of the tag constants.
  for (vcl::TSpeedButton* button : {btnGet, btnCheckOut, btnCheckIn, btnUndo}) {
    button->SetTag(tag++);
    button->OnClick = tagged;
  }
  btnDelete->SetTag(kTagDelete);
  // Delete has a handler of its own, because it must first decide between the selected files and
  // the selected project.
  btnDelete->OnClick = [this](rtl::TObject*) { mnuSSDeleteClick(); };
  btnLabel->OnClick = [this](rtl::TObject*) { mnuFileLabelClick(); };
  btnCreateProj->OnClick = [this](rtl::TObject*) { mnuFileCreateProjectClick(); };
  btnWorkingFolder->OnClick = [this](rtl::TObject*) { mnuFileSetWorkFolderClick(); };
  btnHistory->OnClick = [this](rtl::TObject*) { mnuToolsShowHistoryClick(); };
  btnDiff->OnClick = [this](rtl::TObject*) { mnuToolsShowDifferenceClick(); };
  btnView->OnClick = [this](rtl::TObject*) { mnuToolsViewFileClick(); };

  // The tree on the left, the file list right of the splitter.
  pnlProjects->SetAlign(vcl::alLeft);
  pnlProjects->SetWidth(180);
  tvProjects->SetRightClickSelect(true);
  // Which commands are enabled depends on whether the tree or the list has the focus, so each
  // change of focus on either control leads to a new decision.
  tvProjects->OnEnter = [this](rtl::TObject*) { UpdateActions(); };
  tvProjects->OnExit = [this](rtl::TObject*) { UpdateActions(); };

  SplitterH = new vcl::TSplitter(this);
  SplitterH->SetName("SplitterH");
  SplitterH->SetParent(this);
  // Controls aligned to the left are ordered by their left edge. Placing the splitter at the right
  // edge of the project panel before aligning it keeps it between the tree and the files.
  SplitterH->SetBounds(pnlProjects->Left() + pnlProjects->Width(), 0, 3, 100);
  SplitterH->SetAlign(vcl::alLeft);
  SplitterH->OnMoved = [this](rtl::TObject*) { UpdateExplorerTitle(); };

  pnlFiles = new vcl::TPanel(this);
  pnlFiles->SetName("pnlFiles");
  pnlFiles->SetParent(this);
  pnlFiles->SetCaption("");
  pnlFiles->SetBevelOuter(vcl::bvNone);
  pnlFiles->SetAlign(vcl::alClient);

  sbarTitle = new vcl::TStatusBar(this);
  sbarTitle->SetName("sbarTitle");
  sbarTitle->SetParent(pnlFiles);
  sbarTitle->SetAlign(vcl::alTop);
  // The first panel shows the project's path, the second its working folder; UpdateExplorerTitle
  // addresses them by index and shortens the path to the first panel's width.
  sbarTitle->Panels()->Add()->SetWidth(200);
  sbarTitle->Panels()->Add()->SetWidth(300);

  lvFileList = new vcl::TListView(this);
  lvFileList->SetName("lvFileList");
  lvFileList->SetParent(pnlFiles);
  lvFileList->SetAlign(vcl::alClient);
  lvFileList->SetViewStyle(vcl::vsReport);
  lvFileList->SetReadOnly(true);
  lvFileList->SetMultiSelect(true);
  lvFileList->SetRowSelect(true);
  // The selected rows stay visible while the tree has the focus, which matters because several
  // commands use them regardless of the focus.
  lvFileList->SetHideSelection(false);
  lvFileList->SetSmallImages(imglFiles);
  for (const auto& [caption, width] : kColumns) {
    vcl::TListColumn* column = lvFileList->Columns()->Add();
    column->SetCaption(caption);
    column->SetWidth(width);
  }
  lvFileList->OnChange = [this](rtl::TObject*, vcl::TListItem*, vcl::TItemChange) {
    UpdateActions();
  };
  lvFileList->OnColumnClick = [this](rtl::TObject*, vcl::TListColumn* Column) {
    SortByColumn(Column->Index());
  };
  // AlphaSort asks this handler for every comparison, so the sorting follows whatever column
  // sortColumn_ names at that moment.
  lvFileList->OnCompare = [this](rtl::TObject*, vcl::TListItem* A, vcl::TListItem* B, int,
                                 int& Compare) { Compare = CompareRows(A, B); };
  lvFileList->OnEnter = [this](rtl::TObject*) { UpdateActions(); };
  lvFileList->OnExit = [this](rtl::TObject*) { UpdateActions(); };
  lvFileList->OnDblClick = [this](rtl::TObject*) { mnuToolsViewFileClick(); };
  lvFileList->OnKeyDown = [this](rtl::TObject*, vcl::WORD& Key, vcl::TShiftState) {
    if (Key == vcl::VK_F5) ListFiles();
  };

  // The main menu comes before the popup menus, as UpdateActions takes the existence of
  // pmnuProjects as the sign that all the other entries and buttons exist too.
  BuildMainMenu();
  BuildPopupMenus();
  tvProjects->SetPopupMenu(pmnuProjects);
  lvFileList->SetPopupMenu(pmnuFiles);

  ApplyShortcuts();
  // Needs the two separators that BuildMainMenu has put into the File menu, since the database
  // entries go between them.
  BuildDatabaseMenu();
  mnuSS->SetCaption(QRVGlobals()->MenuCaption);
  UpdateActions();
  AfterConstruction();
}

TFrmExplorer::~TFrmExplorer() {
  // The controls go after this body: their last events must not reach a half-destroyed window.
  actionsLive_ = false;
  tvProjects->OnChange = nullptr;
  for (vcl::TWinControl* control :
       {static_cast<vcl::TWinControl*>(tvProjects), static_cast<vcl::TWinControl*>(lvFileList)}) {
    control->OnEnter = nullptr;
    control->OnExit = nullptr;
  }
  lvFileList->OnChange = nullptr;
  // The factory learns that this window is going away, so that it need not keep a pointer to it. A
  // window made without a factory has nobody to tell.
  if (factory_) factory_->ExplorerClosed(this);
}

vcl::TSpeedButton* TFrmExplorer::AddToolButton(const char* Name, const char* Hint, int Glyph,
                                               int Left) {
  // A speed button has no window and takes no focus. The tree or the list therefore keeps the
  // focus during a click, and handlers can still ask which of them is meant.
  auto* button = new vcl::TSpeedButton(this);
  button->SetName(Name);
  button->SetParent(pnlTop);
  button->SetFlat(true);
  button->SetHint(Hint);
  button->SetBounds(Left, 2, kToolButtonSize, kToolButtonSize);
  vcl::TBitmap glyph(16, 16);
  // Glyph arrives as an int because TGlyph is declared inside this source file and is unknown to
  // the class declaration.
  DrawGlyph(glyph, static_cast<TGlyph>(Glyph));
  button->SetGlyph(&glyph);
  return button;
}

// The form owns the entry and Parent shows it. A null OnClick suits submenu heads and separators;
// the caption "-" makes a separator.
vcl::TMenuItem* TFrmExplorer::AddEntry(vcl::TMenuItem* Parent, const char* Name,
                                       const char* Caption, vcl::TNotifyEvent OnClick,
                                       vcl::TShortCut ShortCut) {
  auto* item = new vcl::TMenuItem(this);
  item->SetName(Name);
  item->SetCaption(Caption);
  item->SetShortCut(ShortCut);
  item->OnClick = std::move(OnClick);
  Parent->Add(item);
  return item;
}

// Every tagged entry shares one handler, which reads the operation from the sender's Tag. An entry
// with a tag unknown to that handler does nothing.
vcl::TMenuItem* TFrmExplorer::AddTagged(vcl::TMenuItem* Parent, const char* Name,
                                        const char* Caption, int Tag, vcl::TShortCut ShortCut) {
  vcl::TMenuItem* item = AddEntry(
      Parent, Name, Caption, [this](rtl::TObject* Sender) { mnuSSGCCUCheckClick(Sender); },
      ShortCut);
  item->SetTag(Tag);
  return item;
}

void TFrmExplorer::BuildMainMenu() {
  using vcl::ShortCut;
  mnuMain = new vcl::TMainMenu(this);
  mnuMain->SetName("mnuMain");
  vcl::TMenuItem* root = mnuMain->Items();

  mnuFile = AddEntry(root, "mnuFile", "&File", nullptr);
  mnuFileShowAllProjects = AddEntry(mnuFile, "mnuFileShowAllProjects", "&Show All Projects",
                                    [this](rtl::TObject*) { ShowProject("/"); });
  mnuFileOpenProject = AddEntry(
      mnuFile, "mnuFileOpenProject", "&Explore Project...",
      [this](rtl::TObject*) { mnuFileOpenProjectClick(); }, ShortCut('O', {vcl::ssCtrl}));
  mnuFileDatabase = AddEntry(mnuFile, "mnuFileDatabase", "&Database...",
                             [this](rtl::TObject*) { mnuFileDatabaseClick(); });
  mnuFileDatabase->SetHint("Change the current database");
  mnuFileCreateProject = AddEntry(mnuFile, "mnuFileCreateProject", "C&reate Project...",
                                  [this](rtl::TObject*) { mnuFileCreateProjectClick(); });
  mnuFileSetWorkFolder = AddEntry(mnuFile, "mnuFileSetWorkFolder", "Set &Working Folder...",
                                  [this](rtl::TObject*) { mnuFileSetWorkFolderClick(); });
  mnuFileLabel = AddEntry(mnuFile, "mnuFileLabel", "&Label...",
                          [this](rtl::TObject*) { mnuFileLabelClick(); });
  // The two separators bracket the list of databases. BuildDatabaseMenu finds its place by them
  // and deletes whatever lies between, so no fixed entry may be put there.
  mnuFileStartDB = AddEntry(mnuFile, "mnuFileStartDB", "-", nullptr);
  mnuFileEndDB = AddEntry(mnuFile, "mnuFileEndDB", "-", nullptr);
  mnuFileClose = AddEntry(mnuFile, "mnuFileClose", "&Close", [this](rtl::TObject*) { Close(); });

  mnuSS = AddEntry(root, "mnuSS", "&SourceSafe", nullptr);
  mnuSSGet = AddTagged(mnuSS, "mnuSSGet", "&Get Latest Version...", kTagGet);
  mnuSSCheckOut = AddTagged(mnuSS, "mnuSSCheckOut", "Check &Out...", kTagCheckOut);
  mnuSSCheckIn = AddTagged(mnuSS, "mnuSSCheckIn", "Check &In...", kTagCheckIn);
  mnuSSUndo = AddTagged(mnuSS, "mnuSSUndo", "&Undo Check Out...", kTagUndo);
  // Not made with AddTagged, because the click goes through mnuSSDeleteClick, which chooses
  // between files and project. The tag is set all the same: that method passes this entry on as
  // the sender for files.
  mnuSSDelete = AddEntry(
      mnuSS, "mnuSSDelete", "&Delete...", [this](rtl::TObject*) { mnuSSDeleteClick(); },
      ShortCut(vcl::VK_DELETE, {}));
  mnuSSDelete->SetTag(kTagDelete);
  mnuSSRecover = AddTagged(mnuSS, "mnuSSRecover", "&Recover...", kTagRecover);
  mnuSSPurge = AddTagged(mnuSS, "mnuSSPurge", "&Purge...", kTagPurge,
                         ShortCut(vcl::VK_DELETE, {vcl::ssShift}));

  mnuTools = AddEntry(root, "mnuTools", "&Tools", nullptr);
  mnuToolsShowHistory = AddEntry(mnuTools, "mnuToolsShowHistory", "Show &History...",
                                 [this](rtl::TObject*) { mnuToolsShowHistoryClick(); });
  mnuToolsShowDifference = AddEntry(mnuTools, "mnuToolsShowDifference", "Show &Difference...",
                                    [this](rtl::TObject*) { mnuToolsShowDifferenceClick(); });
  mnuToolsOpenFile = AddEntry(mnuTools, "mnuToolsOpenFile", "&Open In IDE...",
                              [this](rtl::TObject*) { mnuToolsOpenFileClick(); });
  mnuToolsViewFile = AddEntry(mnuTools, "mnuToolsViewFile", "&View...",
                              [this](rtl::TObject*) { mnuToolsViewFileClick(); });

  mnuView = AddEntry(root, "mnuView", "&View", nullptr);
  mnuViewSort = AddEntry(mnuView, "mnuViewSort", "&Sort", nullptr);
  for (int i = 0; i < ColumnCount; ++i) {
    const std::string name = "mnuViewSortBy" + std::to_string(i);
    // The entry's position in the submenu equals its column number; SortByColumn relies on this to
    // find the entry to mark.
    vcl::TMenuItem* entry = AddEntry(mnuViewSort, name.c_str(), kSortCaptions[i],
                                     [this, i](rtl::TObject*) { SortByColumn(i); });
    // Radio items of one group exclude each other, so marking one entry clears the one before. The
    // first is marked to start with, for sorting by name.
    entry->SetRadioItem(true);
    entry->SetGroupIndex(1);
    entry->SetChecked(i == 0);
  }
  mnuViewRefresh = AddEntry(
      mnuView, "mnuViewRefresh", "&Refresh", [this](rtl::TObject*) { mnuViewRefreshClick(); },
      ShortCut(vcl::VK_F5, {}));

  mnuHelp = AddEntry(root, "mnuHelp", "&Help", nullptr);
  mnuHelpAbout = AddEntry(mnuHelp, "mnuHelpAbout", "&About..", [](rtl::TObject*) {
    QRVCommandsFactory()->CreateCommands()->ShowAbout();
  });
  SetMenu(mnuMain);
}

void TFrmExplorer::BuildPopupMenus() {
  using vcl::ShortCut;
  pmnuFiles = new vcl::TPopupMenu(this);
  pmnuFiles->SetName("pmnuFiles");
  // The links belong to the file selected at that moment, so the submenu is filled anew each time
  // the menu opens.
  pmnuFiles->OnPopup = [this](rtl::TObject*) { FillLinks(); };
  vcl::TMenuItem* files = pmnuFiles->Items();
  pmnuFilesGet = AddTagged(files, "pmnuFilesGet", "&Get Latest Version..", kTagGet);
  pmnuFilesCheckOut = AddTagged(files, "pmnuFilesCheckOut", "Check &Out...", kTagCheckOut);
  pmnuFilesCheckIn = AddTagged(files, "pmnuFilesCheckIn", "Check &In...", kTagCheckIn);
  pmnuFilesUndo = AddTagged(files, "pmnuFilesUndo", "&Undo Check Out...", kTagUndo);
  pmnuFilesOpen = AddEntry(files, "pmnuFilesOpen", "O&pen In IDE...",
                           [this](rtl::TObject*) { mnuToolsOpenFileClick(); });
  pmnuFilesView = AddEntry(files, "pmnuFilesView", "&View...",
                           [this](rtl::TObject*) { mnuToolsViewFileClick(); });
  pmnuFilesDiff = AddEntry(files, "pmnuFilesDiff", "Show &Difference...",
                           [this](rtl::TObject*) { mnuToolsShowDifferenceClick(); });
  pmnuFilesHistory = AddEntry(files, "pmnuFilesHistory", "Show &History...",
                              [this](rtl::TObject*) { mnuToolsShowHistoryClick(); });
  pmnuFilesLabel = AddEntry(files, "pmnuFilesLabel", "&Label...",
                            [this](rtl::TObject*) { mnuFileLabelClick(); });
  pmnuFilesLinks = AddEntry(files, "pmnuFilesLinks", "Lin&ks", nullptr);
  // Goes straight to the tagged handler, unlike the main menu's Delete: this menu belongs to the
  // file list, so there is no project to consider.
  pmnuFilesDelete =
      AddTagged(files, "pmnuFilesDelete", "&Delete...", kTagDelete, ShortCut(vcl::VK_DELETE, {}));
  pmnuFilesRecover = AddTagged(files, "pmnuFilesRecover", "&Recover...", kTagRecover);
  pmnuFilesPurge = AddTagged(files, "pmnuFilesPurge", "&Purge...", kTagPurge,
                             ShortCut(vcl::VK_DELETE, {vcl::ssShift}));

  pmnuProjects = new vcl::TPopupMenu(this);
  pmnuProjects->SetName("pmnuProjects");
  pmnuProjects->OnPopup = [this](rtl::TObject*) { ProjectsPopup(); };
  vcl::TMenuItem* projects = pmnuProjects->Items();
  AddTagged(projects, "pmnuProjGet", "&Get Latest Version..", kTagGet);
  AddTagged(projects, "pmnuProjCheckOut", "Check &Out...", kTagCheckOut);
  AddTagged(projects, "pmnuProjCheckIn", "Check &In...", kTagCheckIn);
  AddTagged(projects, "pmnuProjUndo", "&Undo Check Out...", kTagUndo);
  AddEntry(projects, "pmnuProjHistory", "Show &History...",
           [this](rtl::TObject*) { mnuToolsShowHistoryClick(); });
  AddEntry(projects, "pmnuProjLabel", "&Label...", [this](rtl::TObject*) { mnuFileLabelClick(); });
  AddEntry(projects, "pmnuProjCreate", "&Create Project...",
           [this](rtl::TObject*) { mnuFileCreateProjectClick(); });
  AddEntry(projects, "pmnuProjWorkFolder", "Set &Working Folder",
           [this](rtl::TObject*) { mnuFileSetWorkFolderClick(); });
  pmnuProjDelete = AddEntry(projects, "pmnuProjDelete", "&Delete",
                            [this](rtl::TObject*) { pmnuProjDeleteClick(); });
}

// Makes the node under the mouse the selected one before the menu acts, since the commands read
// the tree's selection. Over empty space, or when the cursor position is unavailable, the old
// selection stays.
void TFrmExplorer::ProjectsPopup() {
  vcl::TPoint point;
  if (!vcl::GetCursorPos(point)) return;
  const vcl::TPoint at = tvProjects->ScreenToClient(point);
  if (vcl::TTreeNode* node = tvProjects->GetNodeAt(at.X, at.Y)) tvProjects->SetSelected(node);
}

// Widths from the settings replace the ones set in the constructor; where nothing is stored, the
// current width is passed as the default and so remains.
void TFrmExplorer::RestorePlacement() {
  TFrmTree::RestorePlacement();
  for (int i = 0; i < ColumnCount; ++i) {
    vcl::TListColumn* column = lvFileList->Columns()->Items(i);
    // The values are stored by column number, ColumnWidth0 to ColumnWidth5. SavePlacement must use
    // the same names, and a change in the order of the columns gives old widths to other columns.
    column->SetWidth(
        WindowSettings->ReadFormInteger(*this, "ColumnWidth" + std::to_string(i), column->Width()));
  }
  pnlProjects->SetWidth(
      WindowSettings->ReadFormInteger(*this, "ProjectsWidth", pnlProjects->Width()));
}

void TFrmExplorer::SavePlacement() {
  WindowSettings->WriteFormInteger(*this, "ProjectsWidth", pnlProjects->Width());
  for (int i = 0; i < ColumnCount; ++i)
    WindowSettings->WriteFormInteger(*this, "ColumnWidth" + std::to_string(i),
                                     lvFileList->Columns()->Items(i)->Width());
  TFrmTree::SavePlacement();
}

// Over the file list the hint shows the comment of the row under the mouse, read from SourceSafe
// at that moment; the hints of other controls are left to the base class.
bool TFrmExplorer::ShowHelpHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) {
  if (HintInfo.HintControl != lvFileList) return TFrmTree::ShowHelpHint(HintStr, CanShow, HintInfo);
  vcl::TListItem* row = lvFileList->GetItemAt(HintInfo.CursorPos.X, HintInfo.CursorPos.Y);
  ssapi::ComPtr<ssapi::IVSSItem> item = row ? RowVCSItem(row) : nullptr;
  // Empty space below the rows, or a file that can no longer be found, gives no hint. The result
  // is still true, as the request has been dealt with.
  if (!item) {
    CanShow = false;
    return true;
  }
  try {
    // SourceSafe collections count from 1, so Item(1) is the first version; the count is checked
    // beforehand because the collection may be empty.
    ssapi::ComPtr<ssapi::IVSSVersions> versions = item->Versions(0);
    const std::string comment =
        versions->Count() > 0 ? rtl::Trim(versions->Item(1)->Comment()) : std::string();
    HintStr = "Comment:";
    HintStr += comment.empty() ? "(No comment)" : comment;
  } catch (const rtl::Exception& e) {
    // An error goes into the hint text instead of a message box, which would interrupt the user
    // merely for moving the mouse.
    HintStr = "Error: ";
    HintStr += e.Message();
  }
  const vcl::TRect rect = row->DisplayRect();
  CanShow = true;
  // The hint holds for this row's rectangle; when the mouse moves on to another row, the text is
  // asked for again.
  HintInfo.CursorRect = rect;
  // Puts the hint just right of the name column, level with the row, so that the file name stays
  // readable.
  HintInfo.HintPos =
      lvFileList->ClientToScreen({rect.Left + lvFileList->Columns()->Items(0)->Width(), rect.Top});
  HintInfo.HintWindowClass = &TQRVHintWindow::StaticClass();
  HintInfo.ReshowTimeout = HintReshowMs;
  return true;
}

void TFrmExplorer::Resized(int, int) { UpdateExplorerTitle(); }

std::string TFrmExplorer::GetStartProject() { return "/"; }

void TFrmExplorer::DoShow() {
  TFrmTree::DoShow();
  FocusControl(tvProjects);
}

// The focus may have changed while another window was active, so the commands are decided again.
void TFrmExplorer::Activate() {
  TFrmTree::Activate();
  UpdateActions();
}

void TFrmExplorer::DoClose(vcl::TCloseAction& Action) {
  TFrmTree::DoClose(Action);
  // Closing destroys the window instead of hiding it. The destructor then informs the factory, and
  // pointers to the window are no longer valid.
  Action = vcl::caFree;
}

// The title comes before the list on purpose: it reports a project that cannot be opened, whereas
// ListFiles passes over the same error in silence. In the other order the list would be empty
// before any explanation appeared.
void TFrmExplorer::SelectionChanged() {
  TWaitCursor wait;
  UpdateExplorerTitle();
  ListFiles();
  UpdateActions();
}

void TFrmExplorer::UpdateExplorerTitle() {
  // The status bar is made late in the constructor, and a resize can arrive earlier.
  if (!sbarTitle) return;
  vcl::TTreeNode* node = tvProjects->Selected();
  vcl::TStatusPanel* path = sbarTitle->Panels()->Items(0);
  vcl::TStatusPanel* folder = sbarTitle->Panels()->Items(1);
  // The bitmap is never drawn; its canvas, given the status bar's font, serves to measure how wide
  // the texts will be.
  vcl::TBitmap measure;
  measure.Canvas()->Font()->Assign(sbarTitle->Font());
  path->SetText(ShortenVSSPathToWidth(NodePath(node), *measure.Canvas(), path->Width()));
  std::string local;
  if (Database() && node) {
    try {
      // Paths in the tree carry no "$", so it is put in front for SourceSafe: the node /App/ is
      // looked up as $/App/.
      local = Database()->VSSItem("$" + NodePath(node), false)->LocalSpec();
    } catch (const rtl::Exception& e) {
      // The project has gone: show the level above it as it is now.
      folder->SetText("");
      ShowError(e.Message());
      RefreshProjectNode(node->Parent());
      return;
    }
  }
  // The folder may use what the path panel leaves free, less 6 pixels for the borders. If nothing
  // is left, MinimizeName falls back to its shortest form.
  folder->SetText(MinimizeName(local, *measure.Canvas(), sbarTitle->Width() - path->Width() - 6));
}

// Rereads the selected project and rebuilds all rows, so the selection in the list is lost.
// Without a node or a database the list ends up empty.
void TFrmExplorer::ListFiles() {
  TWaitCursor wait;
  vcl::TListItems* rows = lvFileList->Items();
  // Clearing and adding rows raises change events, each of which would run UpdateActions. The flag
  // holds them off until the list is complete, and every way out of this method must set it again.
  actionsLive_ = false;
  rows->BeginUpdate();
  try {
    rows->Clear();
    vcl::TTreeNode* node = tvProjects->Selected();
    if (node && Database()) {
      ssapi::ComPtr<ssapi::IVSSItems> children =
          Database()->VSSItem("$" + NodePath(node), false)->Items(true);
      const int count = children->Count();
      for (int i = 1; i <= count; ++i) {
        ssapi::ComPtr<ssapi::IVSSItem> child = children->Item(i);
        // Sub-projects are left out here because the tree already shows them.
        if (child->Type() == ssapi::VSSITEM_FILE) AddFile(*child);
      }
    }
  } catch (const rtl::Exception&) {
    // A project SourceSafe cannot list keeps the rows read so far; the title has said why.
  } catch (...) {
    // Errors of other kinds are passed on, but the list must first be allowed to paint again and
    // the commands to react; otherwise the window would stay frozen after the error.
    rows->EndUpdate();
    actionsLive_ = true;
    throw;
  }
  // SourceSafe mostly lists by name already: re-ordering 5,000 rows costs more than this look.
  bool sorted = true;
  // Compares neighbours and stops at the first pair out of order: for a, c, b it stops at c and b,
  // and the list is sorted. Fewer than two rows count as sorted, and equal rows do not force a
  // sort.
  for (int i = 1; i < rows->Count() && sorted; ++i)
    sorted = CompareRows(rows->Item(i - 1), rows->Item(i)) <= 0;
  if (!sorted) lvFileList->AlphaSort();
  rows->EndUpdate();
  actionsLive_ = true;
  // Makes up for the events held back above, now that the rows are final.
  UpdateActions();
}

// Adds one row. The texts after the caption must follow the columns: status, user, machine, local
// path, date.
void TFrmExplorer::AddFile(ssapi::IVSSItem& Item) {
  vcl::TListItem* row = lvFileList->Items()->Add();
  row->SetCaption(Item.Name());
  // Deleted goes before any check-out state. Otherwise SourceSafe's own value is used as the
  // state, so the State constants must match its numbers for checked in, checked out by another
  // and checked out by oneself.
  const int state = Item.Deleted() ? StateDeleted : Item.IsCheckedOut();
  row->SetImageIndex(IsShared(Item) ? state + SharedImageOffset : state);
  rtl::TStrings* texts = row->SubItems();
  // The row's texts reach the list once, not once per column.
  texts->BeginUpdate();
  // Ends the update on every way out, including the early return below and an exception from
  // SourceSafe.
  struct TEndUpdate {
    rtl::TStrings* Texts;
    ~TEndUpdate() { Texts->EndUpdate(); }
  } endUpdate{texts};
  if (state == StateCheckedOutToOther || state == StateCheckedOutToMe) {
    ssapi::ComPtr<ssapi::IVSSCheckouts> checkouts = Item.Checkouts();
    const int count = checkouts->Count();
    // The state and the list of check-outs come from separate calls and can disagree. Such a row
    // keeps just its name and picture, which is why CompareRows has to cope with missing texts.
    if (count == 0) return;
    std::string users;
    // All users are joined with commas, so two check-outs give a text like "ann,bob". Machine,
    // folder and date have room for one value each and come from the first check-out.
    for (int i = 1; i <= count; ++i) {
      if (i > 1) users += ',';
      users += checkouts->Item(i)->Username();
    }
    ssapi::ComPtr<ssapi::IVSSCheckout> first = checkouts->Item(1);
    texts->Add(kStatusTexts[state]);
    texts->Add(users);
    texts->Add(first->Machine());
    texts->Add(first->LocalSpec());
    texts->Add(rtl::DateTimeToStr(first->Date()));
  } else {
    texts->Add(kStatusTexts[state]);
    // Fills user, machine, local path and date with blanks, so that the row has all five texts.
    for (int i = 0; i < 4; ++i) texts->Add("");
  }
}

// Decides about the second page in the picture and nothing else, so any failure simply counts as
// not shared. A deleted file is never reported as shared; RowVCSItem depends on that.
bool TFrmExplorer::IsShared(ssapi::IVSSItem& Item) {
  try {
    if (Item.Deleted()) return false;
    ssapi::ComPtr<ssapi::IVSSItem2> newer =
        ssapi::ComPtr<ssapi::IVSSItem>(&Item).As<ssapi::IVSSItem2>();
    // The links include the file itself, so a file that lives in a single project has one and
    // sharing begins at two. A database interface without IVSSItem2 gives null and hence false.
    return newer && newer->Links()->Count() > 1;
  } catch (const rtl::Exception&) {
    return false;
  }
}

// Compares the shown texts without regard to case. The name is the row's caption; column 1 is the
// first of the other texts, hence the index one lower.
int TFrmExplorer::CompareRows(const vcl::TListItem* A, const vcl::TListItem* B) const {
  if (sortColumn_ == 0) return rtl::AnsiCompareText(A->Caption(), B->Caption());
  const int index = sortColumn_ - 1;
  const auto text = [index](const vcl::TListItem* Row) {
    rtl::TStrings* texts = Row->SubItems();
    // A row without the text sorts as if it were blank, instead of reading past the end.
    return index < texts->Count() ? texts->Get(index) : std::string();
  };
  return rtl::AnsiCompareText(text(A), text(B));
}

// Column headers and the Sort menu both end here. A number outside the columns is ignored, since
// it would also be used as an index into the submenu.
void TFrmExplorer::SortByColumn(int Column) {
  if (Column < 0 || Column >= ColumnCount) return;
  // Must be set before AlphaSort, whose comparisons read it. It also stays in force for the next
  // ListFiles.
  sortColumn_ = Column;
  mnuViewSort->Items(Column)->SetChecked(true);
  lvFileList->AlphaSort();
}

// Enables commands in layers: first by focus, then by the number of selected files, then by the
// state of a single file. Later steps overrule earlier ones, so their order matters.
void TFrmExplorer::UpdateActions() {
  // While the window is being built, events can arrive before all controls exist. pmnuProjects is
  // the last of the menus to be made, so once it is set the entries and buttons used below are
  // there.
  if (!actionsLive_ || !lvFileList || !pmnuProjects) return;
  const int selected = lvFileList->SelCount();
  const bool projectOn = tvProjects->Focused() && tvProjects->Selected();
  const bool fileOn = lvFileList->Focused() && selected > 0;

  for (vcl::TMenuItem* entry : {mnuFileCreateProject, mnuFileSetWorkFolder})
    entry->SetEnabled(projectOn);
  btnCreateProj->SetEnabled(projectOn);
  btnWorkingFolder->SetEnabled(projectOn);
  for (int i = 0; i < pmnuProjects->Items()->Count(); ++i)
    pmnuProjects->Items()->Items(i)->SetEnabled(projectOn);

  for (vcl::TMenuItem* entry : {mnuSSRecover, mnuSSPurge, mnuToolsViewFile, mnuToolsOpenFile})
    entry->SetEnabled(fileOn);
  btnView->SetEnabled(fileOn);
  // Sets the whole file menu at once; the exceptions for single entries follow and must stay
  // behind this loop.
  for (int i = 0; i < pmnuFiles->Items()->Count(); ++i)
    pmnuFiles->Items()->Items(i)->SetEnabled(fileOn);
  const bool oneFile = fileOn && selected == 1;
  mnuToolsShowDifference->SetEnabled(oneFile);
  pmnuFilesDiff->SetEnabled(oneFile);
  btnDiff->SetEnabled(oneFile);

  if (oneFile) {
    // Takes the sharing out of the picture index and leaves the state. With four pictures in each
    // set, index 6 is a shared file with state 2, as 6 % 4 = 2.
    const int state = lvFileList->Selected()->ImageIndex() % SharedImageOffset;
    const bool deleted = state == StateDeleted;
    // A deleted file can only be recovered (or purged): SourceSafe has nothing to get, check out
    // or delete for it.
    for (vcl::TMenuItem* entry : {mnuSSGet, pmnuFilesGet}) entry->SetEnabled(!deleted);
    btnGet->SetEnabled(!deleted);
    // A file checked out by someone else can still be checked out here, since SourceSafe may allow
    // several check-outs; just one's own check-out and deletion rule it out.
    const bool checkOut = state != StateCheckedOutToMe && !deleted;
    const bool checkIn = state == StateCheckedOutToMe;
    for (vcl::TMenuItem* entry : {mnuSSCheckOut, pmnuFilesCheckOut}) entry->SetEnabled(checkOut);
    btnCheckOut->SetEnabled(checkOut);
    for (vcl::TMenuItem* entry : {mnuSSCheckIn, pmnuFilesCheckIn, mnuSSUndo, pmnuFilesUndo})
      entry->SetEnabled(checkIn);
    btnCheckIn->SetEnabled(checkIn);
    btnUndo->SetEnabled(checkIn);
    mnuSSRecover->SetEnabled(deleted);
    pmnuFilesRecover->SetEnabled(deleted);
    for (vcl::TMenuItem* entry : {mnuSSDelete, pmnuFilesDelete}) entry->SetEnabled(!deleted);
    btnDelete->SetEnabled(!deleted);
  } else {
    // With no row selected these commands mean all files of the project, and with several rows the
    // states may be mixed; so they are offered without looking at the states.
    for (vcl::TMenuItem* entry : {mnuSSGet, mnuSSCheckOut, mnuSSCheckIn, mnuSSUndo, mnuSSDelete})
      entry->SetEnabled(true);
    for (vcl::TSpeedButton* button : {btnGet, btnCheckOut, btnCheckIn, btnUndo, btnDelete})
      button->SetEnabled(true);
    mnuSSRecover->SetEnabled(fileOn);
    pmnuFilesLinks->SetEnabled(false);
  }

  // A label goes to one target: a single selected file or the project that has the focus.
  const bool label = selected == 1 || projectOn;
  mnuFileLabel->SetEnabled(label);
  pmnuFilesLabel->SetEnabled(label);
  btnLabel->SetEnabled(label);
}

ssapi::ComPtr<ssapi::IVSSItem> TFrmExplorer::RowVCSItem(const vcl::TListItem* Row) {
  if (!Row || !Database()) return nullptr;
  // SourceSafe has to be told when a deleted item is wanted. Comparing the plain index is enough,
  // because a deleted file never gets the shared offset.
  const bool deleted = Row->ImageIndex() == StateDeleted;
  try {
    return Database()->VSSItem("$" + NodePath(tvProjects->Selected()) + Row->Caption(), deleted);
  } catch (const rtl::Exception&) {
    return nullptr;
  }
}

ssapi::ComPtr<ssapi::IVSSItem> TFrmExplorer::SelectedProjectItem() {
  vcl::TTreeNode* node = tvProjects->Selected();
  if (!node || !Database()) return nullptr;
  try {
    return Database()->VSSItem("$" + NodePath(node), false);
  } catch (const rtl::Exception&) {
    return nullptr;
  }
}

// With several rows selected this is the first of them; with none the result is null.
ssapi::ComPtr<ssapi::IVSSItem> TFrmExplorer::SelectedFileItem() {
  return RowVCSItem(lvFileList->Selected());
}

// No selection means every row, so callers that want an explicit choice must check for it first.
// Rows whose item can no longer be found are left out.
void TFrmExplorer::CollectItems(TQRVItems& List) {
  const bool all = lvFileList->SelCount() == 0;
  vcl::TListItems* rows = lvFileList->Items();
  for (int i = 0; i < rows->Count(); ++i) {
    vcl::TListItem* row = rows->Item(i);
    if (!all && !row->Selected()) continue;
    if (ssapi::ComPtr<ssapi::IVSSItem> item = RowVCSItem(row))
      List.Add(QRVFactory()->CreateItemFromVCS(item, Database()));
  }
}

// Runs the operation named by the sender's tag on the selected files, or on all files when none is
// selected. With Shift held down, a dialog lets the user choose files first; otherwise the
// operation starts at once.
void TFrmExplorer::mnuSSGCCUCheckClick(rtl::TObject* Sender) {
  auto* component = dynamic_cast<vcl::TComponent*>(Sender);
  if (!component ||
      (!dynamic_cast<vcl::TMenuItem*>(component) && !dynamic_cast<vcl::TControl*>(component)))
    return;
  const auto tag = static_cast<int>(component->Tag());
  TWaitCursor wait;
  // Asked before anything is created, so that a No leaves nothing to undo. Only these two
  // operations need it, as they remove files.
  if (tag == kTagDelete && !IsYes("Are you sure you want to delete the selected files?")) return;
  if (tag == kTagPurge &&
      !IsYes("This will permanently delete the file. Are you sure you want to continue?"))
    return;
  TQRVExecuteFactory* operations = QRVExecuteFactory();
  TExecutePtr<TQRVExecute> operation;
  switch (tag) {
    case kTagGet:
      operation = operations->CreateGet();
      break;
    case kTagCheckOut:
      operation = operations->CreateCheckOut();
      break;
    case kTagCheckIn:
      operation = operations->CreateCheckIn();
      break;
    case kTagUndo:
      operation = operations->CreateUndoCheckOut();
      break;
    case kTagDelete:
      operation = operations->CreateRemoveFile();
      break;
    case kTagRecover:
      operation = operations->CreateRecover();
      break;
    case kTagPurge:
      operation = operations->CreatePurge();
      break;
    default:
      return;
  }
  // Every operation needs its project, so without a valid selected node nothing happens.
  ssapi::ComPtr<ssapi::IVSSItem> projectItem = SelectedProjectItem();
  if (!projectItem) return;
  std::unique_ptr<TQRVProject> project =
      QRVFactory()->CreateProjectFromVCS(projectItem, Database());

  TFormPtr<TFrmFileList> dialog;
  // GetKeyState returns a negative value while the key is down.
  if (vcl::GetKeyState(vcl::VK_SHIFT) < 0) {
    TQRVFormFactory* forms = QRVFormFactory();
    switch (tag) {
      case kTagGet:
      case kTagUndo:
      case kTagDelete:
        dialog = forms->CreateFrmFileListNoComment(project.get());
        break;
      case kTagCheckOut:
        dialog = forms->CreateFrmFileListComment(project.get());
        break;
      case kTagCheckIn:
        dialog = forms->CreateFrmFileListCheckin(project.get());
        break;
      // Recover and purge have no dialog and run directly. Purge's own shortcut is Shift+Delete,
      // so Shift is normally down when it is used that way.
      default:
        break;
    }
  }
  std::unique_ptr<TQRVItems> list = QRVFactory()->CreateItems();
  CollectItems(*list);
  if (dialog) {
    // The dialog receives plain pointers to the list and the operation, so both must live until it
    // has been closed. The files are handed over first, then the chosen ones are ticked.
    dialog->SetFiles(list.get(), operation.get());
    dialog->CheckItems(*list);
    dialog->ShowModal();
  } else {
    operation->SetItems(list.get());
    operation->Execute("");
  }
  // The dialog goes first because it was given the project, the list and the operation; the list
  // goes before the operation is released. All are gone before the rows are read again to show the
  // new states.
  dialog.reset();
  project.reset();
  list.reset();
  operation.reset();
  ListFiles();
}

// Deletes the selected files when the list has the focus, otherwise the selected project. The
// sender is always the menu entry, even for a click on the button, because its tag is the one for
// deleting files.
void TFrmExplorer::mnuSSDeleteClick() {
  if (lvFileList->Focused() && lvFileList->Selected())
    mnuSSGCCUCheckClick(mnuSSDelete);
  else
    pmnuProjDeleteClick();
}

void TFrmExplorer::pmnuProjDeleteClick() {
  vcl::TTreeNode* node = tvProjects->Selected();
  if (!node) return;
  if (!IsYes("Are you sure you want to delete the selected project?")) return;
  ssapi::ComPtr<ssapi::IVSSItem> project = SelectedProjectItem();
  if (!project) return;
  try {
    // Marks the project as deleted in SourceSafe; the files' permanent removal is a separate
    // command.
    project->SetDeleted(true);
  } catch (const rtl::Exception& e) {
    ShowError(e.Message());
    return;
  }
  // The parent is fetched before the refresh, while the node is still there to ask. Afterwards the
  // selection moves to the parent, which also lists its files. The root has no parent, so nothing
  // is refreshed for it.
  if (vcl::TTreeNode* parent = node->Parent()) {
    RefreshProjectNode(parent);
    tvProjects->SetSelected(parent);
  }
}

void TFrmExplorer::mnuFileOpenProjectClick() {
  TFormPtr<TFrmExploreProj> dialog = QRVFormFactory()->CreateFrmExploreProj(Database());
  std::string path = NodePath(tvProjects->Selected());
  // Takes the closing slash off, so that /App/ becomes /App and the dialog does not see an empty
  // name after the last slash. The root stays "/".
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  dialog->SetPath(path);
  if (dialog->ShowModal() == vcl::mrOk) ShowProject(dialog->ProjectPath);
}

void TFrmExplorer::mnuFileDatabaseClick() {
  DataBaseClick();
  // The list in the menu is rebuilt whatever the dialog's outcome.
  BuildDatabaseMenu();
}

void TFrmExplorer::mnuFileCreateProjectClick() {
  vcl::TTreeNode* node = tvProjects->Selected();
  if (!node || !Database()) return;
  std::string name;
  // Cancelling ends the command without touching the database.
  if (!vcl::InputQuery("Create Project", "Enter project name:", name)) return;
  try {
    Database()->VSSItem("$" + NodePath(node), false)->NewSubproject(name, "");
  } catch (const rtl::Exception& e) {
    ShowError(e.Message());
    return;
  }
  // Reads the node again so that the new project appears below it; after an error the tree has not
  // changed and this is skipped.
  RefreshProjectNode(node);
}

void TFrmExplorer::mnuFileSetWorkFolderClick() {
  ssapi::ComPtr<ssapi::IVSSItem> project = SelectedProjectItem();
  if (!project) return;
  // The dialog starts in the present working folder and writes the choice back into the same
  // variable.
  std::string folder = project->LocalSpec();
  if (!vcl::SelectDirectory(folder, {vcl::sdAllowCreate, vcl::sdPerformCreate, vcl::sdPrompt}))
    return;
  project->SetLocalSpec(folder);
  // The title bar shows the working folder and would otherwise keep the old one until the next
  // selection.
  UpdateExplorerTitle();
}

void TFrmExplorer::mnuFileLabelClick() {
  // The focus decides between project and file, in line with UpdateActions, which enables the
  // command for a focused project or a single selected file.
  ssapi::ComPtr<ssapi::IVSSItem> item =
      tvProjects->Focused() ? SelectedProjectItem() : SelectedFileItem();
  if (!item) return;
  TWaitCursor wait;
  QRVFormFactory()->CreateFrmLabel(Database(), item)->ShowModal();
}

void TFrmExplorer::mnuToolsShowHistoryClick() {
  ssapi::ComPtr<ssapi::IVSSItem> projectItem = SelectedProjectItem();
  if (!projectItem) return;
  std::unique_ptr<TQRVProject> project =
      QRVFactory()->CreateProjectFromVCS(projectItem, Database());
  // Stays null when no file is selected; the commands then receive the project without a current
  // item.
  std::unique_ptr<TQRVItem> item;
  if (ssapi::ComPtr<ssapi::IVSSItem> file = SelectedFileItem())
    item = QRVFactory()->CreateItemFromVCS(file, Database());
  std::unique_ptr<TQRVFilesCommands> commands = QRVCommandsFactory()->CreateFilesCommands();
  // Plain pointers are handed over. Project and item are declared before the commands and are
  // therefore destroyed after them.
  commands->SetProject(project.get());
  commands->SetCurrentItem(item.get());
  commands->ShowHistory(false);
}

void TFrmExplorer::mnuToolsShowDifferenceClick() {
  if (lvFileList->SelCount() != 1) return;
  ssapi::ComPtr<ssapi::IVSSItem> file = SelectedFileItem();
  if (!file) return;
  std::unique_ptr<TQRVItem> item = QRVFactory()->CreateItemFromVCS(file, Database());
  TQRVViewCommands().ShowDifferences(*item);
}

void TFrmExplorer::mnuToolsViewFileClick() {
  // CollectItems would take every row if none were selected, so without this check a double-click
  // beside the rows would open all files.
  if (!lvFileList->Selected()) return;
  std::unique_ptr<TQRVItems> list = QRVFactory()->CreateItems();
  CollectItems(*list);
  TQRVViewCommands view;
  for (int i = 0; i < list->Count(); ++i) view.ViewVCSVersion(*list->GetItem(i));
}

// Fetches the selected files into their working folders and then opens them in the IDE, so the
// local copies are there when the editor asks for them.
void TFrmExplorer::mnuToolsOpenFileClick() {
  std::unique_ptr<TQRVItems> list = QRVFactory()->CreateItems();
  CollectItems(*list);
  {
    TExecutePtr<TQRVExecute> get = QRVExecuteFactory()->CreateGet();
    // Writable local copies are skipped instead of replaced, which keeps changes the user has not
    // checked in.
    get->GetFlags()->ReplaceFlag = ssapi::VSSFLAG_REPSKIP;
    get->SetItems(list.get());
    get->Execute("");
  }
  // Without the IDE's services the files are still fetched, but not opened.
  if (ota::TIToolServices* ide = QRVGlobals()->ToolServices)
    for (int i = 0; i < list->Count(); ++i) {
      const std::string local = list->GetItem(i)->GetLocalSpec();
      // A file whose get failed, or which has no working folder, has no local copy to open and is
      // passed over.
      if (win::FileExists(local)) ide->OpenFile(local);
    }
  // Hides the window instead of closing it, so the IDE comes into view while the explorer keeps
  // its database and selection.
  Hide();
}

// Refreshes the part that has the focus: the selected project's branch in the tree, or else the
// file list.
void TFrmExplorer::mnuViewRefreshClick() {
  if (tvProjects->Focused())
    RefreshProjectNode(tvProjects->Selected());
  else
    ListFiles();
}

// Lists every project path under which the selected file is shared. The submenu starts disabled
// and is enabled at the very end, so each early return leaves it empty and grey.
void TFrmExplorer::FillLinks() {
  // The entries of the last popup must go before new ones are made, because the names Link1, Link2
  // and so on are used again and have to be unique within the form.
  pmnuFilesLinks->Clear();
  pmnuFilesLinks->SetEnabled(false);
  ssapi::ComPtr<ssapi::IVSSItem> file = SelectedFileItem();
  if (!file) return;
  ssapi::ComPtr<ssapi::IVSSItems> links;
  std::string own;
  try {
    if (ssapi::ComPtr<ssapi::IVSSItem2> newer = file.As<ssapi::IVSSItem2>()) links = newer->Links();
    own = StripDollar(file->Spec());
  } catch (const rtl::Exception&) {
    return;
  }
  const int count = links ? links->Count() : 0;
  // One link is the file itself, so there is nothing to show unless there are at least two.
  if (count < 2) return;
  for (int i = 1; i <= count; ++i) {
    std::string path;
    bool parentDeleted = false;
    try {
      ssapi::ComPtr<ssapi::IVSSItem> link = links->Item(i);
      path = StripDollar(link->Spec());
      ssapi::ComPtr<ssapi::IVSSItem> parent = link->Parent();
      parentDeleted = parent && parent->Deleted();
    } catch (const rtl::Exception&) {
      // A link that cannot be read is left out; the others remain useful.
      continue;
    }
    auto* entry = new vcl::TMenuItem(this);
    entry->SetName("Link" + std::to_string(i));
    entry->SetCaption(path);
    // The tick marks the place the user is looking at now, compared without regard to case.
    entry->SetChecked(rtl::AnsiSameText(path, own));
    // A link in a deleted project is shown but cannot be chosen, as the tree would have no such
    // project to go to.
    entry->SetEnabled(!parentDeleted);
    // The path is captured by value, since the click comes long after this loop has ended. An
    // empty parent stands for the root.
    entry->OnClick = [this, path](rtl::TObject*) {
      const std::string project = ExtractVSSParent(path);
      ShowProject(project.empty() ? "/" : project);
    };
    pmnuFilesLinks->Add(entry);
  }
  pmnuFilesLinks->SetEnabled(true);
}

void TFrmExplorer::BuildDatabaseMenu() {
  // The old entries are removed one at a time at start + 1: deleting an entry takes it out of the
  // menu and the next one moves up, until the closing separator stands there.
  const int start = mnuFile->IndexOf(mnuFileStartDB);
  while (mnuFile->Items(start + 1) != mnuFileEndDB) delete mnuFile->Items(start + 1);
  rtl::TStringList names;
  QRVRegFactory()->CreateRegVSS()->GetDatabaseNames(names);
  for (int i = 0; i < names.Count(); ++i) {
    auto* entry = new vcl::TMenuItem(this);
    entry->SetName("mnuFileDB" + std::to_string(i));
    // Gives "&1 Main" for the first name. OpenListedDatabase cuts the name out again after the
    // first blank, so number and name must stay separated by exactly one.
    entry->SetCaption("&" + std::to_string(i + 1) + " " + names.Get(i));
    entry->OnClick = [this, entry](rtl::TObject*) { OpenListedDatabase(entry); };
    // Each entry goes in just before the closing separator: with the opening separator at 6, two
    // names land at 7 and 8 and the closing one moves to 9.
    mnuFile->Insert(start + 1 + i, entry);
  }
}

void TFrmExplorer::OpenListedDatabase(vcl::TMenuItem* Entry) {
  const std::string& caption = Entry->Caption();
  // Only the first blank separates, so names may contain blanks themselves: "&2 My Projects" has
  // it at position 2, and the text from position 3 on is the name.
  const size_t blank = caption.find(' ');
  if (blank == std::string::npos) return;
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  // A failed or cancelled login leaves the explorer on its present database.
  if (!QRVFactory()->CreateLogin()->LoginByName(caption.substr(blank + 1), database) || !database)
    return;
  // The database must be changed first, because ShowProject looks for the root in the current one.
  SetDatabase(database);
  ShowProject("/");
}

void TFrmExplorer::ApplyShortcuts() {
  std::unique_ptr<TRegOptions> options = QRVRegFactory()->CreateRegOptions();
  // The order is that of the stored shortcuts, with check in before check out, unlike the tags.
  // There must be an entry for each of the ShortCutCount settings, since the loop uses them all
  // without a check.
  vcl::TMenuItem* entries[TRegOptions::ShortCutCount] = {mnuSSGet, mnuSSCheckIn, mnuSSCheckOut,
                                                         mnuSSUndo};
  for (int i = 0; i < TRegOptions::ShortCutCount; ++i)
    entries[i]->SetShortCut(options->GetShortCut(i));
}

// Opens the explorer at a path and brings it to the user. A minimized window is restored first, as
// bringing it to the front alone would leave it minimized.
void ShowExplorerWindow(ssapi::ComPtr<ssapi::IVSSDatabase> database, const std::string& path) {
  TFrmExplorer* explorer = QRVFormFactory()->CreateFrmExplorer(std::move(database), path);
  if (explorer->WindowState() == vcl::wsMinimized) explorer->SetWindowState(vcl::wsNormal);
  explorer->Show();
  explorer->BringToFront();
}

}  // namespace qrv
