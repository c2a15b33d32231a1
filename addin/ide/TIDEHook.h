#pragma once
// Watches the messages of the IDE's user-interface thread: attaches the editor hook to each code
// editor window the first time it becomes active (not when a mouse click activates it), and
// re-reads its option when the settings change. One at a time.
#include <memory>

#include "vcl/Windows.h"

namespace vcl {
class TCustomForm;
}

namespace qrv {

class TQRVActiveFiles;
class TQRVActiveProjects;
class TQRVFilesCommands;

class TIDEHook {
 public:
  // The trackers are not owned.
  TIDEHook(TQRVActiveFiles* activeFiles, TQRVActiveProjects* activeProjects);
  // Removes the message hook and every editor hook it attached.
  ~TIDEHook();
  TIDEHook(const TIDEHook&) = delete;
  TIDEHook& operator=(const TIDEHook&) = delete;

  bool UseEditorHook() const { return useEditorHook_; }
  // Attaches the editor hook to an editor window that has none (when the option allows).
  void AttachEditorHook(vcl::TCustomForm* form);

 private:
  vcl::LRESULT HookProc(int Code, vcl::WPARAM WParam, vcl::LPARAM LParam);
  void HandleMessage(const vcl::CWPSTRUCT& message);
  void ReadOption();

  TQRVActiveFiles* activeFiles_;
  TQRVActiveProjects* activeProjects_;
  std::unique_ptr<TQRVFilesCommands> filesCommands_;
  bool useEditorHook_ = false;
  vcl::HHOOK hook_ = nullptr;
};

}  // namespace qrv
