// The project tree dialogs against a real database, real folders and the host IDE's model: the
// tree filled as it opens, the start project, the file list, adding a project (with "&Create"
// making missing levels), the other-files window, and the two open dialogs with the files they get
// and the folder associations they write.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AssociationTestSupport.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/settings/TRegProject.h"
#include "addin/sourcesafe/TFrmAddProject.h"
#include "addin/sourcesafe/TFrmOpenFromSS.h"
#include "addin/sourcesafe/TFrmOpenFromVCS.h"
#include "addin/sourcesafe/TFrmOtherFiles.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/Strings.h"
#include "vcl/ComboBox.h"
#include "vcl/RobotGTest.h"
#include "win/Files.h"
#include "win/Process.h"

namespace qrv {
namespace {

// $/T/a1.pas $/T/App.dpr $/T/B/b.pas $/T/B/C/c.pas $/T/D and $/E: a tree three levels deep below
// $/T.
class TreeDialogTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    for (const char* file :
         {"C:\\Src\\a1.pas", "C:\\Src\\App.dpr", "C:\\Src\\b.pas", "C:\\Src\\c.pas"})
      Write(file, std::string("// ") + file + "\r\n");
    AddToVSS("/T", "C:\\Src\\a1.pas");
    AddToVSS("/T", "C:\\Src\\App.dpr");
    AddToVSS("/T/B", "C:\\Src\\b.pas");
    AddToVSS("/T/B/C", "C:\\Src\\c.pas");
    ForceVSSProject(Database(), "/T/D");
    ForceVSSProject(Database(), "/E");
    db = ssapi::ComPtr<ssapi::IVSSDatabase>(&Database());
  }

  static vcl::TTreeNode* Child(vcl::TTreeNode* node, const std::string& text) {
    for (int i = 0; node && i < node->Count(); ++i)
      if (node->Item(i)->Text() == text) return node->Item(i);
    return nullptr;
  }
  static std::vector<std::string> Texts(vcl::TTreeNode* node) {
    std::vector<std::string> texts;
    for (int i = 0; i < node->Count(); ++i) texts.push_back(node->Item(i)->Text());
    return texts;
  }
  static std::vector<std::string> Rows(vcl::TListBox* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->Count(); ++i) rows.push_back(list->Items()->Get(i));
    return rows;
  }
  // Clicks the files as the user does, the second and later ones with Ctrl (the form is shown).
  static void SelectFiles(vcl::TListBox* list, const std::vector<std::string>& names) {
    vcl::TShiftState shift;
    for (const std::string& name : names) {
      const vcl::TRect row = list->ItemRect(list->Items()->IndexOf(name));
      vcl::ClickAt(*list, {row.Left + 20, (row.Top + row.Bottom) / 2}, shift);
      shift = {vcl::ssCtrl};
    }
  }

  ssapi::ComPtr<ssapi::IVSSDatabase> db;
};

// The tree is filled one level below what is open: a project's sub-projects carry expand buttons
// before they are opened, and nothing deeper has been read.
TEST_F(TreeDialogTest, OpeningANodeFillsTheLevelBelowSoItsChildrenShowExpandButtons) {
  TFormPtr<TFrmOtherFiles> dialog = QRVFormFactory()->CreateFrmOtherFiles(db);
  dialog->Show();
  vcl::TTreeNode* root = dialog->tvProjects->Items()->GetFirstNode();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Text(), "/");
  EXPECT_TRUE(root->Expanded());
  EXPECT_EQ(Texts(root), (std::vector<std::string>{"App", "Common", "E", "Other", "T"}));
  vcl::TTreeNode* t = Child(root, "T");
  EXPECT_TRUE(t->HasChildren());  // the expand button, before T was opened
  EXPECT_FALSE(t->Expanded());
  vcl::TTreeNode* b = Child(t, "B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Count(), 0);  // two levels below the open root: not read yet
  t->Expand(false);
  EXPECT_TRUE(b->HasChildren());
  EXPECT_EQ(Texts(b), std::vector<std::string>{"C"});
  EXPECT_FALSE(Child(t, "D")->HasChildren());
  EXPECT_EQ(dialog->NodePath(Child(b, "C")), "/T/B/C/");
  EXPECT_EQ(dialog->NodePath(root), "/");
  EXPECT_EQ(dialog->NodePath(nullptr), "");

  // F5 reads the selected node again, and it stays open.
  ForceVSSProject(Database(), "/T/New");
  dialog->tvProjects->SetSelected(t);
  vcl::PressKey(*dialog->tvProjects, vcl::VK_F5);
  EXPECT_EQ(Texts(t), (std::vector<std::string>{"B", "D", "New"}));
  EXPECT_TRUE(t->Expanded());
}

