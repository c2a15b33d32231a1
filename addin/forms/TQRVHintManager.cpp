/*
 * Routes the application's hint event to whoever owns the control. ShowHint tries an add-in form
 * or an editor hook first and falls back on the handler saved by Initialize, which Finalize puts
 * back.
 */
#include "addin/forms/TQRVHintManager.h"

#include "addin/forms/IEditorHookHints.h"
#include "addin/forms/TQRVForm.h"
#include "rtl/Strings.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVHintManager, TSingleton)

TQRVHintManager* QRVHintManager() { return TQRVHintManager::_Instance(); }

void TQRVHintManager::Initialize() {
  vcl::TApplication* app = vcl::Application();
  previous_ = app->OnShowHint;
  app->OnShowHint = [this](std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) {
    ShowHint(HintStr, CanShow, HintInfo);
  };
  installed_ = true;
}

void TQRVHintManager::Finalize() {
  // Without this, a Finalize that had no Initialize would clear the application's own handler.
  if (!installed_) return;
  vcl::Application()->OnShowHint = previous_;
  previous_ = nullptr;
  installed_ = false;
}

namespace {

// The editor hook of an IDE editor window that owns the control, or nullptr.
IEditorHookHints* EditorHookOf(vcl::TComponent* Owner) {
  auto* form = dynamic_cast<vcl::TCustomForm*>(Owner);
  // Matched by class name, ignoring case, so no IDE type is needed; a missing hook component also
  // gives nullptr.
  if (!form || !rtl::SameText(form->ClassName(), TQRVHintManager::EditorWindowClass))
    return nullptr;
  return dynamic_cast<IEditorHookHints*>(form->FindComponent(TQRVHintManager::EditorHookName));
}

}  // namespace

void TQRVHintManager::ShowHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) {
  bool handled = false;
  vcl::TComponent* owner = HintInfo.HintControl ? HintInfo.HintControl->Owner() : nullptr;
  if (auto* form = dynamic_cast<TQRVForm*>(owner))
    handled = form->ShowHelpHint(HintStr, CanShow, HintInfo);
  else if (IEditorHookHints* hook = EditorHookOf(owner))
    handled = hook->ShowHint(HintStr, CanShow, HintInfo);
  // Also reached when a form or hook declines by returning false, so the hint still gets its
  // earlier treatment.
  if (!handled && previous_) previous_(HintStr, CanShow, HintInfo);
}

}  // namespace qrv
