// The designed form looks as it will run: the class library's controls with their captions, items
// and alignment, its menu bar, and its non-visual components as icons with their names; in design
// mode the mouse goes to the designer and keys go nowhere.

#include <gtest/gtest.h>

#include "ComponentGlyphs.h"
#include "DesignedControls.h"
#include "DesignerWindow.h"
#include "UiFixture.h"
#include "vcl/ListView.h"
#include "vcl/Menus.h"
#include "vcl/StatusBar.h"
#include "vcl/StdCtrls.h"

namespace hostide::testing {
namespace {

// Opens a form file in the IDE, shows it in the designer window and examines the controls that
// come out. The fixture writes the unit and its form file, starts the IDE, opens the unit, shows
// the form and handles the waiting messages, so each test begins with a finished window. Tests
// look controls up by name under the designer's surface, paint some into bitmaps to compare
// pixels, and send mouse and key messages to others. Results are checked both on the control and
// on the form object held by the module.
constexpr const char* kRich = "C:\\Work\\App\\Rich.pas";

// The three channels add up to at most 765. Black (0) and pure red (255) count as dark, a middle
// grey of 128 per channel (384) does not.
bool Dark(vcl::TColor c) { return vcl::GetRValue(c) + vcl::GetGValue(c) + vcl::GetBValue(c) < 300; }

class DesignedForm : public TUiFixture {
 protected:
  DesignedForm() {
    env.WriteFile(kRich, "unit Rich;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
    // The label's width of 20 and the status bar's width of 100 at top 200 are not what the tests
    // expect on screen, so a designer that merely copied the stored bounds would fail.
    env.WriteFile("C:\\Work\\App\\Rich.dfm",
                  "object RichForm: TRichForm\r\n"
                  "  Left = 100\r\n  Top = 80\r\n  Width = 400\r\n  Height = 300\r\n"
                  "  Caption = 'Rich'\r\n  Menu = MainMenu1\r\n"
                  "  object lblFile: TLabel\r\n"
                  "    Left = 8\r\n    Top = 8\r\n    Width = 20\r\n    Height = 13\r\n"
                  "    Caption = '&File name:'\r\n  end\r\n"
                  "  object edName: TEdit\r\n"
                  "    Left = 100\r\n    Top = 8\r\n    Width = 120\r\n    Height = 21\r\n"
                  "    Text = 'x'\r\n  end\r\n"
                  "  object lvItems: TListView\r\n"
                  "    Left = 8\r\n    Top = 40\r\n    Width = 300\r\n    Height = 120\r\n"
                  "    Columns = <\r\n      item\r\n        Caption = 'Name'\r\n"
                  "        Width = 120\r\n      end\r\n      item\r\n        Caption = 'City'\r\n"
                  "        Width = 90\r\n      end>\r\n    ViewStyle = vsReport\r\n  end\r\n"
                  "  object btnGo: TButton\r\n"
                  "    Left = 8\r\n    Top = 170\r\n    Width = 75\r\n    Height = 25\r\n"
                  "    Caption = '&Go'\r\n  end\r\n"
                  "  object Status: TStatusBar\r\n"
                  "    Left = 0\r\n    Top = 200\r\n    Width = 100\r\n    Height = 19\r\n"
                  "    SimplePanel = True\r\n    SimpleText = 'Ready'\r\n  end\r\n"
                  "  object MainMenu1: TMainMenu\r\n    Left = 340\r\n    Top = 8\r\n"
                  "    object mnuFile: TMenuItem\r\n      Caption = '&File'\r\n"
                  "      object mnuExit: TMenuItem\r\n        Caption = 'E&xit'\r\n      end\r\n"
                  "    end\r\n  end\r\n"
                  "  object dlgOpen: TOpenDialog\r\n    Left = 340\r\n    Top = 60\r\n  end\r\n"
                  "end\r\n");
    StartIde();
    // The ASSERT macros return from the function, which a constructor does not allow, so a failed
    // open is only recorded here.
    EXPECT_TRUE(Services()->OpenFile(kRich));
    module = Ide().FindModule(kRich);
    designer = windows->Designer(kRich);
    windows->ShowForm(*module);
    // Handles what showing the form has queued before a test looks at the controls.
    vcl::Application()->ProcessMessages();
  }

  // Gives null both when no control has the name and when it has one of another class, so a single
  // null check in a test covers the two.
  template <typename T>
  T* Control(const std::string& name) {
    return dynamic_cast<T*>(Find(designer->Surface(), name));
  }
  // Searches depth first and returns the first match, comparing names with their case. Only
  // windowed controls can have children, so the search goes down into those alone.
  static vcl::TControl* Find(vcl::TWinControl* parent, const std::string& name) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      vcl::TControl* c = parent->Controls(i);
      if (c->Name() == name) return c;
      if (auto* inner = dynamic_cast<vcl::TWinControl*>(c))
        if (auto* found = Find(inner, name)) return found;
    }
    return nullptr;
  }
  // Paints the control at the bitmap's origin, so pixel coordinates count from the control's own
  // top left corner and not from the form's.
  static std::unique_ptr<vcl::TBitmap> Render(vcl::TControl* control) {
    auto bitmap = std::make_unique<vcl::TBitmap>(control->Width(), control->Height());
    control->PaintTo(bitmap->Canvas(), 0, 0);
    return bitmap;
  }

