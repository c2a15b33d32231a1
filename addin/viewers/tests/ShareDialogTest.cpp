// The share dialogs against a real database: files and projects dragged onto a project with the
// mouse, the questions word for word, a failing share that asks whether to go on, "&Share" into
// the IDE project's SourceSafe project, the tree scrolling while a drag nears its edges, and the
// confirm box's layout. The shares are checked through SourceSafe and through SS.EXE.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/core/Globals.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/QRVProjectPaths.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/sourcesafe/tests/AssociationTestSupport.h"
#include "addin/viewers/TFrmShare.h"
#include "addin/viewers/TFrmShareConfirm.h"
#include "vcl/Graphics.h"
#include "vcl/RobotGTest.h"

namespace qrv {
namespace {

// Besides the association's database: $/Common holds A.pas, B.pas, C.pas and Util.pas; $/App
// already has a file A.pas of its own, so sharing $/Common/A.pas there fails.
class ShareDialogTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    for (const char* name : {"A", "B", "C"}) {
      const std::string local = std::string("C:\\Work\\Common\\") + name + ".pas";
      Write(local, std::string("unit ") + name + ";\r\n");
      AddToVSS("/Common", local);
    }
    Write("C:\\Work\\App\\A.pas", "unit A; { the application's own }\r\n");
    AddToVSS("/App", "C:\\Work\\App\\A.pas");
    db = ssapi::ComPtr<ssapi::IVSSDatabase>(&Database());
  }

  TFormPtr<TFrmShare> Open() {
    TFormPtr<TFrmShare> dialog = QRVFormFactory()->CreateFrmShare(db);
    dialog->Show();
    vcl::Application()->ProcessMessages();
    return dialog;
  }
  static vcl::TTreeNode* Node(TFrmShare& dialog, const std::string& path) {
    return dialog.FindProjectNode(path);
  }
  static vcl::TPoint Centre(vcl::TTreeView& tree, vcl::TTreeNode* node) {
    const vcl::TRect r = node->DisplayRect(true);
    return tree.ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  }
  // Clicks the files, the second and later ones with Ctrl, as the user does.
  static void SelectFiles(vcl::TListBox& list, const std::vector<std::string>& names) {
    vcl::TShiftState shift;
    for (const std::string& name : names) {
      const vcl::TRect row = list.ItemRect(list.Items()->IndexOf(name));
      vcl::ClickAt(list, {row.Left + 20, (row.Top + row.Bottom) / 2}, shift);
      shift = {vcl::ssCtrl};
    }
  }
  // Presses the mouse on the control, drags to the screen point and releases it there.
  static void DragTo(vcl::TControl& source, vcl::TPoint from, vcl::TPoint to) {
    vcl::PressMouse(source, from);
    vcl::DragMoveTo(to);
    vcl::DragDropAt(to);
  }
  std::vector<std::string> Files(const std::string& project) {
    std::vector<std::string> names;
    ssapi::ComPtr<ssapi::IVSSItems> items = Database().VSSItem("$" + project, false)->Items(false);
    for (int i = 1; i <= items->Count(); ++i)
      if (items->Item(i)->Type() == ssapi::VSSITEM_FILE) names.push_back(items->Item(i)->Name());
    return names;
  }
  int LinkCount(const std::string& file) {
    return Database().VSSItem("$" + file, false).As<ssapi::IVSSItem2>()->Links()->Count();
  }
  // What SS.EXE lists for a project.
  std::string SSDir(const std::string& project) {
    const std::string out = "C:\\Work\\dir.txt";
    auto ss =
        win::TProcess::Create(win::BuildCommandLine({kSSExe, "Dir", "$" + project, "-O@" + out}));
    EXPECT_NE(ss, nullptr);
    if (!ss) return {};
    EXPECT_EQ(ss->Wait(60000), win::WAIT_OBJECT_0);
    EXPECT_EQ(ss->ExitCode(), 0u);
    return Read(out);
  }

  ssapi::ComPtr<ssapi::IVSSDatabase> db;
};

