#pragma once
// The robot answers modal windows in tests: a script of expected interactions, each a message box
// or dialog identified by its text (a part of it) or its form class, answered with a modal result
// or by a handler that fills the form's controls and presses its buttons. Anything the script
// does not expect fails the test with the window's text (and raises ERobotFailure, so the code
// under test does not go on with an invented answer); a script left unconsumed fails too.
//
//   TTestRobot robot;                                   // vcl/RobotGTest.h: failures are test
//   failures robot.ExpectMessage("Would you like to check it out?", mrYes)
//        .ExpectForm("TFrmLogin", [](TCustomForm& f) { ...; Click(f, "btnOK"); });

#include <functional>
#include <string>
#include <vector>

#include "vcl/Interaction.h"

namespace vcl {

class ERobotFailure : public rtl::Exception {
  RTL_DECLARE_CLASS(ERobotFailure)
 public:
  using Exception::Exception;
};

class TRobot : public TInteractionPoint {
 public:
  using THandler = std::function<void(TCustomForm& Form)>;

  TRobot();            // installs itself as the interaction point
  ~TRobot() override;  // checks the script was used up, then puts the previous point back

  // A message box, message dialog or input query whose text contains Text.
  TRobot& ExpectMessage(const std::string& Text, TModalResult Answer);
  TRobot& ExpectMessage(const std::string& Text, THandler Handler);
  // A modal form of this class (its class name, without regard to case).
  TRobot& ExpectForm(const std::string& ClassName, TModalResult Answer);
  TRobot& ExpectForm(const std::string& ClassName, THandler Handler);
  // Any interaction whose text or caption contains TextOrClass, or whose form class is it.
  TRobot& Expect(const std::string& TextOrClass, TModalResult Answer);
  TRobot& Expect(const std::string& TextOrClass, THandler Handler);

  // Every interaction seen, described as "<kind> \"<text>\" (<form class>)".
  const std::vector<std::string>& Seen() const { return seen_; }
  const std::vector<std::string>& Failures() const { return failures_; }
  int Pending() const { return static_cast<int>(script_.size()); }
  // Records a failure for every expectation not met yet (and forgets them).
  void Verify();
  // Called for every failure when it happens (the GoogleTest helper reports it there).
  std::function<void(const std::string& Message)> OnFailure;

  TModalResult Run(const TInteraction& Interaction) override;

 private:
  enum class TMatch { Message, Form, Any };
  struct TStep {
    TMatch Match;
    std::string Key;
    TModalResult Answer = mrNone;
    THandler Handler;
  };
  TRobot& Add(TStep Step);
  bool Matches(const TStep& Step, const TInteraction& Interaction) const;
  void Fail(const std::string& Message);
  std::vector<TStep> script_;
  std::vector<std::string> seen_;
  std::vector<std::string> failures_;
  TInteractionPoint* previous_;
};

// Helpers for handlers: the component of the form with this name (raises ERobotFailure when
// there is none or it has another type), and pressing a button by name as the user would.
TComponent* FindIn(TCustomForm& Form, const std::string& Name);
template <typename T>
T* FindIn(TCustomForm& Form, const std::string& Name) {
  auto* c = dynamic_cast<T*>(FindIn(Form, Name));
  if (!c)
    throw ERobotFailure("\"" + Name + "\" of " + Form.ClassName() + " is not a " +
                        T::StaticClass().name);
  return c;
}
// Clicks the control named Name (a button's click, with its modal result).
void Click(TCustomForm& Form, const std::string& Name);
// The description of an interaction used in failures and Seen().
std::string Describe(const TInteraction& Interaction);

// ---- The user's mouse and keys ----
// Input as the user gives it: Qt events sent to the widget under a client position of the control
// (a list's viewport, say), so that they take the way real input takes (translated into messages,
// through the window procedures, on to the widget's own handling). Each raises ERobotFailure when
// the control has no window or the position lies outside it.
void PressMouse(TControl& Control, TPoint ClientPos, TMouseButton Button = mbLeft,
                TShiftState Shift = {});
void ReleaseMouse(TControl& Control, TPoint ClientPos, TMouseButton Button = mbLeft,
                  TShiftState Shift = {});
void MoveMouse(TControl& Control, TPoint ClientPos, TShiftState Shift = {});
// Pressed and released at one place.
void ClickAt(TControl& Control, TPoint ClientPos, TShiftState Shift = {});
// A wheel turn: 120 a notch, positive away from the user.
void TurnWheel(TControl& Control, TPoint ClientPos, int Delta);
// A key (VK_ code) pressed and released on the control, with the character it types, if any.
void PressKey(TWinControl& Control, WORD Key, TShiftState Shift = {});

}  // namespace vcl
