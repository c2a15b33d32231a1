#pragma once
// Decides, for every hint the application is about to show, who answers it: the add-in's form that
// owns the control (its ShowHelpHint), the editor hook of an IDE editor window, or else whatever
// handled the application's hints before the add-in came. Requested once by the entry point; from
// then until the library unloads it is the application's show-hint event.

#include <string>

#include "addin/core/Singleton.h"
#include "vcl/Forms.h"

namespace qrv {

class TQRVHintManager : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVHintManager)
 public:
  // The routing (the application's show-hint event while the manager exists).
  void ShowHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo);

  // The class name of the IDE's editor windows and the name of the hook's component in them.
  static constexpr const char* EditorWindowClass = "TEDITWINDOW";
  static constexpr const char* EditorHookName = "EditorHookComp";

 protected:
  TQRVHintManager() = default;
  // Saves the application's show-hint handler and installs ShowHint.
  void Initialize() override;
  // Puts the saved handler back.
  void Finalize() override;

 private:
  vcl::TShowHintEvent previous_;
  bool installed_ = false;
};

TQRVHintManager* QRVHintManager();

}  // namespace qrv
