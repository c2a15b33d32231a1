/*
 * Answers the windows a program opens from a queue of expected steps, taken strictly in order.
 * Constructing a TRobot installs it as the interaction point; the Expect calls append steps, and
 * Run checks an interaction against the front step, shows the form and ends it with the step's
 * answer or its handler's. Mismatches, windows left open and steps still queued at Verify are
 * collected in failures_ and passed to OnFailure. Handlers can use FindIn and Click to work on the
 * form by component name.
 */
#include "vcl/Robot.h"

#include "rtl/Strings.h"
#include "vcl/StdCtrls.h"

namespace vcl {

RTL_DEFINE_ABSTRACT_CLASS(ERobotFailure, rtl::Exception)

namespace {

const char* KindName(TInteractionKind Kind) {
  switch (Kind) {
    case TInteractionKind::Form:
      return "form";
    case TInteractionKind::MessageBox:
      return "message box";
    case TInteractionKind::InputQuery:
      return "input query";
    case TInteractionKind::OpenDialog:
      return "open dialog";
    case TInteractionKind::SaveDialog:
      return "save dialog";
    case TInteractionKind::FolderDialog:
      return "folder dialog";
    case TInteractionKind::ColorDialog:
      return "colour dialog";
  }
  return "window";
}

bool Contains(const std::string& Haystack, const std::string& Needle) {
  return Haystack.find(Needle) != std::string::npos;
}

}  // namespace

std::string Describe(const TInteraction& Interaction) {
  std::string s = std::string(KindName(Interaction.Kind)) + " \"" + Interaction.Text + "\"";
  if (Interaction.Form) s += " (" + Interaction.Form->ClassName() + ")";
  return s;
}

// The point that was in force is kept for the destructor, so nested robots must be destroyed in
// the reverse order of their construction.
TRobot::TRobot() { previous_ = SetInteractionPoint(this); }

// Leftover steps are reported here even if nobody called Verify, so OnFailure must still be
// callable at this time.
TRobot::~TRobot() {
  Verify();
  SetInteractionPoint(previous_);
}

TRobot& TRobot::Add(TStep Step) {
  script_.push_back(std::move(Step));
  return *this;
}

TRobot& TRobot::ExpectMessage(const std::string& Text, TModalResult Answer) {
  return Add({TMatch::Message, Text, Answer, {}});
}
TRobot& TRobot::ExpectMessage(const std::string& Text, THandler Handler) {
  return Add({TMatch::Message, Text, mrNone, std::move(Handler)});
}
TRobot& TRobot::ExpectForm(const std::string& ClassName, TModalResult Answer) {
  return Add({TMatch::Form, ClassName, Answer, {}});
}
TRobot& TRobot::ExpectForm(const std::string& ClassName, THandler Handler) {
  return Add({TMatch::Form, ClassName, mrNone, std::move(Handler)});
}
TRobot& TRobot::Expect(const std::string& TextOrClass, TModalResult Answer) {
  return Add({TMatch::Any, TextOrClass, Answer, {}});
}
TRobot& TRobot::Expect(const std::string& TextOrClass, THandler Handler) {
  return Add({TMatch::Any, TextOrClass, mrNone, std::move(Handler)});
}

// Texts match on a case-sensitive part, class names as a whole through SameText. An empty key is
// part of any text, so an ExpectMessage with one accepts whichever message comes.
bool TRobot::Matches(const TStep& Step, const TInteraction& I) const {
  bool isMessage = I.Kind == TInteractionKind::MessageBox || I.Kind == TInteractionKind::InputQuery;
  bool classMatches = I.Form && rtl::SameText(I.Form->ClassName(), Step.Key);
  switch (Step.Match) {
    case TMatch::Message:
      return isMessage && Contains(I.Text, Step.Key);
    case TMatch::Form:
      return classMatches;
    case TMatch::Any:
      return classMatches || Contains(I.Text, Step.Key) || Contains(I.Caption, Step.Key);
  }
  return false;
}

void TRobot::Fail(const std::string& Message) {
  failures_.push_back(Message);
  if (OnFailure) OnFailure(Message);
}

void TRobot::Verify() {
  for (const TStep& s : script_)
    Fail("The robot expected a window \"" + s.Key + "\" that never came");
  // Emptying the script keeps the destructor from reporting the same steps again after an explicit
  // Verify.
  script_.clear();
}

TModalResult TRobot::Run(const TInteraction& Interaction) {
  std::string what = Describe(Interaction);
  seen_.push_back(what);
  // The front step alone is tried. A mismatch leaves it queued, so Verify reports it as well
  // unless its window still comes.
  if (script_.empty() || !Matches(script_.front(), Interaction)) {
    std::string msg = "Unexpected " + what;
    if (!script_.empty()) msg += "; the robot expected \"" + script_.front().Key + "\"";
    Fail(msg);
    throw ERobotFailure(msg);
  }
  // The step leaves the queue before its handler runs, because the handler may open another
  // window, which re-enters Run and must find the following step in front.
  TStep step = std::move(script_.front());
  script_.erase(script_.begin());
  TCustomForm* form = Interaction.Form;
  form->BeginModal();
  form->Show();
  Application()->ProcessMessages();
  bool done = false;
  try {
    if (step.Handler) {
      step.Handler(*form);
      Application()->ProcessMessages();
    } else {
      form->SetModalResult(step.Answer);
    }
    // Asked inside the try, so that an exception from here also ends the modal state begun above.
    done = form->ModalDone();
  } catch (...) {
    form->SetModalResult(mrNone);
    form->EndModal();
    throw;
  }
  // Unlike a mismatch this does not throw: the failure is recorded, and the program continues with
  // mrCancel as the answer.
  if (!done) {
    Fail("The robot left " + what +
         " open: the handler set no modal result, or the window refused to close");
    form->SetModalResult(mrCancel);
  }
  return form->EndModal();
}

// ---- Helpers -----------------------------------------------------------------------------------

TComponent* FindIn(TCustomForm& Form, const std::string& Name) {
  TComponent* c = Form.FindComponent(Name);
  if (!c) throw ERobotFailure(Form.ClassName() + " has no component named \"" + Name + "\"");
  return c;
}

void Click(TCustomForm& Form, const std::string& Name) {
  TComponent* c = FindIn(Form, Name);
  if (auto* b = dynamic_cast<TButton*>(c)) {
    // Refuses what a user could not do either, instead of calling the click code of a disabled or
    // hidden button.
    if (!b->Enabled() || !b->IsShowing())
      throw ERobotFailure("The button \"" + Name + "\" cannot be clicked (disabled or hidden)");
    b->Click();
    return;
  }
  auto* control = dynamic_cast<TControl*>(c);
  if (!control) throw ERobotFailure("\"" + Name + "\" is not a control");
  // A control without an OnClick handler is accepted, and the click then does nothing.
  if (control->OnClick) control->OnClick(control);
}

}  // namespace vcl
