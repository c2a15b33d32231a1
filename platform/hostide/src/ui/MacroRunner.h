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
#include <vector>

#include "IdeWindows.h"
#include "hostide/MacroScript.h"
#include "vcl/Interaction.h"

namespace vcl {
class TMenuItem;
}

namespace hostide {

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
  void Step(const TMacroStep& step);
  void EnsureStarted(const TMacroStep& step);
  void Check(bool ok, const TMacroStep& step, const std::string& what);
  // A failed IDE call: what, with the IDE's reason.
  void CheckIde(bool ok, const TMacroStep& step, const std::string& what);
  [[noreturn]] void Fail(const TMacroStep& step, const std::string& what);
  std::string File(const TMacroStep& step, size_t index);
  TModule& Module(const TMacroStep& step, const std::string& file);

  void SendKey(const TMacroStep& step, vcl::WORD key, vcl::TShiftState shift, char32_t ch);
  vcl::HWND KeyTarget(const TMacroStep& step);
  void ClickMenu(const TMacroStep& step, vcl::TMenuItem* root, const std::string& path);
  // A window by its class name, component name or caption; a file name names its editor window.
  vcl::TCustomForm* FindWindow(const std::string& name);
  void DialogStep(const TMacroStep& step, vcl::TCustomForm* form);
  void Screenshot(const TMacroStep& step, vcl::TCustomForm* form, const std::string& file);
  // Opens the menus along path (as clicks on their titles and items do), photographs the window
  // with them open, and closes them again.
  void MenuScreenshot(const TMacroStep& step, vcl::TCustomForm* form, vcl::TMenuItem* root,
                      const std::string& path, const std::string& file);
  void Log(const TMacroStep& step, const std::string& result);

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
  std::string shotNote_;  // what the last screenshot wrote, for the log
};

// The result a script names ("OK", "Cancel", "Yes", "No", "Abort", "Retry", "Ignore", "All",
// "NoToAll", "YesToAll"); raises EMacroError for any other.
vcl::TModalResult ModalResultOf(const std::string& name);

}  // namespace hostide
