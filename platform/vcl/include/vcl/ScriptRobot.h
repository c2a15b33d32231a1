#pragma once
// A program played by a robot script. Started with QRV_ROBOT naming a script file (a host path or
// a Windows path), a program on the class library answers its windows from that script instead of
// a user, so that it runs unattended (the demo, end-to-end tests). One step per line:
//
//   # comment
//   dialog FormMain                  <- a block: what to do with that window when it shows: the
//     expect edDirectory "C:\Quorvane"   program's main form, or a modal form or dialog; by its
//     set edDirectory "D:\Quorvane"      class, component name, caption or text
//     screenshot setup-main.png
//     press btnOk
//   end
//   message "Installation Completed" OK  <- the next message box; it must contain the text
//
// In a block: set <control> <text>, expect <control> <text> (the control's text), press <button>,
// result <OK|Cancel|Yes|No|Abort|Retry|Ignore|All|NoToAll|YesToAll> (closes a modal window),
// screenshot <png file> (a relative name is taken against QRV_ROBOT_SHOTS, else the script's
// folder). Arguments are separated by blanks; one holding blanks is written in double quotes, a
// quote inside it doubled.
//
// The steps are played in order. A window the next step does not expect, a step that cannot be
// done, a modal window its block left open, or a script not played to its end when the program
// ends stops the program with exit code 3 and the reason on standard error.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Interaction.h"

namespace vcl {

class ERobotScriptError : public rtl::Exception {
  RTL_DECLARE_CLASS(ERobotScriptError)
 public:
  using Exception::Exception;
};

struct TRobotStep {
  int Line = 0;
  std::string Verb;  // lower case
  std::vector<std::string> Args;
  std::vector<TRobotStep> Block;  // the steps of a "dialog" block
};

// Raises ERobotScriptError "line N: ..." for an unknown verb, a wrong argument count, an unknown
// result name, an unclosed quote or block, or a block verb outside a block.
std::vector<TRobotStep> ParseRobotScript(std::string_view text);

class TScriptRobot : public TInteractionPoint {
 public:
  // Installs itself as the interaction point; screenshots with relative names go to shotFolder.
  TScriptRobot(std::vector<TRobotStep> steps, std::filesystem::path shotFolder);
  ~TScriptRobot() override;  // puts the previous point back
  TScriptRobot(const TScriptRobot&) = delete;
  TScriptRobot& operator=(const TScriptRobot&) = delete;

  // The robot of this program when it was started with QRV_ROBOT, made on first use (the
  // application object asks at its start); nullptr otherwise. A script that cannot be read or
  // parsed stops the program as a failed step does.
  static TScriptRobot* Current();

  // Plays the next step on the program's main form, which has just been shown; a step that is not
  // a block for this form fails.
  void PlayMainForm(TCustomForm* form);
  TModalResult Run(const TInteraction& interaction) override;

  int Pending() const { return static_cast<int>(steps_.size()); }
  // Called with the reason of every failure before ERobotFailure is raised; the program's robot
  // reports it and ends the program.
  std::function<void(const std::string& reason)> OnFailure;

 private:
  bool Matches(const TRobotStep& step, const TInteraction& interaction) const;
  void PlayBlock(const TRobotStep& step, TCustomForm* form);
  void PlayBlockStep(const TRobotStep& step, TCustomForm* form);
  TRobotStep Next(const std::string& what);
  [[noreturn]] void Fail(const TRobotStep* step, const std::string& what);

  std::vector<TRobotStep> steps_;
  std::filesystem::path shotFolder_;
  TInteractionPoint* previous_;
};

}  // namespace vcl
