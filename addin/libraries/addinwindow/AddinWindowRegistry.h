// The windows addin-window can draw. Each window registers itself from its own source file, so that
// adding a window touches no shared list.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vcl {
class TCustomForm;
}

namespace qrv::addinwindow {

// Builds the window from the remaining command-line arguments, shows it and saves its picture.
using TDrawWindow =
    std::function<void(const std::vector<std::string>& args, const std::filesystem::path& png)>;

std::map<std::string, TDrawWindow>& Windows();

struct TRegisterWindow {
  TRegisterWindow(const std::string& name, TDrawWindow draw) { Windows()[name] = std::move(draw); }
};

// Processes pending messages and saves the form with its frame, as the demo's screenshots are.
void SaveSnapshot(vcl::TCustomForm* form, const std::filesystem::path& png);

}  // namespace qrv::addinwindow
