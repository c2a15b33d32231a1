#pragma once
// Controls: the visual part of the class library.
//
// HOW A CONTROL MAKES ITS QT WIDGET AND MIRRORS ITS PROPERTIES (follow this for every control):
//
// 1. The control object owns its state. A setter stores the value in a member, then notifies
//    (Perform(CM_xxxCHANGED) for the base properties: text, font, colour, enabled, visible; a
//    plain call for the control's own ones) and mirrors the value to the widget ONLY IF the widget
//    exists (WidgetAllocated()). Getters read the member, never the widget.
// 2. The widget is made lazily by CreateWidget(TWidgetPeer&), a protected virtual implemented in
// the
//    control's .cpp file, which includes the private header src/WidgetPeer.h (Qt lives only in
//    src/). CreateWidget makes the Qt widget with Peer.ParentWidget() as its parent, hands it to
//    Peer.Attach(widget) (which installs the event filter that turns Qt events into messages and,
//    for windowed controls, allocates the HWND), and connects the widget's signals. Then the
//    library calls InitializeWidget(), which replays EVERY stored property into the new widget; an
//    override calls the inherited InitializeWidget() first, then replays its own properties.
//    Bounds, visibility, enabling, text, font, colour and hint are replayed by the base classes.
// 3. Widgets exist while the control is in a window: a control gets its widget when it is put on a
//    parent that has one, a parent making its widget makes its children's, and a window gets its
//    own when it is shown or its Handle is read (HandleNeeded).
// 4. Writes from the library to the widget run inside `TWidgetUpdate guard(Peer)`
// (src/WidgetPeer.h)
//    so the signals Qt emits in response are not reported back as user actions (no echo): signal
//    handlers return early while Peer()->Updating(). Signal handlers that fire user events also
//    stay silent while Quiet() (a PerformQuiet is running on this control).
// 5. User actions reach the control as messages. The event filter turns Qt events (keys, mouse,
//    wheel, paint, activation, focus, resize) into message records and sends them through the
//    window's procedure chain (thread hooks, SetWindowProc subclassing, WindowProc, WndProc) inside
//    a guard that hands exceptions to Application()->HandleException. When the message reaches
//    DefaultHandler, the Qt event is passed on to the widget (its normal behaviour); a procedure
//    that does not call on to the default swallows the event. Messages sent by code (no Qt event
//    behind them) get their normal behaviour from the control's DefaultHandler override.
// 6. Controls report user changes by storing the new value (e.g. the new text or selection) and
//    firing their event (OnChange, OnClick...) from the signal handler, unless updating or quiet.
// 7. Each class has RTL_DECLARE_CLASS in its body and RTL_DEFINE_CLASS in its .cpp, with a
//    constructor taking `TComponent* AOwner` (default nullptr where the class can be made by name).
// 8. Command identifiers: a windowed control that raises WM_COMMAND for its parent uses
//    NotifyParentCommand(code). Menus implement TMenuBase (below) so forms and controls can
//    dispatch commands, short-cuts and pop-ups to them without knowing the menu classes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Messages.h"
#include "vcl/Types.h"
#include "vcl/Windows.h"

namespace vcl {

class TWinControl;
class TCustomForm;
class TDragObject;
class TWidgetPeer;  // private (src/WidgetPeer.h): the Qt widget behind a control

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

enum TControlStyleItem {
  csAcceptsControls,
  csCaptureMouse,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoStdEvents,
  csReplicatable
};
using TControlStyle = TSet<TControlStyleItem>;
enum TControlStateItem {
  csLButtonDown,
  csClicked,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csCustomPaint
};
using TControlState = TSet<TControlStateItem>;

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
// The character as a Unicode code point; setting it to 0 drops it.
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y,
                                          TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

// What the core needs from menus. TMenu (Menus.h) derives from it; a form's Menu and a control's
// PopupMenu are TMenuBase pointers, cast back by the menu code.
class TMenuBase : public TComponent {
  RTL_DECLARE_CLASS(TMenuBase)
 public:
  explicit TMenuBase(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  // Clicks the item carrying this command identifier (WM_COMMAND); false when none does.
  virtual bool DispatchCommand(WORD Command) = 0;
  // Clicks the enabled item whose short-cut is this key; false when none matches.
  virtual bool IsShortCut(WORD Key, TShiftState Shift) = 0;
  // Shows the menu at a screen position (pop-up menus; main menus ignore it).
  virtual void Popup(int X, int Y) = 0;
  // The form whose Menu this is made its window, or took the menu (Attached) or gave it up. Main
  // menus put their bar into the window here (SetFormMenuBar, src/FormWindow.h).
  virtual void FormMenuChanged(TCustomForm* Form, bool Attached) {
    (void)Form;
    (void)Attached;
  }
  // The control that showed this pop-up menu last (set before Popup by the control).
  TComponent* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TComponent* C) { popupComponent_ = C; }