// The start project is the database's current project; one that no longer exists selects the
// nearest project above it that does.
TEST_F(TreeDialogTest, AVanishedStartProjectSelectsItsNearestExistingParent) {
  struct TCase {
    const char* current;
    const char* selected;
  } cases[] = {{"$/T/B/C", "/T/B/C/"}, {"$/T/B/Gone/Deeper", "/T/B/"}, {"$/", "/"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.current);
    Database().SetCurrentProject("$/T/B/C");
    if (std::string(c.current) != "$/T/B/C") {
      ForceVSSProject(Database(), "/T/B/Gone/Deeper");
      Database().SetCurrentProject(c.current);
      if (std::string(c.current) != "$/") Database().VSSItem("$/T/B/Gone", false)->Destroy();
    }
    TFormPtr<TFrmOpenFromVCS> dialog = QRVFormFactory()->CreateFrmOpenFromVCS(db);
    EXPECT_EQ(dialog->NodePath(dialog->tvProjects->Selected()), c.selected);
  }
}

// The file list shows the selected project's files with their check-out state as row data and
// picture; the title shows the project's path; a name too long for the list gets its hint.
TEST_F(TreeDialogTest, TheFileListShowsEachFileWithItsCheckOutState) {
  db.As<ssapi::IVSSDatabase2>()->AddUser("Other", "");
  {
    auto other = ssapi::CreateVSSDatabase();
    other->Open(kIni, "Other", "");
    other->VSSItem("$/T/App.dpr", false)->Checkout("", "C:\\Other\\App.dpr", 0);
  }
  Database().VSSItem("$/T/a1.pas", false)->Checkout("", "C:\\Src\\a1.pas", 0);
  Write("C:\\Src\\A_file_with_a_name_much_too_long_for_the_list_of_files.pas", "x");
  AddToVSS("/T", "C:\\Src\\A_file_with_a_name_much_too_long_for_the_list_of_files.pas");

  TFormPtr<TFrmOtherFiles> dialog = QRVFormFactory()->CreateFrmOtherFiles(db);
  dialog->Show();
  dialog->tvProjects->SetSelected(Child(dialog->tvProjects->Items()->GetFirstNode(), "T"));
  vcl::TListBox* list = dialog->lbFileList;
  const std::string longName = "A_file_with_a_name_much_too_long_for_the_list_of_files.pas";
  ASSERT_EQ(Rows(list), (std::vector<std::string>{"a1.pas", longName, "App.dpr"}));
  EXPECT_EQ(list->GetItemData(0), 2);  // checked out by the logged-in user
  EXPECT_EQ(list->GetItemData(1), 0);
  EXPECT_EQ(list->GetItemData(2), 1);  // by another user
  EXPECT_EQ(dialog->sbarTitle->Panels()->Items(0)->Text(), "/T/");
  EXPECT_EQ(dialog->sbarTitle->Panels()->Items(0)->Width(),
            dialog->tvProjects->Width() + dialog->Splitter->Width() / 2);

  // Each row draws the picture of its state at its left edge plus 2, the name after it.
  vcl::TBitmap image(list->Width(), list->Height());
  list->Canvas()->ClearOperations();
  list->PaintTo(image.Canvas(), 0, 0);
  std::vector<int> textLefts;
  for (const vcl::TDrawOp& op : list->Canvas()->Operations())
    if (op.Kind == vcl::TDrawOp::TextOut) textLefts.push_back(op.Rect.Left);
  EXPECT_EQ(textLefts, std::vector<int>(3, list->ItemRect(0).Left + 16 + 6));
  auto hasColour = [&](int row, auto test) {
    const vcl::TRect r = list->ItemRect(row);
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left + 2; x < r.Left + 18; ++x)
        if (test(image.Pixel(x, y))) return true;
    return false;
  };
  auto red = [](vcl::TColor c) {
    return vcl::GetRValue(c) > 200 && vcl::GetGValue(c) < 60 && vcl::GetBValue(c) < 60;
  };
  auto green = [](vcl::TColor c) {
    return vcl::GetGValue(c) > 100 && vcl::GetRValue(c) < 60 && vcl::GetBValue(c) < 60;
  };
  EXPECT_TRUE(hasColour(0, green));
  EXPECT_TRUE(hasColour(2, red));
  EXPECT_FALSE(hasColour(1, red) || hasColour(1, green));

  auto hint = [&](int row, std::string& text, vcl::THintInfo& info) {
    const vcl::TRect r = list->ItemRect(row);
    info.HintControl = list;
    info.CursorPos = {r.Left + 30, r.Top + 4};
    text = list->Hint();
    bool canShow = true;
    return dialog->ShowHelpHint(text, canShow, info);
  };
  std::string text;
  vcl::THintInfo info;
  ASSERT_TRUE(hint(1, text, info));
  EXPECT_EQ(text, longName);
  const vcl::TRect row = list->ItemRect(1);
  EXPECT_EQ(info.HintPos, list->ClientToScreen({row.Left + 16 + 4, row.Top - 2}));
  vcl::THintInfo shortInfo;
  hint(0, text, shortInfo);
  EXPECT_NE(text, "a1.pas");
}

