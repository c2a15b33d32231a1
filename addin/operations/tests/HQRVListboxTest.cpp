// The header list box on real widgets: the fixed check column, the last column that always ends
// where the list does, the cells cut at the delimiter and shortened after the drive, the line that
// follows a dragged border, and the inner list's events reaching the panel's handlers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/operations/THQRVListbox.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Robot.h"

namespace qrv {
namespace {

constexpr const char* kLongPath = "C:\\Work\\Projects\\Client\\Modules\\Reports\\Summary.pas";

class HQRVListboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form->SetBounds(10, 10, 500, 300);
    box = new THQRVListbox(form.get());
    box->SetParent(form.get());
    box->SetBounds(0, 0, 460, 200);
    box->SetItemHeight(16);
    vcl::THeaderSections* sections = box->Sections();
    for (auto [caption, width] : {std::pair{"Name", 200}, {"Status", 120}, {"Operation", 111}}) {
      vcl::THeaderSection* s = sections->Add();
      s->SetText(caption);
      s->SetWidth(width);
    }
    form->HandleNeeded();
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    vcl::THeaderSections* sections = box->Sections();
    for (int i = 0; i < sections->Count(); ++i) captions.push_back(sections->Items(i)->Text());
    return captions;
  }
  int Width(int column) { return box->Sections()->Items(column)->Width(); }
  int ListWidth() const { return box->QRVListBox()->ClientWidth(); }
  // The texts drawn for the rows, in drawing order.
  std::vector<std::string> DrawnTexts() {
    TQRVListBox* list = box->QRVListBox();
    vcl::TBitmap image(list->Width(), list->Height());
    list->Canvas()->ClearOperations();
    list->PaintTo(image.Canvas(), 0, 0);
    std::vector<std::string> texts;
    for (const vcl::TDrawOp& op : list->Canvas()->Operations())
      if (op.Kind == vcl::TDrawOp::TextOut || op.Kind == vcl::TDrawOp::TextRect)
        texts.push_back(op.Text);
    return texts;
  }

  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>();
  THQRVListbox* box = nullptr;
};

TEST(HQRVListboxCells, CellsAreCutAtTheDelimiterAndTheLastTakesTheRest) {
  struct Case {
    const char* text;
    int column, columns;
    const char* cell;
  } cases[] = {
      {"a\tb\tc", 0, 3, "a"}, {"a\tb\tc", 1, 3, "b"}, {"a\tb\tc\td", 2, 3, "c\td"},
      {"a\tb", 2, 3, ""},     {"\tb\tc", 0, 3, ""},   {"a", 0, 1, "a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(THQRVListbox::CellText(c.text, '\t', c.column, c.columns), c.cell)
        << c.text << " column " << c.column;
}

// The check column comes in front, fixed at 18 and not clickable; the other columns keep their
// settings one place to the right; turning it off takes it away again.
TEST_F(HQRVListboxTest, CheckBoxesAddAFixedFirstColumn) {
  box->SetCheckBoxes(true);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "Name", "Status", "Operation"}));
  vcl::THeaderSection* check = box->Sections()->Items(0);
  EXPECT_EQ(check->Width(), 18);
  EXPECT_EQ(check->MinWidth(), 18);
  EXPECT_EQ(check->MaxWidth(), 18);
  EXPECT_FALSE(check->AllowClick());
  check->SetWidth(60);
  EXPECT_EQ(check->Width(), 18);
  EXPECT_EQ(Width(1), 200);
  EXPECT_EQ(Width(2), 120);
  EXPECT_TRUE(box->QRVListBox()->CheckBoxes());

  box->SetCheckBoxes(false);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Name", "Status", "Operation"}));
  EXPECT_EQ(Width(0), 200);
  EXPECT_FALSE(box->QRVListBox()->CheckBoxes());
}

// Narrower or wider, the last column snaps back to what the others leave; when they leave
// nothing it keeps its width.
TEST_F(HQRVListboxTest, TheLastColumnTakesWhatTheOthersLeave) {
  box->SetCheckBoxes(true);
  EXPECT_EQ(Width(3), ListWidth() - 18 - 200 - 120);
  for (int width : {20, 400}) {
    box->Sections()->Items(3)->SetWidth(width);
    EXPECT_EQ(Width(3), ListWidth() - 18 - 200 - 120) << width;
  }
  box->Sections()->Items(1)->SetWidth(150);
  EXPECT_EQ(Width(3), ListWidth() - 18 - 150 - 120);
  box->SetWidth(600);
  EXPECT_EQ(Width(3), ListWidth() - 18 - 150 - 120);
  EXPECT_GT(ListWidth(), 500);

  const int before = Width(3);
  box->Sections()->Items(1)->SetWidth(ListWidth());
  EXPECT_EQ(Width(3), before);
}