 private:
  TComponent* popupComponent_ = nullptr;
};

class TControl : public TComponent {
  RTL_DECLARE_CLASS(TControl)
 public:
  explicit TControl(TComponent* AOwner = nullptr);
  ~TControl() override;

  // ---- Parent and bounds (Left/Top relative to the parent's client area) ----
  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* AParent);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int Value) { SetBounds(Value, top_, width_, height_); }
  void SetTop(int Value) { SetBounds(left_, Value, width_, height_); }
  void SetWidth(int Value) { SetBounds(left_, top_, Value, height_); }
  void SetHeight(int Value) { SetBounds(left_, top_, width_, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  virtual TRect ClientRect() const;  // (0, 0, ClientWidth, ClientHeight)
  int ClientWidth() const { return ClientRect().Right; }
  int ClientHeight() const { return ClientRect().Bottom; }
  virtual void SetClientWidth(int Value);
  virtual void SetClientHeight(int Value);
  virtual TPoint ClientOrigin() const;  // screen position of the client area's (0, 0)
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;
  TAlign Align() const { return align_; }
  void SetAlign(TAlign Value);

  // ---- Appearance and state ----
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  void Show();
  void Hide() { SetVisible(false); }
  // Visible, and so are all its parents up to a shown window.
  virtual bool IsShowing() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  // Caption and Text are one value; "&" marks a mnemonic, "&&" is a literal "&".
  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& Value) { SetText(Value); }
  const std::string& Text() const { return text_; }
  void SetText(const std::string& Value);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& Value);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool Value);
  TFont* Font() const { return font_.get(); }
  void SetFont(const TFont* Value) { font_->Assign(Value); }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool Value);
  TColor Color() const { return color_; }
  void SetColor(TColor Value);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool Value);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Value);
  TMenuBase* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TMenuBase* Value);
  TControlStyle ControlStyle() const { return controlStyle_; }
  void SetControlStyle(TControlStyle Value) { controlStyle_ = Value; }
  TControlState ControlState() const { return controlState_; }
  void SetControlState(TControlState Value) { controlState_ = Value; }

  // ---- Messages ----
  // The control's window procedure; initially WndProc. Replace it to subclass the control and call
  // the saved previous method to chain.
  TWndMethod WindowProc;
  // Sends a message straight to WindowProc (no hooks) and returns its result.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  // Perform without the user events the message would normally raise (scrolling a list by code
  // without firing its scroll event): Quiet() is true while it runs.
  LRESULT PerformQuiet(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  bool Quiet() const { return quiet_ > 0; }

  // ---- Painting and z-order ----
  virtual void Invalidate();
  virtual void Update();  // paints pending invalid areas now
  void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();
  // Renders the control with its children into the canvas at (X, Y) (a TBitmap's, for pictures).
  void PaintTo(TCanvas* Canvas, int X, int Y);

  // ---- Dragging ----
  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode Value) { dragMode_ = Value; }
  // Starts dragging now, or once the mouse moved Threshold pixels (-1: the system default, 5).
  void BeginDrag(bool Immediate, int Threshold = -1);
  void EndDrag(bool Drop);
  bool Dragging() const;
  // Asks this control whether it accepts Source at (X, Y) (fires OnDragOver; default: no).
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);

  // ---- Widget (for the class library's own code) ----
  bool WidgetAllocated() const { return peer_ != nullptr; }
  TWidgetPeer* Peer() const { return peer_.get(); }
  // Makes the widget if the control can have one now (a parent with a widget, or a window).
  virtual void WidgetNeeded();

  // ---- Events ----
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TContextPopupEvent OnContextPopup;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;

 protected:
  // Handles the class library's messages and dispatches the rest to DefaultHandler. Overrides
  // handle their own messages and call the inherited WndProc for the others.
  virtual void WndProc(TMessage& Message);
  // The normal behaviour of a message nobody handled (see the top of this file).
  virtual void DefaultHandler(TMessage& Message);

  virtual void Click();     // fires OnClick
  virtual void DblClick();  // fires OnDblClick
  virtual void Resize();    // fires OnResize
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);
  virtual void DoStartDrag(TDragObject*& DragObject);
  virtual void DoEndDrag(TObject* Target, int X, int Y);
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Property changes, after the value is stored (reached through the CM_ messages).
  virtual void TextChanged();
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void EnabledChanged();
  virtual void VisibleChanged();
  virtual void HintChanged();
  virtual void CursorChanged();
  // After the bounds changed: mirrors the geometry and realigns.
  virtual void BoundsChanged();

  // Widget life (see the top of this file). The default for controls without a window of their
  // own (TGraphicControl) is a transparent widget that paints through Paint.
  virtual void CreateWidget(TWidgetPeer& Peer);
  virtual void InitializeWidget();
  virtual void DestroyWidget();
  // Whether the control may have a widget now (default: it has a parent with a widget).
  virtual bool CanHaveWidget() const;

  // The widget changed the text (the user typed): stores it without echoing it to the widget.
  void StoreText(const std::string& Value) { text_ = Value; }

  // The font to use when ParentFont is set and the colour when ParentColor is set come from the
  // parent: the parent calls these when its own changed.
  void ParentFontChanged();
  void ParentColorChanged();

  // Called by the peer when the widget's geometry was changed by the user (a window resized).
  friend class TWidgetPeer;
  friend class TWinControl;
  void UpdateBoundsFromWidget(int ALeft, int ATop, int AWidth, int AHeight);

 private:
  void FontChangedHandler();
  // Makes the widget now, whatever CanHaveWidget says (a window's Handle was asked for).
  void MakeWidget();
  void RequestAlign();
  void MirrorGeometry();
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  std::string text_;
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  std::unique_ptr<TFont> font_;
  bool parentFont_ = true;
  TColor color_ = clBtnFace;
  bool parentColor_ = false;
  TCursor cursor_ = crDefault;
  TMenuBase* popupMenu_ = nullptr;
  TControlStyle controlStyle_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState controlState_;
  TDragMode dragMode_ = dmManual;
  int quiet_ = 0;
  bool settingFontFromParent_ = false;
  std::unique_ptr<TWidgetPeer> peer_;
};

