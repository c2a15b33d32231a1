/*
 * Executes a parsed script step by step and answers the windows those steps bring up. Each step is
 * looked up in the verb table and dispatched to its handler, starting the IDE first if the verb
 * needs it. While a step is still running, a message box or dialog calls back into the second Run,
 * which takes the next queued answer, so answers must be queued before the step that triggers
 * them. Failures found in that callback are stored and raised once the step returns.
 */
#include "MacroRunner.h"

#include "vcl/Interaction.h"  // Dialogs.h needs it first

#include "EditWindow.h"
#include "rtl/Strings.h"
#include "vcl/Dialogs.h"
#include "vcl/Windows.h"
#include "win/Drives.h"

namespace hostide {

vcl::TModalResult ModalResultOf(const std::string& name) {
  static const std::pair<const char*, vcl::TModalResult> kResults[] = {
      {"OK", vcl::mrOk},           {"Cancel", vcl::mrCancel},
      {"Abort", vcl::mrAbort},     {"Retry", vcl::mrRetry},
      {"Ignore", vcl::mrIgnore},   {"Yes", vcl::mrYes},
      {"No", vcl::mrNo},           {"All", vcl::mrAll},
      {"NoToAll", vcl::mrNoToAll}, {"YesToAll", vcl::mrYesToAll},
  };
  for (const auto& [n, r] : kResults)
    if (rtl::SameText(name, n)) return r;
  throw EMacroError("unknown answer '" + name + "'");
}

namespace {

const char* KindName(vcl::TInteractionKind kind) {
  switch (kind) {
    case vcl::TInteractionKind::Form:
      return "window";
    case vcl::TInteractionKind::MessageBox:
      return "message box";
    case vcl::TInteractionKind::InputQuery:
      return "input query";
    case vcl::TInteractionKind::OpenDialog:
      return "open dialog";
    case vcl::TInteractionKind::SaveDialog:
      return "save dialog";
    case vcl::TInteractionKind::FolderDialog:
      return "folder dialog";
    case vcl::TInteractionKind::ColorDialog:
      return "colour dialog";
  }
  return "window";
}

}  // namespace

// From here on this runner receives the interactions; the previous receiver is kept so that the
// destructor can put it back.
TMacroRunner::TMacroRunner(const THostVariant& host, std::filesystem::path screenshotFolder)
    : host_(&host),
      screenshotFolder_(std::move(screenshotFolder)),
      previousPoint_(vcl::SetInteractionPoint(this)) {}

TMacroRunner::~TMacroRunner() {
  // The windows go first, while this runner is still installed, so a message box raised during
  // shutdown still comes here.
  windows_.reset();
  vcl::SetInteractionPoint(previousPoint_);
}

bool TMacroRunner::Run(const std::vector<TMacroStep>& steps) {
  failure_.clear();
  try {
    for (const auto& step : steps) {
      current_ = &step;
      try {
        Step(step);
        // A failure inside a dialog is raised here, so it counts against the step that opened the
        // dialog and stops the script.
        ThrowDeferred();
      } catch (const rtl::Exception& e) {
        Log(step, "failed: " + e.Message());
        throw;
      } catch (const std::exception& e) {
        Log(step, std::string("failed: ") + e.what());
        throw;
      }
      Log(step, "ok" + std::exchange(shotNote_, {}));
    }
    // An answer left in the queue means its window never appeared, which fails the script under
    // the answer's own line, not that of the last step.
    if (!answers_.empty())
      throw EMacroError("line " + std::to_string(answers_.front().Line) + ": no " +
                        (answers_.front().Command == "message" ? "message box" : "dialog") +
                        " came for this answer");
  } catch (const rtl::Exception& e) {
    failure_ = e.Message();
  } catch (const std::exception& e) {
    // A standard exception knows nothing of the script, so the current step's line is put before
    // its text, or 0 if no step had begun.
    failure_ = "line " + std::to_string(current_ ? current_->Line : 0) + ": " + e.what();
  }
  current_ = nullptr;
  return failure_.empty();
}

void TMacroRunner::Log(const TMacroStep& step, const std::string& result) {
  if (!log_) return;
  std::string line = step.Command;
  // Arguments that are empty or contain a space are quoted, so they stay distinguishable in the
  // log.
  for (const auto& arg : step.Args)
    line += arg.find(' ') == std::string::npos && !arg.empty() ? " " + arg : " \"" + arg + "\"";
  *log_ << "line " << step.Line << ": " << line << " -> " << result << std::endl;
}

void TMacroRunner::Fail(const TMacroStep& step, const std::string& what) {
  throw EMacroError("line " + std::to_string(step.Line) + ": " + what);
}

void TMacroRunner::Check(bool ok, const TMacroStep& step, const std::string& what) {
  if (!ok) Fail(step, what);
}

// LastError is read in here because a caller passing it beside the IDE call could have it
// evaluated before that call.
void TMacroRunner::CheckIde(bool ok, const TMacroStep& step, const std::string& what) {
  if (!ok) Fail(step, what + ": " + windows_->Ide().LastError());  // read after the call
}

void TMacroRunner::ThrowDeferred() {
  if (!deferredFailure_.empty()) throw EMacroError(std::exchange(deferredFailure_, {}));
}

void TMacroRunner::EnsureStarted() {
  if (windows_) return;
  windows_ = std::make_unique<TIdeWindows>(*host_);
  windows_->Start();
  ThrowDeferred();
}

std::string TMacroRunner::File(const TMacroStep& step, size_t index) {
  return win::ExpandWindowsPath(step.Arg(index));
}

TModule& TMacroRunner::Module(const TMacroStep& step, const std::string& file) {
  TModule* module = windows_->Ide().FindModule(file);
  if (!module) Fail(step, file + " is not open");
  return *module;
}

void TMacroRunner::Step(const TMacroStep& step) {
  const TMacroVerb* verb = FindMacroVerb(step.Command);
  Check(verb != nullptr, step, "unknown command '" + step.Command + "'");
  if (!verb->WithoutIde) EnsureStarted();
  if (!verb->Run) Fail(step, step.Command + " belongs in a dialog block");
  CancelShownHint(step);
  (this->*verb->Run)(step);
}

void TMacroRunner::DialogStep(const TMacroStep& step, vcl::TCustomForm* form) {
  const TMacroVerb* verb = FindMacroVerb(step.Command);
  if (!verb || !verb->InDialog) Fail(step, step.Command + " cannot be used in a dialog block");
  CancelShownHint(step);
  (this->*verb->InDialog)(step, form);
}

// A focused window counts only while it is visible. Otherwise the remembered keyTarget_ is used,
// after checking that it still exists.
vcl::HWND TMacroRunner::KeyTarget(const TMacroStep& step) {
  vcl::HWND focus = vcl::GetFocus();
  if (focus && vcl::IsWindowVisible(focus)) return focus;
  Check(keyTarget_ && vcl::IsWindow(keyTarget_), step, "no control has the focus");
  return keyTarget_;
}

void TMacroRunner::SendKey(const TMacroStep& step, vcl::WORD key, vcl::TShiftState shift,
                           char32_t ch) {
  vcl::HWND target = KeyTarget(step);
  // The modifiers are set in the keyboard state as well, since handlers ask for them there and not
  // in the message; 0x80 is the bit for a key that is down.
  vcl::TKeyboardState saved{};
  vcl::GetKeyboardState(saved);
  vcl::TKeyboardState state = saved;
  if (shift.Contains(vcl::ssShift)) state[vcl::VK_SHIFT] = 0x80;
  if (shift.Contains(vcl::ssCtrl)) state[vcl::VK_CONTROL] = 0x80;
  if (shift.Contains(vcl::ssAlt)) state[vcl::VK_MENU] = 0x80;
  state[key] = 0x80;
  vcl::SetKeyboardState(state);
  // The low bits hold a repeat count of 1 and bit 29 marks Alt, so a key with Alt carries
  // 0x20000001.
  vcl::LPARAM data = 1 | (shift.Contains(vcl::ssAlt) ? (1 << 29) : 0);
  // As the window system delivers a key: the control's own look first, then the key, its
  // character, and the release.
  if (vcl::SendMessage(target, vcl::CN_KEYDOWN, key, data) == 0) {
    // A nonzero reply to the first message means the key was consumed, so neither the key nor its
    // character follows. The window is checked again before later messages because handling the
    // key may have destroyed it.
    vcl::SendMessage(target, vcl::WM_KEYDOWN, key, data);
    if (ch && vcl::IsWindow(target)) vcl::SendMessage(target, vcl::WM_CHAR, ch, data);
  }
  if (vcl::IsWindow(target)) vcl::SendMessage(target, vcl::WM_KEYUP, key, data | (1u << 31));
  // Keys the script holds stay down; the rest go up.
  vcl::TKeyboardState after{};
  // The state is read afresh so that other changes made by the handlers survive; just these four
  // entries return to their earlier values.
  vcl::GetKeyboardState(after);
  for (int k : {static_cast<int>(vcl::VK_SHIFT), static_cast<int>(vcl::VK_CONTROL),
                static_cast<int>(vcl::VK_MENU), static_cast<int>(key)})
    after[k] = saved[k];
  vcl::SetKeyboardState(after);
  vcl::Application()->ProcessMessages();
}

vcl::TCustomForm* TMacroRunner::FindWindow(const std::string& name) {
  // With the IDE running, a slash or backslash makes the name a file path with no fallback, so a
  // caption such as "Read/Write" is not found this way.
  if (windows_ && (name.find('\\') != std::string::npos || name.find('/') != std::string::npos)) {
    std::string file = win::ExpandWindowsPath(name);
    if (auto* w = windows_->EditWindow(file)) return w;
    return nullptr;
  }
  // The first match in the screen's order wins. Class and component names ignore case, but the
  // caption must match exactly.
  for (int i = 0; i < vcl::Screen()->FormCount(); ++i) {
    vcl::TCustomForm* form = vcl::Screen()->Forms(i);
    if (rtl::SameText(form->ClassName(), name) || rtl::SameText(form->Name(), name) ||
        form->Caption() == name)
      return form;
  }
  return nullptr;
}

vcl::TModalResult TMacroRunner::Run(const vcl::TInteraction& interaction) {
  std::string what = std::string(KindName(interaction.Kind)) + " \"" + interaction.Text + "\"";
  int line = current_ ? current_->Line : 0;
  // Keeps the first failure and returns Cancel instead of throwing, so the code that opened the
  // window can finish normally. The line is captured by reference: the running step's at first,
  // the answer's once one is taken.
  auto fail = [&](const std::string& why) {
    if (deferredFailure_.empty()) deferredFailure_ = "line " + std::to_string(line) + ": " + why;
    return vcl::mrCancel;
  };
  if (answers_.empty()) return fail("unexpected " + what);
  // Copied and removed before its block runs, because a step in the block may open another window
  // that takes the next answer.
  TMacroStep answer = answers_.front();
  answers_.pop_front();
  line = answer.Line;
  if (answer.Command == "message") {
    if (interaction.Kind != vcl::TInteractionKind::MessageBox)
      return fail("a message box was expected, not the " + what);
    // The expected text may be any part of the message.
    if (interaction.Text.find(answer.Arg(0)) == std::string::npos)
      return fail("the message box says \"" + interaction.Text + "\"");
    return ModalResultOf(answer.Arg(1));
  }
  vcl::TCustomForm* form = interaction.Form;
  const std::string& wanted = answer.Arg(0);
  bool matches =
      form && (rtl::SameText(form->ClassName(), wanted) || rtl::SameText(form->Name(), wanted) ||
               interaction.Caption.find(wanted) != std::string::npos ||
               interaction.Text.find(wanted) != std::string::npos);
  if (!matches) return fail("the dialog " + wanted + " was expected, not the " + what);
  form->BeginModal();
  form->Show();
  vcl::Application()->ProcessMessages();
  try {
    for (const auto& step : answer.Block) {
      DialogStep(step, form);
      // Once a step has given the dialog a result it is closing, so the remaining steps of the
      // block are skipped.
      if (form->ModalResult() != vcl::mrNone) break;
    }
  } catch (const rtl::Exception& e) {
    fail(e.Message());
  }
  // A dialog without a result, whether a step failed or the block ended too early, is cancelled so
  // that the modal state can end. An earlier failure keeps its own reason.
  if (form->ModalResult() == vcl::mrNone) {
    if (deferredFailure_.empty()) fail("the dialog " + wanted + " is still open after its steps");
    form->SetModalResult(vcl::mrCancel);
  }
  form->ModalDone();
  return form->EndModal();
}

}  // namespace hostide
