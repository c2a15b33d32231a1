/*
 * Plays a text script against the running program, answering its windows and working their
 * controls. ParseRobotScript checks the whole text before any step is played; Current loads the
 * script named in the environment and installs the robot. PlayMainForm and Run then take the steps
 * in order, and PlayBlock works through those inside a dialog block. A failure goes to OnFailure,
 * which for the program's own robot ends the process with code 3, and otherwise becomes an
 * exception.
 */
#include "vcl/ScriptRobot.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "WindowTable.h"
#include "rtl/Strings.h"
#include "vcl/Graphics.h"
#include "vcl/Robot.h"
#include "vcl/Snapshot.h"
#include "vcl/StdCtrls.h"
#include "win/Drives.h"
#include "win/EnvironmentVariables.h"

namespace vcl {

RTL_DEFINE_ABSTRACT_CLASS(ERobotScriptError, rtl::Exception)

namespace {

// Args is the exact number of arguments. InBlock true means that the verb stands inside a dialog
// block and nowhere else, false that it stands outside. Names must be lower case, because the
// parser lowers the verb before comparing.
struct TVerb {
  const char* Name;
  int Args;
  bool InBlock;
};
constexpr TVerb kVerbs[] = {
    {"dialog", 1, false}, {"message", 2, false}, {"set", 2, true},        {"expect", 2, true},
    {"press", 1, true},   {"result", 1, true},   {"screenshot", 1, true},
};

constexpr std::pair<const char*, TModalResult> kResults[] = {
    {"OK", mrOk},           {"Cancel", mrCancel},     {"Abort", mrAbort}, {"Retry", mrRetry},
    {"Ignore", mrIgnore},   {"Yes", mrYes},           {"No", mrNo},       {"All", mrAll},
    {"NoToAll", mrNoToAll}, {"YesToAll", mrYesToAll},
};

// Being noreturn lets ResultOf end in this call without returning a value.
[[noreturn]] void SyntaxError(int line, const std::string& what) {
  throw ERobotScriptError("line " + std::to_string(line) + ": " + what);
}

TModalResult ResultOf(const std::string& name, int line) {
  for (const auto& [text, result] : kResults)
    if (rtl::SameText(name, text)) return result;
  SyntaxError(line, "unknown result \"" + name + "\"");
}

// Splits at spaces and tabs; a token that starts with a quote may contain them, and a doubled
// quote inside stands for one. So set Name "a ""b"" c" gives the three tokens set, Name and a "b"
// c, and "" gives an empty token. A quote further into an unquoted token is an ordinary character.
std::vector<std::string> Tokenize(const std::string& line, int lineNo) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::string token;
    if (line[i] == '"') {
      for (++i;; ++i) {
        if (i >= line.size()) SyntaxError(lineNo, "unclosed quote");
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            token += '"';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        token += line[i];
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') token += line[i++];
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

// Searches depth first and returns the first match. The root itself counts, so a script can also
// name the form.
TComponent* FindNamed(TComponent* root, const std::string& name) {
  if (rtl::SameText(root->Name(), name)) return root;
  for (int i = 0; i < root->ComponentCount(); ++i)
    if (TComponent* found = FindNamed(root->Components(i), name)) return found;
  return nullptr;
}

std::filesystem::path HostPath(const std::string& path) {
  // A colon in second place marks a path with a drive letter, which has to be translated for the
  // host; other paths pass unchanged.
  if (path.size() >= 2 && path[1] == ':') return win::ToHostPath(path);
  return path;
}

// The program's robot, made when the application starts; it lives as long as the process.
TScriptRobot* programRobot = nullptr;

void ReportAndEnd(const std::string& reason) {
  std::fprintf(stderr, "robot script: %s\n", reason.c_str());
  // _Exit neither flushes the streams nor runs exit handlers. The flushes save pending output, and
  // skipping the handlers lets CheckScriptEnded, itself one of them, call this function.
  std::fflush(stderr);
  std::fflush(stdout);
  std::_Exit(3);
}

void CheckScriptEnded() {
  if (programRobot && programRobot->Pending() > 0)
    ReportAndEnd("the program ended with " + std::to_string(programRobot->Pending()) +
                 " step(s) of the script not played");
}

}  // namespace

std::vector<TRobotStep> ParseRobotScript(std::string_view text) {
  std::vector<TRobotStep> steps;
  // Points into steps, which is sound because steps does not grow while a block is open: inner
  // steps go to block->Block, and "end" clears the pointer before the next push.
  TRobotStep* block = nullptr;
  std::istringstream lines{std::string(text)};
  std::string raw;
  for (int lineNo = 1; std::getline(lines, raw); ++lineNo) {
    const std::string line = rtl::Trim(raw);
    // Skipped lines still count in lineNo, so error messages give the line as it stands in the
    // script.
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> tokens = Tokenize(line, lineNo);
    TRobotStep step;
    step.Line = lineNo;
    step.Verb = rtl::LowerCase(tokens.front());
    step.Args.assign(tokens.begin() + 1, tokens.end());
    // Handled before the table lookup, since "end" is not among kVerbs and produces no step.
    if (step.Verb == "end") {
      if (!block) SyntaxError(lineNo, "\"end\" without a block");
      block = nullptr;
      continue;
    }
    const TVerb* verb = nullptr;
    for (const TVerb& v : kVerbs)
      if (step.Verb == v.Name) verb = &v;
    if (!verb) SyntaxError(lineNo, "unknown step \"" + tokens.front() + "\"");
    if (static_cast<int>(step.Args.size()) != verb->Args)
      SyntaxError(lineNo, step.Verb + " takes " + std::to_string(verb->Args) + " argument(s)");
    // This also rules out nested blocks, because "dialog" is itself a verb for outside a block.
    if (verb->InBlock != (block != nullptr))
      SyntaxError(lineNo, step.Verb + (verb->InBlock ? " stands only in a dialog block"
                                                     : " cannot stand in a dialog block"));
    // The value is dropped: the call is made for its error, so that a misspelt result stops the
    // script before it starts and not halfway through.
    if (step.Verb == "message") ResultOf(step.Args[1], lineNo);
    if (step.Verb == "result") ResultOf(step.Args[0], lineNo);
    if (block) {
      block->Block.push_back(std::move(step));
    } else {
      steps.push_back(std::move(step));
      if (steps.back().Verb == "dialog") block = &steps.back();
    }
  }
  if (block) SyntaxError(block->Line, "the dialog block has no \"end\"");
  return steps;
}

// Takes over the interaction point at once; the destructor gives it back to the previous holder.
TScriptRobot::TScriptRobot(std::vector<TRobotStep> steps, std::filesystem::path shotFolder)
    : steps_(std::move(steps)), shotFolder_(std::move(shotFolder)) {
  previous_ = SetInteractionPoint(this);
}

TScriptRobot::~TScriptRobot() { SetInteractionPoint(previous_); }

TScriptRobot* TScriptRobot::Current() {
  static bool asked = false;
  if (asked) return programRobot;
  // Set before any work, so the first call decides for good: later calls return the robot made
  // then, or null if no script was named.
  asked = true;
  const auto script = win::GetEnvironmentVariable("QRV_ROBOT");
  if (!script || script->empty()) return nullptr;
  const std::filesystem::path path = HostPath(*script);
  std::ifstream in(path, std::ios::binary);
  if (!in) ReportAndEnd("cannot read " + *script);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<TRobotStep> steps;
  try {
    steps = ParseRobotScript(text.str());
  } catch (const ERobotScriptError& e) {
    // ReportAndEnd does not return, so the code below runs with a script that has parsed.
    ReportAndEnd(*script + ": " + e.Message());
  }
  // Screenshots go beside the script unless the second variable names another folder.
  std::filesystem::path shots = path.parent_path();
  if (const auto folder = win::GetEnvironmentVariable("QRV_ROBOT_SHOTS");
      folder && !folder->empty())
    shots = HostPath(*folder);
  programRobot = new TScriptRobot(std::move(steps), shots);  // lives as long as the process
  programRobot->OnFailure = ReportAndEnd;
  // Registered once a robot exists, so a program that exits with steps left over is still reported
  // as failed.
  std::atexit(CheckScriptEnded);
  return programRobot;
}

// Does not return: OnFailure may end the process, and if it comes back the exception leaves.
// Callers rely on this, as when they read steps_.front() right after the check for an empty
// script.
void TScriptRobot::Fail(const TRobotStep* step, const std::string& what) {
  const std::string reason = step ? "line " + std::to_string(step->Line) + ": " + what : what;
  if (OnFailure) OnFailure(reason);
  throw ERobotFailure(reason);
}

// Takes the step out before it is played, because a press in its block may open another window,
// which re-enters Run and must find the next step in front.
TRobotStep TScriptRobot::Next(const std::string& what) {
  if (steps_.empty()) Fail(nullptr, "unexpected " + what + ": the script has ended");
  TRobotStep step = std::move(steps_.front());
  steps_.erase(steps_.begin());
  return step;
}

// Reads Args[0] unchecked: the parser lets just "dialog" and "message" stand at the top level, and
// both have it. A message is compared by part of its text; a dialog by class or component name, or
// by part of its text or caption.
bool TScriptRobot::Matches(const TRobotStep& step, const TInteraction& interaction) const {
  const std::string& key = step.Args[0];
  const bool isMessage = interaction.Kind == TInteractionKind::MessageBox ||
                         interaction.Kind == TInteractionKind::InputQuery;
  if (step.Verb == "message") return isMessage && interaction.Text.find(key) != std::string::npos;
  TCustomForm* form = interaction.Form;
  return (form && (rtl::SameText(form->ClassName(), key) || rtl::SameText(form->Name(), key))) ||
         interaction.Text.find(key) != std::string::npos ||
         interaction.Caption.find(key) != std::string::npos;
}

// The main form is not run modally here, so its block is played without BeginModal, EndModal or
// the check that it was closed. A "message" step cannot answer for it.
void TScriptRobot::PlayMainForm(TCustomForm* form) {
  const TInteraction shown{TInteractionKind::Form, form->Caption(), form->Caption(), form};
  const std::string what = "main form " + Describe(shown);
  if (steps_.empty()) Fail(nullptr, "unexpected " + what + ": the script has ended");
  if (steps_.front().Verb != "dialog" || !Matches(steps_.front(), shown))
    Fail(&steps_.front(), "unexpected " + what);
  PlayBlock(Next(what), form);
}

TModalResult TScriptRobot::Run(const TInteraction& interaction) {
  const std::string what = Describe(interaction);
  if (steps_.empty()) Fail(nullptr, "unexpected " + what + ": the script has ended");
  if (!Matches(steps_.front(), interaction))
    Fail(&steps_.front(),
         "unexpected " + what + "; the script expected \"" + steps_.front().Args[0] + "\"");
  const TRobotStep step = Next(what);
  TCustomForm* form = interaction.Form;
  form->BeginModal();
  form->Show();
  // Lets the form finish showing before the first step looks at its controls.
  Application()->ProcessMessages();
  try {
    if (step.Verb == "message")
      form->SetModalResult(ResultOf(step.Args[1], step.Line));
    else
      PlayBlock(step, form);
    // Fails inside the try on purpose: the exception passes through the handler below, which ends
    // the modal state before it goes on to the program.
    if (!form->ModalDone()) Fail(&step, "the block left " + what + " open");
  } catch (...) {
    form->SetModalResult(mrCancel);
    form->EndModal();
    throw;
  }
  return form->EndModal();
}

void TScriptRobot::PlayBlock(const TRobotStep& step, TCustomForm* form) {
  for (const TRobotStep& inner : step.Block) {
    PlayBlockStep(inner, form);
    // Events caused by one step are handled before the next, so an "expect" after a "press" sees
    // the effect.
    Application()->ProcessMessages();
  }
}

void TScriptRobot::PlayBlockStep(const TRobotStep& step, TCustomForm* form) {
  if (step.Verb == "result") {
    form->SetModalResult(ResultOf(step.Args[0], step.Line));
    return;
  }
  if (step.Verb == "screenshot") {
    std::filesystem::path path = step.Args[0];
    if (path.is_relative()) path = shotFolder_ / path;
    std::error_code ec;
    // An error here is ignored because a missing folder makes the save below fail, and that is
    // reported with the script's line.
    std::filesystem::create_directories(path.parent_path(), ec);
    TBitmap bitmap;
    SnapshotWindow(form, bitmap);
    try {
      bitmap.SaveToFile(path);
    } catch (const rtl::Exception& e) {
      Fail(&step, "cannot save " + path.string() + ": " + e.Message());
    }
    return;
  }
  // The cast of a null pointer is null, so the one check covers both an unknown name and a
  // component that is not a control.
  auto* control = dynamic_cast<TControl*>(FindNamed(form, step.Args[0]));
  if (!control) Fail(&step, form->ClassName() + " has no control \"" + step.Args[0] + "\"");
  if (step.Verb == "set") {
    control->SetText(step.Args[1]);
  } else if (step.Verb == "expect") {
    // The whole text must be equal, including case and spaces.
    if (control->Text() != step.Args[1])
      Fail(&step,
           step.Args[0] + " holds \"" + control->Text() + "\", not \"" + step.Args[1] + "\"");
  } else if (step.Verb == "press") {
    auto* button = dynamic_cast<TButton*>(control);
    if (!button) Fail(&step, step.Args[0] + " is not a button");
    if (!button->Enabled() || !button->IsShowing())
      Fail(&step, step.Args[0] + " cannot be pressed (disabled or hidden)");
    // As a user's click: an error of the click's work goes to the application's handler.
    GuardedCall(button, [button] { button->Click(); });
  }
}

}  // namespace vcl
