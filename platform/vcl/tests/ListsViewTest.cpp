// The list view in report style: columns and rows mirrored to the widget, selection events from
// the user and from code, sorting by caption and by a compare event driven by column clicks.

#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListsTestSupport.h"
#include "vcl/ImgList.h"
#include "vcl/ListView.h"

using namespace vcl;
using namespace vcl::testing;

namespace {

// Checks that a report-style list view and the QTreeWidget behind it stay in step, whichever side
// a change starts from. SetUp gives the view three columns and AddRow fills it; Captions reads the
// order from the control's items, while Cell reads the text the tree holds. Clicks go the other
// way, into the tree's or its header's viewport, and are checked through the control's events and
// selection. Tests that sort look at both sides, since a row has to move in the item list and in
// the tree together.
class ListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view = new TListView(form.get());
    view->SetParent(form.get());
    view->SetBounds(0, 0, 380, 200);
    view->SetViewStyle(vsReport);
    for (auto [caption, width] : {std::pair{"Name", 100}, {"Status", 65}, {"User", 80}}) {
      TListColumn* column = view->Columns()->Add();
      column->SetCaption(caption);
      column->SetWidth(width);
    }
  }
  // The row is added first and filled afterwards, so its caption and sub-items reach the widget as
  // edits of an existing row. In a sorted view the row may move meanwhile; the returned pointer
  // still names it, though its index may differ.
  TListItem* AddRow(const std::string& Caption, std::vector<std::string> SubItems = {}) {
    TListItem* item = view->Items()->Add();
    item->SetCaption(Caption);
    for (const auto& s : SubItems) item->SubItems()->Add(s);
    return item;
  }
  QTreeWidget* Tree() const { return dynamic_cast<QTreeWidget*>(WidgetOf(view)); }
  std::string Cell(int Row, int Column) const {
    return Tree()->topLevelItem(Row)->text(Column).toStdString();
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (int i = 0; i < view->Items()->Count(); ++i)
      out.push_back(view->Items()->Item(i)->Caption());
    return out;
  }
  // DisplayRect is taken in the tree widget's coordinates, but mouse events go to the viewport,
  // which lies below the header, so the point is mapped before use.
  QPoint RowPoint(TListItem* Item) const {
    TPoint p = Center(Item->DisplayRect());
    return Tree()->viewport()->mapFrom(Tree(), QPoint(p.X, p.Y));
  }

  std::unique_ptr<TForm> form = MakeForm();
  TListView* view = nullptr;
};

TEST_F(ListViewTest, ColumnsAndRowsShowInTheWidget) {
  TListItem* a = AddRow("Main.pas", {"Checked Out", "anna"});
  AddRow("Unit2.pas", {"Checked In"});
  ASSERT_EQ(Tree()->columnCount(), 3);
  EXPECT_EQ(Tree()->headerItem()->text(1).toStdString(), "Status");
  EXPECT_EQ(Tree()->header()->sectionSize(1), 65);
  EXPECT_EQ(Cell(0, 0), "Main.pas");
  EXPECT_EQ(Cell(0, 2), "anna");
  // The second row has one sub-item for two sub-item columns; the column without one reads as
  // empty text.
  EXPECT_EQ(Cell(1, 2), "");

  // Sub-item n shows in column n + 1, because column 0 holds the caption. Sub-item 0 is therefore
  // read back with Cell(0, 1).
  a->SubItems()->Put(0, "Deleted");  // sub-item edits show at once
  a->SetCaption("Main2.pas");
  EXPECT_EQ(Cell(0, 1), "Deleted");
  EXPECT_EQ(Cell(0, 0), "Main2.pas");
  view->Columns()->Items(2)->SetWidth(120);
  EXPECT_EQ(Tree()->header()->sectionSize(2), 120);

  view->Items()->Delete(0);
  EXPECT_EQ(Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(Cell(0, 0), "Unit2.pas");
}

TEST_F(ListViewTest, RowsMadeBeforeTheWindowAppearWhenItIsMade) {
  auto other = std::make_unique<TListView>();
  other->SetViewStyle(vsReport);
  other->Columns()->Add()->SetCaption("Name");
  other->Columns()->Add()->SetCaption("Size");
  TListItem* item = other->Items()->Add();
  item->SetCaption("late.txt");
  item->SubItems()->Add("12");
  item->SetSelected(true);
  // Columns, row, sub-item and selection are all set by now; getting a parent is what gives the
  // view its widget, which must then take over that whole state.
  other->SetParent(form.get());
  auto* tree = dynamic_cast<QTreeWidget*>(WidgetOf(other.get()));
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(1).toStdString(), "12");
  EXPECT_TRUE(tree->topLevelItem(0)->isSelected());
  // Takes the view off the form before the local pointer frees it at the end of the test.
  other->SetParent(nullptr);
}

