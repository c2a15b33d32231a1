// Making missing local folders: the question for each, topmost first, and the answers for all.

#include <gtest/gtest.h>

#include <string>

#include "SourceSafeTestSupport.h"
#include "addin/sourcesafe/QRVLocalFolder.h"
#include "vcl/Dialogs.h"
#include "vcl/RobotGTest.h"
#include "win/Files.h"

namespace qrv {
namespace {

using vcl::mrCancel;
using vcl::mrNo;
using vcl::mrNoToAll;
using vcl::mrYes;
using vcl::mrYesToAll;

// Each test runs ForceLocalFolder against a scripted robot that answers the prompts, then checks
// the result, the folders on disk and the answer record. Question builds the exact prompt that a
// scripted reply is matched against, so the wording is under test too. The fixture's
// TForceFolderAnswer goes into each call of a test, which is how an answer for all given in one
// call still counts in the next.
std::string Question(const std::string& folder) {
  return "Folder " + folder + " not found, create?";
}

class LocalFolderTest : public testing::SourceSafeTest {
 protected:
  // Google Test makes a new fixture object for each test, so an answer for all cannot silence the
  // questions of the next test.
  TForceFolderAnswer answer;
};

TEST_F(LocalFolderTest, ExistingFoldersAndDrivesNeedNoQuestion) {
  vcl::TTestRobot robot;  // any question fails the test
  EXPECT_TRUE(ForceLocalFolder("C:\\Work", answer));
  EXPECT_TRUE(ForceLocalFolder("c:\\WORK\\", answer));
  EXPECT_TRUE(ForceLocalFolder("C:\\", answer));
  EXPECT_TRUE(ForceLocalFolder("C:", answer));
  // An empty path names no folder and gives false, while a bare drive counts as existing with or
  // without its backslash.
  EXPECT_FALSE(ForceLocalFolder("", answer));
  EXPECT_FALSE(answer.AnsweredForAll);
}

TEST_F(LocalFolderTest, EachMissingFolderIsAskedForTopmostFirst) {
  vcl::TTestRobot robot;
  robot
      .ExpectMessage(Question("C:\\Work\\A"),
                     [](vcl::TCustomForm& form) {
                       EXPECT_EQ(form.Caption(), "Quorvane");
                       for (const char* button : {"Yes", "No", "Cancel", "NoToAll", "YesToAll"})
                         EXPECT_NE(form.FindComponent(button), nullptr) << button;
                       vcl::Click(form, "Yes");
                     })
      .ExpectMessage(Question("C:\\Work\\A\\B"), mrYes)
      .ExpectMessage(Question("C:\\Work\\A\\B\\C"), mrYes);
  // The trailing backslash adds no level: C:\Work exists, so A, B and C give exactly three
  // questions.
  EXPECT_TRUE(ForceLocalFolder("C:\\Work\\A\\B\\C\\", answer));
  EXPECT_TRUE(win::DirectoryExists("C:\\Work\\A\\B\\C"));
  EXPECT_FALSE(answer.AnsweredForAll);
}

TEST_F(LocalFolderTest, NoOrCancelLeavesTheDeeperFoldersUnasked) {
  for (vcl::TModalResult refusal : {mrNo, mrCancel}) {
    SCOPED_TRACE(refusal);
    {
      vcl::TTestRobot robot;  // one question only
      robot.ExpectMessage(Question("C:\\Work\\A"), refusal);
      EXPECT_FALSE(ForceLocalFolder("C:\\Work\\A\\B\\C", answer));
      EXPECT_FALSE(win::DirectoryExists("C:\\Work\\A"));
    }
    {
      vcl::TTestRobot robot;
      robot.ExpectMessage(Question("C:\\Work\\A"), mrYes)
          .ExpectMessage(Question("C:\\Work\\A\\B"), refusal);
      EXPECT_FALSE(ForceLocalFolder("C:\\Work\\A\\B\\C", answer));
      // A was made before B was refused and stays: a refusal does not undo folders already
      // created.
      EXPECT_TRUE(win::DirectoryExists("C:\\Work\\A"));
      EXPECT_FALSE(win::DirectoryExists("C:\\Work\\A\\B"));
    }
    EXPECT_FALSE(answer.AnsweredForAll);
    // The second block left A behind. If it stayed, the mrCancel pass would find it and never ask
    // its first question.
    ASSERT_TRUE(win::RemoveDir("C:\\Work\\A"));
  }
}

TEST_F(LocalFolderTest, YesToAllSilencesTheRestOfTheOperation) {
  vcl::TTestRobot robot;
  robot.ExpectMessage(Question("C:\\Work\\A"), mrYesToAll);
  // One reply covers three missing folders: A is asked for, then B and C are made without a
  // prompt.
  EXPECT_TRUE(ForceLocalFolder("C:\\Work\\A\\B\\C", answer));
  EXPECT_TRUE(win::DirectoryExists("C:\\Work\\A\\B\\C"));
  EXPECT_TRUE(answer.AnsweredForAll);
  EXPECT_TRUE(answer.Create);
  // The next file of the operation, in another missing tree: no question.
  EXPECT_TRUE(ForceLocalFolder("C:\\Work\\X\\Y", answer));
  EXPECT_TRUE(win::DirectoryExists("C:\\Work\\X\\Y"));
}

TEST_F(LocalFolderTest, NoToAllRefusesEveryMissingFolderOfTheOperation) {
  vcl::TTestRobot robot;
  robot.ExpectMessage(Question("C:\\Work\\A"), mrYes)
      .ExpectMessage(Question("C:\\Work\\A\\B"), mrNoToAll);
  EXPECT_FALSE(ForceLocalFolder("C:\\Work\\A\\B\\C", answer));
  EXPECT_TRUE(answer.AnsweredForAll);
  EXPECT_FALSE(answer.Create);
  EXPECT_FALSE(ForceLocalFolder("C:\\Work\\X", answer));
  EXPECT_FALSE(win::DirectoryExists("C:\\Work\\X"));
  // What exists still counts.
  EXPECT_TRUE(ForceLocalFolder("C:\\Work\\A", answer));
}

TEST_F(LocalFolderTest, AFolderThatCannotBeMadeGivesFalse) {
  // A file stands where the folder would go.
  ASSERT_TRUE(win::WriteFileText("C:\\Work\\Taken", "x"));
  vcl::TTestRobot robot;
  robot.ExpectMessage(Question("C:\\Work\\Taken"), mrYes);
  // The user agreed, so the false comes from the failed creation and not from a refusal.
  EXPECT_FALSE(ForceLocalFolder("C:\\Work\\Taken", answer));
}

}  // namespace
}  // namespace qrv
