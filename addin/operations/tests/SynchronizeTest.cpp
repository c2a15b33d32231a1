// Synchronize against a real database used by two users in two working folders: the synchronize
// command with its dialog, the offers made when a project opens and closes, and the masks that
// keep files out of adding and checking in. The robot plays the user in the dialogs.
//
//   $/App: Changed.pas (Bob checked in a new version), Edit.pas and Edit.dfm (the user's
//   check-outs, changed), GenOld.pas (the user's, changed, matches the mask), Gone.pas (deleted
//   from the disk), Main.pas (equal), Same.pas (the user's check-out, unchanged)
//   C:\Work\App only: Fresh.pas, GenNew.pas (matches the mask)      mask: *Gen*.pas

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OperationTestSupport.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/QRVSynchronize.h"
#include "addin/operations/TFrmFileListNoComment.h"
#include "addin/operations/TFrmSynchronize.h"
#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/settings/TRegAssoc.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/StringList.h"
#include "vcl/Robot.h"
#include "vcl/RobotGTest.h"
#include "win/Files.h"

namespace qrv {
namespace {

constexpr const char* kBobPassword = "bob-secret";
constexpr const char* kApp = "C:\\Work\\App\\";
const std::string kBobsText = "unit Changed;\r\n\r\n// Bob was here\r\nend.\r\n";
const std::string kMyEdit = "unit Edit;\r\n\r\n// mine\r\nend.\r\n";

std::string Local(const std::string& name) { return kApp + name; }
std::string Unit(const std::string& name) { return "unit " + name + ";\r\n\r\nend.\r\n"; }

class SynchronizeTest : public testing::AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    Database().VSSItem("$/App", false)->SetLocalSpec("C:\\Work\\App");
  }
  void TearDown() override {
    project.reset();
    AssociationTest::TearDown();
  }

  // App.dpr with these units, opened in the IDE and as association.
  void OpenProject(const std::vector<std::string>& units) {
    std::string text = "program App;\r\n\r\nuses\r\n  Forms";
    for (const std::string& unit : units) text += ",\r\n  " + unit + " in '" + unit + ".pas'";
    Write(kProject, text + ";\r\n\r\nbegin\r\nend.\r\n");
    AddToVSS("/App", kProject);
    ASSERT_TRUE(Ide().OpenProject(kProject));
    project = QRVFactory()->CreateProject(kProject);
  }

  // The scenario of the file comment: Bob's check-in, the user's check-outs and edits, a deleted
  // file, files only on disk, the mask, and ".pas" files associated with their ".dfm".
  void MakeWork() {
    for (const char* name : {"Changed", "Edit", "GenOld", "Gone", "Same"}) {
      Write(Local(std::string(name) + ".pas"), Unit(name));
      AddToVSS("/App", Local(std::string(name) + ".pas"));
    }
    Write(Local("Edit.dfm"), "object FrmEdit: TFrmEdit\r\nend\r\n");
    AddToVSS("/App", Local("Edit.dfm"));
    Write(Local("Fresh.pas"), Unit("Fresh"));
    Write(Local("GenNew.pas"), Unit("GenNew"));
    {
      rtl::TStringList masks;
      masks.SetText("*Gen*.pas\r\n");
      QRVRegFactory()->CreateRegOptions()->WriteDontCheckIn(masks);
      rtl::TStringList forms;
      forms.SetText("*.dfm\r\n");
      QRVRegFactory()->CreateRegAssoc()->WriteAssociations(".pas", forms);
    }
    // Bob, in his own working folder, checks in a new version of Changed.pas.
    {
      ssapi::ComPtr<ssapi::IVSSDatabase> admin = ssapi::CreateVSSDatabase();
      admin->Open(std::string(kIni), "Admin", kAdminPassword);
      admin.As<ssapi::IVSSDatabase2>()->AddUser("Bob", kBobPassword);
    }
    {
      ssapi::ComPtr<ssapi::IVSSDatabase> bob = ssapi::CreateVSSDatabase();
      bob->Open(std::string(kIni), "Bob", kBobPassword);
      ssapi::ComPtr<ssapi::IVSSItem> changed = bob->VSSItem("$/App/Changed.pas", false);
      const std::string bobs = "C:\\Bob\\Changed.pas";
      ASSERT_TRUE(win::ForceDirectories("C:\\Bob"));
      changed->Checkout("", bobs, 0);
      Write(bobs, kBobsText);
      changed->Checkin("Bob's change", bobs, 0);
    }
    ASSERT_TRUE(win::FileSetReadOnly(Local("Gone.pas"), false));
    ASSERT_TRUE(win::DeleteFile(Local("Gone.pas")));
    for (const char* name : {"Edit.pas", "Edit.dfm", "GenOld.pas", "Same.pas"})
      Database().VSSItem(std::string("$/App/") + name, false)->Checkout("", Local(name), 0);
    Write(Local("Edit.pas"), kMyEdit);
    Write(Local("Edit.dfm"), "object FrmEdit: TFrmEdit\r\n  Left = 8\r\nend\r\n");
    Write(Local("GenOld.pas"), "unit GenOld;\r\n\r\n// mine\r\nend.\r\n");
    OpenProject({"Main", "Changed", "Edit", "GenOld", "Gone", "Same", "GenNew", "Fresh"});
  }

