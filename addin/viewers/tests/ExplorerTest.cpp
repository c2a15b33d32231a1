// The SourceSafe explorer against a real database: the rows of files in every state (checked in,
// checked out to others and to the user by two users at once, deleted, shared), sorting by each
// column, the actions the focus and the selected file's state allow, operations on the whole
// project or through the file list dialog with Shift, the links of a shared file, Del on the tree,
// "Open In IDE...", the database entries and option shortcuts, and the single window the form
// factory keeps.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/core/Globals.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TFrmFileListBox.h"
#include "addin/operations/TQRVCommandsFactory.h"
#include "addin/operations/TQRVProjectCommands.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/settings/TRegVSS.h"
#include "addin/sourcesafe/QRVProjectPaths.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/sourcesafe/tests/AssociationTestSupport.h"
#include "addin/viewers/TFrmExplorer.h"
#include "rtl/Strings.h"
#include "vcl/RobotGTest.h"
#include "vcl/ShortCuts.h"
#include "vcl/Windows.h"

namespace qrv {
namespace {

using ssapi::ComPtr;

// Besides the association's database, $/Lib (working folder C:\Work\Lib) holds:
//   A.pas  checked in, added with the comment "first cut"
//   B.pas  checked out by Joe (to C:\Joe\Z\B.pas) and then by Admin, the logged-in user
//   C.pas  checked out by Joe alone (to C:\Joe\A\C.pas)
//   D.pas  deleted
//   S.pas  shared from $/Common into $/Lib and $/Other (three links)
// and the sub-project $/Lib/Old.
class ExplorerTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    db = ComPtr<ssapi::IVSSDatabase>(&Database());
    ComPtr<ssapi::IVSSItem> lib = ForceVSSProject(Database(), "/Lib");
    lib->SetLocalSpec("C:\\Work\\Lib");
    for (const char* name : {"A", "B", "C", "D"}) {
      const std::string local = std::string("C:\\Work\\Lib\\") + name + ".pas";
      Write(local, std::string("unit ") + name + ";\r\n");
      lib->Add(local, name[0] == 'A' ? "first cut" : "", 0);
    }
    ForceVSSProject(Database(), "/Lib/Old");
    Write("C:\\Work\\Common\\S.pas", "unit S;\r\n");
    AddToVSS("/Common", "C:\\Work\\Common\\S.pas");
    ComPtr<ssapi::IVSSItem> shared = Database().VSSItem("$/Common/S.pas", false);
    lib->Share(shared, "", 0);
    Database().VSSItem("$/Other", false)->Share(shared, "", 0);
    Database().VSSItem("$/Lib/D.pas", false)->SetDeleted(true);

    ComPtr<ssapi::IVSSDatabase>(&Database()).As<ssapi::IVSSDatabase2>()->AddUser("Joe", "pw");
    joe = ssapi::CreateVSSDatabase();
    joe->Open(kIni, "Joe", "pw");
    joe->VSSItem("$/Lib/B.pas", false)
        ->Checkout("", "C:\\Joe\\Z\\B.pas", ssapi::VSSFLAG_CHKEXCLUSIVENO);
    joe->VSSItem("$/Lib/C.pas", false)->Checkout("", "C:\\Joe\\A\\C.pas", 0);
    Database()
        .VSSItem("$/Lib/B.pas", false)
        ->Checkout("", "C:\\Work\\Lib\\B.pas", ssapi::VSSFLAG_CHKEXCLUSIVENO);
  }

  void TearDown() override {
    joe.reset();
    AssociationTest::TearDown();
  }

