#pragma once
// The IDE's tool services, the add-in notifier, and the IDE's main menu as seen by an add-in.
// Every call is made on the IDE's user-interface thread. Interfaces returned by Get.../Find...
// calls carry one reference for the caller, who releases it.

#include <cstdint>
#include <functional>
#include <string>

#include "ota/EditIntf.h"
#include "ota/VirtIntf.h"

// The class library's window handle (declared as in vcl/Windows.h).
namespace vcl {
struct HWND__;
using HWND = HWND__*;
}  // namespace vcl

namespace ota {

using HWND = vcl::HWND;

// A shortcut: virtual-key code in the low byte, scShift/scCtrl/scAlt above, as the class library.
using TShortCut = uint16_t;

// File notifications sent to add-in notifiers.
enum TFileNotification : int {
  fnFileOpening = 0,
  fnFileOpened = 1,
  fnFileClosing = 2,
  fnProjectOpening = 3,
  fnProjectOpened = 4,
  fnProjectClosing = 5,
  fnAddedToProject = 6,
  fnRemovedFromProject = 7,
  fnDefaultDesktopLoad = 8,
  fnDefaultDesktopSave = 9,
  fnProjectDesktopLoad = 10,
  fnProjectDesktopSave = 11,
  fnPackageInstalled = 12,
  fnPackageUninstalled = 13,
};

enum TEventNotification : int { enBeforeCompile = 0, enAfterCompile = 1 };

// Told about files and projects. Setting cancel refuses the action where the IDE allows it
// (opening and closing).
class TIAddInNotifier : public TInterface {
 public:
  virtual void FileNotification(TFileNotification notifyCode, const std::string& fileName,
                                bool& cancel) = 0;
  virtual void EventNotification(TEventNotification notifyCode, bool& cancel) = 0;
};

// Menu item flags; combine with |.
using TIMenuFlags = uint32_t;
inline constexpr TIMenuFlags mfInvalid = 1u << 0;
inline constexpr TIMenuFlags mfEnabled = 1u << 1;
inline constexpr TIMenuFlags mfVisible = 1u << 2;
inline constexpr TIMenuFlags mfChecked = 1u << 3;
inline constexpr TIMenuFlags mfBreak = 1u << 4;
inline constexpr TIMenuFlags mfBarBreak = 1u << 5;
inline constexpr TIMenuFlags mfRadioItem = 1u << 6;

class TIMenuItemIntf;
using TIMenuClickEvent = std::function<void(TIMenuItemIntf* sender)>;

// An item of the IDE's main menu.
class TIMenuItemIntf : public TInterface {
 public:
  // Removes the item from the menu (only items an add-in inserted may be destroyed).
  virtual bool DestroyMenuItem() = 0;
  virtual int GetIndex() = 0;  // position among its parent's items
  virtual int GetItemCount() = 0;
  virtual TIMenuItemIntf* GetItem(int index) = 0;
  virtual std::string GetName() = 0;
  virtual TIMenuItemIntf* GetParent() = 0;  // nullptr for a top-level item
  virtual std::string GetCaption() = 0;
  virtual bool SetCaption(const std::string& caption) = 0;
  virtual TShortCut GetShortCut() = 0;
  virtual bool SetShortCut(TShortCut shortCut) = 0;
  virtual TIMenuFlags GetFlags() = 0;
  // Changes the flags named in mask to their values in flags.
  virtual bool SetFlags(TIMenuFlags mask, TIMenuFlags flags) = 0;
  virtual int GetGroupIndex() = 0;
  virtual bool SetGroupIndex(int groupIndex) = 0;
  virtual std::string GetHint() = 0;
  virtual bool SetHint(const std::string& hint) = 0;
  virtual int GetContext() = 0;
  virtual bool SetContext(int context) = 0;
  virtual TIMenuClickEvent GetMenuClickEvent() = 0;
  virtual bool SetMenuClickEvent(TIMenuClickEvent handler) = 0;
  // Inserts a sub-item at index (clamped to the item count) and returns it.
  virtual TIMenuItemIntf* InsertItem(int index, const std::string& caption, const std::string& name,
                                     const std::string& hint, TShortCut shortCut, int context,
                                     int groupIndex, TIMenuFlags flags,
                                     TIMenuClickEvent handler) = 0;
};

// The IDE's main menu.
class TIMainMenuIntf : public TInterface {
 public:
  virtual TIMenuItemIntf* GetMenuItems() = 0;  // the menu bar as an item
  // Searches the whole tree for the item with that component name.
  virtual TIMenuItemIntf* FindMenuItem(const std::string& name) = 0;
};

// The IDE's services. File names are full Windows paths.
class TIToolServices : public TInterface {
 public:
  // Projects. OpenProject closes the current project first.
  virtual bool CloseProject() = 0;
  virtual bool OpenProject(const std::string& projName) = 0;
  virtual bool SaveProject() = 0;

  // Files. OpenFile opens (or shows) a file in the editor; ReloadFile re-reads it from disk.
  virtual bool CloseFile(const std::string& fileName) = 0;
  virtual bool SaveFile(const std::string& fileName) = 0;
  virtual bool OpenFile(const std::string& fileName) = 0;
  virtual bool ReloadFile(const std::string& fileName) = 0;

  virtual HWND GetParentHandle() = 0;        // the IDE's main window
  virtual std::string GetProjectName() = 0;  // the project file; empty when none is open
  virtual int GetUnitCount() = 0;
  virtual std::string GetUnitName(int index) = 0;
  virtual int GetFormCount() = 0;
  virtual std::string GetFormName(int index) = 0;
  virtual std::string GetCurrentFile() = 0;  // the file of the active editor; empty when none
  virtual bool IsFileOpen(const std::string& fileName) = 0;

  virtual TIModuleInterface* GetModuleInterface(const std::string& fileName) = 0;
  virtual TIModuleInterface* GetFormModuleInterface(const std::string& formName) = 0;
  virtual TIMainMenuIntf* GetMainMenu() = 0;

  // The IDE takes no reference on a notifier; remove it before it goes away.
  virtual bool AddNotifier(TIAddInNotifier* addInNotifier) = 0;
  virtual bool RemoveNotifier(TIAddInNotifier* addInNotifier) = 0;

  // "Software\Borland\Delphi\3.0" and the like, under HKEY_CURRENT_USER.
  virtual std::string GetBaseRegistryKey() = 0;
};

}  // namespace ota
