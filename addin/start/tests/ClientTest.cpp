// The VCS client: its answers to the IDE, the question whether to run without the add-in, and the
// one-time tips.

#include <gtest/gtest.h>

#include <string>

#include "addin/core/Globals.h"
#include "addin/core/tests/CoreTestSupport.h"
#include "addin/ide/TQRVLockMenu.h"
#include "addin/start/TQRVClient.h"
#include "addin/start/tests/IdeMainForm.h"
#include "ota/VirtIntf.h"
#include "rtl/Exception.h"
#include "vcl/RobotGTest.h"
#include "vcl/StdCtrls.h"

namespace qrv {
namespace {

constexpr const char* kDisableQuestion = "Would you like to disable Quorvane in this session?";

// The setting paths are built anew at each call because RegRoot belongs to the globals singleton,
// which a test may destroy and have made again.
class ClientTest : public testing::CoreTest {
 protected:
  static std::string Options() { return QRVGlobals()->RegRoot + "\\Options"; }
  static std::string Tips() { return QRVGlobals()->RegRoot + "\\Tips"; }

  // As a member it exists before the test body makes a client and outlives the clients made there.
  testing::TIdeMainForm mainForm_;
};

// One row of the table; a null defaultButton means that no question may come, and answer is then
// unused.
struct DisableCase {
  const char* name;
  bool shift;
  bool option;
  // When the question comes: the button that must be the default, and the answer.
  const char* defaultButton;
  vcl::TModalResult answer;
  bool disabled;
};

TEST_F(ClientTest, DisableQuestionFollowsShiftAndTheOption) {
  // When Shift and the option are both on, Shift decides the default button: "Yes", as with Shift
  // alone.
  const DisableCase cases[] = {
      {"neither", false, false, nullptr, vcl::mrNone, false},
      {"shift, yes", true, false, "Yes", vcl::mrYes, true},
      {"shift, no", true, false, "Yes", vcl::mrNo, false},
      {"option, yes", false, true, "No", vcl::mrYes, true},
      {"option, no", false, true, "No", vcl::mrNo, false},
      {"both, no", true, true, "Yes", vcl::mrNo, false},
  };
  for (const DisableCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with fresh singletons. This has to precede the write below, whose path
    // comes from the globals.
    DestroySingletonRegistry();
    WriteBool(Options(), "ShowDisableMessage", c.option);
    SetShift(c.shift);
    vcl::TTestRobot robot;
    std::string defaultButton;
    // The expectation is set before the client is made, since the question is asked inside its
    // constructor.
    if (c.defaultButton)
      robot.ExpectMessage(kDisableQuestion, [&](vcl::TCustomForm& box) {
        EXPECT_EQ(box.Caption(), "Quorvane");
        // Both buttons are looked at, so a box without a default leaves the string empty and fails
        // the comparison below.
        for (const char* name : {"Yes", "No"})
          if (vcl::FindIn<vcl::TButton>(box, name)->Default()) defaultButton = name;
        box.SetModalResult(c.answer);
      });
    ota::TIRef<TQRVClient> client(new TQRVClient());
    robot.Verify();
    if (c.defaultButton) {
      EXPECT_EQ(defaultButton, c.defaultButton);
    }
    EXPECT_EQ(client->IsDisabled(), c.disabled);
    EXPECT_EQ(client->GetMenuName(), c.disabled ? "" : "S&ourceSafe");
    EXPECT_EQ(client->GetVerbCount(), 0);
  }
}

TEST_F(ClientTest, AnswersTheIdeWithItsIdentityAndNoVerbs) {
  ota::TIRef<TQRVClient> client(new TQRVClient());
  EXPECT_EQ(client->GetIDString(), "Brantmoor.Quorvane");
  EXPECT_EQ(client->GetVerb(0), "");
  EXPECT_EQ(client->GetVerbState(0), 0);
  // Nothing to compare: the call only has to return without throwing.
  client->ExecuteVerb(0);
  EXPECT_EQ(client->GetVerbCount(), 0);
}

TEST_F(ClientTest, TipsShowOncePerUser) {
  ota::TIRef<TQRVClient> client(new TQRVClient());
  {
    // The block ends this robot before the silent one below takes over.
    vcl::TTestRobot robot;
    robot
        .ExpectMessage(
            "Tip: You can automatically update Quorvane\r by selecting "
            "SourceSafe|Web |Check Updates ",
            vcl::mrOk)
        .ExpectMessage(
            "New: The Quorvane web site is now open!\rSelect Quorvane from the 'Web' "
            "menu to get there!",
            vcl::mrOk);
    client->ShowTips();
  }
  EXPECT_EQ(ReadBool(Tips(), "ShowUpdateTip"), false);
  EXPECT_EQ(ReadBool(Tips(), "ShowNewSiteTip"), false);
  vcl::TTestRobot silent;  // any message now fails the test
  client->ShowTips();
  // A second client stands for the next start of the IDE: it finds the tips already switched off
  // in the settings, not in the first client's memory.
  ota::TIRef<TQRVClient> nextRun(new TQRVClient());
  nextRun->ShowTips();
}

TEST_F(ClientTest, OnlyTheTipsStillOnAreShown) {
  WriteBool(Tips(), "ShowUpdateTip", false);
  ota::TIRef<TQRVClient> client(new TQRVClient());
  vcl::TTestRobot robot;
  // Only the opening of the message is given; the full text goes on with a second sentence.
  robot.ExpectMessage("New: The Quorvane web site is now open!", vcl::mrOk);
  client->ShowTips();
}

TEST_F(ClientTest, WithoutTheIdesLockCommandTheClientDoesNotStart) {
  // The lock command sits on the main form, so without that form the client's constructor cannot
  // find it and throws.
  vcl::Application()->SetMainForm(nullptr);
  EXPECT_THROW(ota::TIRef<TQRVClient>(new TQRVClient()), rtl::Exception);
}

// The add-in locks and unlocks the designer through the IDE's own toggle, and gives the user's
// own choice back; a click of the user's is that choice.
TEST_F(ClientTest, LockMenuTogglesTheIdesCommandOnlyOnAChangeAndKeepsTheUsersChoice) {
  // Not used again by name; the client is held so that it lives while the lock menu is tested.
  ota::TIRef<TQRVClient> client(new TQRVClient());
  TQRVLockMenu* lock = QRVLockMenu();
  vcl::TMenuItem* item = mainForm_.lockItem;
  EXPECT_TRUE(lock->IsUnlocked());
  lock->SetLockState(TQRVLockMenu::lmLock);
  // The repeated request must not click the IDE's command again, which would unlock; hence one
  // toggle, not two, below.
  lock->SetLockState(TQRVLockMenu::lmLock);
  EXPECT_FALSE(lock->IsUnlocked());
  EXPECT_TRUE(item->Checked());
  EXPECT_EQ(mainForm_.toggles, 1);
  lock->SetLockState(TQRVLockMenu::lmUser);  // the user had not locked
  EXPECT_TRUE(lock->IsUnlocked());
  EXPECT_FALSE(item->Checked());
  EXPECT_EQ(mainForm_.toggles, 2);

  // From here the user's choice is "locked", so lmUser now restores a lock, where earlier it
  // removed one.
  item->Click();  // the user locks
  EXPECT_TRUE(lock->UserLocked());
  EXPECT_FALSE(lock->IsUnlocked());
  lock->SetLockState(TQRVLockMenu::lmUnlock);
  EXPECT_FALSE(item->Checked());
  lock->SetLockState(TQRVLockMenu::lmUser);
  EXPECT_TRUE(item->Checked());
  // Two toggles from the first half, then the user's click, the unlock and the return to the
  // user's choice: 2 + 3 = 5.
  EXPECT_EQ(mainForm_.toggles, 5);
}

}  // namespace
}  // namespace qrv
