// SSEXP.EXE, SourceSafe's explorer. It logs in as SS.EXE does (SSUSER, SSPWD and SSDIR, else the
// database the srcsafe.ini beside it names) and shows the database's projects and files.
// Options: -Project=<$/path> selects a project at start; -Screenshot=<host file.png> draws the
// window into that picture and ends (the demo's picture of the explorer). Words that are no
// options are ignored: a caller may name the program by a path with blanks and no quotes, and
// Windows then hands the path's pieces to the program as its arguments.

#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Session.h"
#include "TExplorerWindow.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Snapshot.h"

namespace {

// The name the title shows: the database folder's own name ("C:\VSS\Demo" -> "Demo").
std::string DatabaseName(std::string folder) {
  if (rtl::SameText(rtl::ExtractFileName(folder), "srcsafe.ini"))
    folder = rtl::ExtractFileDir(folder);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  const std::string name = rtl::ExtractFileName(folder);
  return name.empty() ? folder : name;
}

}  // namespace

int main(int argc, char** argv) {
  vcl::TApplication* app = vcl::Application();
  app->SetTitle("Visual SourceSafe Explorer");
  std::unique_ptr<ssexp::TExplorerWindow> window;
  std::string project, screenshot;
  try {
    const ssexe::TCommandLine line(std::vector<std::string>(argv + 1, argv + argc));
    const ssexe::TOptions options(line.Options(), {{"Project=", true}, {"Screenshot=", true}});
    project = options.Value("Project=").value_or("");
    screenshot = options.Value("Screenshot=").value_or("");
    const ssexe::TOptions login({}, {});
    window = std::make_unique<ssexp::TExplorerWindow>(ssexe::TSession::Login(login),
                                                      DatabaseName(ssexe::DatabaseFolder(login)));
    if (!project.empty() && !window->SelectProject(project))
      throw ssexe::ECommandError("There is no project " + project + " in the database");
  } catch (const rtl::Exception& e) {
    app->MessageBox("Visual SourceSafe Explorer cannot start: " + e.Message(),
                    "Visual SourceSafe Explorer", vcl::MB_OK | vcl::MB_ICONERROR);
    return 1;
  }
  if (!screenshot.empty()) {
    window->Show();
    app->ProcessMessages();
    vcl::TBitmap picture;
    vcl::SnapshotWindow(window.get(), picture);
    picture.SaveToFile(std::filesystem::path(screenshot));
    return 0;
  }
  app->SetMainForm(window.get());  // closing it ends the program
  app->Run();
  app->SetMainForm(nullptr);
  return 0;
}
