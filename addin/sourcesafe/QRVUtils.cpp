/*
 * Thin wrappers that put the product name from the shared globals on message boxes, switch the
 * cursor of the one screen object, and reach environment variables and file attributes through the
 * win layer.
 */
#include "addin/sourcesafe/QRVUtils.h"

#include "addin/core/Globals.h"
#include "win/EnvironmentVariables.h"
#include "win/Files.h"

namespace qrv {

int ShowMessageBox(const std::string& Text, vcl::UINT Flags) {
  return vcl::Application()->MessageBox(Text, QRVGlobals()->ProductName, Flags);
}

void ShowError(const std::string& Text) { ShowMessageBox(Text, vcl::MB_OK | vcl::MB_ICONERROR); }

void BeginWait() { vcl::Screen()->SetCursor(vcl::crHourGlass); }

// There is no nesting count: the first EndWait brings the default cursor back even while an outer
// wait is open.
void EndWait() { vcl::Screen()->SetCursor(vcl::crDefault); }

std::string GetEnvVar(const std::string& Name) {
  return win::GetEnvironmentVariable(Name).value_or("");
}

void SetEnvVar(const std::string& Name, const std::string& Value) {
  win::SetEnvironmentVariable(Name, Value);
}

bool IsFileWritable(const std::string& Path) {
  return win::FileExists(Path) && !win::FileIsReadOnly(Path);
}

}  // namespace qrv
