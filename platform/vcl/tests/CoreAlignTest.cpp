// Align: the class library lays aligned controls out itself, in the original library's order.

#include <gtest/gtest.h>

#include "CoreTestHelpers.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace vcl {
namespace {

// Checks the layout of aligned children against a table of cases and then against live changes.
// Each case's children become panels inside one parent panel, whose layout is held back until all
// of them are set up, and their final rectangles are compared by index with the expected ones. The
// expectations fix the order of claims: top and bottom controls take the full width, left and
// right share the height between them, and the client control gets the rest. The last test changes
// a laid-out form step by step, so each of its expectations builds on the state left by the
// earlier ones.
struct TChild {
  TAlign Align;
  TRect Bounds;  // before layout (position decides the order within one alignment)
  bool Visible = true;
};

struct TAlignCase {
  const char* Name;
  int Width, Height;
  std::vector<TChild> Children;
  std::vector<TRect> Expected;  // after layout, in the order of Children
};

// Found by GoogleTest through the argument's namespace, so a failing case is reported by its name.
void PrintTo(const TAlignCase& c, std::ostream* os) { *os << c.Name; }

class CoreAlign : public ::testing::TestWithParam<TAlignCase> {};

TEST_P(CoreAlign, LaysOutAsTheOriginalLibrary) {
  const TAlignCase& c = GetParam();
  TPanel parent;
  // A bevel would narrow the area the children share, and the expected rectangles start at 0, 0.
  parent.SetBevelOuter(bvNone);
  parent.SetBounds(0, 0, c.Width, c.Height);
  std::vector<TPanel*> kids;
  // SetAlign lays out at once otherwise. That would move the first children before their siblings
  // exist, and the starting positions that decide the stacking order would be lost.
  parent.DisableAlign();
  for (const TChild& k : c.Children) {
    auto* p = new TPanel(&parent);
    p->SetParent(&parent);
    p->SetBoundsRect(k.Bounds);
    p->SetVisible(k.Visible);
    p->SetAlign(k.Align);
    kids.push_back(p);
  }
  // The single layout of the whole set happens here, with Bounds still as the table gives them.
  parent.EnableAlign();
  for (std::size_t i = 0; i < kids.size(); ++i)
    EXPECT_EQ(kids[i]->BoundsRect(), c.Expected[i]) << c.Name << ", child " << i;
}

// Worked through for the stacking case: the alTop child at Top 0 is 20 high and gets 0 to 20, the
// one at Top 50 is 10 high and follows at 20 to 30. From the bottom, 10 and 15 high give 90 to 100
// and 75 to 90, which leaves 30 to 75 to the client.
INSTANTIATE_TEST_SUITE_P(
    Table, CoreAlign,
    ::testing::Values(
        TAlignCase{
            "client fills everything", 200, 100, {{alClient, {5, 5, 10, 10}}}, {{0, 0, 200, 100}}},
        TAlignCase{"tops stack in order of Top, bottoms from the bottom up",
                   200,
                   100,
                   {{alTop, {0, 50, 30, 60}},
                    {alTop, {0, 0, 30, 20}},
                    {alBottom, {0, 90, 30, 100}},
                    {alBottom, {0, 60, 30, 75}},
                    {alClient, {0, 0, 1, 1}}},
                   {{0, 20, 200, 30},
                    {0, 0, 200, 20},
                    {0, 90, 200, 100},
                    {0, 75, 200, 90},
                    {0, 30, 200, 75}}},
        TAlignCase{"left and right take the height between top and bottom",
                   300,
                   200,
                   {{alLeft, {40, 0, 60, 10}},
                    {alRight, {250, 0, 300, 10}},
                    {alTop, {0, 0, 10, 30}},
                    {alLeft, {0, 0, 25, 10}},
                    {alBottom, {0, 180, 10, 200}},
                    {alClient, {0, 0, 1, 1}}},
                   {{25, 30, 45, 180},
                    {250, 30, 300, 180},
                    {0, 0, 300, 30},
                    {0, 30, 25, 180},
                    {0, 180, 300, 200},
                    {45, 30, 250, 180}}},
        TAlignCase{
            "hidden controls take no space",
            200,
            100,
            {{alTop, {0, 0, 10, 20}, false}, {alTop, {0, 30, 10, 45}}, {alClient, {0, 0, 1, 1}}},
            {{0, 0, 10, 20}, {0, 0, 200, 15}, {0, 15, 200, 100}}},
        // No room left: the client control keeps its own height below the others.
        TAlignCase{"controls that do not fit keep their size",
                   100,
                   50,
                   {{alTop, {0, 0, 10, 40}}, {alTop, {0, 40, 10, 70}}, {alClient, {0, 0, 1, 1}}},
                   {{0, 0, 100, 40}, {0, 40, 100, 70}, {0, 70, 100, 71}}},
        TAlignCase{"alNone stays where it is",
                   100,
                   100,
                   {{alNone, {3, 4, 13, 24}}, {alClient, {0, 0, 1, 1}}},
                   {{3, 4, 13, 24}, {0, 0, 100, 100}}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here, and the names must stay
      // distinct after the replacement.
      std::string n = info.param.Name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(CoreAlignChanges, RelayoutOnResizeShowHideAndBorders) {
  TForm form;
  form.SetBounds(0, 0, 300, 200);
  auto* top = new TPanel(&form);
  top->SetParent(&form);
  top->SetHeight(30);
  top->SetAlign(alTop);
  auto* status = new TPanel(&form);
  status->SetParent(&form);
  status->SetHeight(20);
  status->SetAlign(alBottom);
  auto* client = new TPanel(&form);
  client->SetParent(&form);
  client->SetAlign(alClient);
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 30, 300, 180}));
  int resized = 0;
  // Attached after the first layout, so the count covers just the resize of the form that follows.
  client->OnResize = [&](TObject*) { ++resized; };
  form.SetBounds(0, 0, 400, 300);
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 30, 400, 280}));
  EXPECT_EQ(status->BoundsRect(), (TRect{0, 280, 400, 300}));
  EXPECT_EQ(resized, 1);
  top->Hide();
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 0, 400, 280}));
  top->Show();
  // The form is 300 high by now with 20 taken by the status panel, so the client runs from 50 to
  // 280.
  top->SetHeight(50);
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 50, 400, 280}));
  // A panel's bevel and border narrow the area its own aligned children share.
  client->SetBevelOuter(bvRaised);
  client->SetBorderWidth(3);
  auto* inner = new TPanel(&form);
  inner->SetParent(client);
  inner->SetAlign(alClient);
  // The client is 400 by 230. The raised bevel takes 1 and the border 3 on each side, so the inner
  // panel runs from 4 to 396 and from 4 to 226.
  EXPECT_EQ(inner->BoundsRect(), (TRect{4, 4, 396, 226}));
}

}  // namespace
}  // namespace vcl
