// Robot scripts: the language's refusals, and a script playing a program's windows in order, with
// every misfit reported with its line.

#include <gtest/gtest.h>

#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Robot.h"
#include "vcl/ScriptRobot.h"
#include "vcl/StdCtrls.h"

namespace vcl {
namespace {

TEST(ScriptRobot, ParsesBlocksAndRefusesMalformedScripts) {
  const auto steps = ParseRobotScript(
      "# install\r\n"
      "dialog \"Quorvane Setup\"\r\n"
      "  set edDirectory \"C:\\Program Files\\Q \"\"x\"\"\"\r\n"
      "  press btnOk\r\n"
      "end\r\n"
      "message Completed ok\r\n");
  // The dialog block counts as one step and keeps its own steps in Block. The check stops the test
  // here if the count is wrong, because the lines below index into the list.
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].Args[0], "Quorvane Setup");
  ASSERT_EQ(steps[0].Block.size(), 2u);
  EXPECT_EQ(steps[0].Block[0].Args[1], "C:\\Program Files\\Q \"x\"");
  // Line numbers count the comment and the lines inside the block. The lower-case ok was accepted
  // as a result name.
  EXPECT_EQ(steps[1].Line, 6);

  const std::pair<const char*, const char*> bad[] = {
      {"click OK", "line 1: unknown step"},
      {"message Text", "line 1: message takes 2"},
      {"message Text Maybe", "line 1: unknown result"},
      {"press btnOk", "line 1: press stands only in a dialog block"},
      {"dialog A\nmessage B OK\nend", "line 2: message cannot stand in a dialog block"},
      {"dialog A\n  press B", "line 1: the dialog block has no \"end\""},
      {"end", "line 1: \"end\" without a block"},
      {"message \"open OK", "line 1: unclosed quote"},
  };
  for (const auto& [script, reason] : bad) {
    SCOPED_TRACE(script);
    try {
      ParseRobotScript(script);
      ADD_FAILURE() << "accepted";
    } catch (const ERobotScriptError& e) {
      EXPECT_EQ(e.Message().rfind(reason, 0), 0u) << e.Message();
    }
  }
}

// A window with a name box whose OK button refuses an empty name.
class TFrmName : public TForm {
  RTL_DECLARE_CLASS(TFrmName)
 public:
  TFrmName() {
    SetName("FrmName");
    SetCaption("Your name");
    edName = new TEdit(this);
    edName->SetName("edName");
    edName->SetParent(this);
    edName->SetText("nobody");
    auto* ok = new TButton(this);
    ok->SetName("btnOk");
    ok->SetParent(this);
    // With an empty name no modal result is set and the window stays open. That is how a script
    // can press OK and still leave the form standing.
    ok->OnClick = [this](TObject*) {
      if (!edName->Text().empty()) SetModalResult(mrOk);
    };
  }
  TEdit* edName;
};
RTL_DEFINE_CLASS(TFrmName, TForm)

TEST(ScriptRobot, PlaysWindowsInOrderAndReportsEachMisfitWithItsLine) {
  struct TCase {
    const char* script;
    const char* failure;  // empty: the script plays through
  };
  // Each script meets the same two windows: the message box "Go on?" and then the form. The first
  // script plays through; the others break at one point each. The last has no step left when the
  // form appears, so its message carries no line.
  const TCase cases[] = {
      {"message \"Go on?\" Yes\n"
       "dialog \"Your name\"\n  expect edName nobody\n  set edName Anna\n  press btnOk\nend\n",
       ""},
      {"message \"Stop?\" Yes\n", "line 1: unexpected message box \"Go on?\""},
      {"message \"Go on?\" Yes\ndialog TFrmName\n  set edName \"\"\n  press btnOk\nend\n",
       "line 2: the block left form"},
      {"message \"Go on?\" Yes\ndialog FrmName\n  expect edName somebody\nend\n",
       "line 3: edName holds \"nobody\", not \"somebody\""},
      {"message \"Go on?\" Yes\ndialog FrmName\n  press btnMissing\nend\n",
       "line 3: TFrmName has no control \"btnMissing\""},
      {"message \"Go on?\" Yes\n",
       "unexpected form \"Your name\" (TFrmName): the script has ended"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.script);
    // The robot must exist before the first window opens, since it is what answers the message box
    // and the modal form.
    TScriptRobot robot(ParseRobotScript(c.script), ::testing::TempDir());
    std::string failure;
    robot.OnFailure = [&](const std::string& reason) { failure = reason; };
    TFrmName form;
    try {
      // In a failing case the exception leaves this block at the window that did not fit, so the
      // checks after it are skipped.
      EXPECT_EQ(Application()->MessageBox("Go on?", "Test", MB_YESNO), IDYES);
      EXPECT_EQ(form.ShowModal(), mrOk);
      EXPECT_EQ(form.edName->Text(), "Anna");
    } catch (const ERobotFailure& e) {
      // The callback and the exception must give the same reason.
      EXPECT_EQ(e.Message(), failure);
    }
    EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << failure;
    if (!*c.failure) {
      // Being played through also means that no step is left waiting; a script that fails may stop
      // with steps unplayed.
      EXPECT_EQ(robot.Pending(), 0);
    }
  }
}

}  // namespace
}  // namespace vcl