using TControlClass = const TClassInfo*;

class TWinControl : public TControl {
  RTL_DECLARE_CLASS(TWinControl)
 public:
  explicit TWinControl(TComponent* AOwner = nullptr);
  ~TWinControl() override;  // destroys its child controls first

  // The window handle; makes the widget (and with it the handle) when there is none yet.
  HWND Handle();
  bool HandleAllocated() const;
  void HandleNeeded() { (void)Handle(); }
  // Makes this control a child of a window that is not its Parent (a form inside another window).
  HWND ParentWindow() const { return parentWindow_; }
  void SetParentWindow(HWND Value);
  // The dialog item identifier (GetDlgItem); 0 when none was set.
  int ControlID() const { return controlID_; }
  void SetControlID(int ID) { controlID_ = ID; }

  // ---- Children (in z-order, bottom first) ----
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(const TControl* AControl) const;  // any depth
  // The visible (and, unless AllowDisabled, enabled) child at a client position, topmost first.
  TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = true) const;
  TControl* FindChildControl(const std::string& ControlName) const;
  void Broadcast(TMessage& Message);  // sends the message to every child until one answers

  // ---- Layout ----
  void DisableAlign();
  void EnableAlign();  // re-lays out when the count drops to zero and a layout was asked for
  void Realign();
  bool AlignDisabled() const { return alignLevel_ > 0; }

  // ---- Focus and keys ----
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool Value);
  int TabOrder() const;
  void SetTabOrder(int Value);
  bool Focused() const;
  virtual bool CanFocus() const;  // visible and enabled up to the form
  virtual void SetFocus();
  // The next control in tab order after CurControl within this control (wrapping).
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                               bool CheckParent) const;
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  // The windowed children in tab order (depth first).
  void GetTabOrderList(std::vector<TWinControl*>& List) const;

  bool IsShowing() const override;
  void Invalidate() override;
  void Update() override;

  // ---- Events ----
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TMouseWheelEvent OnMouseWheel;

 protected:
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;

  // Lays the aligned children out within Rect (the client rectangle after AdjustClientRect), in
  // the original order: alTop (by Top), alBottom (by Bottom, from the bottom up), alLeft (by
  // Left), alRight (by Right, from the right), then alClient takes the rest. Hidden children take
  // no space. AControl, when given, goes first among equals (it is the one being moved).
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  // The part of the client rectangle that aligned children share (inside borders, below a caption).
  virtual void AdjustClientRect(TRect& Rect) const;
  void AlignControl(TControl* AControl);

  // Key handling as messages arrive: return true when the key was consumed.
  virtual bool DoKeyDown(WORD& Key, TShiftState Shift);
  virtual bool DoKeyPress(char32_t& Key);
  virtual bool DoKeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyDown(WORD& Key, TShiftState Shift);  // fires OnKeyDown
  virtual void KeyUp(WORD& Key, TShiftState Shift);    // fires OnKeyUp
  virtual void KeyPress(char32_t& Key);                // fires OnKeyPress
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual void DoEnter();  // fires OnEnter
  virtual void DoExit();   // fires OnExit
  // Dialog keys (Tab, arrows, Enter, Escape) the control wants itself (WM_GETDLGCODE answers).
  virtual LRESULT DialogCode() const { return 0; }

  // Sends WM_COMMAND with this control's identifier and the code to the parent window.
  void NotifyParentCommand(WORD NotifyCode);
  // Makes the window afresh, as a property that only a new window can take asks: the widget and
  // handle go (DestroyWidget) and a new one is made from the control's state (CreateWidget,
  // InitializeWidget), keeping the focus. Nothing happens while there is no window.
  void RecreateWnd();

  void CreateWidget(TWidgetPeer& Peer) override;  // a plain container widget
  void InitializeWidget() override;
  void DestroyWidget() override;
  bool CanHaveWidget() const override;
  void FontChanged() override;
  void ColorChanged() override;
  void BoundsChanged() override;

 private:
  friend class TControl;
  friend class TWidgetPeer;
  std::vector<TControl*> controls_;    // not owned (owners own), z-order bottom first
  std::vector<TWinControl*> tabList_;  // windowed children in tab order
  HWND parentWindow_ = nullptr;
  int controlID_ = 0;
  bool tabStop_ = false;
  int alignLevel_ = 0;
  bool alignPending_ = false;
  bool aligning_ = false;
};

