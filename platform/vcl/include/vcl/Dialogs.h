#pragma once
// Dialogs: message boxes and message dialogs, input queries, file open and save, folder selection
// and colour. Every one is a window of the class library itself (a TForm) run through the
// interaction point (vcl/Interaction.h), so tests answer them with the robot. Their controls carry
// names ("OK", "Cancel", "Yes", "Edit", ...) so a robot handler can find and fill them.

#include <memory>
#include <string>

#include "rtl/StringList.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Interaction.h"

namespace vcl {

// ---- Message dialogs ---------------------------------------------------------------------------
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// The message dialog form (not yet shown): caption by type ("Warning", "Error", "Information",
// "Confirm", or the application title), the label "Message" and one button per kind, named
// "Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help",
// with the matching modal result. The caller owns it.
std::unique_ptr<TForm> CreateMessageDialog(const std::string& Msg, TMsgDlgType DlgType,
                                           TMsgDlgButtons Buttons);
// Shows the message dialog modally; returns the modal result of the button pressed (mrYes...).
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
               int HelpCtx = 0);
void ShowMessage(const std::string& Msg);

// A message box of the original's kind (MB_ flags of vcl/Forms.h): the buttons of the flags, the
// icon, the default button; returns IDOK, IDCANCEL, IDYES... (Application()->MessageBox uses it.)
int MessageBoxDialog(const std::string& Text, const std::string& Caption, UINT Flags);

// Asks for a text: the label "Prompt", the edit "Edit" (holding Value), buttons "OK" and "Cancel".
// True and the new Value on OK.
bool InputQuery(const std::string& ACaption, const std::string& APrompt, std::string& Value);
std::string InputBox(const std::string& ACaption, const std::string& APrompt,
                     const std::string& ADefault);

// ---- Common dialogs ----------------------------------------------------------------------------
class TCommonDialog : public TComponent {
  RTL_DECLARE_CLASS(TCommonDialog)
 public:
  explicit TCommonDialog(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  virtual bool Execute() = 0;
  // While the dialog runs: a child window of the dialog's window (so GetParent(Handle()) is the
  // dialog window, as on the original); nullptr otherwise.
  HWND Handle() const { return handle_; }
  // The dialog window while it runs (for hooks and robots).
  TForm* DialogForm() const { return form_; }
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int Value) { helpContext_ = Value; }
  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 protected:
  virtual void DoShow();
  virtual void DoClose();
  // Runs the form through the interaction point, with Handle and the show and close events.
  TModalResult RunDialog(TForm* Form, TInteractionKind Kind, const std::string& Text);

 private:
  HWND handle_ = nullptr;
  TForm* form_ = nullptr;
  int helpContext_ = 0;
};

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableSizing
};
using TOpenOptions = TSet<TOpenOption>;

// The file open dialog. Paths are Windows paths. The dialog window holds the list "FileList", the
// file name box "FileNameEdit" (control identifier 1152), the filter box "FilterBox", the folder
// box "FolderEdit", and the buttons "OK" (identifier 1) and "Cancel" (identifier 2).
class TOpenDialog : public TCommonDialog {
  RTL_DECLARE_CLASS(TOpenDialog)
 public:
  explicit TOpenDialog(TComponent* AOwner = nullptr);
  ~TOpenDialog() override;
  bool Execute() override;

  const std::string& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const std::string& Value) { defaultExt_ = Value; }
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& Value) { fileName_ = Value; }
  // Every file chosen (several with ofAllowMultiSelect), full paths.
  rtl::TStrings* Files() const { return files_.get(); }
  // "Text files (*.txt)|*.txt|All files (*.*)|*.*"; several masks separated by ";".
  const std::string& Filter() const { return filter_; }
  void SetFilter(const std::string& Value) { filter_ = Value; }
  int FilterIndex() const { return filterIndex_; }  // 1-based
  void SetFilterIndex(int Value) { filterIndex_ = Value; }
  const std::string& InitialDir() const { return initialDir_; }
  void SetInitialDir(const std::string& Value) { initialDir_ = Value; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions Value) { options_ = Value; }
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& Value) { title_ = Value; }

 protected:
  virtual bool IsSaveDialog() const { return false; }
  friend class TFileDialogForm;

 private:
  std::string defaultExt_;
  std::string fileName_;
  std::unique_ptr<rtl::TStringList> files_;
  std::string filter_;
  int filterIndex_ = 1;
  std::string initialDir_;
  TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
  std::string title_;
};

// The file save dialog: as the open dialog; ofOverwritePrompt asks before an existing file is
// chosen, and the OK button reads "&Save".
class TSaveDialog : public TOpenDialog {
  RTL_DECLARE_CLASS(TSaveDialog)
 public:
  explicit TSaveDialog(TComponent* AOwner = nullptr) : TOpenDialog(AOwner) {}

 protected:
  bool IsSaveDialog() const override { return true; }
};

// Picks a colour from a grid of swatches (each a control named "Swatch<n>"); "OK" and "Cancel".
class TColorDialog : public TCommonDialog {
  RTL_DECLARE_CLASS(TColorDialog)
 public:
  explicit TColorDialog(TComponent* AOwner = nullptr) : TCommonDialog(AOwner) {}
  bool Execute() override;
  TColor Color() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }

 private:
  TColor color_ = clBlack;
};

// The 48 colours the colour dialog offers.
const std::vector<TColor>& ColorDialogSwatches();

enum TSelectDirOpt { sdAllowCreate, sdPerformCreate, sdPrompt };
using TSelectDirOpts = TSet<TSelectDirOpt>;

// Folder selection: the folder box "FolderEdit", the folder list "FolderList", "OK", "Cancel".
// With sdAllowCreate a folder that does not exist may be chosen; with sdPrompt the user is asked
// "The specified directory does not exist. Create it?" first, and with sdPerformCreate it is made
// (with all missing parents). True and the chosen folder on OK.
bool SelectDirectory(std::string& Directory, TSelectDirOpts Options, int HelpCtx = 0);
// The browse variant: Caption is the prompt, Root the topmost folder offered.
bool SelectDirectory(const std::string& Caption, const std::string& Root, std::string& Directory);

}  // namespace vcl
