// The verbs of macro scripts: one row each in MacroVerbs(), with the runner's handler for it.

#include "MacroRunner.h"

#include "vcl/Interaction.h"  // Dialogs.h needs it first

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "DesignerWindow.h"
#include "EditControl.h"
#include "EditWindow.h"
#include "MainWindow.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/ComboBox.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/ListBox.h"
#include "vcl/Menus.h"
#include "vcl/Messages.h"
#include "vcl/Robot.h"
#include "vcl/ShortCuts.h"
#include "vcl/Snapshot.h"
#include "vcl/StatusBar.h"
#include "vcl/StdCtrls.h"
#include "vcl/TreeView.h"
#include "vcl/Windows.h"
#include "win/Drives.h"
#include "win/EnvironmentVariables.h"
#include "win/Files.h"
#include "win/Process.h"

namespace hostide {

// Plays the steps of a macro script against the hosted IDE. A table ties each verb's argument
// counts and help text to a handler for ordinary steps, a handler for steps inside a dialog block,
// or both, and the script parser looks verbs up in the same table. Handlers read their arguments
// from the step, act through windows_ and Ide(), and pump messages where the effect must settle
// first. They report trouble through Check and Fail, and the code after a Check uses the tested
// pointer, so a failed one must not return. Dialog answers are queued before the step that opens
// the dialog.
const std::vector<TMacroVerb>& MacroVerbs() {
  using R = TMacroRunner;
  constexpr bool kWithoutIde = true;
  // A row holds the name, the least and greatest number of arguments (-1: no upper limit), whether
  // a block of steps follows, the help text, then the handler outside a dialog, the handler inside
  // one, and whether the verb may run before the IDE starts. A null handler means the verb has no
  // use in that place: "set" works only in a dialog block, "open-project" only outside. The vector
  // is static because FindMacroVerb hands out pointers to its elements.
  static const std::vector<TMacroVerb> verbs{
      {{"host", 1, 1, false, "host D3|D4|B4: the IDE to play (before the IDE starts)"},
       &R::Host,
       nullptr,
       kWithoutIde},
      {{"hold-key", 1, 1, false, "hold-key Shift: keep a key down while the IDE starts"},
       &R::HoldOrReleaseKey,
       nullptr,
       kWithoutIde},
      {{"release-key", 1, 1, false, "release-key Shift"},
       &R::HoldOrReleaseKey,
       nullptr,
       kWithoutIde},
      {{"start", 0, 0, false, "start the IDE and load its version control (else done at once)"},
       &R::Start},
      {{"open-project", 1, 1, false, "open-project <file>"}, &R::OpenProject},
      {{"close-project", 0, 0, false, "close-project"}, &R::CloseProject},
      {{"open-file", 1, 1, false, "open-file <file>: opens the file in an editor window"},
       &R::OpenFile},
      {{"close-file", 1, 1, false, "close-file <file>"}, &R::CloseFile},
      {{"save-file", 1, 1, false, "save-file <file>"}, &R::SaveFile},
      {{"add-to-project", 1, 1, false, "add-to-project <file>"}, &R::AddToProject},
      {{"remove-from-project", 1, 1, false, "remove-from-project <file>"}, &R::RemoveFromProject},
      {{"activate-editor", 1, 1, false,
        "activate-editor <file>: its editor window comes to the front with the focus in the text"},
       &R::ActivateEditor},
      {{"show-designer", 1, 1, false, "show-designer <file>: the designer of a unit's form"},
       &R::ShowDesigner},
      {{"move-form", 3, 3, false, "move-form <file> <top> <left>: drags the designed form"},
       &R::MoveForm},
      {{"move-control", 4, 4, false, "move-control <file> <name> <top> <left>"}, &R::MoveControl},
      {{"set-property", 4, 4, false, "set-property <file> <component> <property> <value>"},
       &R::SetProperty},
      {{"cursor", 3, 3, false, "cursor <file> <line> <column>: places the editor's cursor"},
       &R::Cursor},
      {{"keys", 1, -1, false, "keys <key>...: key strokes to the focused control (Ctrl+K, Enter)"},
       &R::Keys,
       &R::DialogKeys},
      {{"type", 1, 1, false, "type <text>: characters to the focused control"}, &R::Type},
      {{"click-menu", 1, 1, false, "click-menu <Caption|Caption>: opens the menus and clicks"},
       &R::ClickMenu},
      {{"click-menu-item", 1, 1, false, "click-menu-item <component name>"}, &R::ClickMenuItem},
      {{"click-local-menu", 2, 2, false,
        "click-local-menu <file> <Caption|Caption>: the editor's local menu"},
       &R::ClickLocalMenu},
      {{"message", 2, 2, false,
        "message <text> <Yes|No|OK|Cancel|...>: answers the next message box, which must contain "
        "the text"},
       &R::QueueAnswer,
       nullptr,
       kWithoutIde},
      {{"dialog", 1, 1, true, "dialog <form class or caption>: what to do in the next dialog"},
       &R::QueueAnswer,
       nullptr,
       kWithoutIde},
      {{"set", 2, 2, false, "set <control name or id> <text>  (in a dialog block)"},
       nullptr,
       &R::DialogSet},
      {{"check", 2, 2, false, "check <control> on|off  (in a dialog block)"},
       nullptr,
       &R::DialogCheck},
      {{"press", 1, 1, false, "press <button name or id>  (in a dialog block)"},
       nullptr,
       &R::DialogPress},
      {{"focus", 1, 1, false,
        "focus <control>: gives it the focus, as a click does (in a dialog block)"},
       nullptr,
       &R::DialogFocus},
      {{"select", 2, 2, false,
        "select <list or combo box> <entry text or #index>  (in a dialog block)"},
       nullptr,
       &R::DialogSelect},
      {{"click", 1, 2, false,
        "click <control> [#row]: a mouse click on the control, or on a row of a list box "
        "(scrolled into view first)  (in a dialog block)"},
       nullptr,
       &R::DialogClick},
      {{"result", 1, 1, false, "result <OK|Cancel|Yes|No>: closes the dialog (in a dialog block)"},
       nullptr,
       &R::DialogResult},
      {{"expect-window", 2, 3, false,
        "expect-window <class or name> visible|hidden|caption [text]"},
       &R::ExpectWindow},
      {{"program-window", 2, 3, false,
        "program-window <title beginning> count <n>|minimized yes|no|minimize|close: another "
        "program's top-level windows (waits up to 20 s for the count)"},
       &R::ProgramWindow},
      {{"expect-control", 4, 4, false,
        "expect-control <form> <control> text|enabled|visible|checked <value>"},
       &R::ExpectControl,
       &R::DialogExpectControl},
      {{"expect-editor", 3, 3, false,
        "expect-editor <file> text|contains|readonly|modified|block <value> (block: \"<line> "
        "<column> <line> <column>\" from its start to after its end, or none)"},
       &R::ExpectEditor},
      {{"expect-status", 3, 3, false, "expect-status <file> <panel id> <text>"}, &R::ExpectStatus},
      {{"expect-menu", 3, 3, false,
        "expect-menu <Caption|Caption> enabled|checked|visible|exists|caption|shortcut|index "
        "<value>"},
       &R::ExpectMenu},
      {{"expect-local-menu", 4, 4, false,
        "expect-local-menu <file> <Caption|Caption> enabled|checked|visible|exists|caption "
        "<value>: the editor's local menu as it pops up"},
       &R::ExpectLocalMenu},
      {{"show-hint", 2, 4, false,
        "show-hint <window> <control> [<x> <y> | #<status panel id>]: the pointer rests there (at "
        "the control's middle by default) and the application shows its hint; it stays until the "
        "next step that is no screenshot or expect-hint"},
       &R::ShowHintAt,
       &R::DialogShowHint},
      {{"expect-hint", 1, 1, false, "expect-hint <text>: the hint shown (\"\": none is shown)"},
       &R::ExpectHint,
       &R::DialogExpectHint},
      {{"expect-file", 2, 3, false, "expect-file <file> exists|missing|contains [text]"},
       &R::ExpectFile,
       nullptr,
       kWithoutIde},
      {{"expect-project", 1, 1, false, "expect-project <file or \"\">"}, &R::ExpectProject},
      {{"expect-vcs", 2, 2, false,
        "expect-vcs id|menu-name|verb-count <value>: the version-control client's answers"},
       &R::ExpectVcs},
      {{"run", 1, 1, false, "run <command line>: starts a program and waits for it"},
       &R::RunProgram,
       nullptr,
       kWithoutIde},
      {{"set-environment", 1, 2, false,
        "set-environment <name> [value]: sets (without a value: removes) a variable of the IDE's "
        "environment, which the programs it starts inherit"},
       &R::SetEnvironment,
       nullptr,
       kWithoutIde},
      {{"screenshot", 2, 2, false,
        "screenshot <window class, name or file> <png file>: the window with its frame and any "
        "open menu"},
       &R::Screenshot,
       &R::DialogScreenshot},
      {{"screenshot-menu", 2, 2, false,
        "screenshot-menu <Caption|Caption> <png file>: the main window with that menu dropped "
        "down (and its sub-menus along the path), closed again afterwards"},
       &R::ScreenshotMenu},
      {{"screenshot-local-menu", 2, 3, false,
        "screenshot-local-menu <file> <png file> [Caption|Caption]: the editor window with its "
        "local menu open (and the sub-menus along the path)"},
       &R::ScreenshotLocalMenu},
      {{"wait", 1, 1, false, "wait <ms>: lets the IDE run"}, &R::Wait},
      {{"unload-vcs", 0, 0, false,
        "unload-vcs: releases the version-control client and unloads its library, the windows "
        "stay open"},
       &R::UnloadVcs},
      {{"exit", 0, 0, false, "exit: closes the IDE"}, &R::Exit, nullptr, kWithoutIde},
  };
  return verbs;
}

// Linear search by exact, case-sensitive name; null for an unknown verb. The pointer stays valid
// for the rest of the program, as the table is built once and is const.
const TMacroVerb* FindMacroVerb(std::string_view name) {
  for (const auto& verb : MacroVerbs())
    if (name == verb.Syntax.Name) return &verb;
  return nullptr;
}

std::vector<TMacroStep> ParseMacroScript(std::string_view text) {
  // The parser gets a lookup function instead of the table, so it needs only the syntax half of a
  // row and knows nothing of handlers. A null result tells it that the verb is unknown.
  return ParseMacroScript(text, [](std::string_view name) -> const TMacroSyntax* {
    const TMacroVerb* verb = FindMacroVerb(name);
    return verb ? &verb->Syntax : nullptr;
  });
}

namespace {

// "\n" in a script value stands for a line break of the editor (CR LF); "\\" for a backslash
// is not needed since Windows paths never end in "\n".
std::string Unescape(const std::string& value) {
  // Every occurrence of the two characters is replaced, so "a\nb" in the script becomes a, CR, LF,
  // b. Failure messages quote the argument before this step to stay on one line.
  return rtl::StringReplace(value, "\\n", "\r\n", rtl::rfReplaceAll);
}

// Reads a script's boolean, ignoring case. Any other word raises an error with the script's line
// number, so a misspelt value cannot pass for "no".
bool YesNo(const TMacroStep& step, const std::string& value) {
  if (rtl::SameText(value, "yes") || rtl::SameText(value, "true") || rtl::SameText(value, "on"))
    return true;
  if (rtl::SameText(value, "no") || rtl::SameText(value, "false") || rtl::SameText(value, "off"))
    return false;
  throw EMacroError("line " + std::to_string(step.Line) + ": '" + value +
                    "' is neither yes nor no");
}

// Depth-first search of a component tree by name.
vcl::TComponent* FindNamed(vcl::TComponent* root, const std::string& name) {
  if (rtl::SameText(root->Name(), name)) return root;
  // The first match in component order wins, and the root itself is a candidate, so a form can be
  // found by its own name.
  for (int i = 0; i < root->ComponentCount(); ++i)
    if (auto* found = FindNamed(root->Components(i), name)) return found;
  return nullptr;
}

// A control of a dialog by its component name or its control id.
vcl::TControl* DialogControl(vcl::TCustomForm* form, const std::string& nameOrId) {
  int id = 0;
  // A number is taken as a control id and nothing else: "12" is never tried as a component name.
  // FindControl then leads from the window handle back to the control object.
  if (rtl::TryStrToInt(nameOrId, id)) {
    vcl::HWND item = vcl::GetDlgItem(form->Handle(), id);
    return item ? vcl::FindControl(item) : nullptr;
  }
  // The cast turns a component that is no control, such as a menu, into null, so callers have one
  // case to test for both "not found" and "not a control".
  return dynamic_cast<vcl::TControl*>(FindNamed(form, nameOrId));
}

// A click as the window system delivers it: an exception of the handler goes to the application's
// exception event, as from any window procedure.
void ClickAsUser(vcl::TMenuItem* item) {
  // Nothing thrown by the click handler leaves this function. A caller that wants the step to fail
  // because of it has to ask afterwards, as ClickMenuPath does with ThrowDeferred.
  try {
    item->Click();
  } catch (...) {
    vcl::Application()->HandleException(item);
  }
}

// Depth-first search of a menu tree by component name: items an add-in inserted may have no owner.
vcl::TMenuItem* FindMenuNamed(vcl::TMenuItem* root, const std::string& name) {
  if (rtl::SameText(root->Name(), name)) return root;
  // Goes through the menu's items, not through Components(), so items without an owner are reached
  // too. The first match in menu order is returned.
  for (int i = 0; i < root->Count(); ++i)
    if (auto* found = FindMenuNamed(root->Items(i), name)) return found;
  return nullptr;
}

// Searches one level of a menu only; callers walk down a path by calling it once for each part.
// Returns null if no caption matches, and the first item if several do.
vcl::TMenuItem* FindCaption(vcl::TMenuItem* parent, const std::string& caption) {
  for (int i = 0; i < parent->Count(); ++i) {
    vcl::TMenuItem* item = parent->Items(i);
    // The hot-key mark is removed on both sides, so "File" and "&File" in a script both find an
    // item captioned "&File". Case does not matter.
    if (rtl::SameText(vcl::StripHotkey(item->Caption()), vcl::StripHotkey(caption)) ||
        rtl::SameText(item->Caption(), caption))
      return item;
  }
  return nullptr;
}

// Splits a menu path at its bars: for "File|Open" the first bar is at 4, giving "File", and the
// search goes on at 5, where no bar is left, giving "Open". An empty path yields one empty part,
// not an empty list, so a caller for whom the path is optional must test for that first.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t bar = path.find('|', start);
    parts.push_back(path.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

// Works out the character that goes with a key stroke, or 0 if the stroke produces none. SendKey
// gets both, since a control may react to the key, to the character, or to both.
char32_t CharOfKey(vcl::WORD key, vcl::TShiftState shift) {
  // Alt is tested before everything else, so Alt+K gives no character, whatever other shift keys
  // are down.
  if (shift.Contains(vcl::ssAlt)) return 0;
  if (key >= 'A' && key <= 'Z') {
    // Ctrl with a letter gives a control character: for Ctrl+K, 75 - 65 + 1 = 11. This has to come
    // before the Shift test, so Ctrl+Shift+K gives 11 as well. Without Ctrl, K alone gives 75 - 65
    // + 97 = 107, a small k, and Shift+K stays 75.
    if (shift.Contains(vcl::ssCtrl)) return key - 'A' + 1;  // the control character
    return shift.Contains(vcl::ssShift) ? key : key - 'A' + 'a';
  }
  // Past the letters, Ctrl leaves no character: Ctrl+Enter and Ctrl+1 reach the control as keys
  // alone.
  if (shift.Contains(vcl::ssCtrl)) return 0;
  if (key >= '0' && key <= '9') return key;
  switch (key) {
    case vcl::VK_SPACE:
      return U' ';
    case vcl::VK_RETURN:
      return U'\r';
    case vcl::VK_TAB:
      return U'\t';
    case vcl::VK_BACK:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

// ---- Before the IDE starts ---------------------------------------------------------------------

void TMacroRunner::Host(const TMacroStep& step) {
  // windows_ exists from the start of the IDE until Exit resets it, so it serves as the test for a
  // running IDE. The host must be chosen before that.
  Check(!windows_, step, "the IDE has started already");
  host_ = FindHostVariant(step.Arg(0));
  Check(host_ != nullptr, step, "unknown host '" + step.Arg(0) + "'");
}

// Serves both hold-key and release-key and tells them apart by the command's name. Only the key of
// the parsed stroke counts; shift keys written with it are ignored.
void TMacroRunner::HoldOrReleaseKey(const TMacroStep& step) {
  bool hold = step.Command == "hold-key";
  vcl::WORD key = ParseKeyStroke(step.Arg(0)).Key;
  // Erasing first keeps a key in the list at most once: holding Shift twice leaves one entry, and
  // one release-key removes it. Releasing a key that was not held changes nothing in the list.
  std::erase(heldKeys_, key);
  if (hold) heldKeys_.push_back(key);
  vcl::TKeyboardState state{};
  vcl::GetKeyboardState(state);
  // In the Windows keyboard state the high bit of a key's byte, 0x80, means that the key is down.
  // The state is read first and written back whole, so the other keys keep theirs.
  state[key] = hold ? 0x80 : 0;
  vcl::SetKeyboardState(state);
}

// Serves both "message" and "dialog". The step is only stored here, at the end of the queue, so it
// must stand in the script before the step that brings up the box or dialog.
void TMacroRunner::QueueAnswer(const TMacroStep& step) { answers_.push_back(step); }

void TMacroRunner::Exit(const TMacroStep&) {
  // Shutdown runs while the windows object is still alive; only then is it destroyed. Before the
  // IDE has started windows_ is null and the step does nothing, which is why the verb needs no
  // IDE.
  if (windows_) windows_->Shutdown();
  windows_.reset();
}

void TMacroRunner::UnloadVcs(const TMacroStep&) {
  Ide().ReleaseVersionControl();
  // Messages already waiting in the queue are handled within this step, so the next one meets the
  // IDE as it is without the client.
  vcl::Application()->ProcessMessages();
}

void TMacroRunner::RunProgram(const TMacroStep& step) {
  auto process = win::TProcess::Create(step.Arg(0));
  Check(process != nullptr, step,
        "cannot run " + step.Arg(0) + ": " + win::SysErrorMessage(win::GetLastError()));
  // The program gets 60000 ms, one minute. The exit code is read only once the wait has succeeded,
  // and any code but 0 fails the step.
  Check(process->Wait(60000) == win::WAIT_OBJECT_0, step, step.Arg(0) + " did not end");
  Check(process->ExitCode() == 0, step,
        step.Arg(0) + " ended with exit code " + std::to_string(process->ExitCode()));
}

void TMacroRunner::SetEnvironment(const TMacroStep& step) {
  // An absent argument and an empty one differ: "set-environment X" passes no value, which removes
  // the variable, while a second argument of "" passes an empty string.
  std::optional<std::string> value;
  if (step.Args.size() > 1) value = step.Arg(1);
  Check(win::SetEnvironmentVariable(step.Arg(0), value), step,
        "cannot set " + step.Arg(0) + ": " + win::SysErrorMessage(win::GetLastError()));
}

void TMacroRunner::ExpectFile(const TMacroStep& step) {
  // The state words are compared exactly, in lower case. The optional third argument is read for
  // "contains" only.
  std::string file = File(step, 0);
  const std::string& what = step.Arg(1);
  if (what == "exists") return Check(win::FileExists(file), step, file + " does not exist");
  if (what == "missing") return Check(!win::FileExists(file), step, file + " exists");
  if (what == "contains") {
    // A file that cannot be read gives no text and fails in the same way as one without the wanted
    // words. The search text is unescaped, so a "\n" in it matches CR LF in the file and not a
    // lone LF.
    auto text = win::ReadFileText(file);
    return Check(text && text->find(Unescape(step.Arg(2))) != std::string::npos, step,
                 file + " does not contain \"" + step.Arg(2) + "\"");
  }
  Fail(step, "unknown file state '" + what + "'");
}

// ---- Projects and files ------------------------------------------------------------------------

void TMacroRunner::Start(const TMacroStep&) {}  // the IDE has started for the step

void TMacroRunner::OpenProject(const TMacroStep& step) {
  CheckIde(Ide().OpenProject(File(step, 0)), step, "cannot open project");
}

void TMacroRunner::CloseProject(const TMacroStep& step) {
  CheckIde(Ide().CloseProject(), step, "cannot close the project");
}

void TMacroRunner::OpenFile(const TMacroStep& step) {
  CheckIde(Ide().OpenFile(File(step, 0)) != nullptr, step, "cannot open");
}

void TMacroRunner::CloseFile(const TMacroStep& step) {
  CheckIde(Ide().CloseFile(File(step, 0)), step, "cannot close");
}

void TMacroRunner::SaveFile(const TMacroStep& step) {
  CheckIde(Ide().SaveFile(File(step, 0)), step, "cannot save");
}

void TMacroRunner::AddToProject(const TMacroStep& step) {
  CheckIde(Ide().AddToProject(File(step, 0)), step, "cannot add");
}

void TMacroRunner::RemoveFromProject(const TMacroStep& step) {
  CheckIde(Ide().RemoveFromProject(File(step, 0)), step, "cannot remove");
}

void TMacroRunner::ExpectProject(const TMacroStep& step) {
  // An empty argument is compared as it stands and does not go through File(), so expect-project
  // "" matches an empty project name.
  std::string expected = step.Arg(0).empty() ? "" : File(step, 0);
  Check(rtl::SameFileName(Ide().ProjectName(), expected), step,
        "the project is \"" + Ide().ProjectName() + "\"");
}

// ---- Editors and designers ---------------------------------------------------------------------

void TMacroRunner::ActivateEditor(const TMacroStep& step) {
  TModule& module = Module(step, File(step, 0));
  // The source has to be shown first, since the window is then looked up by the module's file
  // name.
  windows_->ShowSource(module);
  TEditWindow* window = windows_->EditWindow(module.FileName());
  Check(window != nullptr, step, "no editor window");
  // The activation a click on the window makes, seen by every hook of the thread.
  vcl::SendMessage(window->Handle(), vcl::WM_ACTIVATE, vcl::MakeWParam(vcl::WA_ACTIVE, 0), 0);
  // Remembers the editor's own handle, not that of its window. SendMessage returns after the
  // activation has been handled, so whatever the activation does to the focus has happened by now.
  keyTarget_ = window->Editor()->Handle();
  vcl::Application()->ProcessMessages();
}

void TMacroRunner::ShowDesigner(const TMacroStep& step) {
  TModule& module = Module(step, File(step, 0));
  // ShowForm comes before the lookup because the designer's window is used right after it. A
  // module without a form ends the step here.
  Check(windows_->ShowForm(module), step, module.FileName() + " has no form");
  TDesignerWindow* designer = windows_->Designer(module.FileName());
  vcl::SendMessage(designer->Handle(), vcl::WM_ACTIVATE, vcl::MakeWParam(vcl::WA_ACTIVE, 0), 0);
  vcl::Application()->ProcessMessages();
}

void TMacroRunner::MoveForm(const TMacroStep& step) {
  TModule& module = Module(step, File(step, 0));
  Check(module.Form() != nullptr, step, module.FileName() + " has no form");
  // The script gives top before left, while SetBounds wants left first: "move-form Unit1.pas 100
  // 50" becomes SetBounds(50, 100, ...).
  int top = step.IntArg(1), left = step.IntArg(2);
  // With an open designer its window is moved and keeps its size, so the move takes the same way
  // as the user's drag. Without one, the IDE is asked to move the form of the module.
  if (TDesignerWindow* designer = windows_->Designer(module.FileName()))
    designer->SetBounds(left, top, designer->Width(), designer->Height());  // a drag
  else
    Ide().MoveForm(module, top, left);
  vcl::Application()->ProcessMessages();
}

void TMacroRunner::MoveControl(const TMacroStep& step) {
  TModule& module = Module(step, File(step, 0));
  // Unlike SetProperty, this step does not test the outcome. A script that wants to know whether
  // the control moved has to check that in a later step.
  Ide().MoveComponent(module, step.Arg(1), step.IntArg(2), step.IntArg(3));  // locked: no move
}

void TMacroRunner::SetProperty(const TMacroStep& step) {
  TModule& module = Module(step, File(step, 0));
  CheckIde(Ide().SetFormProperty(module, step.Arg(1), step.Arg(2), step.Arg(3)), step,
           "cannot set the property");
}

void TMacroRunner::Cursor(const TMacroStep& step) {
  TModule& module = Module(step, File(step, 0));
  // Lines and columns count from 1 in scripts, but the buffer's character index counts from 0 and
  // comes first in the position. "cursor Unit1.pas 3 5" thus becomes {4, 3}. ExpectEditor adds the
  // 1 again when it reports a block.
  module.Buffer().SetCursor(
      {static_cast<int16_t>(step.IntArg(2) - 1), static_cast<int32_t>(step.IntArg(1))});
}

// ---- Keys and menus ----------------------------------------------------------------------------

void TMacroRunner::Keys(const TMacroStep& step) {
  for (const auto& spec : step.Args) {
    // Each argument is one complete stroke with its own shift keys, so "keys Ctrl+K B" sends
    // Ctrl+K and then a plain B.
    TKeyStroke stroke = ParseKeyStroke(spec);
    SendKey(step, stroke.Key, stroke.Shift, CharOfKey(stroke.Key, stroke.Shift));
  }
}

void TMacroRunner::Type(const TMacroStep& step) {
  const std::string& text = step.Arg(0);
  for (size_t i = 0; i < text.size();) {
    // The text is decoded one code point at a time and i moves on by the bytes that one took, so a
    // letter of several bytes is sent as one character.
    rtl::TUtf8Char ch = rtl::DecodeUtf8(text, i);
    i += ch.length;
    vcl::WORD key = 0;
    vcl::TShiftState shift;
    if (ch.code >= 'a' && ch.code <= 'z')
      key = static_cast<vcl::WORD>(ch.code - 'a' + 'A');
    else if (ch.code >= 'A' && ch.code <= 'Z')
      key = static_cast<vcl::WORD>(ch.code), shift = {vcl::ssShift};
    else if (ch.code >= '0' && ch.code <= '9')
      key = static_cast<vcl::WORD>(ch.code);
    else if (ch.code == ' ')
      key = vcl::VK_SPACE;
    else if (ch.code == '\n')
      key = vcl::VK_RETURN, ch.code = U'\r';
    else
      key = vcl::VK_OEM_PERIOD;  // some punctuation key: the character is what counts
    // Key and character travel together: "a" goes out as key 65 with character 97, "A" as key 65
    // with Shift and character 65. A line feed becomes Enter with a carriage return, the same pair
    // that CharOfKey gives for Enter.
    SendKey(step, key, shift, ch.code);
  }
}

void TMacroRunner::ClickMenuPath(const TMacroStep& step, vcl::TMenuItem* root,
                                 const std::string& path) {
  vcl::TMenuItem* item = root;
  for (const auto& part : SplitPath(path)) {
    // The next part is looked up only after its parent has been clicked, because a menu's click
    // handler may add, enable or hide items as it opens. For "File|Open", File is clicked first
    // and Open is then sought and tested among the items as they are now. The root is never
    // clicked itself.
    vcl::TMenuItem* next = FindCaption(item, part);
    Check(next != nullptr, step, "no menu item \"" + part + "\" in " + path);
    Check(next->Visible(), step, "\"" + part + "\" is not visible");
    Check(next->Enabled(), step, "\"" + part + "\" is disabled");
    item = next;
    ClickAsUser(item);  // opening a menu is a click on its item, clicking the last runs it
    // ClickAsUser lets no exception out, so this is asked after every click. Otherwise the walk
    // would go on to the next part after a failed handler.
    ThrowDeferred();
  }
  vcl::Application()->ProcessMessages();
}

void TMacroRunner::ClickMenu(const TMacroStep& step) {
  ClickMenuPath(step, windows_->MainWindow()->MainMenu()->Items(), step.Arg(0));
}

void TMacroRunner::ClickMenuItem(const TMacroStep& step) {
  // The name leads straight to the item at any depth, so the menus above it have to be worked out
  // backwards from its parents.
  auto* item = FindMenuNamed(windows_->MainWindow()->MainMenu()->Items(), step.Arg(0));
  Check(item != nullptr, step, "no menu item named " + step.Arg(0));
  std::vector<vcl::TMenuItem*> chain;
  // Climbs from the item's parent and stops below the root, the one item without a parent. Each
  // menu is inserted at the front, so the outermost comes first: for an item in Reopen under File
  // the chain is File, Reopen.
  for (auto* p = item->Parent(); p && p->Parent(); p = p->Parent()) chain.insert(chain.begin(), p);
  for (auto* p : chain) ClickAsUser(p);  // opening each menu on the way
  // Tested after the menus above have been opened, since their handlers may enable or disable the
  // item.
  Check(item->Enabled(), step, step.Arg(0) + " is disabled");
  ClickAsUser(item);
  vcl::Application()->ProcessMessages();
}

void TMacroRunner::ClickLocalMenu(const TMacroStep& step) {
  TEditWindow* window = windows_->EditWindow(File(step, 0));
  Check(window != nullptr, step, "no editor window for " + step.Arg(0));
  vcl::TPopupMenu* menu = window->LocalMenu();
  // The menu is not popped up here, so its OnPopup handler is called by hand to bring the items up
  // to date. The popup component is set before that, because a handler may ask which editor the
  // menu is for.
  menu->SetPopupComponent(window->Editor());
  if (menu->OnPopup) menu->OnPopup(menu);
  ClickMenuPath(step, menu->Items(), step.Arg(1));
}

// ---- Checks ------------------------------------------------------------------------------------

void TMacroRunner::ExpectMenu(const TMacroStep& step) {
  ExpectMenuItem(step, windows_->MainWindow()->MainMenu()->Items(), step.Arg(0), step.Arg(1),
                 step.Arg(2));
}

void TMacroRunner::ExpectLocalMenu(const TMacroStep& step) {
  TEditWindow* window = windows_->EditWindow(File(step, 0));
  Check(window != nullptr, step, "no editor window for " + step.Arg(0));
  vcl::TPopupMenu* menu = window->LocalMenu();
  // The same preparation as in ClickLocalMenu, in the same order: the handler may need the popup
  // component.
  menu->SetPopupComponent(window->Editor());
  if (menu->OnPopup) menu->OnPopup(menu);  // what the menu shows is settled as it pops up
  ExpectMenuItem(step, menu->Items(), step.Arg(1), step.Arg(2), step.Arg(3));
}

void TMacroRunner::ExpectMenuItem(const TMacroStep& step, vcl::TMenuItem* root,
                                  const std::string& path, const std::string& what,
                                  const std::string& value) {
  vcl::TMenuItem* item = root;
  // Nothing is clicked on the way, so main-menu items are judged in the state they have at this
  // moment. Once a part is missing, item stays null through the remaining parts.
  for (const auto& part : SplitPath(path)) item = item ? FindCaption(item, part) : nullptr;
  // Has to come before the null check: with "exists no" a missing item is the wanted result. A
  // path broken at any level counts as missing.
  if (what == "exists")
    return Check((item != nullptr) == YesNo(step, value), step,
                 path + (item ? " exists" : " does not exist"));
  Check(item != nullptr, step, "no menu " + path);
  if (what == "enabled")
    return Check(item->Enabled() == YesNo(step, value), step,
                 path + (item->Enabled() ? " is enabled" : " is disabled"));
  if (what == "checked")
    return Check(item->Checked() == YesNo(step, value), step,
                 path + (item->Checked() ? " is checked" : " is not checked"));
  // An exact comparison, including case and the hot-key mark: an item found as "File" may have to
  // be given as "&File" here.
  if (what == "caption")
    return Check(item->Caption() == value, step, "the caption is \"" + item->Caption() + "\"");
  if (what == "shortcut") {
    const std::string text = vcl::ShortCutToText(item->ShortCut());
    return Check(text == value, step, "the shortcut is \"" + text + "\"");
  }
  if (what == "index") {
    // Compared as text, so the script must write the number plainly: "3" matches, "03" does not.
    const std::string index = std::to_string(item->MenuIndex());
    return Check(index == value, step, path + " is at position " + index);
  }
  if (what == "visible")
    return Check(item->Visible() == YesNo(step, value), step,
                 path + (item->Visible() ? " is visible" : " is hidden"));
  Fail(step, "unknown menu state '" + what + "'");
}

void TMacroRunner::ExpectVcs(const TMacroStep& step) {
  ota::TIVCSClient* client = Ide().VcsClient();
  Check(client != nullptr, step, "no version-control client is loaded");
  // The answers are all turned into text, so one comparison at the end serves every kind. An
  // unknown word has to end the step in the last branch, before the empty text could be compared.
  const std::string& what = step.Arg(0);
  std::string actual;
  if (what == "id")
    actual = client->GetIDString();
  else if (what == "menu-name")
    actual = client->GetMenuName();
  else if (what == "verb-count")
    actual = std::to_string(client->GetVerbCount());
  else
    Fail(step, "unknown client answer '" + what + "'");
  Check(actual == step.Arg(1), step, "the client's " + what + " is \"" + actual + "\"");
}

void TMacroRunner::ExpectWindow(const TMacroStep& step) {
  vcl::TCustomForm* form = FindWindow(step.Arg(0));
  const std::string& what = step.Arg(1);
  // A window that does not exist counts as hidden, so this case stands before the null check that
  // the other states need.
  if (what == "hidden") return Check(!form || !form->Visible(), step, step.Arg(0) + " is visible");
  Check(form != nullptr, step, "no window " + step.Arg(0));
  if (what == "visible") return Check(form->Visible(), step, step.Arg(0) + " is hidden");
  if (what == "caption")
    return Check(form->Caption() == step.Arg(2), step,
                 "the caption is \"" + form->Caption() + "\"");
  Fail(step, "unknown window state '" + what + "'");
}

// Other programs' windows, as the environment's window table lists them.
void TMacroRunner::ProgramWindow(const TMacroStep& step) {
  const std::string& title = step.Arg(0);
  const std::string& what = step.Arg(1);
  // Takes a fresh list at each call, which the waiting loop below depends on.
  auto windows = [&] {
    std::vector<vcl::HWND> found;
    vcl::EnumWindows([&](vcl::HWND h) {
      // rfind with position 0 tests whether the title begins with the text: it looks at the start
      // only, so "Notes" matches "Notes - a.txt" but not "My Notes". Handles that vcl::IsWindow
      // accepts are left out. The callback returns true to keep the enumeration going to the end.
      if (!vcl::IsWindow(h) && vcl::GetWindowText(h).rfind(title, 0) == 0) found.push_back(h);
      return true;
    });
    return found;
  };
  if (what == "count") {
    // A program started by a command may still be coming up, or going away.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::size_t count = windows().size();
    // Stops as soon as the count is right and otherwise looks again every 50 ms, handling the
    // IDE's messages in between so that it stays responsive. A negative number turns into a huge
    // unsigned one that no count reaches, so such a step runs the full time and fails.
    while (count != static_cast<std::size_t>(step.IntArg(2)) &&
           std::chrono::steady_clock::now() < until) {
      vcl::Application()->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      count = windows().size();
    }
    return Check(count == static_cast<std::size_t>(step.IntArg(2)), step,
                 std::to_string(count) + " windows of other programs begin with \"" + title + "\"");
  }
  // The other actions look once, without waiting, and concern the first window found. A script
  // that has just started a program should wait with "count" first.
  const std::vector<vcl::HWND> found = windows();
  Check(!found.empty(), step, "no window of another program begins with \"" + title + "\"");
  if (what == "minimized")
    return Check(vcl::IsIconic(found.front()) == YesNo(step, step.Arg(2)), step,
                 title + (vcl::IsIconic(found.front()) ? " is" : " is not") + " minimized");
  if (what == "minimize")
    return Check(vcl::ShowWindow(found.front(), vcl::SW_SHOWMINIMIZED), step,
                 "the program of " + title + " did not answer");
  // The message is only posted, so the step ends before the window has gone. A following "count"
  // step can wait for that.
  if (what == "close")
    return Check(vcl::PostMessage(found.front(), vcl::WM_CLOSE, 0, 0), step,
                 "the program of " + title + " did not answer");
  Fail(step, "unknown program window action '" + what + "'");
}

void TMacroRunner::ExpectControl(const TMacroStep& step) {
  vcl::TCustomForm* form = FindWindow(step.Arg(0));
  Check(form != nullptr, step, "no window " + step.Arg(0));
  // Finds the control by component name only; control ids are accepted in dialog blocks, through
  // DialogControl.
  auto* control = dynamic_cast<vcl::TControl*>(FindNamed(form, step.Arg(1)));
  Check(control != nullptr, step, "no control " + step.Arg(1) + " on " + step.Arg(0));
  const std::string& what = step.Arg(2);
  const std::string& value = step.Arg(3);
  if (what == "text")
    return Check(control->Text() == value, step, "the text is \"" + control->Text() + "\"");
  if (what == "enabled")
    return Check(control->Enabled() == YesNo(step, value), step,
                 step.Arg(1) + (control->Enabled() ? " is enabled" : " is disabled"));
  if (what == "visible")
    return Check(control->Visible() == YesNo(step, value), step,
                 step.Arg(1) + (control->Visible() ? " is visible" : " is hidden"));
  if (what == "checked") {
    auto* box = dynamic_cast<vcl::TCheckBox*>(control);
    // Only "checked" depends on the kind of control; the other states are read through the common
    // base class.
    Check(box != nullptr, step, step.Arg(1) + " is no check box");
    return Check(box->Checked() == YesNo(step, value), step,
                 step.Arg(1) + (box->Checked() ? " is checked" : " is not checked"));
  }
  Fail(step, "unknown control state '" + what + "'");
}

void TMacroRunner::ExpectEditor(const TMacroStep& step) {
  TModule& module = Module(step, File(step, 0));
  const TEditBuffer& b = module.Buffer();
  const std::string& what = step.Arg(1);
  // Line breaks are unescaped here once for all states, so "text" and "contains" compare with the
  // CR LF that Unescape produces.
  std::string value = Unescape(step.Arg(2));
  if (what == "text") return Check(b.Text() == value, step, "the text is \"" + b.Text() + "\"");
  if (what == "contains")
    return Check(b.Text().find(value) != std::string::npos, step,
                 "the text does not contain \"" + step.Arg(2) + "\"");
  if (what == "readonly")
    return Check(b.ReadOnly() == YesNo(step, value), step,
                 b.ReadOnly() ? "the editor is read-only" : "the editor is writable");
  if (what == "modified")
    return Check(b.Modified() == YesNo(step, value), step,
                 b.Modified() ? "the buffer is modified" : "the buffer is unchanged");
  if (what == "block") {
    const auto place = [](ota::TCharPos pos) {
      return std::to_string(pos.Line) + " " + std::to_string(pos.CharIndex + 1);
    };
    const std::string block =
        b.BlockVisible() ? place(b.BlockStart()) + " " + place(b.BlockAfter()) : "none";
    return Check(block == value, step, "the block is \"" + block + "\"");
  }
  Fail(step, "unknown editor state '" + what + "'");
}

void TMacroRunner::ExpectStatus(const TMacroStep& step) {
  TEditWindow* window = windows_->EditWindow(File(step, 0));
  Check(window != nullptr, step, "no editor window for " + step.Arg(0));
  auto* panel =
      dynamic_cast<vcl::TStatusPanel*>(window->StatusBar()->Panels()->FindItemID(step.IntArg(1)));
  // The panel is found by its item id, which need not be its position in the bar. A missing id
  // passes through the cast as null and ends up here.
  Check(panel != nullptr, step, "no status panel " + step.Arg(1));
  Check(panel->Text() == step.Arg(2), step, "the panel shows \"" + panel->Text() + "\"");
}

// ---- Hints -------------------------------------------------------------------------------------

void TMacroRunner::ShowHintAt(const TMacroStep& step) {
  vcl::TCustomForm* form = FindWindow(step.Arg(0));
  Check(form != nullptr, step, "no window " + step.Arg(0));
  auto* control = dynamic_cast<vcl::TControl*>(FindNamed(form, step.Arg(1)));
  Check(control != nullptr, step, "no control " + step.Arg(1) + " on " + step.Arg(0));
  // Without further arguments the pointer rests at the middle of the control. The point is in the
  // control's client coordinates in every branch and is converted to the screen once, below.
  vcl::TPoint at{control->Width() / 2, control->Height() / 2};
  // The number of arguments picks the meaning: three name a status panel as #id, four give x and
  // y.
  if (step.Args.size() == 3) {
    auto* bar = dynamic_cast<vcl::TStatusBar*>(control);
    const std::string& id = step.Arg(2);
    Check(bar && id.size() > 1 && id[0] == '#', step, "a status bar and #<panel id> expected");
    // Text that is no number becomes -1 and is then looked up like any other id.
    auto* panel = bar->Panels()->FindItemID(rtl::StrToIntDef(id.substr(1), -1));
    Check(panel != nullptr, step, "no status panel " + id);
    // PanelRect takes the position in the bar, not the id, so the panel's index is asked for. A
    // rectangle from 100 to 180 across and 2 to 20 down gives the point (140, 11).
    vcl::TRect r = bar->PanelRect(panel->Index());
    at = {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  } else if (step.Args.size() == 4) {
    at = {step.IntArg(2), step.IntArg(3)};
  }
  vcl::Application()->ActivateHint(control->ClientToScreen(at));
  vcl::Application()->ProcessMessages();
  // Marks the hint as one that CancelShownHint has to take down later.
  hintShown_ = true;
}

void TMacroRunner::ExpectHint(const TMacroStep& step) {
  vcl::THintWindow* hint = vcl::Application()->HintWindow();
  // A hint window may exist and be hidden; that counts as no hint, and text stays empty, which
  // matches an expected "".
  const bool shown = hint && hint->Visible();
  // Any line break of the hint (CR LF, CR or LF) is written "\n" in the script.
  std::string text;
  if (shown)
    for (std::size_t i = 0, n = hint->Caption().size(); i < n; ++i) {
      const char c = hint->Caption()[i];
      // Skips the CR of a CR LF pair so that the LF alone writes the break: a, CR, LF, b gives
      // a\nb with a single \n. A CR or LF standing alone is written by the next line.
      if (c == '\r' && i + 1 < n && hint->Caption()[i + 1] == '\n') continue;
      text += c == '\r' || c == '\n' ? std::string("\\n") : std::string(1, c);
    }
  // Here the hint is turned into the script's notation, so the argument is compared as written,
  // without Unescape.
  Check(text == step.Arg(0), step,
        shown ? "the hint says \"" + text + "\"" : std::string("no hint is shown"));
}

// The dialog passed in is not used: the step names its window itself, so the ordinary handler does
// the work.
void TMacroRunner::DialogShowHint(const TMacroStep& step, vcl::TCustomForm*) { ShowHintAt(step); }

void TMacroRunner::DialogExpectHint(const TMacroStep& step, vcl::TCustomForm*) { ExpectHint(step); }

void TMacroRunner::CancelShownHint(const TMacroStep& step) {
  // Checking and photographing the hint must not remove it. The prefix test covers "screenshot",
  // "screenshot-menu" and "screenshot-local-menu". A second show-hint is no exception, so the old
  // hint is cancelled there too.
  if (!hintShown_ || step.Command == "expect-hint" || step.Command.starts_with("screenshot"))
    return;
  vcl::Application()->CancelHint();
  hintShown_ = false;
}

// ---- Screenshots -------------------------------------------------------------------------------

void TMacroRunner::SaveScreenshot(const TMacroStep& step, vcl::TCustomForm* form,
                                  const std::string& file) {
  std::filesystem::path path = file;
  // Relative names go below the screenshot folder; an absolute path is used as it is.
  if (path.is_relative()) path = screenshotFolder_ / path;
  std::error_code ec;
  // The error code keeps this from throwing, and it is not looked at: if the folder cannot be
  // made, saving the bitmap fails below with the full path in the message.
  std::filesystem::create_directories(path.parent_path(), ec);
  // Lets pending paint messages run, so the picture shows the result of the steps before.
  vcl::Application()->ProcessMessages();
  vcl::TBitmap bitmap;
  vcl::SnapshotWindow(form, bitmap);
  shotNote_ = ": " + path.string() + " (" + std::to_string(bitmap.Width()) + "x" +
              std::to_string(bitmap.Height()) + ")";
  // Turns a library exception into a failure of this step, so the report names the step as well as
  // the path.
  try {
    bitmap.SaveToFile(path);
  } catch (const rtl::Exception& e) {
    Fail(step, "cannot save the screenshot " + path.string() + ": " + e.Message());
  }
  Check(std::filesystem::exists(path), step, "no screenshot was written to " + path.string());
}

void TMacroRunner::SaveMenuScreenshot(const TMacroStep& step, vcl::TCustomForm* form,
                                      vcl::TMenuItem* root, const std::string& path,
                                      const std::string& file) {
  // Closes the menus when the function is left, also when a check fails halfway down the path. It
  // is declared before the first menu opens, and the picture is taken while it is still alive.
  struct TCloseMenus {
    ~TCloseMenus() { vcl::CloseMenus(); }
  } closeMenus;
  vcl::TMenuItem* item = root;
  // An empty path means that no further menu is to be opened. It needs its own case, because
  // SplitPath would return one empty part and the search for that caption would fail.
  for (const auto& part : path.empty() ? std::vector<std::string>{} : SplitPath(path)) {
    vcl::TMenuItem* next = FindCaption(item, part);
    Check(next != nullptr, step, "no menu item \"" + part + "\" in " + path);
    // Every part is dropped down, the last one included, where ClickMenuPath would run the last.
    // Each part must therefore be an item that can open a menu.
    Check(next->DropDown(), step, "the menu \"" + part + "\" did not open");
    ThrowDeferred();
    item = next;
  }
  SaveScreenshot(step, form, file);
}

void TMacroRunner::Screenshot(const TMacroStep& step) {
  vcl::TCustomForm* form = FindWindow(step.Arg(0));
  Check(form != nullptr, step, "no window " + step.Arg(0));
  SaveScreenshot(step, form, step.Arg(1));
}

void TMacroRunner::ScreenshotMenu(const TMacroStep& step) {
  TAppBuilder* main = windows_->MainWindow();
  // The main window is both the owner of the menu and the form in the picture.
  SaveMenuScreenshot(step, main, main->MainMenu()->Items(), step.Arg(0), step.Arg(1));
}

void TMacroRunner::ScreenshotLocalMenu(const TMacroStep& step) {
  TEditWindow* window = windows_->EditWindow(File(step, 0));
  Check(window != nullptr, step, "no editor window for " + step.Arg(0));
  vcl::TPopupMenu* menu = window->LocalMenu();
  menu->SetPopupComponent(window->Editor());
  // Where a right click in the text would open it.
  vcl::TPoint origin = window->Editor()->ClientToScreen({0, 0});
  // A real popup, unlike in ClickLocalMenu, since the menu has to be on the screen. The place is a
  // third of the editor's width in and 60 pixels down: with a width of 600, 200 pixels to the
  // right of its corner.
  menu->Popup(origin.X + window->Editor()->Width() / 3, origin.Y + 60);
  vcl::Application()->ProcessMessages();
  // Popup has to return while the menu is still open, since the picture is taken after it; this
  // makes sure that it is.
  Check(menu->Showing(), step, "the local menu did not open");
  // The menu path is the optional last argument and stands after the picture's file. Left out,
  // only the local menu itself is shown.
  SaveMenuScreenshot(step, window, menu->Items(), step.Args.size() > 2 ? step.Arg(2) : "",
                     step.Arg(1));
}

void TMacroRunner::Wait(const TMacroStep& step) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.IntArg(0));
  // The test comes last, so even "wait 0" handles the waiting messages once. The short sleep keeps
  // the loop from using a whole processor while timers and messages still get their turn every few
  // milliseconds.
  do {
    vcl::Application()->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < until);
}

// ---- In a dialog block -------------------------------------------------------------------------

void TMacroRunner::DialogSet(const TMacroStep& step, vcl::TCustomForm* form) {
  vcl::TControl* target = DialogControl(form, step.Arg(0));
  Check(target != nullptr, step, "no control " + step.Arg(0) + " in the dialog");
  // The text is replaced as a whole and no key strokes are sent. Use "focus" and "keys" where a
  // control's reaction to typing matters.
  target->SetText(step.Arg(1));
}

void TMacroRunner::DialogFocus(const TMacroStep& step, vcl::TCustomForm* form) {
  // Only windowed controls can hold the focus, so a control without a window of its own fails the
  // cast and gets the same message as one that is disabled or hidden.
  auto* control = dynamic_cast<vcl::TWinControl*>(DialogControl(form, step.Arg(0)));
  Check(control != nullptr && control->CanFocus(), step, step.Arg(0) + " cannot take the focus");
  control->SetFocus();
  vcl::Application()->ProcessMessages();
}

void TMacroRunner::DialogKeys(const TMacroStep& step, vcl::TCustomForm* form) {
  // The active control is read once, so all strokes of this step go to it. If a stroke such as Tab
  // moves the focus, the strokes meant for the next control belong in a new step.
  vcl::TWinControl* focused = form->ActiveControl();
  Check(focused != nullptr, step, "no control of the dialog has the focus");
  // As the window system delivers them, through the control's own window.
  for (const auto& spec : step.Args) {
    TKeyStroke stroke = ParseKeyStroke(spec);
    vcl::PressKey(*focused, stroke.Key, stroke.Shift);
    vcl::Application()->ProcessMessages();
  }
}

void TMacroRunner::DialogCheck(const TMacroStep& step, vcl::TCustomForm* form) {
  // Accepts check boxes only; a radio button or other control fails the cast and ends the step.
  auto* box = dynamic_cast<vcl::TCheckBox*>(DialogControl(form, step.Arg(0)));
  Check(box != nullptr, step, "no check box " + step.Arg(0) + " in the dialog");
  box->SetChecked(YesNo(step, step.Arg(1)));
}

void TMacroRunner::DialogPress(const TMacroStep& step, vcl::TCustomForm* form) {
  vcl::TControl* target = DialogControl(form, step.Arg(0));
  Check(target != nullptr, step, "no button " + step.Arg(0) + " in the dialog");
  // A click made by code does not depend on the state of the button, so the script is held to what
  // a user could do.
  Check(target->Enabled(), step, step.Arg(0) + " is disabled");
  if (auto* button = dynamic_cast<vcl::TButton*>(target)) {
    button->Click();
  } else if (auto* win = dynamic_cast<vcl::TWinControl*>(target)) {
    // A windowed control that is no TButton is pressed as a native button would report it: the
    // form gets WM_COMMAND with the control's id in the low word and BN_CLICKED in the high word.
    // This serves dialogs that react to the message and not to a click event.
    vcl::SendMessage(form->Handle(), vcl::WM_COMMAND,
                     vcl::MakeWParam(win->ControlID(), vcl::BN_CLICKED),
                     reinterpret_cast<vcl::LPARAM>(win->Handle()));
  }
  vcl::Application()->ProcessMessages();
}

void TMacroRunner::DialogSelect(const TMacroStep& step, vcl::TCustomForm* form) {
  vcl::TControl* target = DialogControl(form, step.Arg(0));
  // A tree's node by its text, opening the nodes before it as the user would to reach it.
  if (auto* tree = dynamic_cast<vcl::TCustomTreeView*>(target)) {
    // Goes through the nodes from top to bottom, children before the next sibling, and takes the
    // first whose text is exactly equal.
    for (vcl::TTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNext()) {
      if (node->Text() == step.Arg(1)) {
        tree->SetSelected(node);
        vcl::Application()->ProcessMessages();
        return;
      }
      // Has to happen before GetNext: a tree may create the children of a node only when it is
      // expanded, and they would be passed over otherwise. With false, one level is opened; deeper
      // ones follow as the walk reaches them.
      if (node->HasChildren() && !node->Expanded()) node->Expand(false);
    }
    Fail(step, "no node " + step.Arg(1) + " in " + step.Arg(0));
  }
  auto* list = dynamic_cast<vcl::TCustomListBox*>(target);
  auto* combo = dynamic_cast<vcl::TCustomComboBox*>(target);
  Check(list || combo, step, step.Arg(0) + " is no list or combo box");
  const rtl::TStrings* items = list ? list->Items() : combo->Items();
  const std::string& entry = step.Arg(1);
  int index = -1;
  // "#2" means the third entry, as indexes count from 0. An entry whose text itself begins with #
  // can therefore be chosen by index only.
  if (!entry.empty() && entry[0] == '#')
    index = rtl::StrToIntDef(entry.substr(1), -1);
  else
    index = items->IndexOf(entry);
  // Catches both an absent text, for which IndexOf gives -1, and an index that is no number or
  // lies past the end.
  Check(index >= 0 && index < items->Count(), step, "no entry " + entry + " in " + step.Arg(0));
  if (list && list->MultiSelect()) {
    // The row alone, clicked as the user clicks it.
    for (int i = 0; i < list->Count(); ++i) list->SetSelected(i, i == index);
    // After the loop has left the one row selected, the item index is set as well and the click
    // handler is called by hand, so code that reacts to the click sees the new selection.
    list->SetItemIndex(index);
    if (list->OnClick) list->OnClick(list);
  } else if (list) {
    list->SetItemIndex(index);
  } else {
    // As the user's pick: the combo box tells its parent, which hands the notification back.
    combo->SetItemIndex(index);
    if (vcl::TWinControl* parent = combo->Parent())
      vcl::SendMessage(parent->Handle(), vcl::WM_COMMAND,
                       vcl::MakeWParam(combo->ControlID(), vcl::CBN_SELCHANGE),
                       reinterpret_cast<vcl::LPARAM>(combo->Handle()));
  }
  vcl::Application()->ProcessMessages();
}

void TMacroRunner::DialogClick(const TMacroStep& step, vcl::TCustomForm* form) {
  vcl::TControl* target = DialogControl(form, step.Arg(0));
  Check(target != nullptr, step, "no control " + step.Arg(0) + " in the dialog");
  // The middle of the client area, in the control's own coordinates, unless a row is given.
  vcl::TPoint at{target->ClientWidth() / 2, target->ClientHeight() / 2};
  if (step.Args.size() > 1) {
    auto* list = dynamic_cast<vcl::TCustomListBox*>(target);
    Check(list != nullptr, step, step.Arg(0) + " is no list box");
    // Only "#" followed by a number counts as a row: "#0" is the first, while "0" or "#" become -1
    // and fail the check below.
    const int row = step.Arg(1).size() > 1 && step.Arg(1)[0] == '#'
                        ? rtl::StrToIntDef(step.Arg(1).substr(1), -1)
                        : -1;
    Check(row >= 0 && row < list->Count(), step, "no row " + step.Arg(1) + " in " + step.Arg(0));
    vcl::TRect rect = list->ItemRect(row);
    // Scrolls only if the row is not wholly in view, so a visible row is clicked where it stands.
    // Once the list has scrolled, the old rectangle is out of date and must be asked for again.
    if (rect.Top < 0 || rect.Bottom > list->ClientHeight()) {
      list->SetTopIndex(row);
      rect = list->ItemRect(row);
    }
    // A row may be wider than the list (scrolled horizontally): the middle of its visible part.
    at = {(std::max(rect.Left, 0) + std::min(rect.Right, list->ClientWidth())) / 2,
          (rect.Top + rect.Bottom) / 2};
  }
  vcl::ClickAt(*target, at);
  vcl::Application()->ProcessMessages();
}

void TMacroRunner::DialogResult(const TMacroStep& step, vcl::TCustomForm* form) {
  // Setting the modal result does not close the form at once; its modal loop sees the value and
  // ends.
  form->SetModalResult(ModalResultOf(step.Arg(0)));
}

void TMacroRunner::DialogExpectControl(const TMacroStep& step, vcl::TCustomForm* form) {
  // The form named in the first argument is not looked at: inside a block, the dialog being played
  // is the one meant. The control may be given by id here, unlike in ExpectControl.
  vcl::TControl* target = DialogControl(form, step.Arg(1));
  Check(target != nullptr, step, "no control " + step.Arg(1) + " in the dialog");
  if (step.Arg(2) == "text")
    return Check(target->Text() == step.Arg(3), step, "the text is \"" + target->Text() + "\"");
  if (step.Arg(2) == "enabled")
    return Check(target->Enabled() == YesNo(step, step.Arg(3)), step, step.Arg(1) + " differs");
  // Tells whether Enter would press this button, so the control has to be a TButton.
  if (step.Arg(2) == "default") {
    auto* button = dynamic_cast<vcl::TButton*>(target);
    Check(button != nullptr, step, step.Arg(1) + " is no button");
    return Check(button->Default() == YesNo(step, step.Arg(3)), step,
                 step.Arg(1) + (button->Default() ? " is" : " is not") + " the default button");
  }
  Fail(step, "unknown control state '" + step.Arg(2) + "'");
}

void TMacroRunner::DialogScreenshot(const TMacroStep& step, vcl::TCustomForm* form) {
  // The picture is of the dialog being played, whatever window the first argument names; the file
  // is the second argument, as outside a block.
  SaveScreenshot(step, form, step.Arg(1));
}

}  // namespace hostide
