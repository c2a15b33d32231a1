/*
 * Ties one editor window of the IDE to SourceSafe through the window's own parts. Init looks up
 * the status bar, local menu and editor control among the window's components, saves and replaces
 * their handlers, and adds a panel and menu items. From then on the window's events drive the
 * work: a paint refreshes the panel text, a key press may raise the check-out question, and an
 * opening menu is set to the commands that apply. FileState answers for text, menus and key guard
 * alike. Unhook puts the saved handlers back, except on parts that were freed first.
 */
#include "addin/ide/TEditHookComp.h"

#include "addin/core/Globals.h"
#include "addin/forms/TQRVExceptionHandler.h"
#include "addin/forms/TQRVHintWindow.h"
#include "addin/operations/TQRVFilesCommands.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegIDE.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/TQRVActiveFiles.h"
#include "addin/sourcesafe/TQRVActiveProjects.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "ota/ToolIntf.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

namespace qrv {

RTL_DEFINE_CLASS(TEditHookComp, vcl::TComponent)

namespace {

constexpr const char* StatusBarClass = "TStatusbar";
constexpr const char* LocalMenuClass = "TPopupMenu";
constexpr const char* LocalMenuName = "EditorLocalMenu";
constexpr const char* EditorControlClass = "TEditControl";
// An item ID, looked up with FindItemID, and not a position among the panels.
constexpr int ReadOnlyPanelID = 2;
constexpr int StatusPanelWidth = 143;
constexpr int StatusHintHideTimeout = 10000;

struct TMenuEntry {
  const char* caption;
  const char* name;
};

// The order matters: UpdateMenu shows and hides by position and MenuItemClick picks the command by
// MenuIndex, so a moved entry would run another entry's command.
constexpr TMenuEntry LocalEntries[] = {{"&Get Latest Version", "QRVPMenuGet"},
                                       {"Check &Out", "QRVPMenuCheckOut"},
                                       {"Check &In", "QRVPMenuCheckIn"},
                                       {"&Undo Check Out", "QRVPMenuUndoCheck"}};

// Positions 0 to 3 match LocalEntries, so both menus share the code for the current file. Position
// 4 is the separator, and 5 to 8 are the commands on several files.
constexpr TMenuEntry StatusEntries[] = {{"&Get Latest Version", "QRVSMenuGet"},
                                        {"Check &Out", "QRVSMenuCheckOut"},
                                        {"Check &In", "QRVSMenuCheckIn"},
                                        {"&Undo Check Out", "QRVSMenuUndoCheck"},
                                        {"-", "QRVSMenuSep"},
                                        {"G&et Files", "QRVSMenuGetFiles"},
                                        {"Check Ou&t Files", "QRVSMenuCheckOutFiles"},
                                        {"Check I&n Files", "QRVSMenuCheckInFiles"},
                                        {"Un&do Check Out Files", "QRVSMenuUndoCheckFiles"}};

// The item belongs to owner, which frees it; the caller still has to add it to a menu.
vcl::TMenuItem* NewMenuItem(vcl::TComponent* owner, const TMenuEntry& entry) {
  auto* item = new vcl::TMenuItem(owner);
  item->SetCaption(entry.caption);
  item->SetName(entry.name);
  return item;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

TEditHookComp::TEditHookComp(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

// The flag is cleared first, so that a command still running further up the stack, which holds its
// own copy of the pointer, learns that this object is gone and leaves its members alone.
TEditHookComp::~TEditHookComp() {
  *alive_ = false;
  Unhook();
}

// FindParts comes first because the later steps test the pointers it fills; a part that is not
// found just leaves its feature out. The objects passed in are kept as plain pointers and must
// outlive the hook.
void TEditHookComp::Init(TQRVActiveFiles* activeFiles, TQRVActiveProjects* activeProjects,
                         TQRVFilesCommands* filesCommands) {
  activeFiles_ = activeFiles;
  activeProjects_ = activeProjects;
  filesCommands_ = filesCommands;
  readOnlyWord_ = QRVRegFactory()->CreateRegIDE()->GetReadOnlyWord();
  editWindow_ = dynamic_cast<vcl::TCustomForm*>(Owner());
  FindParts();
  InstallHooks();
  // The system's status-bar font is not known here: the fallback of 8 points.
  vcl::TFont font;
  font.SetSize(8);
  // In the VCL a font's height is negative when its size is given in points: at 96 dots per inch 8
  // points give -11, and the offset becomes 2 + 11 = 13.
  hintOffset_ = 2 - font.Height();
  if (localMenu_) AddLocalMenuItems();
  if (statusBar_) AddStatusPanel();
}

// The first match of each kind wins, since a pointer once set is not replaced. Both the C++ type
// and the class name must fit, and for the popup menu the component name too, as a window can hold
// several menus.
void TEditHookComp::FindParts() {
  if (!editWindow_) return;
  for (int i = 0; i < editWindow_->ComponentCount(); ++i) {
    vcl::TComponent* part = editWindow_->Components(i);
    const std::string className = part->ClassName();
    if (auto* bar = dynamic_cast<vcl::TStatusBar*>(part);
        bar && !statusBar_ && rtl::SameText(className, StatusBarClass)) {
      statusBar_ = bar;
      // Null if the bar has no panel with this ID; IsReadOnly then answers false and no key is
      // held back.
      readOnlyPanel_ = static_cast<vcl::TStatusPanel*>(bar->Panels()->FindItemID(ReadOnlyPanelID));
    } else if (auto* menu = dynamic_cast<vcl::TPopupMenu*>(part); menu && !localMenu_ &&
                                                                  className == LocalMenuClass &&
                                                                  part->Name() == LocalMenuName) {
      localMenu_ = menu;
    } else if (auto* control = dynamic_cast<vcl::TWinControl*>(part);
               control && !editorControl_ && className == EditorControlClass) {
      editorControl_ = control;
    }
  }
  // Each part found is asked to report its destruction, so that Notification can drop the pointer
  // before a handler or Unhook would use it.
  for (vcl::TComponent* part :
       {static_cast<vcl::TComponent*>(statusBar_), static_cast<vcl::TComponent*>(localMenu_),
        static_cast<vcl::TComponent*>(editorControl_)})
    if (part) part->FreeNotification(this);
}

// Must run only once per hook: a second run would save this object's own handlers as the previous
// ones, and they would call themselves without end.
void TEditHookComp::InstallHooks() {
  if (editorControl_) {
    vcl::HWND window = editorControl_->Handle();
    previousProc_ = vcl::SetWindowProc(
        window, [this](vcl::HWND Wnd, vcl::UINT Msg, vcl::WPARAM WParam, vcl::LPARAM LParam) {
          return EditorProc(Wnd, Msg, WParam, LParam);
        });
    // Stays null if there was no earlier procedure to save, so that Unhook does not install an
    // empty one.
    if (previousProc_) hookedWindow_ = window;
  }
  if (localMenu_) {
    previousPopup_ = localMenu_->OnPopup;
    // The earlier handler runs first; then the items are set for the file that is current at this
    // moment, just before the menu shows.
    localMenu_->OnPopup = [this](vcl::TObject* Sender) {
      if (previousPopup_) previousPopup_(Sender);
      if (localSubMenu_) UpdateMenu(localSubMenu_, false);
    };
  }
  if (statusBar_) {
    previousMouseDown_ = statusBar_->OnMouseDown;
    statusBar_->OnMouseDown = [this](vcl::TObject* Sender, vcl::TMouseButton Button,
                                     vcl::TShiftState Shift, int X,
                                     int Y) { StatusMouseDown(Sender, Button, Shift, X, Y); };
    previousMouseUp_ = statusBar_->OnMouseUp;
    statusBar_->OnMouseUp = [this](vcl::TObject* Sender, vcl::TMouseButton Button,
                                   vcl::TShiftState Shift, int X, int Y) {
      if (previousMouseUp_) previousMouseUp_(Sender, Button, Shift, X, Y);
    };
  }
}

void TEditHookComp::AddLocalMenuItems() {
  localSeparator_ = NewMenuItem(this, {"-", "QRVPMenuSep"});
  localMenu_->Items()->Add(localSeparator_);
  localSubMenu_ = NewMenuItem(this, {QRVGlobals()->MenuCaption.c_str(), "QRVPMenu"});
  for (const TMenuEntry& entry : LocalEntries) {
    vcl::TMenuItem* item = NewMenuItem(this, entry);
    item->OnClick = [this, item](vcl::TObject*) { MenuItemClick(item, false); };
    localSubMenu_->Add(item);
  }
  localMenu_->Items()->Add(localSubMenu_);
}

void TEditHookComp::AddStatusPanel() {
  statusMenu_ = new vcl::TPopupMenu(this);
  statusMenu_->SetName("QRVSMenu");
  statusMenu_->SetAlignment(vcl::paLeft);
  for (const TMenuEntry& entry : StatusEntries) {
    vcl::TMenuItem* item = NewMenuItem(this, entry);
    // The separator gets no click handler.
    if (std::string(entry.caption) != "-")
      item->OnClick = [this, item](vcl::TObject*) { MenuItemClick(item, true); };
    statusMenu_->Items()->Add(item);
  }
  vcl::TStatusPanels* panels = statusBar_->Panels();
  statusPanel_ = panels->Add();
  statusPanel_->SetWidth(StatusPanelWidth);
  statusPanel_->SetBevel(vcl::pbRaised);
  tailPanel_ = panels->Add();
  tailPanel_->SetWidth(0);
  // The two panels just added are counted, so Count() - 3 is the one that was last before them:
  // with three earlier panels Count() is 5 and index 2 is resized. The width leaves room for the
  // read-only word and three more letters.
  if (panels->Count() > 2)
    panels->Items(panels->Count() - 3)
        ->SetWidth(statusBar_->Canvas()->TextWidth(readOnlyWord_ + "AAA"));
  statusBar_->SetShowHint(true);
}

// Works only on parts that still exist and clears the pointers at the end, so that a late call
// finds nothing left to restore.
void TEditHookComp::Unhook() {
  // The window can be gone while the handle is still stored here, so the system is asked before
  // the procedure goes back.
  if (hookedWindow_ && vcl::IsWindow(hookedWindow_))
    vcl::SetWindowProc(hookedWindow_, previousProc_);
  hookedWindow_ = nullptr;
  if (localMenu_) {
    localMenu_->OnPopup = previousPopup_;
    localMenu_->RemoveFreeNotification(this);
  }
  if (statusBar_) {
    statusBar_->OnMouseDown = previousMouseDown_;
    statusBar_->OnMouseUp = previousMouseUp_;
    // The panels sit in the IDE's bar and not in this component's list, so they have to be removed
    // by hand while the bar is still there.
    delete tailPanel_;
    delete statusPanel_;
    statusBar_->RemoveFreeNotification(this);
  }
  if (editorControl_) editorControl_->RemoveFreeNotification(this);
  localMenu_ = nullptr;
  statusBar_ = nullptr;
  editorControl_ = nullptr;
  statusPanel_ = tailPanel_ = readOnlyPanel_ = nullptr;
}

// A part that reports its removal is already on its way out: its pointer is dropped, and nothing
// is restored on it or deleted.
void TEditHookComp::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  vcl::TComponent::Notification(AComponent, Operation);
  if (Operation != vcl::opRemove) return;
  if (AComponent == statusBar_) {
    statusBar_ = nullptr;
    // The panels belong to the bar and go with it.
    statusPanel_ = tailPanel_ = readOnlyPanel_ = nullptr;
  } else if (AComponent == localMenu_) {
    localMenu_ = nullptr;
  } else if (AComponent == editorControl_) {
    editorControl_ = nullptr;
    // With no handle stored, Unhook leaves the procedure of the vanishing window alone.
    hookedWindow_ = nullptr;
  } else if (AComponent == localSubMenu_) {
    localSubMenu_ = nullptr;
  } else if (AComponent == statusMenu_) {
    statusMenu_ = nullptr;
  }
}

TQRVItem* TEditHookComp::CurrentItem() {
  return activeFiles_ ? activeFiles_->GetCurrentItem() : nullptr;
}

// Whatever has no SourceSafe file behind it counts as fsNotInVCS: no current item, an item outside
// source control, no VSS item, or a VSS project.
TEditHookComp::TFileState TEditHookComp::FileState() {
  TQRVItem* item = CurrentItem();
  if (!item || !item->IsInSourceControl()) return fsNotInVCS;
  ssapi::ComPtr<ssapi::IVSSItem> vss = item->GetVSSItem();
  if (!vss || vss->Type() == ssapi::VSSITEM_PROJECT) return fsNotInVCS;
  switch (vss->IsCheckedOut()) {
    case ssapi::VSSFILE_CHECKEDOUT:
      return fsCheckedOutByOther;
    case ssapi::VSSFILE_CHECKEDOUT_ME:
      return fsCheckedOut;
    // A file that is not checked out ends here, as does any value not listed above.
    default:
      return fsCheckedIn;
  }
}

// Reads the IDE's own panel and not the file's attributes, ignoring case. In simple mode the bar
// shows a single text instead of its panels, so the answer is false.
bool TEditHookComp::IsReadOnly() {
  return statusBar_ && !statusBar_->SimplePanel() && readOnlyPanel_ &&
         rtl::SameText(readOnlyPanel_->Text(), readOnlyWord_);
}

void TEditHookComp::UpdateStatusText() {
  if (!statusPanel_) return;
  // Has to come before FileState, which would otherwise ask an item that has not been told its
  // data is out of date.
  if (TQRVItem* item = CurrentItem()) item->MarkStale();
  std::string text;
  switch (FileState()) {
    case fsCheckedIn:
      text = "Checked in";
      break;
    case fsCheckedOutByOther: {
      text = "Checked out to ";
      ssapi::ComPtr<ssapi::IVSSCheckouts> checkouts = CurrentItem()->GetVSSItem()->Checkouts();
      // Checkouts count from 1. One user gives "Checked out to ANN", two or more give "Checked out
      // to ANN,..".
      if (checkouts && checkouts->Count() > 0) text += checkouts->Item(1)->Username();
      if (checkouts && checkouts->Count() > 1) text += ",..";
      break;
    }
    case fsCheckedOut:
      text = "Checked out";
      break;
    case fsNotInVCS:
      text = "Not in SourceSafe";
      break;
  }
  // This runs on every paint of the editor, so a text that has not changed is not set again.
  if (statusPanel_->Text() != text) statusPanel_->SetText(text);
}

// A file that is checked in, or checked out by someone else, shows Get and Check Out; one checked
// out by the current user shows Get, Check In and Undo. A menu with fewer entries than the fixed
// positions need is left as it is.
void TEditHookComp::UpdateMenu(vcl::TMenuItem* menu, bool statusMenu) {
  const TFileState state = FileState();
  if (menu->Count() < 4) return;
  menu->Items(0)->SetVisible(state != fsNotInVCS);
  menu->Items(1)->SetVisible(state != fsCheckedOut && state != fsNotInVCS);
  menu->Items(2)->SetVisible(state == fsCheckedOut);
  menu->Items(3)->SetVisible(state == fsCheckedOut);
  if (!statusMenu) {
    // In the local menu these items sit in a submenu, which is greyed as a whole for a file
    // outside source control.
    menu->SetEnabled(state != fsNotInVCS);
    return;
  }
  if (menu->Count() < 9) return;
  menu->Items(4)->SetVisible(state != fsNotInVCS);
  TQRVProject* project = activeProjects_ ? activeProjects_->GetCurrentProject() : nullptr;
  const bool projectInVCS = project && project->HasVSSProject();
  // These commands depend on the project's link to SourceSafe and not on the state of the current
  // file.
  for (int i = 5; i <= 8; ++i) menu->Items(i)->SetEnabled(projectInVCS);
}

void TEditHookComp::MenuItemClick(vcl::TMenuItem* item, bool statusMenu) {
  if (!filesCommands_) return;
  // The status menu asks for the dialog in every case; the local menu leaves that to the option.
  const bool showDialog = statusMenu || QRVRegFactory()->CreateRegOptions()->GetPopupComment();
  // Project and item are set anew for each command, as the same command set can serve several
  // editor windows.
  filesCommands_->SetProject(activeProjects_ ? activeProjects_->GetCurrentProject() : nullptr);
  filesCommands_->SetCurrentItem(CurrentItem());
  // A local copy, because the member itself is gone if the command frees this object.
  const std::shared_ptr<bool> alive = alive_;
  switch (item->MenuIndex()) {
    case 0:
      filesCommands_->GetCurrent(showDialog);
      break;
    case 1:
      filesCommands_->CheckOutCurrent(showDialog);
      break;
    case 2:
      filesCommands_->CheckInCurrent(showDialog);
      break;
    case 3:
      filesCommands_->UndoCheckOutCurrent(showDialog);
      break;
    case 5:
      filesCommands_->GetFiles(true);
      break;
    case 6:
      filesCommands_->CheckOutFiles(true);
      break;
    case 7:
      filesCommands_->CheckInFiles(true);
      break;
    case 8:
      filesCommands_->UndoCheckOutFiles(true);
      break;
    default:
      break;
  }
  // The flag is tested before editWindow_, which may only be read while this object lives.
  if (*alive && editWindow_) vcl::SetForegroundWindow(editWindow_->Handle());
}

// Adds up the widths of the panels before the add-in's own: widths of 50, 60 and 80 give 190. The
// caller makes sure that statusBar_ is set.
int TEditHookComp::StatusPanelLeft() const {
  int left = 0;
  vcl::TStatusPanels* panels = statusBar_->Panels();
  for (int i = 0; i < panels->Count() && panels->Items(i) != statusPanel_; ++i)
    left += panels->Items(i)->Width();
  return left;
}

void TEditHookComp::StatusMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button,
                                    vcl::TShiftState Shift, int X, int Y) {
  if (previousMouseDown_) previousMouseDown_(Sender, Button, Shift, X, Y);
  if (!statusPanel_ || !statusMenu_) return;
  const int left = StatusPanelLeft();
  // The edges do not count: with left at 190 and a width of 143, X from 191 to 332 opens the menu.
  if (X > left && X < left + statusPanel_->Width()) PopupStatusMenu();
}

void TEditHookComp::PopupStatusMenu() {
  if (!statusPanel_ || !statusMenu_) return;
  // The panel looks pressed for as long as the menu is open.
  statusPanel_->SetBevel(vcl::pbLowered);
  try {
    UpdateMenu(statusMenu_->Items(), true);
    // Below the panel, so that the menu leaves the panel it belongs to in sight.
    const vcl::TPoint corner =
        statusBar_->ClientToScreen({StatusPanelLeft(), statusBar_->Height()});
    statusMenu_->Popup(corner.X, corner.Y);
  } catch (...) {
    // The error may have come after the bar was freed, which clears statusPanel_.
    if (statusPanel_) statusPanel_->SetBevel(vcl::pbRaised);
    throw;
  }
  statusPanel_->SetBevel(vcl::pbRaised);
}

vcl::LRESULT TEditHookComp::EditorProc(vcl::HWND Wnd, vcl::UINT Msg, vcl::WPARAM WParam,
                                       vcl::LPARAM LParam) {
  // The procedure chain may outlive a hook taken back in between: pass everything on then.
  const vcl::WNDPROC previous = previousProc_;
  try {
    // The editor paints first and the panel text follows, so a slow or failing SourceSafe query
    // cannot keep the editor from being drawn.
    if (Msg == vcl::WM_PAINT) {
      const vcl::LRESULT result = vcl::CallWindowProc(previous, Wnd, Msg, WParam, LParam);
      UpdateStatusText();
      return result;
    }
    // A command from the status menu ends here; an ID that the menu does not know goes on to the
    // editor.
    if (Msg == vcl::WM_COMMAND && statusMenu_ && statusMenu_->DispatchCommand(vcl::LoWord(WParam)))
      return 0;
    // A result of 1 tells the sender that the key was handled, so the editor does not see it.
    if (Msg == vcl::CN_KEYDOWN && CheckOutGuard(static_cast<vcl::WORD>(WParam), LParam)) return 1;
  } catch (...) {
    // An exception must not leave a window procedure, so it is reported here.
    ReportCurrentException(this);
    // The earlier procedure was already called for this paint and must not run twice; other
    // messages still go on to it below.
    if (Msg == vcl::WM_PAINT) return 0;
  }
  return vcl::CallWindowProc(previous, Wnd, Msg, WParam, LParam);
}

// Tells whether a key would change the text. CheckOutGuard asks only while the file is read-only,
// so prefixKey_ is kept up to date only then.
bool TEditHookComp::IsEditingKey(vcl::WORD key, vcl::TShiftState shift) {
  if (!statusBar_ || statusBar_->SimplePanel()) return false;
  if (shift.Contains(vcl::ssCtrl)) {
    // Ctrl+K and Ctrl+Q begin two-key commands. The flag lets the next key without Ctrl pass as
    // their second half: Ctrl+K followed by B raises no question.
    if (key == 'K' || key == 'Q') {
      prefixKey_ = true;
      return false;
    }
    return key == 'X' || key == 'V' || key == 'Y';
  }
  if (prefixKey_) {
    prefixKey_ = false;
    return false;
  }
  // Insert changes the text only as Shift+Insert, which pastes.
  if (key == vcl::VK_INSERT) return shift.Contains(vcl::ssShift);
  // As virtual key codes, 46 to 90 run from Delete through the digits to Z, and 96 to 111 are the
  // numeric keypad. The arrow keys, 37 to 40, fall outside, so moving about raises no question.
  return key == vcl::VK_RETURN || key == vcl::VK_TAB || key == vcl::VK_SPACE ||
         key == vcl::VK_BACK || InRange(key, 46, 90) || InRange(key, 96, 111) ||
         InRange(key, 166, 228);
}

// True means that the key is used up, false that the editor gets it. A refusal, a file outside
// source control and a file already checked out by the current user all give false. A file checked
// out by someone else still raises the question.
bool TEditHookComp::CheckOutGuard(vcl::WORD key, vcl::LPARAM keyData) {
  const vcl::TShiftState shift = vcl::KeyDataToShiftState(keyData);
  if (!IsReadOnly() || !IsEditingKey(key, shift) || !filesCommands_) return false;
  TQRVItem* item = CurrentItem();
  const TFileState state = FileState();
  if (!item || state == fsNotInVCS || state == fsCheckedOut) return false;
  const std::string localFile = item->GetLocalSpec();
  // Compared before the check-out, which may replace the local file and with it the difference.
  const bool differs = item->GetVSSItem()->IsDifferent(localFile);

  const TQRVGlobals* globals = QRVGlobals();
  std::string question = localFile;
  question += "\nThe file is under source control and has read-only attributes.";
  question += "\nWould you like to check it out?";
  if (vcl::Application()->MessageBox(question, globals->ProductName,
                                     vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES)
    return false;

  // Taken before the check-out runs, as the base for the state that is put back after it.
  vcl::TKeyboardState keyboard;
  vcl::GetKeyboardState(keyboard);
  ota::TIRef<ota::TIModuleInterface> module(
      globals->ToolServices ? globals->ToolServices->GetModuleInterface(localFile) : nullptr);
  ota::TIRef<ota::TIEditorInterface> editor(module ? module->GetEditorInterface() : nullptr);
  ota::TCharPos blockStart, blockAfter;
  ota::TBlockType blockType = ota::btNonInclusive;
  // Without tool services, module or editor there is no selection to save, and restoreEditor skips
  // that part.
  if (editor) {
    blockStart = editor->GetBlockStart();
    blockAfter = editor->GetBlockAfter();
    blockType = editor->GetBlockType();
  }
  // The block is hidden while its type and ends are set, then shown complete. It runs after
  // success and failure alike.
  auto restoreEditor = [&] {
    if (module) module->ShowSource();
    if (!editor) return;
    editor->SetBlockVisible(false);
    editor->SetBlockType(blockType);
    editor->SetBlockStart(blockStart);
    editor->SetBlockAfter(blockAfter);
    editor->SetBlockVisible(true);
  };
  const std::shared_ptr<bool> alive = alive_;
  try {
    filesCommands_->SetProject(activeProjects_ ? activeProjects_->GetCurrentProject() : nullptr);
    filesCommands_->SetCurrentItem(item);
    filesCommands_->CheckOutCurrent(QRVRegFactory()->CreateRegOptions()->GetAutoCheckComment());
  } catch (...) {
    restoreEditor();
    throw;
  }
  restoreEditor();
  if (!*alive) return true;  // the editor was closed and opened again: its key is gone with it
  if (IsReadOnly()) return false;  // not checked out: the IDE has the key as it is

  // The dialogs in between saw their own keys: Shift and Ctrl as they were at the keystroke.
  keyboard[vcl::VK_SHIFT] = shift.Contains(vcl::ssShift) ? 0x80 : 0;
  // The high bit, 0x80, marks a key as held down in the keyboard state table.
  keyboard[vcl::VK_CONTROL] = shift.Contains(vcl::ssCtrl) ? 0x80 : 0;
  vcl::SetKeyboardState(keyboard);
  if (editorControl_ && editorControl_->CanFocus()) editorControl_->SetFocus();
  // The keystroke goes on to the now writeable editor, which types it; a file that differed from
  // SourceSafe's version was replaced, and the key is dropped.
  return differs;
}

// Gives two parts with a carriage return between them, such as "Spec: $/App/Main.pas" and "Status:
// No changes". An item outside source control gives an empty hint.
std::string TEditHookComp::StatusHint() {
  TQRVItem* item = CurrentItem();
  if (!item || !item->IsInSourceControl()) return "";
  ssapi::ComPtr<ssapi::IVSSItem> vss = item->GetVSSItem();
  std::string hint = "Spec: ";
  hint += vss->Spec();
  hint += "\r";
  const std::string localFile = item->GetLocalSpec();
  switch (vss->IsCheckedOut()) {
    case ssapi::VSSFILE_NOTCHECKEDOUT:
      if (vss->IsDifferent(localFile)) {
        hint += "Status: Different from ";
        hint += localFile;
      } else {
        hint += "Status: No changes";
      }
      break;
    case ssapi::VSSFILE_CHECKEDOUT: {
      std::string list;
      ssapi::ComPtr<ssapi::IVSSCheckouts> checkouts = vss->Checkouts();
      // Lists each user, with the comment in brackets if there is one: "ANN (new menu), BOB, ".
      for (int i = 1; checkouts && i <= checkouts->Count(); ++i) {
        ssapi::ComPtr<ssapi::IVSSCheckout> checkout = checkouts->Item(i);
        list += checkout->Username();
        const std::string comment = checkout->Comment();
        if (comment.empty()) {
          list += ", ";
        } else {
          list += " (";
          list += comment;
          list += "), ";
        }
      }
      // Takes out the last comma: "ANN, BOB, " becomes "ANN, BOB ".
      if (list.size() >= 2) list.erase(list.size() - 2, 1);
      hint += "Status: Checked out to ";
      hint += list;
      break;
    }
    default: {
      hint += "Status: Checked out to ";
      const std::string me = item->GetDatabase() ? item->GetDatabase()->UserName() : "";
      ssapi::ComPtr<ssapi::IVSSCheckouts> checkouts = vss->Checkouts();
      for (int i = 1; checkouts && i <= checkouts->Count(); ++i) {
        ssapi::ComPtr<ssapi::IVSSCheckout> checkout = checkouts->Item(i);
        // Several users can have the file checked out; only the current user's first entry is
        // shown, with its local path.
        if (checkout->Username() != me) continue;
        hint += '[';
        hint += checkout->Username();
        hint += "] ";
        hint += checkout->LocalSpec();
        break;
      }
      break;
    }
  }
  return hint;
}

// False leaves the hint to others: it is not for this bar, or the cursor is outside the add-in's
// panel. StatusHint is called only after these tests, as it has to query SourceSafe.
bool TEditHookComp::ShowHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) {
  if (!statusBar_ || !statusPanel_ || HintInfo.HintControl != statusBar_) return false;
  const int left = StatusPanelLeft();
  const int right = left + statusPanel_->Width();
  // Here the left edge counts and the right does not: 190 to 332 for a panel at 190 that is 143
  // wide.
  if (HintInfo.CursorPos.X < left || HintInfo.CursorPos.X >= right) return false;
  HintInfo.HintWindowClass = &TQRVHintWindow::StaticClass();
  // The hint holds for the whole panel, so moving within it does not ask for a new one.
  HintInfo.CursorRect = vcl::TRect{left, 0, right, statusBar_->Height()};
  HintInfo.HideTimeout = StatusHintHideTimeout;
  HintInfo.HintPos = statusBar_->ClientToScreen({left, 0});
  // Lifts the hint above the bar: an offset of 13 gives 6 + 26 = 32 pixels, as the division drops
  // the half.
  HintInfo.HintPos.Y -= hintOffset_ / 2 + 2 * hintOffset_;
  HintStr = StatusHint();
  CanShow = true;
  return true;
}

}  // namespace qrv
