#pragma once
// Forms, the application object and the screen.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace vcl {

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

using TFormBorderStyle = TBorderStyle;
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TWinControl {
  RTL_DECLARE_CLASS(TCustomForm)
 public:
  explicit TCustomForm(TComponent* AOwner = nullptr);
  // Fires OnDestroy (unless BeforeDestruction did), frees owned components, then the controls.
  ~TCustomForm() override;

  // OnCreate fires once: from AfterConstruction (call it at the end of the most derived
  // constructor, or let Application()->CreateForm do it), else just before the form is first
  // shown or its handle is made.
  void AfterConstruction();
  void BeforeDestruction() override;  // fires OnDestroy while the form is still whole

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons Value);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition Value);
  TWindowState WindowState() const;
  void SetWindowState(TWindowState Value);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle Value);
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool Value) { keyPreview_ = Value; }
  TModalResult ModalResult() const { return modalResult_; }
  // A non-zero result ends a modal run (the form closes with that result).
  void SetModalResult(TModalResult Value);
  TWinControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* Control);
  TMenuBase* Menu() const { return menu_; }
  void SetMenu(TMenuBase* Value);
  bool Active() const;
  bool Modal() const { return modalLevel_ > 0; }
  TCanvas* Canvas() const { return canvas_.get(); }
  // Kept for the original's design values; fonts are never rescaled here.
  bool Scaled() const { return scaled_; }
  void SetScaled(bool Value) { scaled_ = Value; }
  int PixelsPerInch() const { return 96; }

  // Shows the form modally: through the application's interaction point (a real modal loop, or the
  // robot in tests). Returns the ModalResult the form closed with (mrCancel when it was closed
  // another way).
  virtual TModalResult ShowModal();
  void Show();
  void Hide();
  // Asks OnCloseQuery, then OnClose decides: caHide hides (ends a modal run), caFree frees the form
  // later (as Release), caMinimize minimizes, caNone keeps it.
  void Close();
  bool CloseQuery();
  // Frees the form once the messages being handled now are done.
  void Release();
  void SetFocus() override;
  void BringToFront();
  // Moves the focus to the control (and remembers it as ActiveControl).
  void FocusControl(TWinControl* Control);
  // Sets the window's position and size as a user would (used by placement settings).
  TRect ClientRectOnScreen() const;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  TRect ClientRect() const override;
  void SetClientWidth(int Value) override;
  void SetClientHeight(int Value) override;
  TPoint ClientOrigin() const override;
  bool IsShowing() const override;

  // For the modal loop and the robot: whether a modal run of this form ends now. Once ModalResult
  // is set, OnCloseQuery and OnClose decide (they may keep the form open: ModalResult goes back
  // to mrNone).
  bool ModalDone();
  // Called by the interaction point around a modal run: BeginModal clears ModalResult, EndModal
  // hides the form and returns the result.
  void BeginModal();
  TModalResult EndModal();

 protected:
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void Activate();    // fires OnActivate
  virtual void Deactivate();  // fires OnDeactivate
  virtual void DoClose(TCloseAction& Action);
  virtual void Paint();  // fires OnPaint

  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;
  bool CanHaveWidget() const override { return true; }
  void TextChanged() override;
  void VisibleChanged() override;
  void BoundsChanged() override;

 private:
  void ApplyWindowFlags();
  void LayoutFrame();
  void SetFocusedControl(TWinControl* Control);
  friend class TWinControl;
  void PlaceOnFirstShow();
  bool IsTopLevel() const;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
  TPosition position_ = poDesigned;
  TWindowState windowState_ = wsNormal;
  TFormStyle formStyle_ = fsNormal;
  bool keyPreview_ = false;
  bool scaled_ = true;
  TModalResult modalResult_ = mrNone;
  TWinControl* activeControl_ = nullptr;
  TMenuBase* menu_ = nullptr;
  std::unique_ptr<TCanvas> canvas_;
  int modalLevel_ = 0;
  bool created_ = false;
  bool destroyed_ = false;
  bool placed_ = false;
};

class TForm : public TCustomForm {
  RTL_DECLARE_CLASS(TForm)
 public:
  explicit TForm(TComponent* AOwner = nullptr);
};

using TFormClass = const TClassInfo*;

// ---- Hints -------------------------------------------------------------------------------------
struct THintInfo {
  TControl* HintControl = nullptr;
  THintWindowClass HintWindowClass = nullptr;
  TPoint HintPos;  // screen position of the hint window's top-left corner
  int HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect;       // client coordinates of HintControl: the hint stays while inside
  TPoint CursorPos;       // client coordinates of HintControl
  int ReshowTimeout = 0;  // ms; 0: no reshow
  int HideTimeout = 0;    // ms; 0: Application()->HintHidePause
  std::string HintStr;
  void* HintData = nullptr;
};

using TShowHintEvent =
    std::function<void(std::string& HintStr, bool& CanShow, THintInfo& HintInfo)>;
