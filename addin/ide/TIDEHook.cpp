/*
 * Watches the window messages of the IDE and puts an editor hook into each editor window when it
 * is activated. The system calls HookProc, HandleMessage picks out activations and settings
 * changes, and AttachEditorHook creates the component unless the window has one. All editor hooks
 * share the one command set owned here, so the destructor removes them before that set goes.
 */
#include "addin/ide/TIDEHook.h"

#include "addin/forms/TQRVExceptionHandler.h"
#include "addin/ide/TEditHookComp.h"
#include "addin/operations/TQRVCommandsFactory.h"
#include "addin/operations/TQRVFilesCommands.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"

namespace qrv {

namespace {

TIDEHook* theHook = nullptr;

// The form whose window is Wnd: the active form first, then every form of the screen.
vcl::TCustomForm* FormOfWindow(vcl::HWND Wnd) {
  vcl::TScreen* screen = vcl::Screen();
  vcl::TCustomForm* active = screen->ActiveForm();
  // HandleAllocated is asked first because Handle() would create a window for a form that has
  // none.
  if (active && active->HandleAllocated() && active->Handle() == Wnd) return active;
  for (int i = 0; i < screen->FormCount(); ++i) {
    vcl::TCustomForm* form = screen->Forms(i);
    if (form->HandleAllocated() && form->Handle() == Wnd) return form;
  }
  return nullptr;
}

}  // namespace

TIDEHook::TIDEHook(TQRVActiveFiles* activeFiles, TQRVActiveProjects* activeProjects)
    : activeFiles_(activeFiles),
      activeProjects_(activeProjects),
      filesCommands_(QRVCommandsFactory()->CreateFilesCommands()) {
  hook_ = vcl::SetWindowsHookEx(vcl::WH_CALLWNDPROC,
                                [this](int Code, vcl::WPARAM WParam, vcl::LPARAM LParam) {
                                  return HookProc(Code, WParam, LParam);
                                });
  theHook = this;
  ReadOption();
}

TIDEHook::~TIDEHook() {
  // The message hook goes first, so that no editor hook is attached while the existing ones are
  // being deleted.
  if (hook_) vcl::UnhookWindowsHookEx(hook_);
  if (theHook == this) theHook = nullptr;
  // The editor hooks refer to this add-in's commands: they go with it, the windows stay.
  vcl::TScreen* screen = vcl::Screen();
  for (int i = 0; i < screen->FormCount(); ++i)
    delete dynamic_cast<TEditHookComp*>(
        screen->Forms(i)->FindComponent(TEditHookComp::ComponentName));
}

void TIDEHook::ReadOption() { useEditorHook_ = QRVRegFactory()->CreateRegOptions()->GetUseEI(); }

vcl::LRESULT TIDEHook::HookProc(int Code, vcl::WPARAM WParam, vcl::LPARAM LParam) {
  // The other hooks are served first, and their result is returned whatever happens here.
  const vcl::LRESULT result = vcl::CallNextHookEx(hook_, Code, WParam, LParam);
  if (Code == vcl::HC_ACTION && LParam) {
    try {
      HandleMessage(*reinterpret_cast<const vcl::CWPSTRUCT*>(LParam));
    } catch (...) {
      // An exception must not pass into the system code that called the hook.
      ReportCurrentException(nullptr);
    }
  }
  return result;
}

void TIDEHook::HandleMessage(const vcl::CWPSTRUCT& message) {
  if (message.message == vcl::WM_SETTINGCHANGE) {
    // A changed option counts from the next activation; hooks already in place stay.
    ReadOption();
  } else if (message.message == vcl::WM_ACTIVATE && vcl::LoWord(message.wParam) == vcl::WA_ACTIVE) {
    vcl::TCustomForm* form = FormOfWindow(message.hwnd);
    if (form && rtl::SameText(form->ClassName(), TEditHookComp::EditorWindowClass))
      AttachEditorHook(form);
  }
}

void TIDEHook::AttachEditorHook(vcl::TCustomForm* form) {
  // The component's name marks a window as done, so a later activation adds no second hook.
  if (!useEditorHook_ || form->FindComponent(TEditHookComp::ComponentName)) return;
  TEditHookComp* hook = QRVFactory()->CreateEditHook(form);
  try {
    hook->Init(activeFiles_, activeProjects_, filesCommands_.get());
  } catch (...) {
    // Named even after a failure, so that the same error does not return with each activation.
    hook->SetName(TEditHookComp::ComponentName);
    throw;
  }
  hook->SetName(TEditHookComp::ComponentName);
}

}  // namespace qrv
