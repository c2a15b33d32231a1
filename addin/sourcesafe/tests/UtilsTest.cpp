// Message boxes with the product's name, the wait cursor, the environment and writable files.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "SourceSafeTestSupport.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "vcl/RobotGTest.h"
#include "win/Files.h"

namespace qrv {
namespace {

class UtilsTest : public testing::SourceSafeTest {};

// The robot gets its answers before either box opens, since a modal box holds the calling code
// until it is closed. Clicking No in the first must come back as IDNO.
TEST_F(UtilsTest, MessageBoxesCarryTheProductNameAndTheGivenButtons) {
  vcl::TTestRobot robot;
  robot
      .ExpectMessage("Would you like to cancel this operation?",
                     [](vcl::TCustomForm& form) {
                       EXPECT_EQ(form.Caption(), "Quorvane");
                       EXPECT_NE(form.FindComponent("Yes"), nullptr);
                       EXPECT_NE(form.FindComponent("No"), nullptr);
                       vcl::Click(form, "No");
                     })
      .ExpectMessage("Something failed", [](vcl::TCustomForm& form) {
        EXPECT_EQ(form.Caption(), "Quorvane");
        // An error only informs, so there is no choice to offer.
        EXPECT_EQ(form.FindComponent("No"), nullptr);
        vcl::Click(form, "OK");
      });
  EXPECT_EQ(ShowMessageBox("Would you like to cancel this operation?",
                           vcl::MB_YESNO | vcl::MB_ICONQUESTION),
            vcl::IDNO);
  ShowError("Something failed");
}

TEST_F(UtilsTest, TheWaitCursorComesBackOnEveryExit) {
  BeginWait();
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crHourGlass);
  EndWait();
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
  try {
    TWaitCursor wait;
    EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crHourGlass);
    // Leaves the block with no explicit EndWait, so only the destructor of wait, run while the
    // stack unwinds, can bring the default cursor back.
    throw std::runtime_error("failure");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
}

TEST_F(UtilsTest, EnvironmentVariablesReadEmptyWhenUnset) {
  // Removes any value inherited from the machine, so the empty result below doesn't depend on
  // where the test runs.
  win::SetEnvironmentVariable("SSUSER", std::nullopt);
  EXPECT_EQ(GetEnvVar("SSUSER"), "");
  SetEnvVar("SSUSER", "Mary");
  // Windows ignores case in variable names, and the lookup must too.
  EXPECT_EQ(GetEnvVar("ssuser"), "Mary");
  // Reads past the helper to show that SetEnvVar changed the process environment itself.
  EXPECT_EQ(win::GetEnvironmentVariable("SSUSER"), "Mary");
}

TEST_F(UtilsTest, OnlyAnExistingFileWithoutTheReadOnlyMarkIsWritable) {
  // Stops the test on failure: without the file, the read-only check below would pass for the
  // wrong reason.
  ASSERT_TRUE(win::WriteFileText("C:\\Work\\Main.pas", "unit Main;"));
  EXPECT_TRUE(IsFileWritable("C:\\Work\\Main.pas"));
  EXPECT_TRUE(IsFileWritable("c:\\work\\MAIN.PAS"));
  ASSERT_TRUE(win::FileSetReadOnly("C:\\Work\\Main.pas", true));
  EXPECT_FALSE(IsFileWritable("C:\\Work\\Main.pas"));
  EXPECT_FALSE(IsFileWritable("C:\\Work\\Missing.pas"));
  EXPECT_FALSE(IsFileWritable("C:\\Work"));  // a folder is no file
}

}  // namespace
}  // namespace qrv
