// The simple controls: labels, buttons, edits, memos, check boxes, panels, images, splitters,
// speed buttons, timers, the clipboard, short-cut texts and image lists.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include "CoreTestHelpers.h"
#include "vcl/Buttons.h"
#include "vcl/Clipbrd.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"
#include "vcl/ShortCuts.h"
#include "vcl/StdCtrls.h"

namespace vcl {
namespace {

// Drives the simple controls through their properties and through simulated keys and clicks, then
// compares their state, their events and the Qt widgets behind them. The fixture gives its tests a
// fresh 300 by 200 form, and Add places controls on it. Tests that need input or focus call
// ShowAndSettle before sending any, while drawing is checked by painting a control into a bitmap
// with Render. The timer, clipboard, short-cut and image list tests stand apart from the fixture
// and build what they need themselves.
struct StdFixture : ::testing::Test {
  void SetUp() override {
    form = std::make_unique<TForm>();
    form->SetBounds(0, 0, 300, 200);
  }
  template <typename T>
  T* Add(int X, int Y) {
    // The form is both owner and parent: it frees the control, so tests keep plain pointers and
    // never delete them.
    auto* c = new T(form.get());
    c->SetParent(form.get());
    c->SetLeft(X);
    c->SetTop(Y);
    return c;
  }
  std::unique_ptr<TForm> form;
};

TEST_F(StdFixture, LabelSizesToItsTextAndItsMnemonicFocusesItsControl) {
  auto* first = Add<TEdit>(10, 10);
  auto* label = Add<TLabel>(10, 40);
  auto* second = Add<TEdit>(80, 40);
  label->SetCaption("&Name:");
  label->SetFocusControl(second);
  int shortWidth = label->Width();
  label->SetCaption("&Name of the database:");
  EXPECT_GT(label->Width(), shortWidth);
  test::ShowAndSettle(form.get());
  first->SetFocus();
  // Alt+N is sent to the first edit, but the label's "&N" claims it and passes the focus to the
  // label's focus control. The first edit must stay empty, so the key is not typed as well.
  test::TypeKey(first, Qt::Key_N, "n", Qt::AltModifier);
  EXPECT_TRUE(second->Focused());
  EXPECT_EQ(first->Text(), "");
  // A doubled ampersand stands for a literal one and a single one marks the hot key. In this text
  // the hot key is therefore C, matched without regard to case, and the "&&" creates none.
  EXPECT_EQ(StripHotkey("Save && &Close"), "Save & Close");
  EXPECT_TRUE(IsAccel(U'c', "Save && &Close"));
  EXPECT_FALSE(IsAccel(U's', "Save && &Close"));
}

TEST_F(StdFixture, ButtonsClickWhenEnabledOnly) {
  auto* button = Add<TButton>(10, 10);
  button->SetCaption("&Details >>");
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  test::ShowAndSettle(form.get());
  test::ClickAt(button, 5, 5);
  EXPECT_EQ(clicks, 1);
  button->SetEnabled(false);
  test::ClickAt(button, 5, 5);
  // Calling Click from code is held back by the disabled state just as the mouse is, so the count
  // stays at 1.
  button->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(test::WidgetOf(button)->isEnabled());
}

TEST_F(StdFixture, EditTextChangesReadOnlyPasswordAndColour) {
  auto* edit = Add<TEdit>(10, 10);
  std::vector<std::string> changes;
  edit->OnChange = [&](TObject*) { changes.push_back(edit->Text()); };
  // Setting the text by code fires OnChange too, even before the form is shown; that is the first
  // entry in changes.
  edit->SetText("abc");
  test::ShowAndSettle(form.get());
  edit->SetFocus();
  // The caret goes behind "abc", so that the typed letter is appended.
  edit->SetSelStart(3);
  test::TypeText(edit, "d");
  EXPECT_EQ(edit->Text(), "abcd");
  EXPECT_TRUE(edit->Modified());
  EXPECT_EQ(changes, (std::vector<std::string>{"abc", "abcd"}));
  // Positions count from 0: start 1 and length 2 in "abcd" select "bc".
  edit->SetSelStart(1);
  edit->SetSelLength(2);
  EXPECT_EQ(edit->SelText(), "bc");
  edit->SetReadOnly(true);
  // "bc" is still selected, so without the read-only state this key would replace it.
  test::TypeText(edit, "x");
  EXPECT_EQ(edit->Text(), "abcd");
  edit->SetPasswordChar(U'*');
  auto* line = qobject_cast<QLineEdit*>(test::WidgetOf(edit));
  EXPECT_EQ(line->echoMode(), QLineEdit::Password);
  edit->SetColor(clBtnFace);
  EXPECT_EQ(line->palette().color(QPalette::Base), QColor(192, 192, 192));
  // Settings made before the widget exists are replayed when it is made.
  TForm other;
  // An owner alone gives the edit no window. Its settings are held until SetParent below lets the
  // widget be made.
  auto* late = new TEdit(&other);
  late->SetReadOnly(true);
  late->SetPasswordChar(U'*');
  late->SetText("secret");
  late->SetParent(&other);
  auto* made = qobject_cast<QLineEdit*>(test::WidgetOf(late));
  EXPECT_TRUE(made->isReadOnly());
  EXPECT_EQ(made->echoMode(), QLineEdit::Password);
  EXPECT_EQ(made->text(), "secret");
}

TEST_F(StdFixture, MemoLinesAndTextAgreeAndEnterStaysInTheMemo) {
  auto* memo = Add<TMemo>(10, 10);
  auto* ok = Add<TButton>(10, 120);
  ok->SetDefault(true);
  int clicked = 0;
  ok->OnClick = [&](TObject*) { ++clicked; };
  memo->Lines()->Add("first");
  memo->Lines()->Add("second");
  memo->Lines()->Insert(1, "middle");
  // Each line ends with a line break, the last one included.
  EXPECT_EQ(memo->Text(), "first\r\nmiddle\r\nsecond\r\n");
  memo->Lines()->Delete(0);
  // The text is now "middle", break, "second", break. The final break does not count as a further,
  // empty line.
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Lines()->Strings(1), "second");
  test::ShowAndSettle(form.get());
  memo->SetFocus();
  // The caret position counts the characters of the text with its line breaks, in QString's units,
  // not bytes. This puts it behind the last break, on a new third line.
  memo->SetSelStart(static_cast<int>(QString::fromStdString(memo->Text()).size()));
  test::TypeText(memo, "x");
  test::TypeKey(memo, Qt::Key_Return, "\r");
  test::TypeText(memo, "y");
  // The lines are "middle", "second", "x" and "y": Return split the memo's text instead of
  // pressing the default button, which clicked confirms below.
  EXPECT_EQ(memo->Lines()->Count(), 4);
  EXPECT_EQ(memo->Lines()->Strings(3), "y");
  EXPECT_EQ(clicked, 0);
}

TEST_F(StdFixture, CheckBoxCyclesThroughThreeStatesWhenGrayedIsAllowed) {
  auto* box = Add<TCheckBox>(10, 10);
  box->SetCaption("&Save password");
  std::vector<TCheckBoxState> clicks;
  box->OnClick = [&](TObject*) { clicks.push_back(box->State()); };
  test::ShowAndSettle(form.get());
  box->SetState(cbGrayed);  // not allowed: stays unchecked, no click
  EXPECT_EQ(box->State(), cbUnchecked);
  box->SetAllowGrayed(true);
  // From unchecked, each click moves one state on: checked, grayed, and back to unchecked.
  for (int i = 0; i < 3; ++i) test::ClickAt(box, 3, 3);
  EXPECT_EQ(clicks, (std::vector<TCheckBoxState>{cbChecked, cbGrayed, cbUnchecked}));
  box->SetChecked(true);  // set by code: the click event fires too, as on the original
  EXPECT_EQ(clicks.size(), 4u);
  EXPECT_EQ(qobject_cast<QCheckBox*>(test::WidgetOf(box))->checkState(), Qt::Checked);
  // A quiet perform changes the state without the user event.
  box->PerformQuiet(CN_COMMAND, MakeWParam(0, BN_CLICKED));
  // With grayed allowed, the state after checked is grayed. The list of clicks stays at 4 entries,
  // so OnClick was not called.
  EXPECT_EQ(box->State(), cbGrayed);
  EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(StdFixture, RadioButtonsOfOneParentExcludeEachOther) {
  auto* a = Add<TRadioButton>(10, 10);
  auto* b = Add<TRadioButton>(10, 30);
  test::ShowAndSettle(form.get());
  a->SetChecked(true);
  // No group is set up: sharing the form as parent is enough for the click on b to clear a.
  test::ClickAt(b, 3, 3);
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
}

TEST_F(StdFixture, GroupBoxAndPanelGiveAlignedChildrenTheirInside) {
  auto* group = Add<TGroupBox>(0, 0);
  group->SetBounds(0, 0, 200, 100);
  group->SetCaption("Options");
  auto* inside = new TPanel(form.get());
  inside->SetParent(group);
  inside->SetAlign(alClient);
  EXPECT_GT(inside->Top(), 5);  // below the caption
  EXPECT_EQ(inside->Left(), 2);
  // The inside keeps 2 pixels from either side of the 200 wide box, so it runs from 2 to 198.
  EXPECT_EQ(inside->Left() + inside->Width(), 198);
}

TEST_F(StdFixture, SplitterResizesItsNeighbourButNotBelowTheMinimum) {
  auto* left = Add<TPanel>(0, 0);
  left->SetWidth(100);
  left->SetAlign(alLeft);
  // The splitter is placed at 100, right of the panel, before it is aligned. Left-aligned controls
  // line up by position, and the splitter resizes the neighbour on its aligned side.
  auto* splitter = Add<TSplitter>(100, 0);
  splitter->SetAlign(alLeft);
  auto* rest = Add<TPanel>(0, 0);
  rest->SetAlign(alClient);
  ASSERT_EQ(splitter->ResizeControl(), left);
  int moved = 0;
  splitter->OnMoved = [&](TObject*) { ++moved; };
  splitter->MoveBy(40);
  EXPECT_EQ(left->Width(), 140);
  EXPECT_EQ(splitter->Left(), 140);
  // The panel ends at 140 and the splitter is 3 wide, so the client area starts at 143.
  EXPECT_EQ(rest->Left(), 143);
  // 140 - 500 would give a negative width; the move is cut off at MinSize instead, and still
  // counts as a move for OnMoved.
  splitter->MoveBy(-500);
  EXPECT_EQ(left->Width(), splitter->MinSize());
  EXPECT_EQ(moved, 2);
}

// Paints a control into a new bitmap of its own size, so that pixel (0, 0) is the control's top
// left corner. The caller owns the picture, which does not follow later changes; render again
// after each change of state.
std::unique_ptr<TBitmap> Render(TControl* Control) {
  auto b = std::make_unique<TBitmap>(Control->Width(), Control->Height());
  Control->PaintTo(b->Canvas(), 0, 0);
  return b;
}

TEST_F(StdFixture, FlatSpeedButtonShowsItsFrameOnlyUnderTheMouseAndDrawsItsPicture) {
  auto* button = Add<TSpeedButton>(10, 10);
  button->SetBounds(10, 10, 24, 24);
  button->SetFlat(true);
  // The bottom-left pixel's colour is the picture's transparent colour.
  TBitmap glyph(8, 8);
  // The fill covers the bottom-left pixel too, which makes fuchsia the transparent colour; the
  // green square stays clear of that corner.
  glyph.Canvas()->Brush()->SetColor(clFuchsia);
  glyph.Canvas()->FillRect({0, 0, 8, 8});
  glyph.Canvas()->Brush()->SetColor(clGreen);
  glyph.Canvas()->FillRect({2, 2, 6, 6});
  button->SetGlyph(&glyph);
  test::ShowAndSettle(form.get());
  auto plain = Render(button);
  EXPECT_EQ(plain->Pixel(0, 0), ColorToRGB(clBtnFace));
  // The 8 by 8 picture is centred in the 24 by 24 button, so it starts at (24 - 8) / 2 = 8. The
  // green square from 2 to 6 lands on 10 to 14 and covers 12. Pixel 9 is picture pixel 1, which is
  // fuchsia and lets the button face through.
  EXPECT_EQ(plain->Pixel(12, 12), clGreen);
  EXPECT_EQ(plain->Pixel(9, 9), ColorToRGB(clBtnFace));
  // The message stands in for a real mouse move, so the test does not depend on where the pointer
  // is.
  button->Perform(CM_MOUSEENTER);
  auto hover = Render(button);
  // The frame is raised: light at the top left corner, shadow at the bottom right.
  EXPECT_EQ(hover->Pixel(0, 0), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(hover->Pixel(23, 23), ColorToRGB(clBtnShadow));
  // Grouped buttons stay down in turn.
  button->SetGroupIndex(1);
  auto* other = Add<TSpeedButton>(40, 10);
  other->SetGroupIndex(1);
  button->Click();
  EXPECT_TRUE(button->Down());
  // Both buttons share group 1 and one parent, so pressing this one releases the first.
  other->Click();
  EXPECT_TRUE(other->Down());
  EXPECT_FALSE(button->Down());
}

TEST_F(StdFixture, ImageShowsItsPictureAndSizesToIt) {
  auto* image = Add<TImage>(0, 0);
  image->SetAutoSize(true);
  TBitmap* b = image->Picture()->Bitmap();
  // The picture's own bitmap is changed in place. The image must notice this and take the new size
  // without the picture being assigned again.
  b->SetSize(10, 6);
  b->Canvas()->Brush()->SetColor(clTeal);
  b->Canvas()->FillRect({0, 0, 10, 6});
  EXPECT_EQ(image->Width(), 10);
  EXPECT_EQ(image->Height(), 6);
  EXPECT_EQ(Render(image)->Pixel(5, 3), clTeal);
}

TEST(StdTimer, FiresOnTheEventLoopWhileEnabled) {
  TTimer timer;
  timer.SetInterval(5);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  QElapsedTimer clock;
  // The timer fires only while messages are processed, so the test pumps them itself; the clock
  // ends the wait after 5 seconds if no tick comes.
  clock.start();
  while (ticks < 2 && clock.elapsed() < 5000) Application()->ProcessMessages();
  EXPECT_GE(ticks, 2);
  timer.SetEnabled(false);
  int stopped = ticks;
  // 30 ms is six intervals of 5 ms, long enough for a timer that was still running to show itself.
  clock.restart();
  while (clock.elapsed() < 30) Application()->ProcessMessages();
  EXPECT_EQ(ticks, stopped);
}

TEST(StdClipboard, TextRoundTripAndEditCopyPaste) {
  Clipboard()->SetAsText("from the clipboard");
  EXPECT_EQ(Clipboard()->AsText(), "from the clipboard");
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  TForm form;
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetText("abc");
  edit->SelectAll();
  // The whole text is selected, so pasting replaces "abc" instead of inserting beside it.
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->Text(), "from the clipboard");
  edit->SetSelStart(0);
  // The first four characters are "from"; the space after them stays in the edit.
  edit->SetSelLength(4);
  edit->CutToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), "from");
  EXPECT_EQ(edit->Text(), " the clipboard");
}

