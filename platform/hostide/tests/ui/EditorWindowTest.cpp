// Code editor windows as add-ins find them: class and component names, the read-only panel,
// keys through the editor control's window procedure.

#include <gtest/gtest.h>

#include "EditControl.h"
#include "EditWindow.h"
#include "MainWindow.h"
#include "UiFixture.h"
#include "rtl/Strings.h"
#include "vcl/Menus.h"
#include "vcl/StatusBar.h"
#include "vcl/Windows.h"

namespace hostide::testing {
namespace {

// Looks at code editor windows from outside, as an add-in does: it finds them by class and
// component name, reads their status panels and sends keys to the editor control's window handle.
// The fixture starts the IDE, and Open loads a file and returns its window. Type and SendKey then
// feed keys in, and the tests compare the module's text buffer with what the keys should have
// done.
class EditorWindow : public TUiFixture {
 protected:
  EditorWindow() { StartIde(); }

  // A function that returns a value cannot use the ASSERT macros, so a failed open is recorded and
  // the tests check the returned window where they need to.
  TEditWindow* Open(const std::string& file) {
    EXPECT_TRUE(Services()->OpenFile(file)) << Ide().LastError();
    return windows->EditWindow(file);
  }
  // Finds the panel by its item ID and not by its position. A missing bar or panel gives a marker
  // text, because an empty string already stands for a file that can be written.
  static std::string ReadOnlyPanel(vcl::TCustomForm* window) {
    auto* bar = dynamic_cast<vcl::TStatusBar*>(FindByClass(window, "TStatusbar"));
    auto* panel = bar ? dynamic_cast<vcl::TStatusPanel*>(bar->Panels()->FindItemID(2)) : nullptr;
    return panel ? panel->Text() : "<no panel 2>";
  }
  static void Type(vcl::TWinControl* control, const std::string& text) {
    // A key message carries the virtual key, which for a letter is its capital, and the character
    // as typed: "a" is sent as key 'A' with character 'a'. This holds for letters and digits;
    // punctuation has other key codes. The cast to unsigned char keeps toupper defined for
    // negative chars.
    for (char c : text)
      SendKey(control->Handle(),
              static_cast<vcl::WORD>(std::toupper(static_cast<unsigned char>(c))),
              static_cast<unsigned char>(c));
  }
};

TEST_F(EditorWindow, MakeUpAsAddInsFindIt) {
  TEditWindow* window = Open(kTools);
  ASSERT_NE(window, nullptr);
  // Found as the add-in finds it: among the screen's forms, by class name without case.
  vcl::TCustomForm* found = nullptr;
  // The loop does not stop at a match, so the last form of this class wins and has to be the
  // window just opened.
  for (int i = 0; i < vcl::Screen()->FormCount(); ++i)
    if (rtl::SameText(vcl::Screen()->Forms(i)->ClassName(), "TEDITWINDOW"))
      found = vcl::Screen()->Forms(i);
  EXPECT_EQ(found, window);
  EXPECT_EQ(window->Owner(), vcl::Application());
  auto* editor = dynamic_cast<vcl::TWinControl*>(FindByClass(window, "TEditControl"));
  ASSERT_NE(editor, nullptr);
  EXPECT_NE(editor->Handle(), nullptr);
  auto* menu = dynamic_cast<vcl::TPopupMenu*>(window->FindComponent("EditorLocalMenu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->ClassName(), "TPopupMenu");
  EXPECT_GT(menu->Items()->Count(), 0);
  EXPECT_EQ(ReadOnlyPanel(window), "");
  EXPECT_EQ(window->Caption(), kTools);
}

TEST_F(EditorWindow, AReadOnlyFileShowsItAndTypingChangesNothing) {
  // Set before the file is opened, so the window has to show the state from the start.
  env.SetReadOnly(kTools, true);
  TEditWindow* window = Open(kTools);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ReadOnlyPanel(window), "Read Only");
  TModule* module = Ide().FindModule(kTools);
  // A copy of the text, since the buffer itself is what the keys might change.
  std::string before = module->Buffer().Text();
  Type(window->Editor(), "abc");
  SendKey(window->Editor()->Handle(), vcl::VK_RETURN, U'\r');
  // Delete produces no character, so it is sent with 0; it would remove text without typing
  // anything.
  SendKey(window->Editor()->Handle(), vcl::VK_DELETE, 0);
  EXPECT_EQ(module->Buffer().Text(), before);

  // Checked out: writable on disk, taken up again by the IDE.
  env.SetReadOnly(kTools, false);
  ASSERT_TRUE(Services()->ReloadFile(kTools));
  EXPECT_EQ(ReadOnlyPanel(window), "");
  Type(window->Editor(), "abc");
  // The letters land in front of the old text, so the cursor is still at the start after the
  // refused keys and the reload.
  EXPECT_EQ(module->Buffer().Text(), "abc" + before);
  auto* bar = window->StatusBar();
  EXPECT_EQ(dynamic_cast<vcl::TStatusPanel*>(bar->Panels()->FindItemID(1))->Text(), "Modified");
}

TEST_F(EditorWindow, AHookedWindowProcedureSeesKeysBeforeTheEditor) {
  TEditWindow* window = Open(kTools);
  vcl::HWND editor = window->Editor()->Handle();
  std::vector<vcl::WORD> seen;
  // Subclassing as the add-in's editor hook does: the key-down notification comes first, and
  // answering it with 1 stops the key.
  vcl::WNDPROC previous;
  // The variable is declared beforehand because the lambda refers to it. It is captured by
  // reference, so the hook sees the value that this assignment stores.
  previous = vcl::SetWindowProc(
      editor, [&](vcl::HWND wnd, vcl::UINT msg, vcl::WPARAM wp, vcl::LPARAM lp) -> vcl::LRESULT {
        if (msg == vcl::CN_KEYDOWN) {
          seen.push_back(static_cast<vcl::WORD>(wp));
          // Returns without calling the previous procedure, so the "x" is recorded but never
          // typed. The test is for the capital because wp holds the virtual key.
          if (wp == 'X') return 1;
        }
        return vcl::CallWindowProc(previous, wnd, msg, wp, lp);
      });
  Type(window->Editor(), "axb");
  // The hook refers to local variables, so it has to be removed before the test returns.
  vcl::SetWindowProc(editor, previous);
  EXPECT_EQ(seen, (std::vector<vcl::WORD>{'A', 'X', 'B'}));
  EXPECT_EQ(Ide().FindModule(kTools)->Buffer().Line(1), "abunit Tools;");
}

TEST_F(EditorWindow, TwoKeyCommandsMarkABlock) {
  TEditWindow* window = Open(kTools);
  vcl::HWND editor = window->Editor()->Handle();
  TEditBuffer& buffer = Ide().FindModule(kTools)->Buffer();
  // Columns count from 0 and lines from 1: in "unit Tools;" the "T" is at column 5, and the end
  // mark at column 10 stands just behind the "s".
  buffer.SetCursor({5, 1});
  // Ctrl+K arrives with control character 11, K being the eleventh letter. The second key follows
  // without Ctrl.
  SendKey(editor, 'K', 11, {vcl::ssCtrl});
  SendKey(editor, 'B', U'b');
  buffer.SetCursor({10, 1});
  SendKey(editor, 'K', 11, {vcl::ssCtrl});
  SendKey(editor, 'K', U'k');
  EXPECT_EQ(buffer.BlockText(), "Tools");
  // The B and K that complete the commands must not end up in the text.
  EXPECT_EQ(buffer.Line(1), "unit Tools;");
}

TEST_F(EditorWindow, ClosingTheWindowClosesTheFile) {
  TEditWindow* window = Open(kTools);
  window->Close();
  // Carries out the pending release of the closed window before the lookups below. The window
  // pointer is not used after this.
  vcl::FreeReleasedForms();
  EXPECT_FALSE(Services()->IsFileOpen(kTools));
  EXPECT_EQ(windows->EditWindow(kTools), nullptr);
  auto* reopen =
      dynamic_cast<vcl::TMenuItem*>(windows->MainWindow()->FindComponent("FileClosedFilesItem"));
  ASSERT_EQ(reopen->Count(), 1);
  EXPECT_EQ(reopen->Items(0)->Caption(), kTools);
  // Clicking the entry has to open the file again from the caption's path.
  reopen->Items(0)->Click();
  EXPECT_TRUE(Services()->IsFileOpen(kTools));
}

}  // namespace
}  // namespace hostide::testing
