// The hot-key control of the options pages: the pressed combination becomes its short-cut.

#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "ListsTestSupport.h"
#include "vcl/HotKey.h"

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

  Press(edit, Qt::Key_Backspace, Qt::NoModifier);
  EXPECT_EQ(hotKey->HotKey(), scNone);
  EXPECT_EQ(edit->text().toStdString(), "None");
  hotKey->SetHotKey(ShortCut('I', {ssCtrl}));  // by code: shown, not reported
  EXPECT_EQ(edit->text().toStdString(), "Ctrl+I");
  EXPECT_EQ(changes, 3);
}

}  // namespace