// Two selected files dragged onto another project: one question with the count and no recursion
// on offer, then both files are shared there (two links each, listed by SS.EXE), and the project
// they were dropped on is selected.
TEST_F(ShareDialogTest, TwoFilesDraggedOntoAProjectAreSharedThereAfterTheCountQuestion) {
  TFormPtr<TFrmShare> dialog = Open();
  dialog->tvProjects->SetSelected(Node(*dialog, "/Common"));
  SelectFiles(*dialog->lbFileList, {"B.pas", "C.pas"});
  EXPECT_EQ(dialog->lbFileList->SelCount(), 2);

  vcl::TTestRobot robot;
  std::string question;
  bool recurseEnabled = true;
  robot.ExpectForm("TFrmShareConfirm", [&](vcl::TCustomForm& form) {
    auto& box = static_cast<TFrmShareConfirm&>(form);
    EXPECT_EQ(box.Caption(), "Source Safe");
    question = box.lblMsg->Caption();
    recurseEnabled = box.ChkBoxRecurse->Enabled();
    vcl::Click(form, "BtnYes");
  });
  const vcl::TRect row =
      dialog->lbFileList->ItemRect(dialog->lbFileList->Items()->IndexOf("C.pas"));
  DragTo(*dialog->lbFileList, {row.Left + 20, row.Top + 4},
         Centre(*dialog->tvProjects, Node(*dialog, "/Other")));
  robot.Verify();

  EXPECT_EQ(question, "Do you want to share the 2 selected files with /Other/ ?");
  EXPECT_FALSE(recurseEnabled);
  EXPECT_EQ(Files("/Other"), (std::vector<std::string>{"B.pas", "C.pas", "New.pas"}));
  EXPECT_EQ(LinkCount("/Common/B.pas"), 2);
  EXPECT_EQ(LinkCount("/Other/C.pas"), 2);
  EXPECT_EQ(dialog->NodePath(dialog->tvProjects->Selected()), "/Other/");
  const std::string listing = SSDir("/Other");
  EXPECT_NE(listing.find("B.pas"), std::string::npos) << listing;
  EXPECT_NE(listing.find("C.pas"), std::string::npos) << listing;
  EXPECT_EQ(dialog->DragObject(), nullptr);  // freed when the drag ended
}

// A project dragged onto itself is refused (no-drop cursor, nothing asked); onto another project
// the question offers "Recurse Directories", and ticking it shares the sub-projects too.
TEST_F(ShareDialogTest, AProjectIsRefusedOnItselfAndSharedWithItsSubProjectsWhenRecursing) {
  TFormPtr<TFrmShare> dialog = Open();
  vcl::TTreeView& tree = *dialog->tvProjects;
  tree.SetSelected(Node(*dialog, "/App"));
  tree.BeginDrag(true);
  ASSERT_NE(dialog->DragObject(), nullptr);
  EXPECT_EQ(dialog->DragObject()->SourcePath, "/App/");
  EXPECT_TRUE(dialog->DragObject()->FileNames.empty());
  EXPECT_EQ(dialog->DragObject()->GetDragCursor(false, 0, 0), vcl::crNoDrop);
  bool accept = true;
  vcl::TPoint own = tree.ScreenToClient(Centre(tree, Node(*dialog, "/App")));
  tree.DragOver(dialog->DragObject(), own.X, own.Y, vcl::dsDragMove, accept);
  EXPECT_FALSE(accept);
  vcl::TPoint other = tree.ScreenToClient(Centre(tree, Node(*dialog, "/Other")));
  tree.DragOver(dialog->DragObject(), other.X, other.Y, vcl::dsDragMove, accept);
  EXPECT_TRUE(accept);
  EXPECT_EQ(dialog->lblWithSpec->Caption(), "/Other/");
  EXPECT_EQ(dialog->lblShareSpec->Caption(), "/App/");
  vcl::DragDropAt(Centre(tree, Node(*dialog, "/App")));  // dropped on itself: nothing happens
  EXPECT_EQ(Files("/Other"), std::vector<std::string>{"New.pas"});

  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmShareConfirm", [&](vcl::TCustomForm& form) {
    auto& box = static_cast<TFrmShareConfirm&>(form);
    EXPECT_EQ(box.lblMsg->Caption(), "Do you want to share /App/ with /Other/ ?");
    EXPECT_TRUE(box.ChkBoxRecurse->Enabled());
    box.ChkBoxRecurse->SetChecked(true);
    vcl::Click(form, "BtnYes");
  });
  DragTo(tree, tree.ScreenToClient(Centre(tree, Node(*dialog, "/App"))),
         Centre(tree, Node(*dialog, "/Other")));
  robot.Verify();
  EXPECT_TRUE(FindVSSProject(Database(), "/Other/App/Sub"));
  EXPECT_EQ(LinkCount("/Other/App/Main.pas"), 2);
  // The node was read again: the shared project shows under it.
  vcl::TTreeNode* target = Node(*dialog, "/Other");
  ASSERT_EQ(target->Count(), 1);
  EXPECT_EQ(target->Item(0)->Text(), "App");
}