  // The explorer on a project, shown as the project command shows it.
  TFrmExplorer& Open(const std::string& path = "/Lib") {
    TFrmExplorer* explorer = QRVFormFactory()->CreateFrmExplorer(db, path);
    explorer->Show();
    vcl::Application()->ProcessMessages();
    return *explorer;
  }
  static vcl::TListItem* Row(TFrmExplorer& explorer, const std::string& name) {
    vcl::TListItems* rows = explorer.lvFileList->Items();
    for (int i = 0; i < rows->Count(); ++i)
      if (rows->Item(i)->Caption() == name) return rows->Item(i);
    ADD_FAILURE() << "no row " << name;
    return nullptr;
  }
  static std::vector<std::string> Names(TFrmExplorer& explorer) {
    std::vector<std::string> names;
    vcl::TListItems* rows = explorer.lvFileList->Items();
    for (int i = 0; i < rows->Count(); ++i) names.push_back(rows->Item(i)->Caption());
    return names;
  }
  static std::vector<std::string> Texts(const vcl::TListItem* row) {
    std::vector<std::string> texts;
    for (int i = 0; i < row->SubItems()->Count(); ++i) texts.push_back(row->SubItems()->Get(i));
    return texts;
  }
  // Only the named rows selected, in the focused list.
  static void Select(TFrmExplorer& explorer, const std::vector<std::string>& names) {
    explorer.lvFileList->SetFocus();
    explorer.lvFileList->ClearSelection();
    for (const std::string& name : names) Row(explorer, name)->SetSelected(true);
    vcl::Application()->ProcessMessages();
  }
  static void HoldShift(bool down) {
    vcl::TKeyboardState keys{};
    vcl::GetKeyboardState(keys);
    keys[vcl::VK_SHIFT] = down ? 0x80 : 0;
    vcl::SetKeyboardState(keys);
  }

  ComPtr<ssapi::IVSSDatabase> db;
  ComPtr<ssapi::IVSSDatabase> joe;
};

// Each state's picture and texts; two check-outs name both users, in SourceSafe's order, with the
// first one's machine, path and date; the shared file has the shared picture; the row's hint is
// its latest comment. Sorting by each column orders the rows by that column's texts, and "&Loacl
// Path" sorts by the local path, again ascending on a second click.
TEST_F(ExplorerTest, RowsShowEachStateAndSortByEveryColumn) {
  TFrmExplorer& explorer = Open();
  EXPECT_EQ(explorer.Caption(), "Project Explorer");
  EXPECT_EQ(explorer.tvProjects->Items()->GetFirstNode()->Text(), "/Lib");
  EXPECT_EQ(explorer.sbarTitle->Panels()->Items(0)->Text(), "/Lib/");
  EXPECT_EQ(explorer.sbarTitle->Panels()->Items(1)->Text(), "C:\\Work\\Lib");
  EXPECT_EQ(Names(explorer),
            (std::vector<std::string>{"A.pas", "B.pas", "C.pas", "D.pas", "S.pas"}));

  struct TCase {
    const char* name;
    int image;
    std::vector<std::string> texts;  // without the date of a check-out
  } cases[] = {
      {"A.pas", 0, {"Checked In", "", "", "", ""}},
      {"B.pas",
       2,
       {"Checked Out", "Joe,Admin",
        Database().VSSItem("$/Lib/B.pas", false)->Checkouts()->Item(1)->Machine(),
        "C:\\Joe\\Z\\B.pas"}},
      {"C.pas",
       1,
       {"Checked Out to", "Joe",
        joe->VSSItem("$/Lib/C.pas", false)->Checkouts()->Item(1)->Machine(), "C:\\Joe\\A\\C.pas"}},
      {"D.pas", 3, {"Deleted", "", "", "", ""}},
      {"S.pas", 4, {"Checked In", "", "", "", ""}},
  };
  for (const TCase& c : cases) {
    vcl::TListItem* row = Row(explorer, c.name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ImageIndex(), c.image) << c.name;
    std::vector<std::string> texts = Texts(row);
    if (c.image == 1 || c.image == 2) {
      ASSERT_EQ(texts.size(), 5u) << c.name;
      EXPECT_EQ(texts[4], rtl::DateTimeToStr(Database()
                                                 .VSSItem(std::string("$/Lib/") + c.name, false)
                                                 ->Checkouts()
                                                 ->Item(1)
                                                 ->Date()));
      texts.pop_back();
    }
    EXPECT_EQ(texts, c.texts) << c.name;
  }
  EXPECT_EQ(explorer.imglFiles->Count(), 8);

  // The hint over a row: the latest version's comment.
  vcl::TListItem* first = Row(explorer, "A.pas");
  const vcl::TRect rect = first->DisplayRect();
  for (const auto& [name, hint] :
       {std::pair{"A.pas", "Comment:first cut"}, std::pair{"C.pas", "Comment:(No comment)"}}) {
    const vcl::TRect r = Row(explorer, name)->DisplayRect();
    std::string text;
    bool canShow = false;
    vcl::THintInfo info;
    info.HintControl = explorer.lvFileList;
    info.CursorPos = {r.Left + 5, (r.Top + r.Bottom) / 2};
    ASSERT_TRUE(explorer.ShowHelpHint(text, canShow, info));
    EXPECT_TRUE(canShow);
    EXPECT_EQ(text, hint);
    EXPECT_EQ(info.ReshowTimeout, 600);
  }
  EXPECT_GT(rect.Bottom, rect.Top);

  for (int column = 0; column < TFrmExplorer::ColumnCount; ++column) {
    explorer.lvFileList->OnColumnClick(explorer.lvFileList,
                                       explorer.lvFileList->Columns()->Items(column));
    EXPECT_TRUE(explorer.mnuViewSort->Items(column)->Checked()) << column;
    vcl::TListItems* rows = explorer.lvFileList->Items();
    const auto text = [column](const vcl::TListItem* r) {
      return column == 0 ? r->Caption()
                         : (column - 1 < r->SubItems()->Count() ? r->SubItems()->Get(column - 1)
                                                                : std::string());
    };
    for (int i = 1; i < rows->Count(); ++i)
      EXPECT_LE(rtl::AnsiCompareText(text(rows->Item(i - 1)), text(rows->Item(i))), 0)
          << "column " << column << " row " << i;
  }
  vcl::TMenuItem* byPath = explorer.mnuViewSort->Items(4);
  EXPECT_EQ(byPath->Caption(), "&Loacl Path");
  for (int click = 0; click < 2; ++click) {
    byPath->Click();
    EXPECT_EQ(explorer.SortColumn(), 4);
    const std::vector<std::string> names = Names(explorer);
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"C.pas", "B.pas"}));
  }
}