// A project folder two levels below the root's working folder, with no SourceSafe projects for
// them: both levels are proposed as the name, "&Create" makes both, and OK ties the project there.
TEST_F(TreeDialogTest, CreateMakesBothMissingLevelsAndOkTiesTheProjectToThem) {
  Database().VSSItem("$/", false)->SetLocalSpec("C:\\Work");
  Write("C:\\Work\\Two\\Levels\\Game.dpr", "program Game;\r\nbegin\r\nend.\r\n");
  std::unique_ptr<TQRVProject> project =
      QRVFactory()->CreateProject("C:\\Work\\Two\\Levels\\Game.dpr");
  TFormPtr<TFrmAddProject> dialog = QRVFormFactory()->CreateFrmAddProject(db);
  PrepareAddProject(*dialog, project.get());
  EXPECT_EQ(dialog->NodePath(dialog->tvProjects->Selected()), "/");
  EXPECT_EQ(dialog->edProject->Text(), "Two/Levels");
  EXPECT_EQ(dialog->lblSpec->Caption(), "/Two/Levels");
  EXPECT_TRUE(dialog->btnCreate->Enabled());

  dialog->btnCreate->Click();
  ASSERT_TRUE(FindVSSProject(Database(), "/Two/Levels"));
  EXPECT_EQ(dialog->NodePath(dialog->tvProjects->Selected()), "/Two/Levels/");
  EXPECT_EQ(dialog->edProject->Text(), "");
  EXPECT_FALSE(dialog->btnCreate->Enabled());

  dialog->btnOK->Click();
  EXPECT_EQ(dialog->ModalResult(), vcl::mrOk);
  ASSERT_TRUE(project->HasVSSProject());
  EXPECT_EQ(project->GetVSSProject()->Spec(), "$/Two/Levels");
  EXPECT_EQ(project->GetSettings()->GetVSSPath(), "$/Two/Levels");
}

// The start project follows the project's folder; a name that SourceSafe does not hold keeps the
// dialog open with the error; used as "Select project" for a folder it writes "Default".
TEST_F(TreeDialogTest, OkWithAMissingProjectStaysOpenAndSelectProjectWritesTheFolderDefault) {
  Database().VSSItem("$/", false)->SetLocalSpec("C:\\Work");
  ASSERT_TRUE(win::ForceDirectories("C:\\Work\\T\\B\\New"));
  std::unique_ptr<TQRVProject> folder = QRVFactory()->CreateProject("C:\\Work\\T\\B\\New\\");
  TFormPtr<TFrmAddProject> dialog = QRVFormFactory()->CreateFrmAddProject(db);
  dialog->SetCaption(SelectProjectCaption);
  PrepareAddProject(*dialog, folder.get());
  EXPECT_EQ(dialog->NodePath(dialog->tvProjects->Selected()), "/T/B/");
  EXPECT_EQ(dialog->edProject->Text(), "New");
  {
    vcl::TTestRobot robot;
    robot.Expect("", vcl::mrOk);  // SourceSafe's message that it has no such project
    dialog->btnOK->Click();
  }
  EXPECT_EQ(dialog->ModalResult(), vcl::mrNone);

  dialog->edProject->SetText("");
  dialog->btnOK->Click();
  EXPECT_EQ(dialog->ModalResult(), vcl::mrOk);
  EXPECT_EQ(folder->GetVSSProject()->Spec(), "$/T/B");
  const std::string settings = Read("C:\\Work\\T\\B\\New\\vss.qrv");
  EXPECT_NE(settings.find("[Default]"), std::string::npos) << settings;
  EXPECT_NE(settings.find("SCPATH=$/T/B"), std::string::npos) << settings;
}