// A user's drag of the "Name" border: a line over the list follows it, the last column follows at
// the end, and the line is gone.
TEST_F(HQRVListboxTest, DraggingABorderDrawsALineAndRefitsTheLastColumn) {
  box->SetCheckBoxes(true);
  box->Items()->Add("C:\\A.pas\tDifferent\tGet Latest");
  vcl::THeaderControl* header = box->Header();
  const int border = 18 + 200, y = header->Height() / 2;
  std::vector<int> lines;
  vcl::PressMouse(*header, {border - 1, y});
  vcl::MoveMouse(*header, {border + 20, y}, {vcl::ssLeft});
  lines.push_back(box->TrackLine());
  vcl::MoveMouse(*header, {border + 40, y}, {vcl::ssLeft});
  lines.push_back(box->TrackLine());
  TQRVListBox* list = box->QRVListBox();
  vcl::TBitmap image(list->Width(), list->Height());
  list->Canvas()->ClearOperations();
  list->PaintTo(image.Canvas(), 0, 0);
  bool lineDrawn = false;
  for (const vcl::TDrawOp& op : list->Canvas()->Operations())
    lineDrawn |= op.Kind == vcl::TDrawOp::LineTo && op.Points.size() == 2 &&
                 op.Points[0].X == op.Points[1].X;
  vcl::ReleaseMouse(*header, {border + 40, y});

  ASSERT_EQ(lines.size(), 2u);
  EXPECT_GT(lines[0], border);
  EXPECT_GT(lines[1], lines[0]);
  EXPECT_TRUE(lineDrawn);
  EXPECT_EQ(box->TrackLine(), -1);
  EXPECT_GT(Width(1), 200);
  EXPECT_EQ(Width(3), ListWidth() - 18 - Width(1) - 120);
}

// A path wider than its cell loses folders after the drive; widening the column shows it whole.
// The first cell stays empty for the check box.
TEST_F(HQRVListboxTest, APathWiderThanItsCellIsShortenedAfterTheDrive) {
  box->SetCheckBoxes(true);
  box->Sections()->Items(1)->SetWidth(150);
  box->Sections()->Items(2)->SetWidth(40);
  box->Items()->Add(std::string(kLongPath) + "\tDifferent\tCheck In and keep");
  std::vector<std::string> texts = DrawnTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].rfind("C:\\...\\", 0), 0u) << texts[0];
  EXPECT_NE(texts[0].find("Summary.pas"), std::string::npos);
  EXPECT_LT(texts[0].size(), std::string(kLongPath).size());
  EXPECT_EQ(texts[1], "Different");  // no folders to shorten
  EXPECT_EQ(texts[2], "Check In and keep");

  box->SetWidth(800);
  box->Sections()->Items(1)->SetWidth(500);
  EXPECT_EQ(DrawnTexts().at(0), kLongPath);
}

// Owner-draw: one call per column with the column's rectangle; the control draws no text itself.
TEST_F(HQRVListboxTest, OwnerDrawCallsTheEventForEachCell) {
  box->SetCheckBoxes(true);
  box->SetLBStyle(hlbOwnerDraw);
  box->Items()->Add("x\ty\tz");
  std::vector<std::pair<int, int>> cells;  // column, width
  box->OnDrawCell = [&](THQRVListbox* control, int index, int column, const vcl::TRect& rect,
                        vcl::TOwnerDrawState) {
    EXPECT_EQ(control, box);
    EXPECT_EQ(index, 0);
    cells.emplace_back(column, rect.Width());
  };
  EXPECT_TRUE(DrawnTexts().empty());
  EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{0, 18}, {1, 200}, {2, 120}, {3, Width(3)}}));
}

// Ticks, clicks and mouse positions of the inner list arrive at the panel's handlers, the mouse
// position in the panel's coordinates.
TEST_F(HQRVListboxTest, TheInnerListsEventsReachThePanel) {
  box->SetCheckBoxes(true);
  box->Items()->Add("a\tb\tc");
  box->Items()->Add("d\te\tf");
  int checks = 0, clicks = 0;
  std::vector<int> downYs;
  box->OnClickCheck = [&](vcl::TObject* sender) {
    EXPECT_EQ(sender, box);
    ++checks;
  };
  box->OnClick = [&](vcl::TObject*) { ++clicks; };
  box->OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int y) {
    downYs.push_back(y);
  };
  TQRVListBox* list = box->QRVListBox();
  const vcl::TRect row = list->ItemRect(1);
  vcl::ClickAt(*list, {row.Left + 5, row.Top + 8});
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(box->Checked(1));
  EXPECT_EQ(box->ChkCount(), 1);
  EXPECT_GE(clicks, 1);
  ASSERT_EQ(downYs.size(), 1u);
  EXPECT_EQ(downYs[0], list->Top() + row.Top + 8);
}

}  // namespace
}  // namespace qrv
