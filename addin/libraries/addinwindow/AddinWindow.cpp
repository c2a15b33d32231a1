// addin-window: renders one of the add-in's windows, as VssD3.dll shows it in the current Windows
// environment (QRV_PREFIX), into a PNG file with its frame, as the demo's screenshots are.
//
//   addin-window <window> <png> [arguments of the window]
//
// The demo uses it for the windows that no menu of the IDE opens yet. The windows are registered by
// the other source files of this folder.

#include <cstdlib>
#include <iostream>

#include "AddinWindowRegistry.h"
#include "addin/start/LibraryStart.h"
#include "vcl/Forms.h"
#include "vcl/Snapshot.h"

namespace qrv::addinwindow {

std::map<std::string, TDrawWindow>& Windows() {
  static std::map<std::string, TDrawWindow> windows;
  return windows;
}

void SaveSnapshot(vcl::TCustomForm* form, const std::filesystem::path& png) {
  vcl::Application()->ProcessMessages();
  vcl::TBitmap picture(1, 1);
  vcl::SnapshotWindow(form, picture);
  picture.SaveToFile(png);
}

}  // namespace qrv::addinwindow

int main(int argc, char** argv) {
  const auto& windows = qrv::addinwindow::Windows();
  const auto window = argc >= 3 ? windows.find(argv[1]) : windows.end();
  if (window == windows.end()) {
    std::cerr << "usage: addin-window <window> <png> [arguments]; windows:";
    for (const auto& [name, draw] : windows) std::cerr << ' ' << name;
    std::cerr << "\n";
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  try {
    // What VssD3.dll's start code does when the IDE loads it, and at unload.
    qrv::StartLibrary(qrv::RegisterD3Classes);
    window->second(std::vector<std::string>(argv + 3, argv + argc), std::filesystem::path(argv[2]));
    qrv::StopLibrary();
  } catch (const std::exception& e) {
    std::cerr << "addin-window: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
