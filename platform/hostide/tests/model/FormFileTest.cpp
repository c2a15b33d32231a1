// Form files in their text form.

#include <gtest/gtest.h>

#include "hostide/FormFile.h"

namespace hostide {
namespace {

// The awkward spots are deliberate: a doubled quote in Caption, and a ")" inside 'two)' that must
// not close the list.
const char* kForm =
    "object MainForm: TMainForm\r\n"
    "  Left = 200\r\n"
    "  Top = 100\r\n"
    "  Caption = 'It''s main'\r\n"
    "  Items.Strings = (\r\n"
    "    'one'\r\n"
    "    'two)')\r\n"
    "  object Panel1: TPanel\r\n"
    "    Left = 8\r\n"
    "    object Button1: TButton\r\n"
    "      Top = 4\r\n"
    "    end\r\n"
    "  end\r\n"
    "end\r\n";

TEST(FormFile, ReadsTheObjectTreeAndWritesItBackUnchanged) {
  auto form = TFormObject::Parse(kForm);
  EXPECT_EQ(form->Name, "MainForm");
  EXPECT_EQ(form->ClassName, "TMainForm");
  EXPECT_FALSE(form->Inherited);
  EXPECT_EQ(form->GetInt("Left"), 200);
  EXPECT_EQ(form->GetInt("TOP"), 100);
  EXPECT_EQ(form->GetString("Caption"), "It's main");
  // A value that is no integer gives nullopt instead of an error. Names of properties and objects
  // are found in any case, and Find also reaches a button nested inside a panel.
  EXPECT_EQ(form->GetInt("Caption"), std::nullopt);
  ASSERT_NE(form->Find("button1"), nullptr);
  EXPECT_EQ(form->Find("Button1")->GetInt("Top"), 4);
  // All counts the form itself: MainForm, Panel1 and Button1.
  EXPECT_EQ(form->All().size(), 3u);
  EXPECT_EQ(form->Write(), kForm);
}

TEST(FormFile, ChangedValuesAreWritten) {
  auto form = TFormObject::Parse(kForm);
  form->SetInt("Top", 150);
  form->SetString("Hint", "new");
  auto again = TFormObject::Parse(form->Write());
  EXPECT_EQ(again->GetInt("Top"), 150);
  EXPECT_EQ(again->GetString("Hint"), "new");
  // Top is replaced where it stands and Hint is added: the four properties of kForm become five.
  EXPECT_EQ(again->Properties.size(), 5u);
}

// Lists and collections nest: a value runs until its last bracket closes.
TEST(FormFile, NestedValuesStayWhole) {
  const char* text =
      "object A: TA\r\n"
      "  Columns = <\r\n"
      "    item\r\n"
      "      Sub = <\r\n"
      "        item\r\n"
      "        end>\r\n"
      "    end>\r\n"
      "  Data = (\r\n"
      "    (\r\n"
      "      ')')\r\n"
      "    2)\r\n"
      "  Top = 1\r\n"
      "end\r\n";
  auto form = TFormObject::Parse(text);
  ASSERT_EQ(form->Properties.size(), 3u);
  // Inner lines lose their indentation and are joined by LF. The first "end>" closes Sub, the
  // second closes Columns.
  EXPECT_EQ(form->Properties[0].second, "<\nitem\nSub = <\nitem\nend>\nend>");
  // The quoted ")" is text: the one after it closes the inner list, and the one after 2 closes
  // Data. Finding Top afterwards shows that parsing resumed at the right line.
  EXPECT_EQ(form->Properties[1].second, "(\n(\n')')\n2)");
  EXPECT_EQ(form->GetInt("Top"), 1);
}

TEST(FormFile, InheritedForms) {
  auto form = TFormObject::Parse("inherited Form2: TForm2\n  Caption = 'Two'\nend\n");
  EXPECT_TRUE(form->Inherited);
  EXPECT_EQ(form->ClassName, "TForm2");
  // The input has bare LF, but Write ends lines with CR LF: the header has 23 characters, and the
  // 24th is the CR.
  EXPECT_EQ(form->Write().substr(0, 24), "inherited Form2: TForm2\r");
}

TEST(FormFile, BrokenFilesNameTheLine) {
  struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"", "line 1"},
      {"object A: TA\n  Left = 1\n", "line 3"},              // no end
      {"object A: TA\n  Left 1\nend\n", "line 2"},           // no "="
      {"object A: TA\n  Items = (\n    'x'\n", "line 4"},    // open list
      {"object A: TA\nend\nobject B: TB\nend\n", "line 3"},  // two roots
      {"TPF0\x06TForm1", "line 1"},                          // the binary form
  };
  for (const auto& c : cases) {
    try {
      TFormObject::Parse(c.text);
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const EFormFileError& e) {
      EXPECT_NE(e.Message().find(c.line), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
}  // namespace hostide
