// The macro runner inside the test process: answers, dialogs, menu clicks by name, programs, and
// how a failing step names its line and reason.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../common/TempEnvironment.h"
#include "MacroRunner.h"
#include "MainWindow.h"
#include "vcl/ComboBox.h"
#include "vcl/Graphics.h"
#include "vcl/ListBox.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "win/Drives.h"

namespace hostide::testing {
namespace {

// Plays macro scripts against an IDE running in the test process and checks the outcome, either in
// the windows and controls the script touched or in the failure text. Play parses a script, runs
// it on a new runner and returns the failure, and the runner stays behind for a closer look. Tests
// that prepare their own dialog first play "start", then hang the dialog on the About menu item
// and call Run on that same runner. Answers to message boxes and dialogs stand in a script before
// the step that brings them up.
class MacroRunner : public ::testing::Test {
 protected:
  MacroRunner() { env.WriteSampleProject(); }
  // Plays a script; the failure, empty when every step passed.
  std::string Play(const std::string& script) {
    // The new runner is built before the assignment destroys the old one, so for a moment both
    // exist. Calling runner.reset() between two plays avoids that.
    runner = std::make_unique<TMacroRunner>(*FindHostVariant("D3"), env.Prefix());
    return runner->Run(ParseMacroScript(script)) ? "" : runner->Failure();
  }
  TTempEnvironment env;
  // Declared after env, so it is destroyed first, while the temporary environment still exists.
  std::unique_ptr<TMacroRunner> runner;
};

TEST_F(MacroRunner, AnswersQuestionsAndFillsDialogs) {
  // The answers come first because a click that opens a dialog does not return until the dialog is
  // closed; a step written after it would come too late.
  EXPECT_EQ(Play("message \"host IDE stand-in\" OK\n"
                 "click-menu \"Help|About...\"\n"
                 "dialog Open\n"
                 "  set 1152 C:\\Work\\App\\Main.pas\n"
                 "  press 1\n"
                 "end\n"
                 "click-menu-item FileOpenItem\n"
                 "expect-editor C:\\Work\\App\\Main.pas contains \"unit Main;\\n\"\n"
                 "expect-window C:\\Work\\App\\Main.pas visible\n"
                 "expect-control C:\\Work\\App\\Main.pas Editor enabled yes\n"),
            "");
  EXPECT_TRUE(runner->Windows()->Ide().FindModule("C:\\Work\\App\\Main.pas"));
}

TEST_F(MacroRunner, FailuresNameTheLineAndTheReason) {
  struct {
    const char* script;
    const char* failure;
  } cases[] = {
      {"open-file C:\\Work\\None.pas", "line 1: cannot open: File C:\\Work\\None.pas not found"},
      {"start\nclick-menu \"Help|About...\"", "line 2: unexpected message box"},
      {"message Other OK\nclick-menu \"Help|About...\"", "line 1: the message box says"},
      {"message About OK", "line 1: no message box came for this answer"},
      {"click-menu \"File|Nothing\"", "line 1: no menu item \"Nothing\""},
      {"dialog Open\n  press 1152\nend\nclick-menu \"File|Open...\"",
       "line 1: the dialog Open is still open after its steps"},
      {"expect-menu \"File|Reopen\" enabled yes", "line 1: File|Reopen is disabled"},
      {"host D4\nstart\nhost D3", "line 3: the IDE has started already"},
      {"run TLibImp.exe", "line 1: TLibImp.exe ended with exit code 1"},
  };
  for (const auto& c : cases) {
    std::string failure = Play(c.script);
    EXPECT_NE(failure.find(c.failure), std::string::npos) << c.script << "\n -> " << failure;
    runner.reset();
  }
}

// Dialog steps stand only in a dialog block, the others only outside one.
TEST_F(MacroRunner, StepsStandWhereTheirVerbAllows) {
  EXPECT_NE(Play("press 1").find("line 1: press belongs in a dialog block"), std::string::npos);
  runner.reset();  // gives the interactions back before the next runner takes them
  std::string failure = Play(
      "dialog Open\n"
      "  open-file C:\\Work\\App\\Main.pas\n"
      "end\n"
      "click-menu \"File|Open...\"\n");
  EXPECT_NE(failure.find("line 2: open-file cannot be used in a dialog block"), std::string::npos)
      << failure;
}

TEST_F(MacroRunner, RunsProgramsAndChecksFiles) {
  std::string program = win::ToWindowsPath(BinDir() / "TLibImp.exe");
  // The outer quotes make one argument of the whole command, and a doubled quote inside stands for
  // a single one. The program therefore gets its own path in quotes, followed by None.tlb, which
  // does not exist, so the step has to fail.
  EXPECT_NE(Play("run \"\"\"" + program + "\"\" C:\\Work\\None.tlb\""), "");
  EXPECT_EQ(Play("expect-file C:\\Work\\App\\App.dpr exists\n"
                 "expect-file C:\\Work\\App\\App.tlb missing\n"
                 "expect-file C:\\Work\\App\\App.dpr contains \"program App;\\n\"\n"),
            "");
}

TEST_F(MacroRunner, FillsListsCheckBoxesAndEditsOfADialog) {
  // Creates the runner and its main window, whose menu is changed below before the real script
  // runs.
  ASSERT_EQ(Play("start"), "");
  // A dialog of an add-in, shown from a menu item for this test.
  vcl::TForm form;
  // The dialog step in the script finds the form by this name, and the steps inside find the
  // controls by theirs.
  form.SetName("FrmChoice");
  // The form is given as owner and frees its controls, so nothing here deletes them.
  auto* list = new vcl::TListBox(&form);
  list->SetName("lbFiles");
  list->SetParent(&form);
  list->Items()->Add("Main.pas");
  list->Items()->Add("Tools.pas");
  auto* combo = new vcl::TComboBox(&form);
  combo->SetName("cboxKind");
  combo->SetParent(&form);
  combo->Items()->Add("Text");
  combo->Items()->Add("Binary");
  std::string picked;  // the user's pick fires the change, as a click in the list does
  combo->OnChange = [&](vcl::TObject*) { picked = combo->Text(); };
  auto* box = new vcl::TCheckBox(&form);
  box->SetName("chkbKeep");
  box->SetParent(&form);
  auto* edit = new vcl::TEdit(&form);
  edit->SetName("edComment");
  edit->SetParent(&form);
  auto* ok = new vcl::TButton(&form);
  ok->SetName("btnOk");
  ok->SetParent(&form);
  // Pressing this button ends ShowModal with mrOk, which is how the script closes the dialog.
  ok->SetModalResult(vcl::mrOk);
  vcl::TModalResult result = vcl::mrNone;
  auto* about = dynamic_cast<vcl::TMenuItem*>(
      runner->Windows()->MainWindow()->FindComponent("HelpAboutItem"));
  // Replaces the usual About box. The handler stays inside ShowModal while the script's dialog
  // steps work on the form.
  about->OnClick = [&](vcl::TObject*) { result = form.ShowModal(); };

  // Run is called directly because Play would make a new runner, and the changed menu item would
  // be lost with the old one.
  EXPECT_TRUE(
      runner->Run(ParseMacroScript("dialog FrmChoice\n"
                                   "  select lbFiles Tools.pas\n"
                                   "  select cboxKind #1\n"
                                   "  check chkbKeep on\n"
                                   "  set edComment \"Fixed it\"\n"
                                   "  focus edComment\n"
                                   "  keys End Space A\n"
                                   "  press btnOk\n"
                                   "end\n"
                                   "click-menu \"Help|About...\"\n")))
      << runner->Failure();
  EXPECT_EQ(result, vcl::mrOk);
  EXPECT_EQ(list->ItemIndex(), 1);
  // An entry can be picked by its text or by "#" and an index from 0, so #1 is the second one,
  // "Binary".
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(picked, "Binary");
  EXPECT_TRUE(box->Checked());
  // End puts the cursor behind "Fixed it", then Space and A add " a"; the letter is small because
  // no Shift was given.
  EXPECT_EQ(edit->Text(), "Fixed it a");

  // No step closes the dialog this time, yet Run has to come back with the failure and not stay in
  // ShowModal.
  EXPECT_FALSE(
      runner->Run(ParseMacroScript("dialog FrmChoice\n  select lbFiles Other.pas\nend\n"
                                   "click-menu \"Help|About...\"\n")));
  EXPECT_NE(runner->Failure().find("line 2: no entry Other.pas in lbFiles"), std::string::npos)
      << runner->Failure();
}

// click: a mouse click on a row, scrolled into view first when it lies below the visible rows, so
// that the list's own click handler sees the row; a row past the end fails the step.
TEST_F(MacroRunner, ClicksARowOfAListScrolledIntoView) {
  ASSERT_EQ(Play("start"), "");
  vcl::TForm form;
  form.SetName("FrmRows");
  form.SetBounds(0, 0, 300, 200);
  auto* list = new vcl::TListBox(&form);
  list->SetName("lbRows");
  list->SetParent(&form);
  // At 120 pixels high the list cannot show 100 rows at once. Row 2 is visible from the start, row
  // 80 only after scrolling.
  list->SetBounds(0, 0, 280, 120);
  for (int row = 0; row < 100; ++row) list->Items()->Add("row " + std::to_string(row));
  std::vector<int> clicked;
  // Notes the selected row at the moment of the click, so the selection must already be set when
  // the handler runs.
  list->OnClick = [&](vcl::TObject*) { clicked.push_back(list->ItemIndex()); };
  auto* about = dynamic_cast<vcl::TMenuItem*>(
      runner->Windows()->MainWindow()->FindComponent("HelpAboutItem"));
  about->OnClick = [&](vcl::TObject*) { form.ShowModal(); };

  // The form has no button to press, so "result OK" ends it.
  EXPECT_TRUE(
      runner->Run(ParseMacroScript("dialog FrmRows\n"
                                   "  click lbRows #2\n"
                                   "  click lbRows #80\n"
                                   "  result OK\n"
                                   "end\n"
                                   "click-menu \"Help|About...\"\n")))
      << runner->Failure();
  // One entry per click: scrolling to row 80 must not fire the handler a further time.
  EXPECT_EQ(clicked, (std::vector<int>{2, 80}));
  // The 100 rows are numbered 0 to 99, which makes #100 the first one past the end.
  EXPECT_FALSE(runner->Run(ParseMacroScript(
      "dialog FrmRows\n  click lbRows #100\nend\nclick-menu \"Help|About...\"\n")));
  EXPECT_NE(runner->Failure().find("line 2: no row #100 in lbRows"), std::string::npos)
      << runner->Failure();
}

}  // namespace
}  // namespace hostide::testing