// "&Share" shares the selection into the IDE project's SourceSafe project: the first of three files
// fails (the target has an A.pas of its own) and asks "Continue?"; Yes shares the other two, No
// stops there. With no file selected the project itself is shared, here without recursion.
TEST_F(ShareDialogTest, AFailingShareAsksWhetherToGoOnAndShareWithoutFilesSharesTheProject) {
  std::unique_ptr<TQRVProject> project = QRVFactory()->CreateProject(kProject);
  ASSERT_TRUE(project->HasVSSProject());
  struct TCase {
    vcl::TModalResult answer;
    std::vector<std::string> shared;
  } cases[] = {{vcl::mrNo, {}}, {vcl::mrYes, {"B.pas", "C.pas"}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.answer);
    TFormPtr<TFrmShare> dialog = Open();
    dialog->SetTargetProject(project.get());
    dialog->tvProjects->SetSelected(Node(*dialog, "/Common"));
    SelectFiles(*dialog->lbFileList, {"A.pas", "B.pas", "C.pas"});
    EXPECT_EQ(dialog->lblShareSpec->Caption(), "3 Files from /Common/");
    EXPECT_EQ(dialog->lblWithSpec->Caption(), "/App");
    EXPECT_FALSE(dialog->btnView->Enabled());

    vcl::TTestRobot robot;
    robot.ExpectForm("TFrmShareConfirm", [](vcl::TCustomForm& form) {
      EXPECT_EQ(vcl::FindIn<vcl::TLabel>(form, "lblMsg")->Caption(),
                "Do you want to share the 3 selected files with /App ?");
      vcl::Click(form, "BtnYes");
    });
    robot.ExpectMessage("Error Sharing /Common/A.pas with /App ", [&](vcl::TCustomForm& form) {
      EXPECT_EQ(form.Caption(), QRVGlobals()->ProductName);
      form.SetModalResult(c.answer);
    });
    dialog->btnShare->Click();
    robot.Verify();
    std::vector<std::string> expected{"A.pas"};
    expected.insert(expected.end(), c.shared.begin(), c.shared.end());
    expected.push_back("Main.pas");
    EXPECT_EQ(Files("/App"), expected);
  }
  // The message ends with SourceSafe's reason, a line break and the question.
  {
    TFormPtr<TFrmShare> dialog = Open();
    dialog->SetTargetProject(project.get());
    dialog->tvProjects->SetSelected(Node(*dialog, "/Common"));
    SelectFiles(*dialog->lbFileList, {"A.pas"});
    EXPECT_EQ(dialog->lblShareSpec->Caption(), "/Common/A.pas");
    EXPECT_TRUE(dialog->btnView->Enabled());
    vcl::TTestRobot robot;
    robot.ExpectForm("TFrmShareConfirm", [](vcl::TCustomForm& form) {
      EXPECT_EQ(vcl::FindIn<vcl::TLabel>(form, "lblMsg")->Caption(),
                "Do you want to share /Common/A.pas with /App ?");
      vcl::Click(form, "BtnYes");
    });
    robot.ExpectMessage("Error Sharing", vcl::mrNo);
    dialog->btnShare->Click();
    robot.Verify();
    EXPECT_NE(robot.Seen().back().find("\r\nContinue?"), std::string::npos) << robot.Seen().back();
  }

  TFormPtr<TFrmShare> dialog = Open();
  dialog->SetTargetProject(project.get());
  dialog->tvProjects->SetSelected(Node(*dialog, "/Common"));
  EXPECT_EQ(dialog->lblShareSpec->Caption(), "/Common/");
  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmShareConfirm", [](vcl::TCustomForm& form) {
    EXPECT_EQ(vcl::FindIn<vcl::TLabel>(form, "lblMsg")->Caption(),
              "Do you want to share /Common/ with /App ?");
    vcl::Click(form, "BtnYes");
  });
  dialog->btnShare->Click();
  robot.Verify();
  EXPECT_TRUE(FindVSSProject(Database(), "/App/Common"));
  EXPECT_EQ(LinkCount("/App/Common/Util.pas"), 2);
}