  // Both pointers are borrowed from the IDE and its windows; the fixture does not delete them.
  TModule* module = nullptr;
  TDesignerWindow* designer = nullptr;
};

TEST_F(DesignedForm, ControlsAreTheClassLibrarysOwnWithTheirPropertiesAndTheMenuBar) {
  ASSERT_NE(designer, nullptr);
  EXPECT_EQ(designer->Caption(), "Rich");
  auto* menu = dynamic_cast<vcl::TMainMenu*>(designer->Menu());
  ASSERT_NE(menu, nullptr);
  // Stops the test here if the count is wrong, since Items(0) below needs an entry.
  ASSERT_EQ(menu->Items()->Count(), 1);
  EXPECT_EQ(menu->Items()->Items(0)->Caption(), "&File");
  EXPECT_EQ(menu->Items()->Items(0)->Items(0)->Caption(), "E&xit");

  auto* view = Control<vcl::TListView>("lvItems");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ViewStyle(), vcl::vsReport);
  ASSERT_EQ(view->Columns()->Count(), 2);
  EXPECT_EQ(view->Columns()->Items(1)->Caption(), "City");
  EXPECT_EQ(view->Columns()->Items(0)->Width(), 120);

  // The status bar lies along the whole bottom edge, whatever its stored size.
  auto* status = Control<vcl::TStatusBar>("Status");
  ASSERT_NE(status, nullptr);
  // The surface is the area inside the window that holds the controls, so the bar is measured
  // against it and not against the designer's outer size.
  vcl::TControl* surface = designer->Surface();
  EXPECT_EQ(status->Left(), 0);
  EXPECT_EQ(status->Width(), surface->Width());
  EXPECT_EQ(status->Top() + status->Height(), surface->Height());
  EXPECT_EQ(status->SimpleText(), "Ready");

  EXPECT_EQ(Control<vcl::TEdit>("edName")->Text(), "x");
  EXPECT_EQ(Control<vcl::TButton>("btnGo")->Caption(), "&Go");
}

TEST_F(DesignedForm, ALabelFitsItsTextAndUnderlinesTheLetterAfterTheAmpersand) {
  auto* label = Control<vcl::TLabel>("lblFile");
  ASSERT_NE(label, nullptr);
  // Sized to its text without the "&", not to the stored width of 20.
  vcl::TBitmap measure(1, 1);
  // The one-pixel bitmap is only there for its canvas. Text widths depend on the font, so it takes
  // the label's before measuring.
  measure.Canvas()->Font()->Assign(label->Font());
  EXPECT_EQ(label->Width(), measure.Canvas()->TextWidth("File name:"));

  // The same label without the mnemonic differs only by the underline under the "F".
  auto plain = std::make_unique<vcl::TLabel>();
  // The same parent and bounds make the two pictures comparable pixel by pixel.
  plain->SetParent(label->Parent());
  plain->SetCaption("File name:");
  plain->SetBounds(label->Left(), label->Top(), label->Width(), label->Height());
  auto marked = Render(label);
  auto unmarked = Render(plain.get());
  ASSERT_EQ(marked->Width(), unmarked->Width());
  // The width of the "F" is the limit for the underline in the loop below.
  int letter = measure.Canvas()->TextWidth("F");
  // A row below the text that only the marked label draws on: the underline, under the "F" only.
  int underlineRows = 0;
  for (int y = 0; y < marked->Height(); ++y) {
    int plainInk = 0, markedInk = 0, markedBeyond = 0;
    for (int x = 0; x < marked->Width(); ++x) {
      plainInk += Dark(unmarked->Pixel(x, y));
      // Counts dark pixels to the right of the "F", with one pixel of slack: for a letter 6 wide,
      // x = 7 still belongs to it and x = 8 is beyond.
      if (Dark(marked->Pixel(x, y))) ++markedInk, markedBeyond += x > letter + 1;
    }
    if (plainInk == 0 && markedInk > 0) {
      ++underlineRows;
      // The underline may fall short of the letter's width by two pixels: for a letter 6 wide at
      // least 4 must be dark.
      EXPECT_GE(markedInk, letter - 2) << "row " << y;
      EXPECT_EQ(markedBeyond, 0) << "row " << y;
    }
  }
  // Zero rows would mean no underline, and two a line that is too thick.
  EXPECT_EQ(underlineRows, 1);
}