// The file actions follow the focused list and the one selected file's state: a deleted file can
// only be recovered (and purged), a file the user has checked out can be checked in or undone, one
// checked in can be checked out. With the tree focused the project actions come on instead.
// Recovering the deleted file through the menu brings it back as checked in.
TEST_F(ExplorerTest, ActionsFollowTheFocusAndTheSelectedFilesState) {
  TFrmExplorer& e = Open();
  struct TCase {
    const char* name;
    bool get, checkOut, checkIn, recover, remove;
  } cases[] = {
      {"A.pas", true, true, false, false, true},
      {"B.pas", true, false, true, false, true},
      {"C.pas", true, true, false, false, true},
      {"D.pas", false, false, false, true, false},
  };
  for (const TCase& c : cases) {
    Select(e, {c.name});
    ASSERT_TRUE(e.lvFileList->Focused());
    EXPECT_EQ(e.mnuSSGet->Enabled(), c.get) << c.name;
    EXPECT_EQ(e.pmnuFilesCheckOut->Enabled(), c.checkOut) << c.name;
    EXPECT_EQ(e.btnCheckOut->Enabled(), c.checkOut) << c.name;
    EXPECT_EQ(e.mnuSSCheckIn->Enabled(), c.checkIn) << c.name;
    EXPECT_EQ(e.btnUndo->Enabled(), c.checkIn) << c.name;
    EXPECT_EQ(e.mnuSSRecover->Enabled(), c.recover) << c.name;
    EXPECT_EQ(e.pmnuFilesDelete->Enabled(), c.remove) << c.name;
    EXPECT_EQ(e.btnDelete->Enabled(), c.remove) << c.name;
    EXPECT_TRUE(e.mnuToolsShowDifference->Enabled());
    EXPECT_TRUE(e.mnuFileLabel->Enabled());
    EXPECT_FALSE(e.mnuFileCreateProject->Enabled());
  }
  Select(e, {"A.pas", "C.pas"});
  EXPECT_FALSE(e.btnDiff->Enabled());
  EXPECT_TRUE(e.mnuSSCheckIn->Enabled());
  EXPECT_FALSE(e.mnuFileLabel->Enabled());

  e.tvProjects->SetFocus();
  vcl::Application()->ProcessMessages();
  EXPECT_TRUE(e.mnuFileCreateProject->Enabled());
  EXPECT_TRUE(e.btnWorkingFolder->Enabled());
  EXPECT_TRUE(e.pmnuProjDelete->Enabled());
  EXPECT_FALSE(e.mnuToolsViewFile->Enabled());
  EXPECT_FALSE(e.pmnuFilesGet->Enabled());
  EXPECT_TRUE(e.mnuFileLabel->Enabled());

  Select(e, {"D.pas"});
  e.mnuSSRecover->Click();
  EXPECT_FALSE(Database().VSSItem("$/Lib/D.pas", false)->Deleted());
  EXPECT_EQ(Row(e, "D.pas")->ImageIndex(), 0);
  EXPECT_EQ(Texts(Row(e, "D.pas"))[0], "Checked In");
}