  ssapi::ComPtr<ssapi::IVSSItem> VSS(const std::string& name) {
    return Database().VSSItem("$/App/" + name, false);
  }
  bool CheckedOutToMe(const std::string& name) {
    return VSS(name)->IsCheckedOut() == ssapi::VSSFILE_CHECKEDOUT_ME;
  }
  bool InSourceSafe(const std::string& name) {
    try {
      return VSS(name) != nullptr;
    } catch (const rtl::Exception&) {
      return false;
    }
  }
  static std::vector<std::string> Rows(THQRVListbox& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.Count(); ++i) rows.push_back(list.Items()->Get(i));
    return rows;
  }
  static std::vector<std::string> Rows(TQRVListBox& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.Count(); ++i) rows.push_back(list.Items()->Get(i));
    return rows;
  }

  std::unique_ptr<TQRVProject> project;
};

std::string Row(const std::string& name, const char* status, const char* action) {
  return Local(name) + "\t" + status + "\t" + action;
}

// The command's dialog lists exactly what needs work, with the status and action the synchronize
// takes; nothing starts ticked; a tick takes the unit's form along; the run fetches, checks in
// (keeping the check-outs, with new versions) and adds, but never adds the masked unit, while the
// masked unit the user changed under a check-out is checked in.
TEST_F(SynchronizeTest, TheCommandShowsWhatNeedsWorkAndDoesIt) {
  MakeWork();
  const int editVersion = VSS("Edit.pas")->VersionNumber();
  const int genOldVersion = VSS("GenOld.pas")->VersionNumber();
  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmSynchronize", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TFrmSynchronize&>(form);
    EXPECT_EQ(dialog.Caption(), "Synchronize");
    EXPECT_EQ(Rows(*dialog.vlbFileList), (std::vector<std::string>{
                                             Row("Changed.pas", "Different", "Get Latest"),
                                             Row("Edit.dfm", "Different", "Check In and keep"),
                                             Row("Edit.pas", "Different", "Check In and keep"),
                                             Row("GenOld.pas", "Different", "Check In and keep"),
                                             Row("Gone.pas", "Not on local disk", "Get Latest"),
                                             Row("Fresh.pas", "Not In Source Control", "Add"),
                                         }));
    EXPECT_EQ(dialog.vlbFileList->ChkCount(), 0);
    EXPECT_FALSE(dialog.btnOKToAll->Enabled());
    EXPECT_FALSE(dialog.btnOK->Enabled());
    EXPECT_EQ(dialog.sbarStatus->SimpleText(), "");

    TQRVListBox* list = dialog.vlbFileList->QRVListBox();
    const vcl::TRect edit = list->ItemRect(2);
    vcl::ClickAt(*list, {edit.Left + 5, edit.Top + 8});
    EXPECT_TRUE(dialog.vlbFileList->Checked(1));  // Edit.dfm came along
    EXPECT_EQ(dialog.vlbFileList->ChkCount(), 2);
    EXPECT_TRUE(dialog.btnOKToAll->Enabled());
    vcl::ClickAt(*list, {edit.Left + 5, edit.Top + 8});
    EXPECT_EQ(dialog.vlbFileList->ChkCount(), 0);

    vcl::Click(form, "btnSelectAll");
    EXPECT_EQ(dialog.vlbFileList->ChkCount(), 6);
    EXPECT_EQ(dialog.btnSelectAll->Caption(), "Clear &All");
    vcl::Click(form, "btnOKToAll");
  });
  RunSynchronize(project.get(), nullptr, true);
  robot.Verify();

  EXPECT_EQ(Read(Local("Changed.pas")), kBobsText);
  EXPECT_EQ(Read(Local("Gone.pas")), Unit("Gone"));
  for (const char* name : {"Edit.pas", "Edit.dfm", "GenOld.pas", "Same.pas"})
    EXPECT_TRUE(CheckedOutToMe(name)) << name;
  EXPECT_EQ(VSS("Edit.pas")->VersionNumber(), editVersion + 1);
  EXPECT_EQ(VSS("GenOld.pas")->VersionNumber(), genOldVersion + 1);
  EXPECT_FALSE(VSS("Edit.pas")->IsDifferent(Local("Edit.pas")));
  EXPECT_TRUE(InSourceSafe("Fresh.pas"));
  EXPECT_FALSE(InSourceSafe("GenNew.pas"));
}

// A project whose files all equal SourceSafe and are all in it: the command shows no dialog, only
// the message, and neither offer asks anything.
TEST_F(SynchronizeTest, ANothingToDoProjectIsAlreadySynchronized) {
  OpenProject({"Main"});
  vcl::TTestRobot robot;
  robot.ExpectMessage("Project is already synchronized", vcl::mrOk);
  RunSynchronize(project.get(), nullptr, true);
  robot.Verify();
  EXPECT_FALSE(RunSynchronizeOnOpen(project.get(), [](int, int) { return "Get them?"; }));
  RunSynchronizeOnClose(project.get(), "Synchronize now?");
}