// A windowed control that paints itself: Paint runs on WM_PAINT with Canvas bound to the widget.
class TCustomControl : public TWinControl {
  RTL_DECLARE_CLASS(TCustomControl)
 public:
  explicit TCustomControl(TComponent* AOwner = nullptr);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return canvas_.get(); }

 protected:
  virtual void Paint();
  void WndProc(TMessage& Message) override;
  void CreateWidget(TWidgetPeer& Peer) override;

 private:
  std::unique_ptr<TCanvas> canvas_;
};

// A control without a window handle of its own that paints itself (labels, bevels, images,
// speed buttons, splitters).
class TGraphicControl : public TControl {
  RTL_DECLARE_CLASS(TGraphicControl)
 public:
  explicit TGraphicControl(TComponent* AOwner = nullptr);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return canvas_.get(); }

 protected:
  virtual void Paint();
  void WndProc(TMessage& Message) override;

 private:
  std::unique_ptr<TCanvas> canvas_;
};

// ---- Hints -------------------------------------------------------------------------------------
// The pop-up window that shows a hint. Subclasses change the look (Paint) and the shape (a window
// region set in ActivateHint). Made by the application from THintInfo::HintWindowClass.
class THintWindow : public TCustomControl {
  RTL_DECLARE_CLASS(THintWindow)
 public:
  explicit THintWindow(TComponent* AOwner = nullptr);
  // Shows the hint text in Rect (screen coordinates), on top of every window.
  virtual void ActivateHint(TRect Rect, const std::string& AHint);
  // What the application calls: ActivateHint, unless a subclass uses the data.
  virtual void ActivateHintData(TRect Rect, const std::string& AHint, void* AData);
  // The rectangle (at 0, 0) the hint needs for its text, wrapped at MaxWidth.
  virtual TRect CalcHintRect(int MaxWidth, const std::string& AHint, void* AData);
  // Hides the window (and releases its handle, as the original does).
  void ReleaseHandle();
  bool IsHintMsg(const TMessage& Msg) const;