// Not modal, hidden (not freed) by "&Close"; "&Add" hands each selected file to the handler in
// list order with the state of "Always a&dd this file".
TEST_F(TreeDialogTest, OtherFilesHandsTheSelectedFilesToItsHandlerAndHidesOnClose) {
  TFormPtr<TFrmOtherFiles> dialog = QRVFormFactory()->CreateFrmOtherFiles(db);
  std::vector<std::string> added;
  dialog->OnAddFile = [&](TQRVItem& item, bool always) {
    added.push_back(item.GetSpec() + (always ? " always" : ""));
  };
  dialog->Show();
  EXPECT_FALSE(dialog->Modal());
  dialog->tvProjects->SetSelected(Child(dialog->tvProjects->Items()->GetFirstNode(), "T"));
  SelectFiles(dialog->lbFileList, {"App.dpr", "a1.pas"});
  dialog->chkbAlways->SetChecked(true);
  dialog->btnAdd->Click();
  EXPECT_EQ(added, (std::vector<std::string>{"/T/a1.pas always", "/T/App.dpr always"}));

  dialog->btnClose->Click();
  EXPECT_FALSE(dialog->Visible());
  dialog->Show();
  EXPECT_TRUE(dialog->Visible());
}

class OpenFromVCSTest : public TreeDialogTest {
 protected:
  void SetUp() override {
    TreeDialogTest::SetUp();
    Database().VSSItem("$/T", false)->SetLocalSpec("C:\\Out\\T");
    Ide();
  }
};

// Several files, a project file among them and "Open as a project" checked by it: the files are got
// and opened in the editor, and no project is opened.
TEST_F(OpenFromVCSTest, SeveralSelectedFilesNeverOpenAProject) {
  TFormPtr<TFrmOpenFromVCS> dialog = QRVFormFactory()->CreateFrmOpenFromVCS(db);
  dialog->Show();
  dialog->tvProjects->SetSelected(Child(dialog->tvProjects->Items()->GetFirstNode(), "T"));
  EXPECT_FALSE(dialog->btnOpen->Enabled());
  SelectFiles(dialog->lbFileList, {"App.dpr"});
  EXPECT_TRUE(dialog->chkbOpenProject->Checked());
  EXPECT_FALSE(dialog->chkbOpenProject->Enabled());
  EXPECT_EQ(dialog->edLocalSpec->Text(), "C:\\Out\\T\\App.dpr");
  SelectFiles(dialog->lbFileList, {"App.dpr", "a1.pas"});
  EXPECT_TRUE(dialog->btnOpen->Enabled());
  dialog->btnOpen->Click();
  EXPECT_EQ(dialog->ModalResult(), vcl::mrOk);
  EXPECT_EQ(Ide().ProjectName(), "");
  EXPECT_EQ(Read("C:\\Out\\T\\a1.pas"), "// C:\\Src\\a1.pas\r\n");
  EXPECT_TRUE(QRVGlobals()->ToolServices->IsFileOpen("C:\\Out\\T\\a1.pas"));
  EXPECT_TRUE(QRVGlobals()->ToolServices->IsFileOpen("C:\\Out\\T\\App.dpr"));
  EXPECT_FALSE(win::FileExists("C:\\Out\\T\\B\\b.pas"));
}

