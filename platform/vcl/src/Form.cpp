/*
 * Implements forms on top of Qt: a TFormWindow stacks an optional menu bar above a client widget,
 * and TCustomForm turns its properties, messages and events into calls on that window. Most
 * settings are stored first and reach Qt when the widget exists, through InitializeWidget, or when
 * the form is shown, through VisibleChanged. BeginModal, ModalDone and EndModal carry the state of
 * a modal run. Closing with caFree does not delete at once: the form joins a shared list that
 * FreeReleasedForms empties later.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "CanvasTarget.h"
#include "FormWindow.h"
#include "WidgetPeer.h"
#include "WindowTable.h"
#include "vcl/Forms.h"
#include "vcl/Interaction.h"

namespace vcl {

RTL_DEFINE_CLASS(TCustomForm, TWinControl)
RTL_DEFINE_CLASS(TForm, TCustomForm)

// ---- The window --------------------------------------------------------------------------------

TFormWindow::TFormWindow(QWidget* Parent, Qt::WindowFlags Flags) : QWidget(Parent, Flags) {
  // Child controls live in this inner widget, so their coordinates start below the menu bar and
  // need no correction for its height.
  client_ = new QWidget(this);
  client_->setAutoFillBackground(true);
  // Without tracking, Qt reports mouse moves only while a button is held down.
  client_->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void TFormWindow::SetMenuBar(QWidget* Bar) {
  // The former bar is hidden and not deleted, so its menu can put it back later. Passing null
  // removes the bar and gives its height to the client area.
  if (menuBar_ && menuBar_ != Bar) menuBar_->hide();
  menuBar_ = Bar;
  if (Bar) {
    // Qt hides a widget when its parent changes, hence the call to show that follows.
    Bar->setParent(this);
    Bar->show();
  }
  LayoutChildren();
}

int TFormWindow::MenuBarHeight() const {
  // Asks whether the bar was hidden on purpose. Testing for visibility instead would give height 0
  // as long as the window itself is not shown, and the first layout would be wrong.
  if (!menuBar_ || menuBar_->isHidden()) return 0;
  return menuBar_->sizeHint().height();
}

void TFormWindow::LayoutChildren() {
  int h = MenuBarHeight();
  if (menuBar_) menuBar_->setGeometry(0, 0, width(), h);
  // With a window of 320 by 240 and a bar 22 high, the client starts at y = 22 and is 218 high. A
  // window lower than its bar gets a client of height 0.
  client_->setGeometry(0, h, width(), std::max(0, height() - h));
}

void TFormWindow::resizeEvent(QResizeEvent*) { LayoutChildren(); }

namespace {

// Null until the form has a widget, so callers must test the result.
TFormWindow* WindowOf(const TCustomForm* Form) {
  return Form->Peer() ? dynamic_cast<TFormWindow*>(Form->Peer()->Widget()) : nullptr;
}

std::vector<TCustomForm*>& ReleasedForms() {
  static std::vector<TCustomForm*> released;
  return released;
}

}  // namespace

void SetFormMenuBar(TCustomForm* Form, QWidget* MenuBar) {
  // The window has to exist before it can take the bar; the controls are realigned afterwards
  // because the client height has changed.
  Form->HandleNeeded();
  if (TFormWindow* w = WindowOf(Form)) {
    w->SetMenuBar(MenuBar);
    Form->Realign();
  }
}

void FreeReleasedForms() {
  // The list is taken over first, because each destructor removes its form from the shared list
  // and an OnDestroy handler may release further forms. Those wait for the next call.
  auto forms = std::move(ReleasedForms());
  ReleasedForms().clear();
  for (TCustomForm* f : forms) {
    // Called before the delete so that OnDestroy runs while the derived form is still whole; the
    // destructor then finds destroyed_ set and does not repeat it.
    f->BeforeDestruction();
    delete f;
  }
}

// ---- TCustomForm -------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner), canvas_(std::make_unique<TCanvas>()) {
  // A form starts hidden and appears only when shown explicitly.
  SetVisible(false);
  SetBounds(0, 0, 320, 240);
  SetControlStyle(ControlStyle() - csClickEvents);
  Screen()->AddForm(this);
}

TCustomForm::~TCustomForm() {
  // Covers forms that are deleted directly or live on the stack, as the dialogs do, and have not
  // been through BeforeDestruction.
  if (!destroyed_) BeforeDestruction();
  auto& released = ReleasedForms();
  // A form deleted by other means while waiting for release must leave the list, or
  // FreeReleasedForms would delete it a second time.
  released.erase(std::remove(released.begin(), released.end(), this), released.end());
  if (Application()->MainForm() == this) Application()->SetMainForm(nullptr);
  // Owned components go while the form is still a form (menus detach from it, controls leave).
  DestroyComponents();
  Screen()->RemoveForm(this);
  if (menu_) menu_->RemoveFreeNotification(this);
}

void TCustomForm::AfterConstruction() { DoCreate(); }

void TCustomForm::BeforeDestruction() {
  TWinControl::BeforeDestruction();
  if (destroyed_) return;
  destroyed_ = true;
  DoDestroy();
}

void TCustomForm::DoCreate() {
  // Called from several places, including construction, widget creation and showing; the first one
  // wins. The flag is set before the event, so an OnCreate handler that shows the form does not
  // start it again.
  if (created_) return;
  created_ = true;
  if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
  // The handler may replace the action; without a handler the caller's default stands.
  if (OnClose) OnClose(this, Action);
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

// ---- Window style ------------------------------------------------------------------------------

bool TCustomForm::IsTopLevel() const { return !Parent() && !ParentWindow(); }

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (borderStyle_ == Value) return;
  borderStyle_ = Value;
  ApplyWindowFlags();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (borderIcons_ == Value) return;
  borderIcons_ = Value;
  ApplyWindowFlags();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (formStyle_ == Value) return;
  formStyle_ = Value;
  ApplyWindowFlags();
}

// Read only when the form is first shown, so a later change does not move the window.
void TCustomForm::SetPosition(TPosition Value) { position_ = Value; }

void TCustomForm::ApplyWindowFlags() {
  QWidget* w = Peer() ? Peer()->Widget() : nullptr;
  // Before the widget exists the properties are merely stored, and InitializeWidget calls this
  // again. Embedded forms have no frame to set.
  if (!w || !IsTopLevel()) return;
  // CustomizeWindowHint switches off Qt's default decorations, so the title bar and each button
  // have to be requested one by one below.
  Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint;
  switch (borderStyle_) {
    case bsNone:
      f |= Qt::FramelessWindowHint;
      break;
    case bsDialog:
      // Assigned and not added, since Dialog and Tool are window types that take the place of the
      // plain Window type.
      f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      break;
    case bsToolWindow:
    case bsSizeToolWin:
      f = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      break;
    default:
      f |= Qt::WindowTitleHint;
      break;
  }
  if (borderStyle_ != bsNone) {
    if (borderIcons_.Contains(biSystemMenu))
      f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderIcons_.Contains(biMinimize) && borderStyle_ != bsDialog)
      f |= Qt::WindowMinimizeButtonHint;
    if (borderIcons_.Contains(biMaximize) && borderStyle_ != bsDialog)
      f |= Qt::WindowMaximizeButtonHint;
    if (borderIcons_.Contains(biHelp)) f |= Qt::WindowContextHelpButtonHint;
  }
  if (formStyle_ == fsStayOnTop) f |= Qt::WindowStaysOnTopHint;
  TWidgetUpdate guard(Peer());
  // Changing the flags makes Qt hide the window, so its visibility is noted here and restored at
  // the end.
  bool shown = w->isVisible();
  w->setWindowFlags(f);
  // Fixed styles get equal minimum and maximum sizes, and BoundsChanged recognises a fixed window
  // by just that.
  bool fixed = borderStyle_ == bsSingle || borderStyle_ == bsDialog || borderStyle_ == bsNone ||
               borderStyle_ == bsToolWindow;
  if (fixed)
    w->setFixedSize(std::max(1, Width()), std::max(1, Height()));
  else {
    // Lifts the limits left by an earlier fixed style; otherwise the window could not be resized
    // after a switch to a sizeable one.
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  if (shown) w->show();
}

TWindowState TCustomForm::WindowState() const {
  QWidget* w = Peer() ? Peer()->Widget() : nullptr;
  // The user can minimise or maximise a visible window directly, so Qt is asked for the real
  // state. For a hidden one the stored value counts, which is applied on showing.
  if (w && w->isVisible()) {
    if (w->isMinimized()) return wsMinimized;
    if (w->isMaximized()) return wsMaximized;
    return wsNormal;
  }
  return windowState_;
}

void TCustomForm::SetWindowState(TWindowState Value) {
  windowState_ = Value;
  QWidget* w = Peer() ? Peer()->Widget() : nullptr;
  if (!w || !w->isVisible()) return;
  switch (Value) {
    case wsMinimized:
      w->showMinimized();
      break;
    case wsMaximized:
      w->showMaximized();
      break;
    default:
      w->showNormal();
      break;
  }
}

// ---- Widget ------------------------------------------------------------------------------------

void TCustomForm::CreateWidget(TWidgetPeer& Peer) {
  // With a parent widget the form becomes an embedded child, otherwise a window of its own.
  auto* w = new TFormWindow(Peer.ParentWidget(), Peer.ParentWidget() ? Qt::Widget : Qt::Window);
  Peer.Attach(w);
  Peer.SetClientWidget(w->Client());
  Peer.Watch(w->Client());
}

void TCustomForm::InitializeWidget() {
  // OnCreate runs first, so whatever it sets is in place when the flags, layout and menu are
  // applied below.
  DoCreate();
  TWinControl::InitializeWidget();
  ApplyWindowFlags();
  if (TFormWindow* w = WindowOf(this)) w->LayoutChildren();
  // A menu assigned before the widget existed was only remembered by SetMenu and is attached here.
  if (menu_) menu_->FormMenuChanged(this, true);
  if (!IsTopLevel() && Peer()->Widget()) {
    TWidgetUpdate guard(Peer());
    Peer()->Widget()->setVisible(Visible());
  }
}

void TCustomForm::BoundsChanged() {
  TControl::BoundsChanged();
  if (TFormWindow* w = WindowOf(this)) {
    TWidgetUpdate guard(Peer());
    // Equal limits mark a fixed window. They must move with the new bounds, or Qt would hold a
    // dialog fixed at 320 wide to that width after SetWidth(400).
    if (w->isWindow() && w->minimumSize() == w->maximumSize())
      w->setFixedSize(std::max(1, Width()), std::max(1, Height()));
    w->LayoutChildren();
  }
  Realign();
}

TRect TCustomForm::ClientRect() const {
  TFormWindow* w = WindowOf(this);
  // The menu bar is taken out of the height: a form 240 high with a bar of 22 has a client height
  // of 218. SetClientHeight adds the same amount back.
  int menu = w ? w->MenuBarHeight() : 0;
  return {0, 0, Width(), std::max(0, Height() - menu)};
}

void TCustomForm::SetClientWidth(int Value) { SetWidth(Value); }

void TCustomForm::SetClientHeight(int Value) {
  TFormWindow* w = WindowOf(this);
  SetHeight(Value + (w ? w->MenuBarHeight() : 0));
}

TPoint TCustomForm::ClientOrigin() const {
  if (TFormWindow* w = WindowOf(this)) {
    QPoint p = w->Client()->mapToGlobal(QPoint(0, 0));
    // A hidden window has not been placed yet: its stored position counts.
    if (!w->isVisible() && w->isWindow()) return {Left(), Top() + w->MenuBarHeight()};
    return {p.x(), p.y()};
  }
  return {Left(), Top()};
}

TRect TCustomForm::ClientRectOnScreen() const {
  TPoint o = ClientOrigin();
  TRect r = ClientRect();
  return Bounds(o.X, o.Y, r.Width(), r.Height());
}

bool TCustomForm::IsShowing() const {
  if (!IsTopLevel()) return TWinControl::IsShowing();
  // Both the property and the widget must say visible. During OnShow the first is already true and
  // the second is not, so SetActiveControl then records the control without moving the focus.
  return Visible() && Peer() && Peer()->Widget() && Peer()->Widget()->isVisible();
}

void TCustomForm::TextChanged() {
  if (Peer() && Peer()->Widget()) Peer()->Widget()->setWindowTitle(QString::fromStdString(Text()));
}

void TCustomForm::SetMenu(TMenuBase* Value) {
  if (menu_ == Value) return;
  // The old menu is detached completely before the new one is attached, so the two never compete
  // for the window.
  if (menu_) {
    menu_->RemoveFreeNotification(this);
    menu_->FormMenuChanged(this, false);
  }
  menu_ = Value;
  if (menu_) {
    // Asks to be told when the menu is destroyed, as the form does not own it through this
    // pointer.
    menu_->FreeNotification(this);
    if (Peer()) menu_->FormMenuChanged(this, true);
  }
  Realign();
}

// ---- Showing -----------------------------------------------------------------------------------

void TCustomForm::PlaceOnFirstShow() {
  if (placed_) return;
  // Set before anything else, so the position is worked out once and later showings keep the place
  // where the user left the window.
  placed_ = true;
  if (!IsTopLevel()) return;
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  auto centreOn = [&](QRect r) {
    // In an area of 1024 by 768 at the origin, a form of 320 by 240 goes to left (1024 - 320) / 2
    // = 352 and top (768 - 240) / 2 = 264.
    SetBounds(r.x() + (r.width() - Width()) / 2, r.y() + (r.height() - Height()) / 2, Width(),
              Height());
  };
  switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
      centreOn(area);
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TCustomForm* other = position_ == poMainFormCenter ? Application()->MainForm()
                                                         : dynamic_cast<TCustomForm*>(Owner());
      // Without another form to centre on, or when that form is this one, the screen is used.
      if (other && other != this)
        centreOn(QRect(other->Left(), other->Top(), other->Width(), other->Height()));
      else
        centreOn(area);
      break;
    }
    default:
      break;
  }
}

void TCustomForm::VisibleChanged() {
  if (!IsTopLevel()) {
    if (Visible()) DoCreate();
    TWinControl::VisibleChanged();
    if (Visible()) {
      HandleNeeded();
      DoShow();
    } else {
      DoHide();
    }
    return;
  }
  if (Visible()) {
    // The order matters: OnCreate, then the widget, then the position, then OnShow, and only then
    // the visible window, so the user does not see the form being set up.
    DoCreate();
    HandleNeeded();
    PlaceOnFirstShow();
    DoShow();
    if (!Visible()) return;  // OnShow hid it again
    QWidget* w = Peer()->Widget();
    TWidgetUpdate guard(Peer());
    switch (windowState_) {
      case wsMinimized:
        w->showMinimized();
        break;
      case wsMaximized:
        w->showMaximized();
        break;
      default:
        w->show();
        break;
    }
    RaiseWidget(w);
    w->activateWindow();
    // A control made active while the form was hidden gets the keyboard focus now. Where its
    // widget names a focus proxy, the proxy takes the focus.
    if (activeControl_ && activeControl_->CanFocus()) {
      TWinControl* c = activeControl_;
      QWidget* cw = c->Peer() ? c->Peer()->Widget() : nullptr;
      if (cw) (cw->focusProxy() ? cw->focusProxy() : cw)->setFocus(Qt::OtherFocusReason);
    }
  } else {
    DoHide();
    if (Peer() && Peer()->Widget()) {
      TWidgetUpdate guard(Peer());
      Peer()->Widget()->hide();
    }
    if (Screen()->ActiveForm() == this) Screen()->FormActivated(nullptr);
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::BringToFront() {
  if (Peer() && Peer()->Widget() && Peer()->Widget()->isVisible()) {
    RaiseWidget(Peer()->Widget());
    Peer()->Widget()->activateWindow();
  }
  TControl::BringToFront();
}

bool TCustomForm::Active() const {
  return Peer() && Peer()->Widget() && Peer()->Widget()->isActiveWindow();
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  // A modal form is not closed here. The result is only set, and ModalDone then asks CloseQuery
  // and OnClose, so the handlers do not run twice.
  if (modalLevel_ > 0) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // For the main form any action other than caNone ends the application, even caMinimize.
  if (Application()->MainForm() == this) {
    Hide();
    Application()->Terminate();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    case caFree:
      Hide();
      Release();
      break;
    default:
      break;
  }
}

void TCustomForm::Release() {
  // Deleting is put off because the request often comes from one of the form's own handlers, which
  // still has to return into a living object. Repeated calls add the form once.
  auto& released = ReleasedForms();
  if (std::find(released.begin(), released.end(), this) == released.end()) released.push_back(this);
  if (HandleAllocated()) PostMessage(Handle(), CM_RELEASE);
}

// Only stores the value; the run ends when ModalDone sees something other than mrNone.
void TCustomForm::SetModalResult(TModalResult Value) { modalResult_ = Value; }

// ---- Modal runs --------------------------------------------------------------------------------

TModalResult TCustomForm::ShowModal() {
  // A form that is already inside a modal run passes this test; one shown in the normal way must
  // be hidden first.
  if (Visible() && modalLevel_ == 0) throw rtl::Exception("Cannot make a visible window modal");
  DoCreate();
  TInteraction interaction{TInteractionKind::Form, Text(), Text(), this};
  return RunInteraction(interaction);
}

void TCustomForm::BeginModal() {
  ++modalLevel_;
  // Clears the result of an earlier run, which would otherwise end the new one at once.
  modalResult_ = mrNone;
  if (Peer() && Peer()->Widget() && IsTopLevel())
    Peer()->Widget()->setWindowModality(Qt::ApplicationModal);
}

bool TCustomForm::ModalDone() {
  if (modalResult_ == mrNone) return false;
  // Starts as a refusal. If CloseQuery says no or OnClose answers caNone, the result goes back to
  // mrNone and the run continues.
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  if (action == caNone) {
    modalResult_ = mrNone;
    return false;
  }
  if (action == caFree) Release();
  return true;
}

TModalResult TCustomForm::EndModal() {
  if (modalLevel_ > 0) --modalLevel_;
  if (Visible()) Hide();
  if (Peer() && Peer()->Widget() && IsTopLevel()) Peer()->Widget()->setWindowModality(Qt::NonModal);
  // Read after hiding, so a result changed in OnHide still counts.
  TModalResult r = modalResult_;
  return r;
}

// ---- Focus -------------------------------------------------------------------------------------

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control && !Control->CanFocus())
    throw rtl::Exception("Cannot focus a disabled or invisible window");
  if (Control && IsShowing())
    FocusControl(Control);
  else
    SetFocusedControl(Control);
}

void TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (activeControl_ == Control) return;
  TWinControl* old = activeControl_;
  // Updated before the messages go out, so exit and enter handlers already see the new active
  // control. The early return above keeps a repeated call from sending them again.
  activeControl_ = Control;
  if (old) old->Perform(CM_EXIT);
  if (Control) Control->Perform(CM_ENTER);
  if (Screen()->OnActiveControlChange) Screen()->OnActiveControlChange(Screen());
}

void TCustomForm::FocusControl(TWinControl* Control) {
  if (!Control) return;
  if (!Control->CanFocus()) throw rtl::Exception("Cannot focus a disabled or invisible window");
  // The widget may not have been created yet, and it is needed for the next step.
  Control->HandleNeeded();
  QWidget* w = Control->Peer()->Widget();
  (w->focusProxy() ? w->focusProxy() : w)->setFocus(Qt::OtherFocusReason);
  SetFocusedControl(Control);
}

void TCustomForm::SetFocus() {
  if (!IsShowing()) throw rtl::Exception("Cannot focus a disabled or invisible window");
  BringToFront();
}

// ---- Messages ----------------------------------------------------------------------------------

void TCustomForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ACTIVATE:
      if (LoWord(Message.WParam) != WA_INACTIVE) {
        Screen()->FormActivated(this);
        Activate();
      } else {
        Deactivate();
      }
      DefaultHandler(Message);
      return;
    case WM_CLOSE:
      Close();
      return;
    case CM_RELEASE:
      return;  // freed by the event loop once the current messages are done
    case WM_PAINT: {
      // The default painting comes first, so what OnPaint draws lies on top of it.
      DefaultHandler(Message);
      QWidget* target = Peer() ? Peer()->PendingPaint() : nullptr;
      if (OnPaint) {
        if (target) {
          QPainter painter(target);
          // Ties the form's canvas to this painter for the length of the block. Being declared
          // after the painter, it is released before it.
          TPainterTarget bind(canvas_.get(), &painter);
          // Font and brush colour are set anew for each paint, so changes made to them by a
          // handler do not carry over to the next one.
          canvas_->Font()->Assign(Font());
          canvas_->Brush()->SetColor(Color());
          Paint();
        }
      }
      return;
    }
    case WM_COMMAND:
      // A zero LParam means the command comes from a menu or an accelerator and not from a
      // control. The form's main menu is tried first, then the other menus it owns, then a control
      // with that identifier.
      if (Message.LParam == 0) {
        WORD id = LoWord(Message.WParam);
        if (menu_ && menu_->DispatchCommand(id)) return;
        for (int i = 0; i < ComponentCount(); ++i)
          if (auto* m = dynamic_cast<TMenuBase*>(Components(i));
              m && m != menu_ && m->DispatchCommand(id))
            return;
        // A dialog item: as if the control with this identifier had been clicked.
        if (HWND item = GetDlgItem(Handle(), id)) {
          Message.Result = SendMessage(item, CN_COMMAND, MakeWParam(id, BN_CLICKED),
                                       reinterpret_cast<LPARAM>(item));
          return;
        }
      }
      TWinControl::WndProc(Message);
      return;
    case CM_DIALOGKEY: {
      WORD key = static_cast<WORD>(Message.WParam);
      // GetKeyState is negative while a key is down, so this lets only keys without Alt through to
      // the navigation below.
      if (GetKeyState(VK_MENU) >= 0) {
        if (key == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
          // Tab goes forward while Shift is up and backward while it is down. A result of 1
          // reports the key as handled.
          SelectNext(activeControl_, GetKeyState(VK_SHIFT) >= 0, true);
          Message.Result = 1;
          return;
        }
        if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) &&
            activeControl_ && activeControl_->Parent()) {
          // Arrow keys stay within the parent of the active control, with right and down going
          // forward. The last argument lets them reach controls that are not tab stops.
          activeControl_->Parent()->SelectNext(activeControl_, key == VK_RIGHT || key == VK_DOWN,
                                               false);
          Message.Result = 1;
          return;
        }
      }
      TWinControl::WndProc(Message);
      return;
    }
    default:
      TWinControl::WndProc(Message);
      return;
  }
}

void TCustomForm::DefaultHandler(TMessage& Message) { TWinControl::DefaultHandler(Message); }

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

}  // namespace vcl