TEST_F(ListViewTest, SelectionChangesAreReportedWhoeverMadeThem) {
  TListItem* a = AddRow("a");
  TListItem* b = AddRow("b");
  TListItem* c = AddRow("c");
  std::vector<std::string> events;
  // Plus stands for selected and minus for deselected, so the list of events keeps the order as
  // well as the rows.
  view->OnSelectItem = [&](TObject*, TListItem* Item, bool Selected) {
    events.push_back((Selected ? "+" : "-") + Item->Caption());
  };

  a->SetSelected(true);
  b->SetSelected(true);  // one row at a time: a goes first
  EXPECT_EQ(events, (std::vector<std::string>{"+a", "-a", "+b"}));
  EXPECT_EQ(view->Selected(), b);
  EXPECT_TRUE(Tree()->topLevelItem(1)->isSelected());
  EXPECT_FALSE(Tree()->topLevelItem(0)->isSelected());

  events.clear();
  Click(Tree()->viewport(), RowPoint(c));
  EXPECT_EQ(events, (std::vector<std::string>{"-b", "+c"}));
  EXPECT_EQ(view->Selected(), c);
  EXPECT_EQ(view->SelCount(), 1);

  view->SetMultiSelect(true);
  events.clear();
  // With multiple selection on, the Ctrl click adds a and leaves c selected, so there is one event
  // and no "-c".
  Click(Tree()->viewport(), RowPoint(a), Qt::ControlModifier);
  EXPECT_EQ(events, (std::vector<std::string>{"+a"}));
  EXPECT_EQ(view->SelCount(), 2);
  EXPECT_EQ(view->Selected(), a);  // the first selected row
  // The search starts after a, passes the unselected b and ends at c.
  EXPECT_EQ(view->GetNextItem(a, {isSelected}), c);
  EXPECT_EQ(view->GetItemAt(Center(b->DisplayRect()).X, Center(b->DisplayRect()).Y), b);
}

TEST_F(ListViewTest, TheSelectionStaysVisibleWithoutFocusWhenHideSelectionIsOff) {
  view->SetHideSelection(false);
  // The colours are compared by palette group: Qt paints an unfocused window's selection with the
  // Inactive group, so an equal Highlight in both groups keeps the selection visible.
  QPalette pal = Tree()->palette();
  EXPECT_EQ(pal.color(QPalette::Inactive, QPalette::Highlight),
            pal.color(QPalette::Active, QPalette::Highlight));
  view->SetHideSelection(true);
  pal = Tree()->palette();
  EXPECT_NE(pal.color(QPalette::Inactive, QPalette::Highlight),
            pal.color(QPalette::Active, QPalette::Highlight));
}

TEST_F(ListViewTest, SortByTextKeepsRowsInOrderAsCaptionsChange) {
  view->SetSortType(stText);
  for (const char* s : {"delta", "alpha", "Charlie", "bravo"}) AddRow(s);
  // The order ignores case: compared by character codes, "Charlie" would come before "alpha".
  EXPECT_EQ(Captions(), (std::vector<std::string>{"alpha", "bravo", "Charlie", "delta"}));
  EXPECT_EQ(Cell(2, 0), "Charlie");
  // Item 0 is "alpha" at this point. Its new caption sends it to the end, with no call to sort.
  view->Items()->Item(0)->SetCaption("zulu");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"bravo", "Charlie", "delta", "zulu"}));
  EXPECT_EQ(Cell(3, 0), "zulu");
}

TEST_F(ListViewTest, AColumnClickCanSortTheRowsThroughTheCompareEvent) {
  AddRow("b", {"2", "x"});
  TListItem* selected = AddRow("a", {"3", "y"});
  AddRow("c", {"1", "z"});
  selected->SetSelected(true);
  int sortColumn = 0;
  // The click handler has to store the column before AlphaSort, because the compare handler reads
  // sortColumn while the sort runs.
  view->OnColumnClick = [&](TObject*, TListColumn* Column) {
    sortColumn = Column->Index();
    view->AlphaSort();
  };
  view->OnCompare = [&](TObject*, TListItem* A, TListItem* B, int, int& Compare) {
    auto key = [&](TListItem* I) {
      // Column 0 compares captions; column n compares sub-item n - 1, so a click on column 1
      // compares "2", "3" and "1".
      return sortColumn == 0 ? I->Caption() : I->SubItems()->Get(sortColumn - 1);
    };
    Compare = key(A).compare(key(B));
  };

  QHeaderView* header = Tree()->header();
  // Ten pixels past the section's left edge lands inside the 65-pixel Status column.
  int x = header->sectionViewportPosition(1) + 10;
  Click(header->viewport(), QPoint(x, header->height() / 2));
  EXPECT_EQ(sortColumn, 1);
  // The Status values 1, 2, 3 belong to c, b and a, which gives the reverse of the caption order.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(Cell(0, 1), "1");
  EXPECT_TRUE(Tree()->topLevelItem(2)->isSelected());  // the selection moves with its row

  view->SetColumnClick(false);
  // A click that got through here would set sortColumn to 0, so the value 1 shows that the event
  // did not fire.
  Click(header->viewport(), QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
  EXPECT_EQ(sortColumn, 1);
}

TEST_F(ListViewTest, RowsShowTheirPictureAndKeepTheirData) {
  TImageList images(nullptr);
  TBitmap picture(16, 16);
  picture.Canvas()->Brush()->SetColor(clRed);
  picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
  images.Add(&picture);
  view->SetSmallImages(&images);
  int payload = 7;
  TListItem* item = AddRow("pic");
  item->SetImageIndex(0);
  item->SetData(&payload);
  QImage icon = Tree()->topLevelItem(0)->icon(0).pixmap(16, 16).toImage();
  ASSERT_FALSE(icon.isNull());
  // The middle pixel is checked against the solid red the picture was filled with.
  EXPECT_EQ(icon.pixelColor(8, 8), QColor(255, 0, 0));
  EXPECT_EQ(item->Data(), &payload);
  item->SetImageIndex(5);  // no such picture: no icon
  EXPECT_TRUE(Tree()->topLevelItem(0)->icon(0).isNull());
  // The image list is a local that goes away when the test ends, before the fixture's view does,
  // so the view has to let go of it first.
  view->SetSmallImages(nullptr);
}

}  // namespace