// Get with no file selected gets every file of the project (not of its sub-projects). With Shift
// held the file list dialog opens first, every file ticked; cancelling it gets nothing.
TEST_F(ExplorerTest, WithoutSelectionGetTakesEveryFileAndShiftOpensTheDialogFirst) {
  Database().VSSItem("$/Common", false)->SetLocalSpec("C:\\Fresh\\Common");
  ASSERT_TRUE(win::ForceDirectories("C:\\Fresh\\Common"));
  TFrmExplorer& e = Open("/Common");
  ASSERT_EQ(Names(e), (std::vector<std::string>{"S.pas", "Util.pas"}));
  ASSERT_EQ(e.lvFileList->SelCount(), 0);

  HoldShift(true);
  {
    vcl::TTestRobot robot;
    robot.ExpectForm("TFrmFileListNoComment", [](vcl::TCustomForm& form) {
      auto& dialog = dynamic_cast<TFrmFileListBox&>(form);
      ASSERT_EQ(dialog.vlbFileList->Items()->Count(), 2);
      for (int i = 0; i < 2; ++i) EXPECT_TRUE(dialog.vlbFileList->Checked(i)) << i;
      form.SetModalResult(vcl::mrCancel);
    });
    e.btnGet->Click();
  }
  HoldShift(false);
  EXPECT_FALSE(win::FileExists("C:\\Fresh\\Common\\Util.pas"));

  e.btnGet->Click();
  EXPECT_EQ(Read("C:\\Fresh\\Common\\Util.pas"), Read(kUtil));
  EXPECT_EQ(Read("C:\\Fresh\\Common\\S.pas"), "unit S;\r\n");
}

// A shared file's "Lin&ks" lists its three links in SourceSafe's order, its own checked; choosing
// another shows the project that holds it. A file that is not shared leaves the entry disabled.
TEST_F(ExplorerTest, TheLinksOfASharedFileLeadToTheirProjects) {
  TFrmExplorer& e = Open();
  Select(e, {"S.pas"});
  e.pmnuFiles->OnPopup(e.pmnuFiles);
  ASSERT_TRUE(e.pmnuFilesLinks->Enabled());
  std::vector<std::string> captions;
  std::vector<bool> checked;
  for (int i = 0; i < e.pmnuFilesLinks->Count(); ++i) {
    captions.push_back(e.pmnuFilesLinks->Items(i)->Caption());
    checked.push_back(e.pmnuFilesLinks->Items(i)->Checked());
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"/Common/S.pas", "/Lib/S.pas", "/Other/S.pas"}));
  EXPECT_EQ(checked, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(e.pmnuFilesLinks->Items(2)->Name(), "Link3");

  e.pmnuFilesLinks->Items(2)->Click();
  EXPECT_EQ(e.tvProjects->Items()->GetFirstNode()->Text(), "/Other");
  EXPECT_EQ(Names(e), (std::vector<std::string>{"New.pas", "S.pas"}));

  Select(e, {"New.pas"});
  e.pmnuFiles->OnPopup(e.pmnuFiles);
  EXPECT_FALSE(e.pmnuFilesLinks->Enabled());
  EXPECT_EQ(e.pmnuFilesLinks->Count(), 0);
}