// One project file opens its project: every working folder below the project is tied to its
// SourceSafe project, all the files are got, and the IDE opens the project.
TEST_F(OpenFromVCSTest, OneProjectFileGetsTheWholeProjectAndOpensIt) {
  TFormPtr<TFrmOpenFromVCS> dialog = QRVFormFactory()->CreateFrmOpenFromVCS(db);
  dialog->Show();
  dialog->tvProjects->SetSelected(Child(dialog->tvProjects->Items()->GetFirstNode(), "T"));
  SelectFiles(dialog->lbFileList, {"App.dpr"});
  vcl::TTestRobot robot;
  robot.ExpectMessage("not found, create?", vcl::mrYesToAll);
  dialog->btnOpen->Click();
  EXPECT_EQ(dialog->ModalResult(), vcl::mrOk);
  EXPECT_TRUE(rtl::AnsiSameText(Ide().ProjectName(), "C:\\Out\\T\\App.dpr")) << Ide().ProjectName();
  for (const char* file : {"C:\\Out\\T\\a1.pas", "C:\\Out\\T\\B\\b.pas", "C:\\Out\\T\\B\\C\\c.pas"})
    EXPECT_TRUE(win::FileExists(file)) << file;
  for (const auto& [folder, spec] : {std::pair{"C:\\Out\\T\\", "$/T"},
                                     {"C:\\Out\\T\\B\\C\\", "$/T/B/C"},
                                     {"C:\\Out\\T\\D\\", "$/T/D"}}) {
    SCOPED_TRACE(folder);
    auto settings = QRVRegFactory()->CreateRegProject(std::string(folder) + "Default");
    EXPECT_EQ(settings->GetVSSPath(), spec);
    EXPECT_TRUE(rtl::AnsiSameText(settings->GetDatabaseIni(), kIni));
  }
}