// One short cut with its text, used in both directions: the code must give exactly this text, and
// the text must give back the same code.
struct TShortCutCase {
  TShortCut Code;
  const char* Text;
};

TEST(StdShortCuts, TextsOfShortCutsBothWays) {
  const TShortCutCase cases[] = {
      {ShortCut('S', {ssCtrl}), "Ctrl+S"},
      {ShortCut(VK_INSERT, {ssShift}), "Shift+Ins"},
      {ShortCut(VK_F5, {}), "F5"},
      {ShortCut(VK_DELETE, {ssCtrl, ssShift}), "Shift+Ctrl+Del"},
      {ShortCut(VK_F12, {ssAlt}), "Alt+F12"},
      {ShortCut(VK_RETURN, {ssCtrl}), "Ctrl+Enter"},
      {ShortCut('7', {ssCtrl, ssAlt}), "Ctrl+Alt+7"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortCutToText(c.Code), c.Text);
    EXPECT_EQ(TextToShortCut(c.Text), c.Code) << c.Text;
  }
  // Reading ignores case and the order of the modifiers, while writing uses one fixed order,
  // Shift, Ctrl, Alt, as the table shows.
  EXPECT_EQ(TextToShortCut("ctrl+shift+del"), ShortCut(VK_DELETE, {ssCtrl, ssShift}));
  // A modifier without a key, or an unknown modifier, makes the whole text no short cut; nothing
  // is kept of the part that was understood.
  EXPECT_EQ(TextToShortCut("Ctrl+"), scNone);
  EXPECT_EQ(TextToShortCut("Hyper+Q"), scNone);
  EXPECT_EQ(ShortCutToText(scNone), "");
  WORD key;
  TShiftState shift;
  // The code is taken apart again into its key and its modifiers, returned through the last two
  // arguments.
  ShortCutToKey(ShortCut('K', {ssCtrl}), key, shift);
  EXPECT_EQ(key, 'K');
  EXPECT_EQ(shift, (TShiftState{ssCtrl}));
}