TEST_F(DesignedForm, NonVisualComponentsAreIconsWithTheirNames) {
  for (auto [name, cls] : {std::pair{"MainMenu1", "TMainMenu"}, {"dlgOpen", "TOpenDialog"}}) {
    SCOPED_TRACE(name);
    auto* icon = Control<TComponentIcon>(name);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->ComponentClass(), cls);
    EXPECT_EQ(icon->Caption(), name);
    // The icon's square sits where the form file says, the name centred under it.
    TFormObject* object = module->Form()->Find(name);
    // The control can be wider than its icon to make room for the name, so the square's left edge
    // is worked out from the centre. In a control 40 pixels wider than the icon the square starts
    // 20 pixels in.
    int iconLeft = icon->Left() + (icon->Width() - kComponentIconSize) / 2;
    EXPECT_EQ(iconLeft, object->GetInt("Left"));
    EXPECT_EQ(icon->Top(), object->GetInt("Top"));
    EXPECT_GT(icon->Height(), kComponentIconSize);

    auto picture = Render(icon);
    auto glyph = ComponentGlyph(cls);
    // The glyph is smaller than the square and centred in it, with the same margin at the left and
    // at the top.
    int offset = (kComponentIconSize - kGlyphSize) / 2;
    // Turns the icon's position on the form back into a position in the picture, which starts at
    // the control's own left edge.
    int x0 = iconLeft - icon->Left() + offset;
    int same = 0;
    for (int y = 0; y < kGlyphSize; ++y)
      for (int x = 0; x < kGlyphSize; ++x)
        same += picture->Pixel(x0 + x, offset + y) == glyph->Pixel(x, y);
    // Every glyph pixel has to match, so a shift by a single pixel already fails.
    EXPECT_EQ(same, kGlyphSize * kGlyphSize);
    int text = 0;
    // Below the square there is only the name. Counting dark pixels shows that text was drawn,
    // without depending on its exact shape.
    for (int y = kComponentIconSize; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x) text += Dark(picture->Pixel(x, y));
    EXPECT_GT(text, 10);
  }
}

TEST_F(DesignedForm, InDesignModeTheMouseDragsTheControlAndKeysGoNowhere) {
  auto* button = Control<vcl::TButton>("btnGo");
  bool clicked = false;
  // Would be called if the click reached the button as it does in a running program.
  button->OnClick = [&](vcl::TObject*) { clicked = true; };
  vcl::HWND handle = button->Handle();
  // The points are relative to the button. From (5, 5) to (21, 13) is 16 right and 8 down, so Left
  // goes from 8 to 24 and Top from 170 to 178. No mouse move is sent; the release alone gives the
  // distance.
  vcl::SendMessage(handle, vcl::WM_LBUTTONDOWN, vcl::MK_LBUTTON, vcl::MakeLParam(5, 5));
  vcl::SendMessage(handle, vcl::WM_LBUTTONUP, 0, vcl::MakeLParam(21, 13));
  EXPECT_FALSE(clicked);
  TFormObject* object = module->Form()->Find("btnGo");
  EXPECT_EQ(object->GetInt("Left"), 24);
  EXPECT_EQ(object->GetInt("Top"), 178);
  EXPECT_EQ(Control<vcl::TButton>("btnGo"), button);  // moved, not made anew
  EXPECT_EQ(button->Left(), 24);
  EXPECT_EQ(button->Top(), 178);

  auto* edit = Control<vcl::TEdit>("edName");
  // The key goes straight to the edit's own window, and the text must still be the "x" from the
  // form file.
  SendKey(edit->Handle(), 'A', U'a');
  EXPECT_EQ(edit->Text(), "x");

  // A property set through the IDE shows at once.
  ASSERT_TRUE(Ide().SetFormProperty(*module, "btnGo", "Caption", "'&Stop'"));
  // The value was given as the form file writes it, with quotes; the control has the bare string
  // and keeps the ampersand.
  EXPECT_EQ(Control<vcl::TButton>("btnGo")->Caption(), "&Stop");
}

}  // namespace
}  // namespace hostide::testing
