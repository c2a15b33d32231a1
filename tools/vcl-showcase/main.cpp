// vcl-showcase: renders the class library's showcase window into a PNG file.
//
//   vcl-showcase --png <file> [--page <n>]
//
// The window is drawn offscreen (no display is needed); --page chooses the tab shown (0: the
// lists, 1: the simple controls).

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "ShowcaseForm.h"
#include "vcl/Forms.h"

namespace {

int Usage() {
  std::cerr << "usage: vcl-showcase --png <file> [--page <n>]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path png;
  int page = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--png" && i + 1 < argc) {
      png = argv[++i];
    } else if (arg == "--page" && i + 1 < argc) {
      page = std::atoi(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (png.empty()) return Usage();
  // The picture needs no screen: draw offscreen unless the caller chose a platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);

  try {
    vcl::showcase::TFrmShowcase form;
    form.pgcMain->SetActivePageIndex(page);
    form.Show();
    vcl::Application()->ProcessMessages();
    vcl::TBitmap picture(form.Width(), form.Height());
    form.PaintTo(picture.Canvas(), 0, 0);
    picture.SaveToFile(png);
    form.Hide();
  } catch (const std::exception& e) {
    std::cerr << "vcl-showcase: " << e.what() << "\n";
    return 1;
  }
  std::cout << png.string() << "\n";
  return 0;
}