// Del asks about what has the focus: in the list about the selected files, on the tree about the
// selected project, which Yes marks deleted and takes out of the tree; No changes nothing.
TEST_F(ExplorerTest, DelOnTheTreeDeletesTheProjectAfterTheQuestion) {
  TFrmExplorer& e = Open();
  Select(e, {"A.pas"});
  {
    vcl::TTestRobot robot;
    robot.ExpectMessage("Are you sure you want to delete the selected files?", vcl::mrNo);
    vcl::PressKey(*e.lvFileList, vcl::VK_DELETE);
  }
  EXPECT_FALSE(Database().VSSItem("$/Lib/A.pas", false)->Deleted());

  e.tvProjects->SetFocus();
  e.tvProjects->SetSelected(e.FindProjectNode("/Lib/Old"));
  ASSERT_EQ(e.NodePath(e.tvProjects->Selected()), "/Lib/Old/");
  for (vcl::TModalResult answer : {vcl::mrNo, vcl::mrYes}) {
    vcl::TTestRobot robot;
    robot.ExpectMessage("Are you sure you want to delete the selected project?", answer);
    vcl::PressKey(*e.tvProjects, vcl::VK_DELETE);
  }
  EXPECT_TRUE(Database().VSSItem("$/Lib/Old", true)->Deleted());
  vcl::TTreeNode* root = e.tvProjects->Items()->GetFirstNode();
  EXPECT_EQ(root->Count(), 0);
  EXPECT_EQ(e.tvProjects->Selected(), root);
}

// "Open In IDE..." gets the selected files but leaves a writable local copy alone, opens every
// file that exists locally in the IDE and hides the explorer.
TEST_F(ExplorerTest, OpenInIdeSkipsWritableCopiesOpensTheFilesAndHides) {
  hostide::TIde& ide = Ide("D3");
  for (const char* name : {"A", "C"})
    ASSERT_TRUE(win::FileSetReadOnly(std::string("C:\\Work\\Lib\\") + name + ".pas", false));
  Write("C:\\Work\\Lib\\A.pas", "my own A\r\n");
  Write("C:\\Work\\Lib\\B.pas", "my edits of B\r\n");
  win::DeleteFile("C:\\Work\\Lib\\C.pas");
  TFrmExplorer& e = Open();
  Select(e, {"A.pas", "B.pas", "C.pas"});
  e.mnuToolsOpenFile->Click();
  EXPECT_EQ(Read("C:\\Work\\Lib\\A.pas"), "my own A\r\n");
  EXPECT_EQ(Read("C:\\Work\\Lib\\B.pas"), "my edits of B\r\n");
  EXPECT_EQ(Read("C:\\Work\\Lib\\C.pas"), "unit C;\r\n");
  for (const char* file : {"C:\\Work\\Lib\\A.pas", "C:\\Work\\Lib\\B.pas", "C:\\Work\\Lib\\C.pas"})
    EXPECT_NE(ide.FindModule(file), nullptr) << file;
  EXPECT_FALSE(e.Visible());
}

