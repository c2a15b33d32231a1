#pragma once
// The one interaction point through which every modal window goes: ShowModal, message boxes,
// input queries and the file, folder and colour dialogs. In a program the point runs a real modal
// loop; tests install a robot (vcl/Robot.h) that answers from a script instead.

#include <string>

#include "vcl/Forms.h"

namespace vcl {

enum class TInteractionKind {
  Form,
  MessageBox,
  InputQuery,
  OpenDialog,
  SaveDialog,
  FolderDialog,
  ColorDialog
};

struct TInteraction {
  TInteractionKind Kind = TInteractionKind::Form;
  std::string Text;             // the message, the prompt, or the dialog's title
  std::string Caption;          // the window caption
  TCustomForm* Form = nullptr;  // the window that runs modally (every kind has one)
};

class TInteractionPoint {
 public:
  virtual ~TInteractionPoint() = default;
  // Runs the interaction's form modally and returns its modal result.
  virtual TModalResult Run(const TInteraction& Interaction) = 0;
};

// Installs a point (nullptr: back to the real modal loop) and returns the previous one.
TInteractionPoint* SetInteractionPoint(TInteractionPoint* Point);
TInteractionPoint* CurrentInteractionPoint();
// Runs an interaction through the installed point, or the real modal loop. Without a point on the
// offscreen platform (tests) no one could answer, so it raises an error naming the window unless
// QRV_REAL_MODAL=1 is set.
TModalResult RunInteraction(const TInteraction& Interaction);
// The real modal loop: shows the form and handles events until its ModalResult ends the run.
TModalResult RunModalLoop(TCustomForm* Form);

}  // namespace vcl
