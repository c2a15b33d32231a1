/*
 * Hands a modal interaction to the installed interaction point or, when there is none, runs a real
 * modal loop on the form. SetInteractionPoint returns the previous point, so that a caller can put
 * it back.
 */
#include "vcl/Interaction.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace vcl {

namespace {
TInteractionPoint* current = nullptr;
}

TInteractionPoint* SetInteractionPoint(TInteractionPoint* Point) {
  TInteractionPoint* old = current;
  current = Point;
  return old;
}

TInteractionPoint* CurrentInteractionPoint() { return current; }

TModalResult RunInteraction(const TInteraction& Interaction) {
  if (current) return current->Run(Interaction);
  Application();
  const char* real = std::getenv("QRV_REAL_MODAL");
  // On Qt's offscreen platform nobody could close the window, so this throws unless the variable
  // is exactly "1".
  if (QGuiApplication::platformName() == "offscreen" && !(real && std::strcmp(real, "1") == 0))
    throw rtl::Exception("A modal window opened with no one to answer it: \"" + Interaction.Text +
                         "\" (" + (Interaction.Form ? Interaction.Form->ClassName() : "") + ")");
  return RunModalLoop(Interaction.Form);
}

TModalResult RunModalLoop(TCustomForm* Form) {
  Form->BeginModal();
  Form->Show();
  while (!Form->ModalDone()) {
    if (!Form->Visible())
      Form->SetModalResult(mrCancel);  // hidden by its own code
    else
      Application()->HandleMessage();
    if (Application()->Terminated()) {
      // A result the form already has survives termination.
      if (Form->ModalResult() == mrNone) Form->SetModalResult(mrCancel);
    }
  }
  return Form->EndModal();
}

}  // namespace vcl