// C++Builder: a ".bpr" is opened through its ".cpp", a ".bpg" as a file.
TEST_F(OpenFromVCSTest, ABuilderProjectOpensThroughItsCppAndAGroupAsAFile) {
  QRVGlobals()->ProjectExtensions = ".bpr,.bpg";
  for (const char* file : {"C:\\Src\\Cb.bpr", "C:\\Src\\Cb.cpp", "C:\\Src\\All.bpg"}) {
    Write(file, "// builder\r\n");
    AddToVSS("/T", file);
  }
  struct TCase {
    const char* file;
    const char* project;
    const char* openFile;
  } cases[] = {{"Cb.bpr", "C:\\Out\\T\\Cb.cpp", ""}, {"All.bpg", "", "C:\\Out\\T\\All.bpg"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    Ide().CloseProject();
    TFormPtr<TFrmOpenFromVCS> dialog = QRVFormFactory()->CreateFrmOpenFromVCS(db);
    dialog->Show();
    dialog->tvProjects->SetSelected(Child(dialog->tvProjects->Items()->GetFirstNode(), "T"));
    SelectFiles(dialog->lbFileList, {c.file});
    ASSERT_TRUE(dialog->chkbOpenProject->Checked());
    vcl::TTestRobot robot;
    if (std::string(c.file) == "Cb.bpr") robot.ExpectMessage("not found, create?", vcl::mrYesToAll);
    dialog->btnOpen->Click();
    EXPECT_TRUE(rtl::AnsiSameText(Ide().ProjectName(), c.project)) << Ide().ProjectName();
    if (*c.openFile) {
      EXPECT_TRUE(QRVGlobals()->ToolServices->IsFileOpen(c.openFile));
    }
  }
}

// A project without a working folder shows the current folder with the warning; the folder the
// user types becomes its working folder and gets its files, and each folder is tied to its project.
TEST_F(TreeDialogTest, OpenFromSSGetsTheProjectIntoTheTypedFolderAndTiesTheFolders) {
  ASSERT_TRUE(win::ForceDirectories("C:\\Cur"));
  ASSERT_TRUE(win::SetCurrentDir("C:\\Cur"));
  TFormPtr<TFrmOpenFromSS> dialog = QRVFormFactory()->CreateFrmOpenFromSS(db);
  EXPECT_EQ(dialog->NodePath(dialog->tvProjects->Selected()), "/");
  dialog->tvProjects->SetSelected(Child(dialog->tvProjects->Items()->GetFirstNode(), "T"));
  EXPECT_TRUE(rtl::AnsiSameText(dialog->edLocalSpec->Text(), "C:\\Cur"))
      << dialog->edLocalSpec->Text();
  EXPECT_EQ(dialog->sbarStatus->SimpleText(), LocalPathWarning);
  EXPECT_TRUE(dialog->btnOpen->Enabled());

  dialog->edLocalSpec->SetText("C:\\Got\\T");
  {
    vcl::TTestRobot robot;
    robot.ExpectMessage(TFrmOpenFromSS::SubProjectsQuestion, vcl::mrCancel);
    dialog->btnOpen->Click();
  }
  EXPECT_EQ(dialog->ModalResult(), vcl::mrNone);
  {
    vcl::TTestRobot robot;
    robot.ExpectMessage(TFrmOpenFromSS::SubProjectsQuestion, vcl::mrYes);
    dialog->btnOpen->Click();
  }
  EXPECT_EQ(dialog->ModalResult(), vcl::mrOk);
  EXPECT_EQ(Database().VSSItem("$/T", false)->LocalSpec(), "C:\\Got\\T");
  for (const char* file : {"C:\\Got\\T\\a1.pas", "C:\\Got\\T\\B\\b.pas", "C:\\Got\\T\\B\\C\\c.pas"})
    EXPECT_TRUE(win::FileExists(file)) << file;
  EXPECT_EQ(QRVRegFactory()->CreateRegProject("C:\\Got\\T\\B\\C\\Default")->GetVSSPath(),
            "$/T/B/C");
  // $/T/D holds no file: its folder was not made, and nothing was written there.
  EXPECT_FALSE(win::DirectoryExists("C:\\Got\\T\\D"));

  // Now the working folder is known: no warning.
  TFormPtr<TFrmOpenFromSS> again = QRVFormFactory()->CreateFrmOpenFromSS(db);
  again->tvProjects->SetSelected(Child(again->tvProjects->Items()->GetFirstNode(), "T"));
  EXPECT_EQ(again->edLocalSpec->Text(), "C:\\Got\\T");
  EXPECT_EQ(again->sbarStatus->SimpleText(), "");
}

// "No" gets the project's own files only.
TEST_F(TreeDialogTest, OpenFromSSWithoutSubProjectsGetsOnlyTheProjectsFiles) {
  TFormPtr<TFrmOpenFromSS> dialog = QRVFormFactory()->CreateFrmOpenFromSS(db);
  dialog->tvProjects->SetSelected(Child(dialog->tvProjects->Items()->GetFirstNode(), "T"));
  dialog->edLocalSpec->SetText("C:\\Got\\T");
  vcl::TTestRobot robot;
  robot.ExpectMessage(TFrmOpenFromSS::SubProjectsQuestion, vcl::mrNo);
  dialog->btnOpen->Click();
  EXPECT_TRUE(win::FileExists("C:\\Got\\T\\App.dpr"));
  EXPECT_FALSE(win::FileExists("C:\\Got\\T\\B\\b.pas"));
  EXPECT_EQ(QRVRegFactory()->CreateRegProject("C:\\Got\\T\\Default")->GetVSSPath(), "$/T");
}

// "&Database.." logs in to another database through the login dialog and shows its tree from the
// root; cancelling the login leaves the dialog on the database it had.
TEST_F(TreeDialogTest, DatabaseButtonSwitchesToTheDatabaseChosenInTheLogin) {
  auto mkss =
      win::TProcess::Create(win::BuildCommandLine({kSSExe, "MkSS", "C:\\VSS\\Second", "other"}));
  ASSERT_NE(mkss, nullptr);
  ASSERT_EQ(mkss->Wait(60000), win::WAIT_OBJECT_0);
  ASSERT_EQ(mkss->ExitCode(), 0u);
  QRVRegFactory()->CreateRegVSS()->AddDatabase("Second", "C:\\VSS\\Second\\srcsafe.ini");
  {
    ssapi::ComPtr<ssapi::IVSSDatabase> second = ssapi::CreateVSSDatabase();
    second->Open("C:\\VSS\\Second\\srcsafe.ini", "Admin", "other");
    ForceVSSProject(*second, "/Elsewhere");
  }
  TFormPtr<TFrmOpenFromSS> dialog = QRVFormFactory()->CreateFrmOpenFromSS(db);
  dialog->Show();
  EXPECT_TRUE(dialog->btnDataBase->Visible());
  const std::vector<std::string> first = Texts(dialog->tvProjects->Items()->GetFirstNode());
  for (bool logIn : {false, true}) {
    SCOPED_TRACE(logIn ? "login" : "cancel");
    vcl::TTestRobot robot;
    robot.ExpectForm("TFrmLogin", [&](vcl::TCustomForm& form) {
      if (!logIn) return vcl::Click(form, "btnCancel");
      // The user moves the list's choice onto "Second".
      auto* list = vcl::FindIn<vcl::TComboBox>(form, "cboxDataBases");
      const int second = list->Items()->IndexOf("Second");
      ASSERT_GE(second, 0);
      list->SetItemIndex(second > 0 ? second - 1 : second + 1);
      vcl::PressKey(*list, second > 0 ? vcl::VK_DOWN : vcl::VK_UP);
      ASSERT_EQ(list->Text(), "Second");
      vcl::FindIn<vcl::TEdit>(form, "edUser")->SetText("Admin");
      vcl::FindIn<vcl::TEdit>(form, "edPassword")->SetText("other");
      vcl::Click(form, "btnOK");
    });
    dialog->btnDataBase->Click();
    robot.Verify();
    vcl::TTreeNode* root = dialog->tvProjects->Items()->GetFirstNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Text(), "/");
    EXPECT_EQ(Texts(root), logIn ? std::vector<std::string>{"Elsewhere"} : first);
    EXPECT_TRUE(rtl::AnsiSameText(dialog->Database()->SrcSafeIni(),
                                  logIn ? "C:\\VSS\\Second\\srcsafe.ini" : kIni))
        << dialog->Database()->SrcSafeIni();
  }
}