namespace hostide::testing {
namespace {

// The picture a screenshot step wrote.
std::unique_ptr<vcl::TBitmap> Shot(const std::filesystem::path& file) {
  auto bitmap = std::make_unique<vcl::TBitmap>();
  bitmap->LoadFromFile(file);
  return bitmap;
}

// Sizes are compared first, so the loop never reads outside the second picture. After that a
// single differing pixel is enough for false.
bool Same(vcl::TBitmap& a, vcl::TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

TEST_F(MacroRunner, MenuShotsShowTheOpenMenusAndTheLogTellsEachStep) {
  std::ostringstream log;
  // Built here and not through Play, because the log has to be set before the script runs.
  runner = std::make_unique<TMacroRunner>(*FindHostVariant("D3"), env.Prefix());
  runner->SetLog(&log);
  // The main window is taken before and after the menu shot, to show that the menu leaves nothing
  // behind. The editor's picture is the one to hold against its local menu.
  ASSERT_TRUE(
      runner->Run(ParseMacroScript("open-file C:\\Work\\App\\Main.pas\n"
                                   "screenshot AppBuilder closed.png\n"
                                   "screenshot-menu \"&File\" file.png\n"
                                   "screenshot AppBuilder again.png\n"
                                   "screenshot-local-menu C:\\Work\\App\\Main.pas "
                                   "local.png\n"
                                   "screenshot C:\\Work\\App\\Main.pas editor.png\n")))
      << runner->Failure();
  auto closed = Shot(env.Prefix() / "closed.png");
  auto file = Shot(env.Prefix() / "file.png");
  auto again = Shot(env.Prefix() / "again.png");
  // The File drop-down reaches below the main window's strip: the picture grows to show it.
  EXPECT_EQ(file->Width(), closed->Width());
  // The margin of 100 pixels asks for a whole drop-down below the strip; a few extra pixels would
  // not pass.
  EXPECT_GT(file->Height(), closed->Height() + 100);
  EXPECT_TRUE(Same(*closed, *again));  // closed again after the shot
  auto local = Shot(env.Prefix() / "local.png");
  auto editor = Shot(env.Prefix() / "editor.png");
  // The local menu must show in its picture. A difference in size would count as well as one in
  // the pixels.
  EXPECT_FALSE(Same(*local, *editor));
  std::string text = log.str();
  // The log gives the arguments without the script's quotes. A screenshot step adds more text
  // after "ok", while open-file ends its line there.
  EXPECT_NE(text.find("line 3: screenshot-menu &File file.png -> ok: "), std::string::npos) << text;
  EXPECT_NE(text.find("line 1: open-file C:\\Work\\App\\Main.pas -> ok\n"), std::string::npos);

  // A menu that is not there fails the step, and the log says so.
  EXPECT_FALSE(runner->Run(ParseMacroScript("screenshot-menu \"&Nothing\" x.png\n")));
  // The second script runs on the same runner, but its lines are counted from 1 again.
  EXPECT_NE(runner->Failure().find("no menu item \"&Nothing\""), std::string::npos);
  // Reads the stream anew, since text is a copy from before this script; the new entry is added to
  // the same log.
  EXPECT_NE(log.str().find("line 1: screenshot-menu &Nothing x.png -> failed: "),
            std::string::npos);
}

}  // namespace
}  // namespace hostide::testing