using TExceptionEvent = std::function<void(TObject* Sender, rtl::Exception& E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;

// Message box flags and results (Application()->MessageBox).
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class TApplication : public TComponent {
  RTL_DECLARE_CLASS(TApplication)
 public:
  explicit TApplication(TComponent* AOwner = nullptr);
  ~TApplication() override;

  // The application's own (hidden) window, or the window set as owner of every form without one.
  HWND Handle();
  void SetHandle(HWND Value);
  TCustomForm* MainForm() const { return mainForm_; }
  void SetMainForm(TCustomForm* Form) { mainForm_ = Form; }
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& Value) { title_ = Value; }
  std::string ExeName() const;

  // Makes a form owned by the application and fires its OnCreate; the first becomes MainForm.
  template <typename T, typename... Args>
  T* CreateForm(Args&&... args) {
    T* form = new T(this, std::forward<Args>(args)...);
    form->AfterConstruction();
    if (!mainForm_) mainForm_ = form;
    return form;
  }

  // Runs pending events and posted messages, then returns.
  void ProcessMessages();
  // Waits for and handles one batch of events.
  void HandleMessage();
  // The event loop; returns after Terminate (or when the main form closed).
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Hands the exception being handled (call from a catch block) to OnException, or shows it.
  void HandleException(TObject* Sender);
  // The default display: a message box with the title and the message, error icon.
  void ShowException(const rtl::Exception& E);
  TExceptionEvent OnException;

  // A message box through the interaction point. Flags are MB_ values; returns an ID value.
  int MessageBox(const std::string& Text, const std::string& Caption, UINT Flags = MB_OK);

  // ---- Hints ----
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool Value);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& Value);
  TColor HintColor() const { return hintColor_; }
  void SetHintColor(TColor Value) { hintColor_ = Value; }
  int HintPause() const { return hintPause_; }
  void SetHintPause(int Ms) { hintPause_ = Ms; }
  int HintShortPause() const { return hintShortPause_; }
  void SetHintShortPause(int Ms) { hintShortPause_ = Ms; }
  int HintHidePause() const { return hintHidePause_; }
  void SetHintHidePause(int Ms) { hintHidePause_ = Ms; }
  // Shows the hint of the control under the cursor position now (no pause): builds THintInfo,
  // asks CM_HINTSHOW and OnShowHint, and shows the chosen hint window class. Returns the window
  // shown, or nullptr when no hint shows.
  THintWindow* ActivateHint(TPoint CursorPos);
  void CancelHint();
  void HideHint();
  THintWindow* HintWindow() const { return hintWindow_.get(); }
  // The control whose hint shows now (nullptr when none does).
  TControl* HintControl() const { return hintControl_; }
  // The screen position of the cursor the hint being activated is for: known (true) only while
  // ActivateHint(CursorPos) runs, so that a hint window can place itself at the cursor.
  bool HintCursorPos(TPoint& P) const;
  TShowHintEvent OnShowHint;
  TNotifyEvent OnHint;

  TIdleEvent OnIdle;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

  // Stay-on-top forms are put back to normal while a message box shows, and restored after.
  void NormalizeTopMosts();
  void RestoreTopMosts();
  void BringToFront();
  void Minimize();
  void Restore();
  bool Active() const;

 private:
  std::string title_;
  TCustomForm* mainForm_ = nullptr;
  HWND handle_ = nullptr;
  bool terminated_ = false;
  bool idleSignalled_ = false;
  bool showHint_ = true;
  std::string hint_;
  TColor hintColor_ = clInfoBk;
  int hintPause_ = 500;
  int hintShortPause_ = 50;
  int hintHidePause_ = 2500;
  std::unique_ptr<THintWindow> hintWindow_;
  TControl* hintControl_ = nullptr;
  std::optional<TPoint> hintCursorPos_;
};

class TScreen : public TComponent {
  RTL_DECLARE_CLASS(TScreen)
 public:
  explicit TScreen(TComponent* AOwner = nullptr);
  ~TScreen() override;
  // Forms in z-order, the topmost (most recently active) first.
  int FormCount() const;
  TCustomForm* Forms(int Index) const;
  int CustomFormCount() const { return FormCount(); }
  TCustomForm* CustomForms(int Index) const { return Forms(Index); }
  TCustomForm* ActiveForm() const;
  TCustomForm* ActiveCustomForm() const { return ActiveForm(); }
  TWinControl* ActiveControl() const;
  // The cursor for the whole application (crHourGlass while working); crDefault restores.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Value);
  int Width() const;
  int Height() const;
  int PixelsPerInch() const { return 96; }
  TFont* HintFont() const { return hintFont_.get(); }
  TFont* MenuFont() const { return menuFont_.get(); }
  TFont* IconFont() const { return iconFont_.get(); }
  TNotifyEvent OnActiveFormChange;
  TNotifyEvent OnActiveControlChange;

  // Called by forms: registration and activation order.
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  void FormActivated(TCustomForm* Form);

 private:
  std::vector<TCustomForm*> forms_;  // z-order, topmost first
  TCursor cursor_ = crDefault;
  std::unique_ptr<TFont> hintFont_;
  std::unique_ptr<TFont> menuFont_;
  std::unique_ptr<TFont> iconFont_;
};

// The process's application and screen objects (made on first use, with the Qt application).
TApplication* Application();
TScreen* Screen();

// Frees the pending forms released with Release (done by the event loop; tests may call it).
void FreeReleasedForms();

}  // namespace vcl
