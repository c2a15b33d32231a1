#pragma once
// The component the add-in places in each of the IDE's code editor windows: it shows the SourceSafe
// state of the edited file in a status panel of its own, adds the SourceSafe items to the editor's
// local menu and a menu to the panel, and guards the first keystroke into a checked-in read-only
// file with the offer to check it out. The IDE offers no interface for any of this; the parts of
// the window are found by their class and component names.
#include <memory>
#include <string>

#include "addin/forms/IEditorHookHints.h"
#include "vcl/Classes.h"
#include "vcl/Menus.h"
#include "vcl/StatusBar.h"
#include "vcl/Windows.h"

namespace qrv {

class TQRVActiveFiles;
class TQRVActiveProjects;
class TQRVFilesCommands;
class TQRVItem;

class TEditHookComp : public vcl::TComponent, public IEditorHookHints {
  RTL_DECLARE_CLASS(TEditHookComp)
 public:
  static constexpr const char* ComponentName = "EditorHookComp";
  static constexpr const char* EditorWindowClass = "TEDITWINDOW";

  // The file's SourceSafe state as the hook shows it.
  enum TFileState { fsCheckedIn = 0, fsCheckedOutByOther = 1, fsCheckedOut = 2, fsNotInVCS = 3 };

  explicit TEditHookComp(vcl::TComponent* AOwner = nullptr);
  // Takes every hook back from parts of the window that are still there.
  ~TEditHookComp() override;

  virtual bool IsReadOnly();
  // The trackers and the command set are not owned.
  virtual void Init(TQRVActiveFiles* activeFiles, TQRVActiveProjects* activeProjects,
                    TQRVFilesCommands* filesCommands);

  bool ShowHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) override;

  // For the IDE's windows and tests: what the hook found and added.
  vcl::TStatusBar* StatusBar() const { return statusBar_; }
  vcl::TStatusPanel* StatusPanel() const { return statusPanel_; }
  vcl::TMenuItem* LocalSubMenu() const { return localSubMenu_; }
  vcl::TPopupMenu* StatusMenu() const { return statusMenu_; }
  vcl::TWinControl* EditorControl() const { return editorControl_; }
  int HintOffset() const { return hintOffset_; }

  TFileState FileState();
  // The panel's text for the current file (looked up afresh).
  void UpdateStatusText();
  // Shows the status menu over the panel, as a click on the panel does.
  void PopupStatusMenu();

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  void FindParts();
  void InstallHooks();
  void AddLocalMenuItems();
  void AddStatusPanel();
  void UpdateMenu(vcl::TMenuItem* menu, bool statusMenu);
  void MenuItemClick(vcl::TMenuItem* item, bool statusMenu);
  void StatusMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift,
                       int X, int Y);
  vcl::LRESULT EditorProc(vcl::HWND Wnd, vcl::UINT Msg, vcl::WPARAM WParam, vcl::LPARAM LParam);
  bool IsEditingKey(vcl::WORD key, vcl::TShiftState shift);
  bool CheckOutGuard(vcl::WORD key, vcl::LPARAM keyData);
  int StatusPanelLeft() const;
  std::string StatusHint();
  TQRVItem* CurrentItem();
  void Unhook();

  TQRVActiveFiles* activeFiles_ = nullptr;
  TQRVActiveProjects* activeProjects_ = nullptr;
  TQRVFilesCommands* filesCommands_ = nullptr;
  std::string readOnlyWord_;
  int hintOffset_ = 0;

  vcl::TCustomForm* editWindow_ = nullptr;
  vcl::TStatusBar* statusBar_ = nullptr;
  vcl::TPopupMenu* localMenu_ = nullptr;
  vcl::TWinControl* editorControl_ = nullptr;
  vcl::TStatusPanel* readOnlyPanel_ = nullptr;

  vcl::TMenuItem* localSeparator_ = nullptr;
  vcl::TMenuItem* localSubMenu_ = nullptr;
  vcl::TPopupMenu* statusMenu_ = nullptr;  // owned through the component list
  vcl::TStatusPanel* statusPanel_ = nullptr;
  vcl::TStatusPanel* tailPanel_ = nullptr;

  vcl::TNotifyEvent previousPopup_;
  vcl::TMouseEvent previousMouseDown_;
  vcl::TMouseEvent previousMouseUp_;
  vcl::WNDPROC previousProc_;
  vcl::HWND hookedWindow_ = nullptr;
  bool prefixKey_ = false;
  // False once the hook is gone: a command may reload the file, and a host that reloads by closing
  // and opening the editor frees the window, and this hook with it, while the command runs.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qrv
