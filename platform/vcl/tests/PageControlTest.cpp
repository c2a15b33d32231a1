// The page control: sheets and their tabs, hidden tabs, and tab changes by the user that the
// owner may refuse.

#include <QTabBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListsTestSupport.h"
#include "vcl/PageControl.h"

using namespace vcl;
using namespace vcl::testing;

namespace {

// Gives each test a form with one page control and three sheets, added in order so that sheets[i]
// starts out as page i. The form owns the controls, and the pointers kept here only refer to them.
// The vector does not follow later changes: after a sheet is moved or deleted, its positions no
// longer match the page indexes.
class PageControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pages = new TPageControl(form.get());
    pages->SetParent(form.get());
    pages->SetBounds(10, 10, 300, 200);
    for (const char* caption : {"&General", "&Associations", "Difference\\Merge"}) {
      auto* sheet = new TTabSheet(form.get());
      sheet->SetCaption(caption);
      sheet->SetPageControl(pages);
      sheets.push_back(sheet);
    }
  }
  // Looks the tab bar up among the child widgets on each call, so the tests see what the user
  // would see and not only what the control reports.
  QTabBar* Tabs() const { return WidgetOf(pages)->findChild<QTabBar*>(); }
  std::vector<std::string> TabTexts() const {
    std::vector<std::string> out;
    for (int i = 0; i < Tabs()->count(); ++i) out.push_back(Tabs()->tabText(i).toStdString());
    return out;
  }
  // Index counts the tabs in the row, which differs from the page index as soon as a tab is
  // hidden.
  void ClickTab(int Index) { Click(Tabs(), Tabs()->tabRect(Index).center()); }

  std::unique_ptr<TForm> form = MakeForm();
  TPageControl* pages = nullptr;
  std::vector<TTabSheet*> sheets;
};

TEST_F(PageControlTest, TheActiveSheetAloneShowsAndFillsTheArea) {
  EXPECT_EQ(pages->PageCount(), 3);
  EXPECT_EQ(pages->ActivePage(), sheets[0]);  // the first sheet until code chooses
  EXPECT_TRUE(sheets[0]->Visible());
  EXPECT_FALSE(sheets[1]->Visible());
  EXPECT_EQ(sheets[1]->Parent(), pages);
  EXPECT_EQ(TabTexts(),
            (std::vector<std::string>{"&General", "&Associations", "Difference\\Merge"}));
  // The area must begin at or below the bottom of the tab row, and a sheet that is not shown
  // already has the same bounds.
  TRect area = sheets[0]->BoundsRect();
  EXPECT_GT(area.Top, Tabs()->height() - 1);
  EXPECT_LE(area.Bottom, pages->Height());
  EXPECT_EQ(sheets[2]->BoundsRect(), area);

  int events = 0;
  pages->OnChange = [&](TObject*) { ++events; };
  pages->SetActivePage(sheets[2]);  // by code: no events
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(sheets[2]->Visible());
  EXPECT_FALSE(sheets[0]->Visible());
  EXPECT_EQ(Tabs()->currentIndex(), 2);
  // The control grows from 300 to 400 wide while its borders stay the same, so the sheet gains
  // exactly 100.
  pages->SetBounds(10, 10, 400, 300);
  EXPECT_EQ(sheets[2]->Width(), area.Width() + 100);
}

TEST_F(PageControlTest, HiddenTabsKeepTheirPageButLeaveTheTabRow) {
  sheets[0]->SetTabVisible(false);  // the shown sheet's tab goes: the next one shows
  EXPECT_EQ(pages->ActivePage(), sheets[1]);
  sheets[1]->SetTabVisible(false);
  EXPECT_EQ(TabTexts(), std::vector<std::string>{"Difference\\Merge"});
  // The page index counts hidden sheets and the tab index does not: the third sheet is page 2 but
  // tab 0, and a hidden sheet has tab index -1.
  EXPECT_EQ(sheets[2]->PageIndex(), 2);
  EXPECT_EQ(sheets[2]->TabIndex(), 0);
  EXPECT_EQ(sheets[0]->TabIndex(), -1);
  EXPECT_EQ(pages->ActivePage(), sheets[2]);
  EXPECT_EQ(pages->TabIndex(), 0);
  // The tab returns to its place in page order, ahead of the active one. The active page stays the
  // same, so its tab index moves from 0 to 1.
  sheets[0]->SetTabVisible(true);
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"&General", "Difference\\Merge"}));
  EXPECT_EQ(pages->TabIndex(), 1);
}

TEST_F(PageControlTest, TheUserChangesPagesByTheirTabsUnlessRefused) {
  form->Show();
  std::vector<std::string> log;
  bool allow = true;
  // The answer goes back through the reference parameter. ActivePage is still the old page here
  // and already the new one in OnChange, which the logged captions prove.
  pages->OnChanging = [&](TObject*, bool& Allow) {
    log.push_back("changing from " + pages->ActivePage()->Caption());
    Allow = allow;
  };
  pages->OnChange = [&](TObject*) { log.push_back("change to " + pages->ActivePage()->Caption()); };
  std::vector<std::string> shown;
  sheets[1]->OnShow = [&](TObject*) { shown.push_back("shown"); };

  ClickTab(1);
  EXPECT_EQ(pages->ActivePage(), sheets[1]);
  EXPECT_EQ(log, (std::vector<std::string>{"changing from &General", "change to &Associations"}));
  EXPECT_EQ(shown.size(), 1u);

  allow = false;
  ClickTab(2);
  EXPECT_EQ(pages->ActivePage(), sheets[1]);
  EXPECT_EQ(Tabs()->currentIndex(), 1);
  EXPECT_TRUE(sheets[1]->Visible());
  EXPECT_FALSE(sheets[2]->Visible());
  // The refused click adds only its "changing" entry to the two of the first click; OnChange does
  // not run.
  EXPECT_EQ(log.size(), 3u);

  allow = true;
  // Unlike SetActivePage, this step forward fires OnChange.
  pages->SelectNextPage(true);
  EXPECT_EQ(pages->ActivePage(), sheets[2]);
  EXPECT_EQ(log.back(), "change to Difference\\Merge");
}

TEST_F(PageControlTest, ADeletedSheetLeavesItsPageControl) {
  pages->SetActivePage(sheets[1]);
  // The active page goes, so the sheet after it takes over and moves down from page 2 to 1.
  // sheets[1] dangles from here on and must not be used.
  delete sheets[1];
  EXPECT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(pages->ActivePage(), sheets[2]);
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"&General", "Difference\\Merge"}));
  EXPECT_EQ(sheets[2]->PageIndex(), 1);
  sheets[2]->SetPageIndex(0);
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"Difference\\Merge", "&General"}));
  // Two pages are left, so 2 is the first index past the end.
  EXPECT_THROW(pages->Pages(2), rtl::Exception);
}

}  // namespace