// The database entries list the known databases in order between the two separators; the options'
// shortcuts sit on the get, check-in, check-out and undo entries as in the IDE's menu.
TEST_F(ExplorerTest, DatabaseEntriesAndShortcutsComeFromTheSettings) {
  QRVRegFactory()->CreateRegVSS()->AddDatabase("Second", kIni);
  {
    std::unique_ptr<TRegOptions> options = QRVRegFactory()->CreateRegOptions();
    const vcl::TShortCut keys[] = {
        vcl::ShortCut('G', {vcl::ssCtrl}), vcl::ShortCut('I', {vcl::ssCtrl}),
        vcl::ShortCut('O', {vcl::ssCtrl, vcl::ssShift}), vcl::ShortCut('U', {vcl::ssCtrl})};
    for (int i = 0; i < 4; ++i) options->SetShortCut(i, keys[i]);
  }
  TFrmExplorer& e = Open();
  EXPECT_EQ(e.mnuSS->Caption(), QRVGlobals()->MenuCaption);
  const int start = e.mnuFile->IndexOf(e.mnuFileStartDB);
  EXPECT_EQ(e.mnuFile->Items(start + 1)->Caption(), "&1 Data");
  EXPECT_EQ(e.mnuFile->Items(start + 1)->Name(), "mnuFileDB0");
  EXPECT_EQ(e.mnuFile->Items(start + 2)->Caption(), "&2 Second");
  EXPECT_EQ(e.mnuFile->Items(start + 3), e.mnuFileEndDB);
  e.BuildDatabaseMenu();  // again: the old entries go first
  EXPECT_EQ(e.mnuFile->IndexOf(e.mnuFileEndDB), start + 3);

  EXPECT_EQ(e.mnuSSGet->ShortCut(), vcl::ShortCut('G', {vcl::ssCtrl}));
  EXPECT_EQ(e.mnuSSCheckIn->ShortCut(), vcl::ShortCut('I', {vcl::ssCtrl}));
  EXPECT_EQ(e.mnuSSCheckOut->ShortCut(), vcl::ShortCut('O', {vcl::ssCtrl, vcl::ssShift}));
  EXPECT_EQ(e.mnuSSUndo->ShortCut(), vcl::ShortCut('U', {vcl::ssCtrl}));

  // The listed database: the explorer shows it from the root.
  e.mnuFile->Items(start + 2)->Click();
  EXPECT_EQ(e.tvProjects->Items()->GetFirstNode()->Text(), "/");
}

// The project command opens the explorer on the project's SourceSafe project without a modal run;
// asking again reuses the window on the new project; closing frees it (its placement saved) and
// the next request makes a new one.
TEST_F(ExplorerTest, OneWindowMovesToTheRequestedProjectAndIsFreedWhenClosed) {
  Ide("D3");
  std::unique_ptr<TQRVProject> app = QRVFactory()->CreateProject(kProject);
  QRVCommandsFactory()->CreateProjectCommands()->ShowProjectExplorer(app.get());
  TFrmExplorer* explorer = QRVFormFactory()->Explorer();
  ASSERT_NE(explorer, nullptr);
  EXPECT_TRUE(explorer->Visible());
  EXPECT_FALSE(explorer->Modal());
  EXPECT_EQ(explorer->tvProjects->Items()->GetFirstNode()->Text(), "/App");
  EXPECT_EQ(Names(*explorer), std::vector<std::string>{"Main.pas"});

  explorer->SetWindowState(vcl::wsMinimized);
  TFrmExplorer& again = Open("/Common");
  EXPECT_EQ(&again, explorer);
  EXPECT_EQ(again.tvProjects->Items()->GetFirstNode()->Text(), "/Common");
  QRVCommandsFactory()->CreateProjectCommands()->ShowProjectExplorer(app.get());
  EXPECT_EQ(QRVFormFactory()->Explorer(), explorer);
  EXPECT_NE(explorer->WindowState(), vcl::wsMinimized);

  explorer->pnlProjects->SetWidth(234);
  explorer->mnuFileClose->Click();
  vcl::Application()->ProcessMessages();
  EXPECT_EQ(QRVFormFactory()->Explorer(), nullptr);
  EXPECT_EQ(Open().pnlProjects->Width(), 234);
}

}  // namespace
}  // namespace qrv
