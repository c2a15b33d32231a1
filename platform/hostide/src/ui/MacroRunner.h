#pragma once
// Plays a macro script against the IDE as a user would: the IDE starts (with keys held if the
// script says so), projects and files open, keys go to the focused control through the window
// procedures and hooks, menus are clicked by their captions or names, message boxes and dialogs
// are answered, states are checked and windows photographed. The first failed step ends the
// script with its line and the reason.

#include <deque>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "IdeWindows.h"
#include "hostide/MacroScript.h"
#include "vcl/Interaction.h"

namespace vcl {
class TMenuItem;
}

namespace hostide {

class TMacroRunner;

// One verb of the macro language: how it is written and what the runner does for it, as a step
// of the script (Run) and as a step of a dialog block (InDialog); nullptr where it cannot stand.
struct TMacroVerb {
  TMacroSyntax Syntax;
  void (TMacroRunner::*Run)(const TMacroStep&) = nullptr;
  void (TMacroRunner::*InDialog)(const TMacroStep&, vcl::TCustomForm*) = nullptr;
  bool WithoutIde = false;  // runs before the IDE starts, and without starting it
};

// Every verb, one row each (MacroVerbs.cpp); a new verb is a row there and its handler.
const std::vector<TMacroVerb>& MacroVerbs();
const TMacroVerb* FindMacroVerb(std::string_view name);
// A script in the language of MacroVerbs(); raises EMacroError as the model's parser does.
std::vector<TMacroStep> ParseMacroScript(std::string_view text);

class TMacroRunner : public vcl::TInteractionPoint {
 public:
  // The host to play unless the script says otherwise; relative screenshot names are taken
  // against screenshotFolder.
  TMacroRunner(const THostVariant& host, std::filesystem::path screenshotFolder);
  ~TMacroRunner() override;

  // Runs the steps; true when every step passed, else Failure() says where and why. The IDE
  // stays up afterwards (Windows()) until the runner goes.
  bool Run(const std::vector<TMacroStep>& steps);
  const std::string& Failure() const { return failure_; }
  TIdeWindows* Windows() const { return windows_.get(); }
  // Where each step is logged with its result as it runs (none by default).
  void SetLog(std::ostream* log) { log_ = log; }

  // vcl::TInteractionPoint: answers message boxes and dialogs from the script.
  vcl::TModalResult Run(const vcl::TInteraction& interaction) override;

 private:
  friend const std::vector<TMacroVerb>& MacroVerbs();

  void Step(const TMacroStep& step);
  void DialogStep(const TMacroStep& step, vcl::TCustomForm* form);
  void EnsureStarted();
  TIde& Ide() const { return windows_->Ide(); }
  void Check(bool ok, const TMacroStep& step, const std::string& what);
  // A failed IDE call: what, with the IDE's reason.
  void CheckIde(bool ok, const TMacroStep& step, const std::string& what);
  [[noreturn]] void Fail(const TMacroStep& step, const std::string& what);
  // A failure found inside an interaction (a message box, a dialog, a menu command) ends the step.
  void ThrowDeferred();
  std::string File(const TMacroStep& step, size_t index);
  TModule& Module(const TMacroStep& step, const std::string& file);

  void SendKey(const TMacroStep& step, vcl::WORD key, vcl::TShiftState shift, char32_t ch);
  vcl::HWND KeyTarget(const TMacroStep& step);
  void ClickMenuPath(const TMacroStep& step, vcl::TMenuItem* root, const std::string& path);
  void ExpectMenuItem(const TMacroStep& step, vcl::TMenuItem* root, const std::string& path,
                      const std::string& what, const std::string& value);
  // A window by its class name, component name or caption; a file name names its editor window.
  vcl::TCustomForm* FindWindow(const std::string& name);
  void SaveScreenshot(const TMacroStep& step, vcl::TCustomForm* form, const std::string& file);
  // Opens the menus along path (as clicks on their titles and items do), photographs the window
  // with them open, and closes them again.
  void SaveMenuScreenshot(const TMacroStep& step, vcl::TCustomForm* form, vcl::TMenuItem* root,
                          const std::string& path, const std::string& file);
  void Log(const TMacroStep& step, const std::string& result);
  // The pointer moves on at every step but a screenshot or a look at the hint: a shown hint goes.
  void CancelShownHint(const TMacroStep& step);

