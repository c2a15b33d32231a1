// The hot-key control of the options pages: the pressed combination becomes its short-cut.

#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "ListsTestSupport.h"
#include "vcl/HotKey.h"
#include "vcl/StdCtrls.h"

using namespace vcl;
using namespace vcl::testing;

namespace {

void Press(QWidget* W, int Key, Qt::KeyboardModifiers Modifiers, const QString& Text = {}) {
  QKeyEvent press(QEvent::KeyPress, Key, Modifiers, Text);
  QCoreApplication::sendEvent(W, &press);
  QKeyEvent release(QEvent::KeyRelease, Key, Modifiers, Text);
  QCoreApplication::sendEvent(W, &release);
}

TEST(HotKey, ThePressedCombinationBecomesTheShortCutAndItsText) {
  auto form = MakeForm();
  auto* hotKey = new THotKey(form.get());
  hotKey->SetParent(form.get());
  hotKey->SetInvalidKeys({});  // every combination allowed
  auto* edit = dynamic_cast<QLineEdit*>(WidgetOf(hotKey));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text().toStdString(), "None");
  int changes = 0;
  hotKey->OnChange = [&](TObject*) { ++changes; };

  Press(edit, Qt::Key_Control, Qt::ControlModifier);  // a modifier alone changes nothing
  EXPECT_EQ(hotKey->HotKey(), scNone);
  Press(edit, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(hotKey->HotKey(), ShortCut(VK_F5, {ssCtrl, ssShift}));
  EXPECT_EQ(edit->text().toStdString(), "Shift+Ctrl+F5");
  Press(edit, Qt::Key_G, Qt::NoModifier, "g");  // letters are keys here, not typing
  EXPECT_EQ(hotKey->HotKey(), ShortCut('G', {}));
  EXPECT_EQ(edit->text().toStdString(), "G");
  EXPECT_EQ(changes, 2);

  // Alt with a letter is the control's, even where a check box has that letter as mnemonic.
  auto* box = new TCheckBox(form.get());
  box->SetParent(form.get());
  box->SetCaption("&Open");
  Press(edit, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(hotKey->HotKey(), ShortCut('O', {ssCtrl, ssAlt}));
  EXPECT_FALSE(box->Checked());

  Press(edit, Qt::Key_Backspace, Qt::NoModifier);
  EXPECT_EQ(hotKey->HotKey(), scNone);
  EXPECT_EQ(edit->text().toStdString(), "None");
  hotKey->SetHotKey(ShortCut('I', {ssCtrl}));  // by code: shown, not reported
  EXPECT_EQ(edit->text().toStdString(), "Ctrl+I");
  EXPECT_EQ(changes, 4);
}

TEST(HotKey, ARefusedCombinationGetsTheRulesModifiersOrIsIgnored) {
  auto form = MakeForm();
  auto* hotKey = new THotKey(form.get());
  hotKey->SetParent(form.get());
  auto* edit = dynamic_cast<QLineEdit*>(WidgetOf(hotKey));
  ASSERT_NE(edit, nullptr);
  int changes = 0;
  hotKey->OnChange = [&](TObject*) { ++changes; };

  // The original's defaults: no modifier and Shift alone are invalid, Alt replaces them.
  EXPECT_EQ(hotKey->InvalidKeys(), THKInvalidKeys({hcNone, hcShift}));
  Press(edit, Qt::Key_G, Qt::NoModifier, "g");
  EXPECT_EQ(hotKey->HotKey(), ShortCut('G', {ssAlt}));
  Press(edit, Qt::Key_F2, Qt::ShiftModifier);
  EXPECT_EQ(hotKey->HotKey(), ShortCut(VK_F2, {ssAlt}));
  EXPECT_EQ(edit->text().toStdString(), "Alt+F2");

  // Without replacement modifiers an invalid combination is refused outright.
  hotKey->SetModifiers({});
  hotKey->SetHotKey(ShortCut('K', {ssCtrl}));
  changes = 0;
  Press(edit, Qt::Key_G, Qt::NoModifier, "g");
  Press(edit, Qt::Key_G, Qt::ShiftModifier, "G");
  EXPECT_EQ(hotKey->HotKey(), ShortCut('K', {ssCtrl}));
  EXPECT_EQ(edit->text().toStdString(), "Ctrl+K");
  EXPECT_EQ(changes, 0);
  Press(edit, Qt::Key_G, Qt::ShiftModifier | Qt::ControlModifier, "G");
  EXPECT_EQ(hotKey->HotKey(), ShortCut('G', {ssShift, ssCtrl}));
  EXPECT_EQ(changes, 1);
}

}  // namespace
