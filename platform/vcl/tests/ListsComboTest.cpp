// The combo box: pick-only and editable styles, entries with objects, the edit field's selection,
// and the drop-down event that fills the list.

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>

#include "ListsTestSupport.h"
#include "vcl/ComboBox.h"

using namespace vcl;
using namespace vcl::testing;

namespace {

// Gives each test a fresh form with a combo box on it and counts the OnChange events, so a test
// can tell the user's changes, which raise the event, from those made by code, which do not. Tests
// act through the control or through its Qt widget and check that the other side agrees.
class ComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    combo = new TComboBox(form.get());
    combo->SetParent(form.get());
    combo->OnChange = [this](TObject*) { ++changes; };
  }
  QComboBox* Widget() const { return dynamic_cast<QComboBox*>(WidgetOf(combo)); }
  // Events are delivered directly, so their effect is complete on return. Text is what an edit
  // field inserts; a key such as Down needs none.
  void Press(QWidget* W, int Key, const QString& Text = {}) {
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(W, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(W, &release);
  }

  std::unique_ptr<TForm> form = MakeForm();
  TComboBox* combo = nullptr;
  int changes = 0;
};

TEST_F(ComboBoxTest, APickOnlyListShowsTheChosenEntryAndReportsTheUsersChoice) {
  combo->SetStyle(csDropDownList);
  rtl::TObject first, second;
  combo->Items()->AddObject("Ctrl+G", &first);
  combo->Items()->AddObject("Ctrl+I", &second);
  combo->Items()->Add("Ctrl+O");
  combo->SetItemIndex(1);  // by code: no event
  EXPECT_EQ(combo->Text(), "Ctrl+I");
  EXPECT_EQ(Widget()->currentText().toStdString(), "Ctrl+I");
  EXPECT_EQ(combo->Items()->Objects(combo->ItemIndex()), &second);
  EXPECT_EQ(changes, 0);

  Press(Widget(), Qt::Key_Down);  // the user moves to the next entry
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "Ctrl+O");
  EXPECT_EQ(changes, 1);

  // Matching ignores case, and Text then gives the entry's own spelling. A text without a match
  // clears the choice, since a pick-only box cannot show foreign text.
  combo->SetText("ctrl+g");  // a text picks its entry
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Text(), "Ctrl+G");
  combo->SetText("nothing like it");
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");

  combo->SetItemIndex(2);
  combo->Items()->Delete(2);  // the shown entry goes: nothing shows
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(Widget()->count(), 2);
  // Still the one change made with the Down key: setting texts, setting the index and deleting the
  // shown entry raised no event.
  EXPECT_EQ(changes, 1);
}

TEST_F(ComboBoxTest, AnEditableBoxTakesTypingAndKeepsItsSelection) {
  combo->SetStyle(csDropDown);
  combo->Items()->Add("Pascal");
  combo->Items()->Add("C++");
  combo->SetItemIndex(0);
  QLineEdit* edit = Widget()->lineEdit();
  ASSERT_NE(edit, nullptr);

  // Position 6 is the end of "Pascal", so the typed letter is appended.
  edit->setCursorPosition(6);
  Press(edit, Qt::Key_S, "s");
  EXPECT_EQ(combo->Text(), "Pascals");
  EXPECT_EQ(combo->ItemIndex(), -1);  // typed text is no entry's
  EXPECT_EQ(changes, 1);

  // Positions count from zero: start 1 and length 3 in "Pascals" give "asc".
  combo->SetSelStart(1);
  combo->SetSelLength(3);
  EXPECT_EQ(edit->selectedText().toStdString(), "asc");
  EXPECT_EQ(combo->SelText(), "asc");
  edit->setSelection(0, 2);  // the user selects: read back
  EXPECT_EQ(combo->SelStart(), 0);
  EXPECT_EQ(combo->SelLength(), 2);

  combo->SetText("Basic");  // by code: no event
  EXPECT_EQ(edit->text().toStdString(), "Basic");
  EXPECT_EQ(changes, 1);
}

TEST_F(ComboBoxTest, TheDropDownEventFillsTheListBeforeItShows) {
  combo->SetStyle(csDropDownList);
  int dropDowns = 0;
  combo->OnDropDown = [&](TObject*) {
    ++dropDowns;
    // The list is emptied first because the event comes with each drop-down and would otherwise
    // add the entries again.
    combo->Items()->Clear();
    for (const char* s : {"C:\\VSS", "D:\\Data\\VSS"}) combo->Items()->Add(s);
  };
  form->Show();
  combo->SetDroppedDown(true);
  EXPECT_EQ(dropDowns, 1);
  EXPECT_TRUE(combo->DroppedDown());
  // The entries have already reached the widget when SetDroppedDown returns.
  EXPECT_EQ(Widget()->count(), 2);
  EXPECT_EQ(Widget()->itemText(1).toStdString(), "D:\\Data\\VSS");
  combo->SetDroppedDown(false);
  EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(ComboBoxTest, SortedEntriesAndTheWidgetMadeLater) {
  // Without owner or parent, the box holds its entries, order, style and index itself. As a local
  // it is destroyed before the fixture's form.
  auto late = std::make_unique<TComboBox>();
  late->SetSorted(true);
  for (const char* s : {"pas", "DFM", "cpp"}) late->Items()->Add(s);
  late->SetStyle(csDropDownList);
  // Sorting ignores case, so DFM stands between cpp and pas, at index 1. Asking for the index
  // avoids relying on the order of adding.
  late->SetItemIndex(late->Items()->IndexOf("DFM"));
  // With a parent the widget can be made, and it must take over all the state set so far.
  late->SetParent(form.get());
  auto* w = dynamic_cast<QComboBox*>(WidgetOf(late.get()));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(late->Items()->CommaText(), "cpp,DFM,pas");
  EXPECT_EQ(w->count(), 3);
  EXPECT_EQ(w->currentText().toStdString(), "DFM");
  EXPECT_FALSE(w->isEditable());
}

}  // namespace
