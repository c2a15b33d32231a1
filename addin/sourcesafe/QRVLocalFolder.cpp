/*
 * Creates a folder path by recursion: each call first secures the parent, then asks about its own
 * folder and makes it. The caller's answer object passes through all levels, so one answer for all
 * settles the rest.
 */
#include "addin/sourcesafe/QRVLocalFolder.h"

#include "addin/core/Globals.h"
#include "rtl/Paths.h"
#include "vcl/Dialogs.h"
#include "win/Files.h"

namespace qrv {

namespace {

vcl::TModalResult AskCreateFolder(const std::string& folder) {
  const std::string text = "Folder " + folder + " not found, create?";
  auto dialog = vcl::CreateMessageDialog(
      text, vcl::mtConfirmation,
      {vcl::mbYes, vcl::mbNo, vcl::mbCancel, vcl::mbNoToAll, vcl::mbYesToAll});
  dialog->SetCaption(QRVGlobals()->ProductName);
  return vcl::RunInteraction(
      {vcl::TInteractionKind::MessageBox, text, dialog->Caption(), dialog.get()});
}

}  // namespace

bool ForceLocalFolder(const std::string& folder, TForceFolderAnswer& answer) {
  if (folder.empty()) return false;
  const std::string path = rtl::ExcludeTrailingBackslash(folder);
  // A drive such as "C:\" is "C:" here, two characters, and counts as existing. That ends the
  // recursion.
  if (path.size() < 3 || win::DirectoryExists(path)) return true;
  const std::string parent = rtl::ExtractFilePath(path);
  if (parent == path || rtl::ExcludeTrailingBackslash(parent) == path) return true;
  if (!ForceLocalFolder(parent, answer)) return false;

  // Tested after the parent's call, which may just have set it: "Yes to All" for C:\A creates
  // C:\A\B without a question.
  if (!answer.AnsweredForAll) {
    switch (AskCreateFolder(path)) {
      case vcl::mrYes:
        break;
      case vcl::mrNoToAll:
        answer = {true, false};
        return false;
      case vcl::mrYesToAll:
        answer = {true, true};
        break;
      default:  // No, Cancel
        return false;
    }
  } else if (!answer.Create) {
    return false;
  }
  return win::CreateDir(path);
}

}  // namespace qrv
