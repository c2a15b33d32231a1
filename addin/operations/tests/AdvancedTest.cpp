// The advanced option panels: each control changes the operation's flag set the moment the user
// changes it and then notifies the dialog; showing a panel resets its lists without touching the
// flag set; the check-out panel's three-state boxes start grey.

#include <gtest/gtest.h>

#include <vector>

#include "addin/core/tests/CoreTestSupport.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TFrmAdvanced.h"
#include "addin/settings/TFlags.h"
#include "vcl/Messages.h"
#include "vcl/Robot.h"

namespace qrv {
namespace {

class AdvancedTest : public testing::CoreTest {
 protected:
  template <class T>
  void Attach(T& panel) {
    panel.Flags = &flags;
    panel.OnChange = [this] { ++changes; };
    panel.Show();
  }
  // The user moves the list's choice one entry down, or back to the first.
  static void Down(vcl::TComboBox& list) { vcl::PressKey(list, vcl::VK_DOWN); }
  static void Home(vcl::TComboBox& list) { vcl::PressKey(list, vcl::VK_HOME); }
  // The user clicks the check box.
  static void Click(vcl::TCheckBox& box) { vcl::ClickAt(box, {6, box.Height() / 2}); }

  TFlags flags;
  int changes = 0;
};

// Every entry of every list, picked in turn by the user, sets its slot; "Default" after "Skip"
// puts the replace part back to 0 (SourceSafe's own rule).
TEST_F(AdvancedTest, EachListEntrySetsItsSlotAtOnce) {
  auto get = QRVFormFactory()->CreateFrmAdvancedGet(nullptr);
  auto undo = QRVFormFactory()->CreateFrmAdvancedUndo(nullptr);
  Attach(*get);
  Attach(*undo);
  struct Case {
    vcl::TComboBox* list;
    int TFlags::*slot;
    std::vector<int> values;  // after each step down from "Default"
  };
  const Case cases[] = {
      {get->cboxFileTime, &TFlags::TimeFlag, {4, 8, 12}},
      {get->cboxReplace, &TFlags::ReplaceFlag, {64, 128, 192}},
      {undo->cboxLocalCopy, &TFlags::ReplaceFlag, {786432, 262144, 524288}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list->Name());
    changes = 0;
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      Down(*c.list);
      seen.push_back(flags.*c.slot);
    }
    EXPECT_EQ(seen, c.values);
    Home(*c.list);
    EXPECT_EQ(c.list->Text(), "Default");
    EXPECT_EQ(flags.*c.slot, 0);
    EXPECT_EQ(changes, 4);
  }
}

// Showing a panel again puts its lists back on "Default" but leaves the flag set as it was.
TEST_F(AdvancedTest, ShowingResetsTheListsButNotTheFlagSet) {
  auto get = QRVFormFactory()->CreateFrmAdvancedGet(nullptr);
  Attach(*get);
  Down(*get->cboxReplace);
  Down(*get->cboxReplace);
  Down(*get->cboxFileTime);
  EXPECT_EQ(flags.GetValue(), 128 | 4);
  get->Hide();
  changes = 0;
  get->Show();
  EXPECT_EQ(get->cboxReplace->Text(), "Default");
  EXPECT_EQ(get->cboxFileTime->Text(), "Default");
  EXPECT_EQ(flags.GetValue(), 128 | 4);
  EXPECT_EQ(changes, 0);
}

TEST_F(AdvancedTest, MakeWriteableSetsTheReadOnlySlotBothWays) {
  flags.ReadOnlyFlag = 2;
  auto get = QRVFormFactory()->CreateFrmAdvancedGet(nullptr);
  Attach(*get);
  EXPECT_FALSE(get->chkbMakeWriteable->Checked());
  Click(*get->chkbMakeWriteable);
  EXPECT_EQ(flags.ReadOnlyFlag, 1);
  Click(*get->chkbMakeWriteable);
  EXPECT_EQ(flags.ReadOnlyFlag, 2);
  EXPECT_EQ(changes, 2);
}

// Grey at first, without a change to the flag set; each click goes cleared, ticked, grey, and
// each state has its value (grey: 0, the default).
TEST_F(AdvancedTest, CheckoutBoxesStartGreyAndCycleThroughTheirThreeValues) {
  flags.CheckOutFlag = 7;  // marks that nothing was written before the user clicked
  auto panel = QRVFormFactory()->CreateFrmAdvancedCheckout(nullptr);
  Attach(*panel);
  EXPECT_FALSE(panel->chkbMakeWriteable->Visible());
  EXPECT_EQ(panel->chkbAllowMultiple->State(), vcl::cbGrayed);
  EXPECT_EQ(panel->chkbCheckPinnedFiles->State(), vcl::cbGrayed);
  EXPECT_EQ(flags.CheckOutFlag, 7);
  EXPECT_EQ(changes, 0);
  std::vector<int> multiple, pinned;
  for (int i = 0; i < 3; ++i) {
    Click(*panel->chkbAllowMultiple);
    multiple.push_back(flags.CheckOutFlag);
    Click(*panel->chkbCheckPinnedFiles);
    pinned.push_back(flags.CheckPinned);
  }
  EXPECT_EQ(multiple, (std::vector<int>{268435456, 536870912, 0}));
  EXPECT_EQ(pinned, (std::vector<int>{cpDontCheck, cpCheck, cpBySetting}));
  EXPECT_EQ(changes, 6);
  // The inherited lists work on the check-out panel too.
  Down(*panel->cboxReplace);
  EXPECT_EQ(flags.ReplaceFlag, 64);
}

}  // namespace
}  // namespace qrv