TEST(StdImageList, CutsStripsIntoImagesAndDrawsMasked) {
  TImageList list;
  // The image size must be set before the strip is added, since it decides the cuts: 12 / 4 gives
  // three images.
  list.SetWidth(4);
  list.SetHeight(4);
  TBitmap strip(12, 4);
  strip.Canvas()->Brush()->SetColor(clFuchsia);
  strip.Canvas()->FillRect({0, 0, 12, 4});
  strip.Canvas()->Brush()->SetColor(clRed);
  strip.Canvas()->FillRect({5, 1, 7, 3});  // in the second image
  // The result is the index of the first image added, not their number.
  EXPECT_EQ(list.AddMasked(&strip, clFuchsia), 0);
  EXPECT_EQ(list.Count(), 3);
  TBitmap target(4, 4);
  target.Canvas()->Brush()->SetColor(clWhite);
  list.Draw(target.Canvas(), 0, 0, 1);
  // The second image starts at strip x = 4, so the red square from (5, 1) to (7, 3) covers (1, 1)
  // to (3, 3) in it.
  EXPECT_EQ(target.Pixel(1, 1), clRed);
  EXPECT_EQ(target.Pixel(0, 0), clWhite);  // the mask colour is transparent
  list.Delete(0);
  EXPECT_EQ(list.Count(), 2);
  TBitmap copy;
  // Deleting the first image moved the red one from index 1 to 0, where it is fetched from here.
  list.GetBitmap(0, &copy);
  EXPECT_EQ(copy.Pixel(1, 1), clRed);
}

}  // namespace
}  // namespace vcl