 protected:
  void Paint() override;  // hint colour, the text with a 2-pixel margin, the window border
  void CreateWidget(TWidgetPeer& Peer) override;  // a frameless top-level tool tip window
  bool CanHaveWidget() const override { return true; }
  // The window border (WS_BORDER): a thin black line along the window's edges, painted by the
  // base. A subclass that draws its own outline turns it off in its constructor.
  bool WindowBorder() const { return windowBorder_; }
  void SetWindowBorder(bool Value);

 private:
  bool windowBorder_ = true;
};

using THintWindowClass = const TClassInfo*;

// ---- Dragging ----------------------------------------------------------------------------------
class TDragObject : public TObject {
  RTL_DECLARE_CLASS(TDragObject)
 public:
  TDragObject() = default;
  TControl* DragTarget() const { return dragTarget_; }
  TPoint DragPos() const { return dragPos_; }
  virtual TCursor GetDragCursor(bool Accepted, int X, int Y);
  // End of the drag: Target is the control dropped on (nullptr when cancelled).
  virtual void Finished(TObject* Target, int X, int Y, bool Accepted);
  void SetDragTarget(TControl* Target, TPoint Pos) {
    dragTarget_ = Target;
    dragPos_ = Pos;
  }

 private:
  TControl* dragTarget_ = nullptr;
  TPoint dragPos_;
};

class TDragControlObject : public TDragObject {
  RTL_DECLARE_CLASS(TDragControlObject)
 public:
  explicit TDragControlObject(TControl* AControl = nullptr) : control_(AControl) {}
  TControl* Control() const { return control_; }

 private:
  TControl* control_;
};

// The drag in progress (there is at most one): moving and dropping, for mouse handling and tests.
// Positions are screen coordinates.
void DragMoveTo(TPoint ScreenPos);
void DragDropAt(TPoint ScreenPos);
TControl* DragControl();

// ---- Free functions ----------------------------------------------------------------------------
// The control behind a window handle, or nullptr.
TWinControl* FindControl(HWND Wnd);
// The innermost control of the class library at a screen position.
TControl* FindDragTarget(TPoint ScreenPos, bool AllowDisabled);
TWinControl* FindVCLWindow(TPoint ScreenPos);
// The form the control lies on (its topmost parent that is a form), or nullptr.
TCustomForm* GetParentForm(const TControl* Control);
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// Whether the character is the mnemonic ("&x") of the caption, without regard to case.
bool IsAccel(char32_t Key, const std::string& Caption);
// The caption without its "&" marks ("&&" becomes "&").
std::string StripHotkey(const std::string& Caption);

}  // namespace vcl