  // The verbs (MacroVerbs.cpp), before the IDE starts ...
  void Host(const TMacroStep& step);
  void HoldOrReleaseKey(const TMacroStep& step);
  void QueueAnswer(const TMacroStep& step);
  void Exit(const TMacroStep& step);
  void RunProgram(const TMacroStep& step);
  void SetEnvironment(const TMacroStep& step);
  void ExpectFile(const TMacroStep& step);
  // ... with the IDE running ...
  void Start(const TMacroStep& step);
  void OpenProject(const TMacroStep& step);
  void CloseProject(const TMacroStep& step);
  void OpenFile(const TMacroStep& step);
  void CloseFile(const TMacroStep& step);
  void SaveFile(const TMacroStep& step);
  void AddToProject(const TMacroStep& step);
  void RemoveFromProject(const TMacroStep& step);
  void ExpectProject(const TMacroStep& step);
  void ActivateEditor(const TMacroStep& step);
  void ShowDesigner(const TMacroStep& step);
  void MoveForm(const TMacroStep& step);
  void MoveControl(const TMacroStep& step);
  void SetProperty(const TMacroStep& step);
  void Cursor(const TMacroStep& step);
  void Keys(const TMacroStep& step);
  void Type(const TMacroStep& step);
  void ClickMenu(const TMacroStep& step);
  void ClickMenuItem(const TMacroStep& step);
  void ClickLocalMenu(const TMacroStep& step);
  void ExpectWindow(const TMacroStep& step);
  void ProgramWindow(const TMacroStep& step);
  void ExpectControl(const TMacroStep& step);
  void ExpectEditor(const TMacroStep& step);
  void ExpectStatus(const TMacroStep& step);
  void ExpectMenu(const TMacroStep& step);
  void ExpectLocalMenu(const TMacroStep& step);
  void ExpectVcs(const TMacroStep& step);
  void Screenshot(const TMacroStep& step);
  void ScreenshotMenu(const TMacroStep& step);
  void ScreenshotLocalMenu(const TMacroStep& step);
  void ShowHintAt(const TMacroStep& step);
  void ExpectHint(const TMacroStep& step);
  void Wait(const TMacroStep& step);
  void UnloadVcs(const TMacroStep& step);
  // ... and in a dialog block.
  void DialogSet(const TMacroStep& step, vcl::TCustomForm* form);
  void DialogFocus(const TMacroStep& step, vcl::TCustomForm* form);
  void DialogKeys(const TMacroStep& step, vcl::TCustomForm* form);
  void DialogShowHint(const TMacroStep& step, vcl::TCustomForm* form);
  void DialogExpectHint(const TMacroStep& step, vcl::TCustomForm* form);
  void DialogCheck(const TMacroStep& step, vcl::TCustomForm* form);
  void DialogPress(const TMacroStep& step, vcl::TCustomForm* form);
  void DialogSelect(const TMacroStep& step, vcl::TCustomForm* form);
  void DialogClick(const TMacroStep& step, vcl::TCustomForm* form);
  void DialogResult(const TMacroStep& step, vcl::TCustomForm* form);
  void DialogExpectControl(const TMacroStep& step, vcl::TCustomForm* form);
  void DialogScreenshot(const TMacroStep& step, vcl::TCustomForm* form);

  const THostVariant* host_;
  std::filesystem::path screenshotFolder_;
  std::unique_ptr<TIdeWindows> windows_;
  vcl::TInteractionPoint* previousPoint_;
  std::deque<TMacroStep> answers_;  // message and dialog steps waiting for their window
  std::vector<vcl::WORD> heldKeys_;
  vcl::HWND keyTarget_ = nullptr;
  const TMacroStep* current_ = nullptr;
  std::string failure_;
  std::string deferredFailure_;  // found inside an interaction, reported after the step
  std::ostream* log_ = nullptr;
  std::string shotNote_;    // what the last screenshot wrote, for the log
  bool hintShown_ = false;  // by show-hint
};

// The result a script names ("OK", "Cancel", "Yes", "No", "Abort", "Retry", "Ignore", "All",
// "NoToAll", "YesToAll"); raises EMacroError for any other.
vcl::TModalResult ModalResultOf(const std::string& name);

}  // namespace hostide
