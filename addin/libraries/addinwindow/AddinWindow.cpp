// addin-window: renders one of the add-in's windows, as VssD3.dll shows it in the current Windows
// environment (QRV_PREFIX), into a PNG file with its frame, as the demo's screenshots are.
//
//   addin-window about <png>
//
// The demo uses it for the windows that no menu of the IDE opens yet.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TFrmAbout.h"
#include "addin/start/LibraryStart.h"
#include "vcl/Forms.h"
#include "vcl/Snapshot.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "about") {
    std::cerr << "usage: addin-window about <png>\n";
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  try {
    // What VssD3.dll's start code does when the IDE loads it, and at unload.
    qrv::StartLibrary(qrv::RegisterD3Classes);
    {
      qrv::TFormPtr<qrv::TFrmAbout> form = qrv::QRVFormFactory()->CreateFrmAbout();
      form->Show();
      vcl::Application()->ProcessMessages();
      vcl::TBitmap picture(1, 1);
      vcl::SnapshotWindow(form.get(), picture);
      picture.SaveToFile(std::filesystem::path(argv[2]));
    }
    qrv::StopLibrary();
  } catch (const std::exception& e) {
    std::cerr << "addin-window: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