// A drag held near the tree's bottom edge scrolls it down one line per drag message, near its top
// edge up again; in between it stays.
TEST_F(ShareDialogTest, ADragNearTheTreesEdgesScrollsItLineByLine) {
  for (int i = 0; i < 40; ++i) ForceVSSProject(Database(), "/Many/P" + std::to_string(100 + i));
  TFormPtr<TFrmShare> dialog = Open();
  vcl::TTreeView& tree = *dialog->tvProjects;
  vcl::TTreeNode* many = Node(*dialog, "/Many");
  tree.SetSelected(many);
  many->Expand(false);
  tree.SetSelected(Node(*dialog, "/"));
  vcl::Application()->ProcessMessages();
  // The top row's place among the rows shown (nodes under a closed one do not count).
  auto topIndex = [&] {
    vcl::TTreeNode* top = tree.TopItem();
    int row = 0;
    for (int i = 0; i < tree.Items()->Count(); ++i) {
      vcl::TTreeNode* node = tree.Items()->Item(i);
      bool shown = true;
      for (vcl::TTreeNode* p = node->Parent(); p; p = p->Parent()) shown = shown && p->Expanded();
      if (!shown) continue;
      if (node == top) return row;
      ++row;
    }
    return -1;
  };
  ASSERT_EQ(topIndex(), 0);
  tree.BeginDrag(true);
  const int x = tree.ClientWidth() / 2;
  for (int step = 1; step <= 3; ++step) {
    vcl::DragMoveTo(tree.ClientToScreen({x, tree.ClientHeight() - 5}));
    EXPECT_EQ(topIndex(), step);
  }
  vcl::DragMoveTo(tree.ClientToScreen({x, tree.ClientHeight() / 2}));
  EXPECT_EQ(topIndex(), 3);
  vcl::DragMoveTo(tree.ClientToScreen({x, 5}));
  EXPECT_EQ(topIndex(), 2);
  tree.EndDrag(false);
}

// The confirm box fits its message: the label 5 pixels wider than the text, or 500 pixels and
// wrapped for a long one; the box 100 pixels wider than the label; "&Yes" ends 7 pixels left of the
// middle and "&No" starts 5 pixels after it.
TEST_F(ShareDialogTest, TheConfirmBoxFitsItsMessage) {
  const std::string longMessage = "Do you want to share " + std::string(120, 'x') + " with /App ?";
  for (const std::string& message :
       {std::string("Do you want to share /A/ with /B/ ?"), longMessage}) {
    SCOPED_TRACE(message.size());
    TFormPtr<TFrmShareConfirm> box = QRVFormFactory()->CreateFrmShareConfirm(message, false);
    vcl::TBitmap measure;
    measure.Canvas()->Font()->Assign(box->lblMsg->Font());
    const int textWidth = measure.Canvas()->TextWidth(message);
    const bool wraps = textWidth >= TFrmShareConfirm::WrapFrom;
    EXPECT_EQ(box->lblMsg->Width(), wraps ? 500 : textWidth + 5);
    EXPECT_EQ(wraps, box->lblMsg->Height() > measure.Canvas()->TextHeight(message) + 2);
    EXPECT_EQ(box->ClientWidth(), box->lblMsg->Width() + 100);
    EXPECT_EQ(box->BtnYes->Left() + box->BtnYes->Width(), box->ClientWidth() / 2 - 7);
    EXPECT_EQ(box->BtnNo->Left(), box->BtnYes->Left() + box->BtnYes->Width() + 5);
    EXPECT_GT(box->BtnYes->Top(), box->lblMsg->Top() + box->lblMsg->Height());
    EXPECT_FALSE(box->ChkBoxRecurse->Enabled());
    EXPECT_EQ(box->Caption(), "Source Safe");
  }
}

}  // namespace
}  // namespace qrv