// Names, captions, hints and tab order of the dialogs.
TEST_F(TreeDialogTest, TheDialogsCarryTheirCaptionsHintsAndTabOrder) {
  struct TControl {
    const char* name;
    const char* caption;
    const char* hint;
  };
  auto check = [](vcl::TCustomForm& form, const char* caption,
                  const std::vector<TControl>& controls, const std::vector<std::string>& tabs) {
    SCOPED_TRACE(caption);
    EXPECT_EQ(form.Caption(), caption);
    for (const TControl& c : controls) {
      auto* control = vcl::FindIn<vcl::TControl>(form, c.name);
      if (*c.caption) {
        EXPECT_EQ(control->Caption(), c.caption) << c.name;
      }
      EXPECT_EQ(control->Hint(), c.hint) << c.name;
    }
    std::vector<vcl::TWinControl*> order;
    form.GetTabOrderList(order);
    std::vector<std::string> names;
    for (vcl::TWinControl* control : order)
      if (control->TabStop() && control->Visible()) names.push_back(control->Name());
    EXPECT_EQ(names, tabs);
  };
  TFormPtr<TFrmOpenFromSS> ss = QRVFormFactory()->CreateFrmOpenFromSS(db);
  check(*ss, "Open from Source Control",
        {{"lblProjects", "&Projects:", ""},
         {"btnOpen", "&Open", "Will get the selected project to your local drive"},
         {"btnCancel", "Cancel", ""},
         {"btnDataBase", "&Database..", "Change to another database"},
         {"lblLocalSpec", "&Local Path:", ""},
         {"edLocalSpec", "", "The selected project local path"}},
        {"tvProjects", "edLocalSpec", "btnOpen", "btnCancel", "btnDataBase"});
  TFormPtr<TFrmOpenFromVCS> vcs = QRVFormFactory()->CreateFrmOpenFromVCS(db);
  check(*vcs, "Open From Source Control Database",
        {{"btnOpen", "&Open", "Get the selected file and open it in the editor"},
         {"chkbOpenProject", "Open as a project", "Try to open this file as a project"},
         {"edLocalSpec", "", "The selected project local path"}},
        {"tvProjects", "lbFileList", "edLocalSpec", "chkbOpenProject", "btnOpen", "btnCancel",
         "btnDataBase"});
  TFormPtr<TFrmAddProject> add = QRVFormFactory()->CreateFrmAddProject(db);
  check(*add, "Add project to source control",
        {{"lblProject", "Project Name:", ""},
         {"edProject", "", "Name of the new project to create"},
         {"lblSpec", "", "Path that this project will be added to"},
         {"btnOK", "OK", "Add the project to the selected path"},
         {"btnCreate", "&Create", "Create a sub-project under the selected project"}},
        {"tvProjects", "edProject", "btnOK", "btnCancel", "btnCreate", "btnDataBase"});
  TFormPtr<TFrmOtherFiles> other = QRVFormFactory()->CreateFrmOtherFiles(db);
  check(*other, "Other Files",
        {{"btnAdd", "&Add", "Add the selected file to the dialog"},
         {"btnClose", "&Close", ""},
         {"chkbAlways", "Always a&dd this file",
          "The selected file will be automatically added to this project from now on"}},
        {"tvProjects", "lbFileList", "btnAdd", "btnClose", "chkbAlways"});
}

}  // namespace
}  // namespace qrv