// The open offer counts the deleted file as new and Bob's as changed, leaves the user's own
// check-outs alone and only fetches, every row ticked.
TEST_F(SynchronizeTest, TheOpenOfferFetchesOnly) {
  MakeWork();
  int newFiles = -1, changedFiles = -1;
  vcl::TTestRobot robot;
  robot.ExpectMessage("Get them?", vcl::mrYes);
  robot.ExpectForm("TFrmFileListNoComment", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TFrmFileListNoComment&>(form);
    EXPECT_EQ(dialog.Caption(), "Synchronize Project");
    EXPECT_EQ(Rows(*dialog.vlbFileList), (std::vector<std::string>{"Changed.pas", "Gone.pas"}));
    EXPECT_EQ(dialog.vlbFileList->ChkCount(), 2);
    EXPECT_TRUE(dialog.btnAdvanced->Visible());
    vcl::Click(form, "btnOKToAll");
  });
  EXPECT_TRUE(RunSynchronizeOnOpen(project.get(), [&](int n, int m) {
    newFiles = n;
    changedFiles = m;
    return std::string("Get them?");
  }));
  robot.Verify();
  EXPECT_EQ(newFiles, 1);
  EXPECT_EQ(changedFiles, 1);
  EXPECT_EQ(Read(Local("Changed.pas")), kBobsText);
  EXPECT_EQ(Read(Local("Gone.pas")), Unit("Gone"));
  EXPECT_EQ(Read(Local("Edit.pas")), kMyEdit);
  EXPECT_TRUE(CheckedOutToMe("Edit.pas"));
  EXPECT_FALSE(InSourceSafe("Fresh.pas"));
}

// Declined, nothing is fetched.
TEST_F(SynchronizeTest, TheOpenOfferDeclinedFetchesNothing) {
  MakeWork();
  vcl::TTestRobot robot;
  robot.ExpectMessage("Get them?", vcl::mrNo);
  EXPECT_FALSE(RunSynchronizeOnOpen(project.get(), [](int, int) { return "Get them?"; }));
  robot.Verify();
  EXPECT_FALSE(win::FileExists(Local("Gone.pas")));
  EXPECT_EQ(Read(Local("Changed.pas")), Unit("Changed"));
}

// The close offer checks in the user's check-outs, every row ticked, but the mask keeps the changed
// GenOld.pas out. Its list is the all-files list: units inside the project folder that SourceSafe
// does not know (Fresh.pas) are not among them.
TEST_F(SynchronizeTest, TheCloseOfferChecksInAndAddsWithinTheMasks) {
  MakeWork();
  vcl::TTestRobot robot;
  robot.ExpectMessage("Synchronize now?", vcl::mrYes);
  robot.ExpectForm("TFrmFileListNoComment", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TFrmFileListNoComment&>(form);
    EXPECT_EQ(Rows(*dialog.vlbFileList),
              (std::vector<std::string>{"Edit.dfm", "Edit.pas", "Same.pas"}));
    EXPECT_EQ(dialog.vlbFileList->ChkCount(), 3);
    vcl::Click(form, "btnOKToAll");
  });
  RunSynchronizeOnClose(project.get(), "Synchronize now?");
  robot.Verify();
  for (const char* name : {"Edit.pas", "Edit.dfm", "Same.pas"})
    EXPECT_FALSE(CheckedOutToMe(name)) << name;
  EXPECT_TRUE(CheckedOutToMe("GenOld.pas"));
  EXPECT_FALSE(InSourceSafe("GenNew.pas"));
}

// The three captioned columns keep the widths the user gave them, in the dialog's window values;
// the first time they have their designed widths.
TEST_F(SynchronizeTest, TheDialogRemembersItsColumnWidths) {
  auto widths = [](TFrmSynchronize& dialog) {
    std::vector<int> w;
    for (int i = 0; i < 3; ++i) w.push_back(dialog.vlbFileList->Sections()->Items(i)->Width());
    return w;
  };
  {
    TFormPtr<TFrmSynchronize> dialog = QRVFormFactory()->CreateFrmSynchronize();
    EXPECT_EQ(widths(*dialog), (std::vector<int>{18, 200, 135}));
    dialog->vlbFileList->Sections()->Items(1)->SetWidth(260);
    dialog->vlbFileList->Sections()->Items(2)->SetWidth(90);
  }
  TFormPtr<TFrmSynchronize> dialog = QRVFormFactory()->CreateFrmSynchronize();
  EXPECT_EQ(widths(*dialog), (std::vector<int>{18, 260, 90}));
  TQRVListBox* list = dialog->vlbFileList->QRVListBox();
  EXPECT_EQ(dialog->vlbFileList->Sections()->Items(3)->Width(),
            list->ClientWidth() - 18 - 260 - 90);
}

}  // namespace
}  // namespace qrv
