// Notepad.exe: the plain text window of this platform, the add-in's default text viewer. It opens
// the file named on its command line ("Notepad.exe "C:\Temp\Main.pas"") and shows it in an edit
// box filling the window, caption "<file name> - Notepad". The whole file is read before the
// program's event loop first goes idle, so a caller that waits for that moment may delete the file
// afterwards.

#include <optional>
#include <string>

#include "rtl/Paths.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "win/Files.h"

int main(int argc, char** argv) {
  vcl::TApplication* app = vcl::Application();
  app->SetTitle("Notepad");
  auto* form = app->CreateForm<vcl::TForm>();
  form->SetName("Notepad");
  form->SetBounds(120, 90, 640, 480);
  auto* text = new vcl::TMemo(form);
  text->SetName("Text");
  text->SetParent(form);
  text->SetAlign(vcl::alClient);
  text->SetScrollBars(vcl::ssBoth);
  text->SetWordWrap(false);
  text->Font()->SetName("Courier New");
  std::string caption = "Untitled";
  if (argc > 1) {
    const std::string file = argv[1];
    caption = rtl::ExtractFileName(file);
    if (std::optional<std::string> content = win::ReadFileText(file))
      text->Lines()->SetText(*content);
    else
      app->MessageBox("Cannot find the " + file + " file.", "Notepad",
                      vcl::MB_OK | vcl::MB_ICONWARNING);
  }
  form->SetCaption(caption + " - Notepad");
  form->Show();
  app->Run();
  return 0;
}
