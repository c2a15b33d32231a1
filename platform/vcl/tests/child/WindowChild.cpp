// A program for the tests of other programs' windows: shows one form captioned by its argument
// and runs its event loop until the form is closed.

#include <string>

#include "vcl/Forms.h"

int main(int argc, char** argv) {
  vcl::TApplication* app = vcl::Application();
  auto* form = app->CreateForm<vcl::TForm>();
  form->SetCaption(argc > 1 ? argv[1] : "Window Child");
  form->SetBounds(50, 50, 300, 200);
  app->Run();
  return 0;
}
