#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

#include "ProcessWindows.h"
#include "WidgetPeer.h"
#include "WindowTable.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"
#include "vcl/Interaction.h"
#include "vcl/ScriptRobot.h"
#include "win/Process.h"

namespace vcl {

RTL_DEFINE_CLASS(TApplication, TComponent)

namespace {

// The hidden window of the application (owner of forms without one, target of its messages).
class TAppWindow : public TWinControl {
  RTL_DECLARE_CLASS(TAppWindow)
 public:
  explicit TAppWindow(TComponent* AOwner = nullptr) : TWinControl(AOwner) { SetVisible(false); }

 protected:
  bool CanHaveWidget() const override { return true; }
};

TApplication* theApplication = nullptr;

// Changes of the system's fonts and colours reach every window as WM_SETTINGCHANGE.
class TSettingsWatcher : public QObject {
 public:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == qApp && (Event->type() == QEvent::ApplicationFontChange ||
                            Event->type() == QEvent::ApplicationPaletteChange)) {
      QTimer::singleShot(0, qApp, [] { detail::SendFromEvent(HWND_BROADCAST, WM_SETTINGCHANGE); });
    }
    return false;
  }
};
int hintGeneration = 0;

QtMessageHandler previousHandler = nullptr;

// Platforms without a window manager (offscreen) report every stacking or sizing hint they ignore.
void FilterPlatformNoise(QtMsgType Type, const QMessageLogContext& Context,
                         const QString& Message) {
  if (Type == QtWarningMsg && Message.startsWith("This plugin does not support")) return;
  if (previousHandler) previousHandler(Type, Context, Message);
}

void EnsureQtApplication() {
  if (QCoreApplication::instance()) return;
  previousHandler = qInstallMessageHandler(FilterPlatformNoise);
  static int argc = 1;
  static char name[] = "quorvane";
  static char* argv[] = {name, nullptr};
  auto* app = new QApplication(argc, argv);  // lives as long as the process
  app->setQuitOnLastWindowClosed(false);
}

}  // namespace

RTL_DEFINE_CLASS(TAppWindow, TWinControl)

TApplication* Application() {
  if (!theApplication) {
    EnsureQtApplication();
    theApplication = new TApplication;  // lives as long as the process
  }
  return theApplication;
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  EnsureQtApplication();
  title_ = "Quorvane";
  qApp->installEventFilter(new TSettingsWatcher);  // lives as long as the process
  // A program started with a robot script answers its windows from the script from the start.
  TScriptRobot::Current();
  // The first moment the event loop would wait is the program's first idle moment.
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
      detail::RefreshPublishedWindows();  // before the idle signal: a starter may look for them
      if (!idleSignalled_) {
        idleSignalled_ = true;
        win::SignalInputIdle();
      }
      if (OnIdle) {
        bool done = true;
        GuardedCall(this, [&] { OnIdle(this, done); });
      }
    });
  }
}

TApplication::~TApplication() = default;

HWND TApplication::Handle() {
  if (handle_ && IsWindow(handle_)) return handle_;
  auto* window = new TAppWindow(this);
  window->SetText(title_);
  handle_ = window->Handle();
  return handle_;
}

void TApplication::SetHandle(HWND Value) { handle_ = Value; }

std::string TApplication::ExeName() const {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

// ---- Event loop --------------------------------------------------------------------------------

void TApplication::ProcessMessages() {
  // Posted messages may post more; a bounded number of rounds keeps this from spinning.
  for (int round = 0; round < 100; ++round) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    detail::DispatchPostedMessages();
    FreeReleasedForms();
    if (!detail::HasPostedMessages()) break;
  }
}

void TApplication::HandleMessage() {
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  detail::DispatchPostedMessages();
  FreeReleasedForms();
}

void TApplication::Run() {
  // A program started hidden (QRV_SHOW=hidden) keeps its main window hidden.
  const char* show = std::getenv("QRV_SHOW");
  bool hidden = show && std::string(show) == "hidden";
  if (mainForm_ && !mainForm_->Visible() && !hidden) mainForm_->Show();
  // A program's windows are seen (and can be brought forward) by the environment's other programs.
  detail::PublishWindows();
  if (TScriptRobot* robot = TScriptRobot::Current(); robot && mainForm_ && !hidden) {
    ProcessMessages();
    robot->PlayMainForm(mainForm_);
  }
  while (!terminated_) HandleMessage();
}

void TApplication::Terminate() {
  terminated_ = true;
  // Wakes a loop that waits for events.
  QTimer::singleShot(0, qApp, [] {});
}

// ---- Exceptions --------------------------------------------------------------------------------

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  auto handle = [&](rtl::Exception& e) {
    if (OnException)
      OnException(Sender, e);
    else
      ShowException(e);
  };
  try {
    std::rethrow_exception(current);
  } catch (rtl::EAbort&) {
    // The silent exception ends an action without a message.
  } catch (rtl::Exception& e) {
    handle(e);
  } catch (std::exception& e) {
    rtl::Exception wrapped(e.what());
    handle(wrapped);
  } catch (...) {
    rtl::Exception wrapped("Unknown exception");
    handle(wrapped);
  }
}

void TApplication::ShowException(const rtl::Exception& E) {
  std::string msg = E.Message();
  if (!msg.empty() && msg.back() != '.') msg += '.';
  MessageBox(msg, title_, MB_OK | MB_ICONSTOP);
}

// ---- Activation and top-most windows
// --------------------------------------------------------------

bool TApplication::Active() const { return QApplication::activeWindow() != nullptr; }

void TApplication::NormalizeTopMosts() {}
void TApplication::RestoreTopMosts() {}

void TApplication::BringToFront() {
  if (TCustomForm* f = Screen()->ActiveForm() ? Screen()->ActiveForm() : mainForm_)
    f->BringToFront();
}

void TApplication::Minimize() {
  for (int i = 0; i < Screen()->FormCount(); ++i)
    if (Screen()->Forms(i)->Visible()) Screen()->Forms(i)->SetWindowState(wsMinimized);
}

void TApplication::Restore() {
  for (int i = 0; i < Screen()->FormCount(); ++i)
    if (Screen()->Forms(i)->Visible()) Screen()->Forms(i)->SetWindowState(wsNormal);
}

// ---- Hints -------------------------------------------------------------------------------------

void TApplication::SetShowHint(bool Value) {
  showHint_ = Value;
  if (!Value) CancelHint();
}

void TApplication::SetHint(const std::string& Value) {
  if (hint_ == Value) return;
  hint_ = Value;
  if (OnHint) OnHint(this);
}

namespace {

// The hint text of a control: its own, or the nearest parent's (only the part before "|").
std::string HintOf(TControl* Control) {
  for (TControl* c = Control; c; c = c->Parent()) {
    if (!c->Hint().empty()) {
      std::string h = c->Hint();
      auto bar = h.find('|');
      return bar == std::string::npos ? h : h.substr(0, bar);
    }
  }
  return {};
}

}  // namespace

THintWindow* TApplication::ActivateHint(TPoint CursorPos) {
  CancelHint();
  if (!showHint_) return nullptr;
  TControl* control = FindDragTarget(CursorPos, true);
  if (!control) return nullptr;
  // Hints show for controls whose ShowHint is on (ParentShowHint follows the parent).
  if (!control->ShowHint()) return nullptr;
  THintInfo info;
  info.HintControl = control;
  info.HintWindowClass = &THintWindow::StaticClass();
  info.HintPos = {CursorPos.X, CursorPos.Y + 20};
  QScreen* screen = QGuiApplication::primaryScreen();
  info.HintMaxWidth = screen ? screen->geometry().width() : 1024;
  info.HintColor = hintColor_;
  info.CursorRect = control->ClientRect();
  info.CursorPos = control->ScreenToClient(CursorPos);
  info.HideTimeout = hintHidePause_;
  info.HintStr = HintOf(control);
  bool canShow = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
  std::string hintStr = info.HintStr;
  if (canShow && OnShowHint) OnShowHint(hintStr, canShow, info);
  SetHint(hintStr);
  if (!canShow || hintStr.empty()) return nullptr;
  const TClassInfo* cls = info.HintWindowClass ? info.HintWindowClass : &THintWindow::StaticClass();
  if (!hintWindow_ || &hintWindow_->ClassType() != cls) {
    if (!cls->factory)
      throw rtl::Exception(std::string("Cannot create a hint window of class ") + cls->name);
    std::unique_ptr<TObject> made = cls->factory();
    auto* window = dynamic_cast<THintWindow*>(made.get());
    if (!window) throw rtl::Exception(std::string(cls->name) + " is not a hint window class");
    made.release();
    hintWindow_.reset(window);
  }
  hintWindow_->SetColor(info.HintColor);
  TRect r = hintWindow_->CalcHintRect(info.HintMaxWidth, hintStr, info.HintData);
  OffsetRect(r, info.HintPos.X, info.HintPos.Y);
  hintCursorPos_ = CursorPos;
  try {
    hintWindow_->ActivateHintData(r, hintStr, info.HintData);
  } catch (...) {
    hintCursorPos_.reset();
    throw;
  }
  hintCursorPos_.reset();
  hintControl_ = control;
  int generation = ++hintGeneration;
  int timeout = info.HideTimeout > 0 ? info.HideTimeout : hintHidePause_;
  QTimer::singleShot(timeout, qApp, [this, generation] {
    if (generation == hintGeneration) HideHint();
  });
  return hintWindow_.get();
}

bool TApplication::HintCursorPos(TPoint& P) const {
  if (!hintCursorPos_) return false;
  P = *hintCursorPos_;
  return true;
}

void TApplication::CancelHint() { HideHint(); }

void TApplication::HideHint() {
  ++hintGeneration;
  hintControl_ = nullptr;
  if (hintWindow_) hintWindow_->ReleaseHandle();
}

// ---- Message boxes -----------------------------------------------------------------------------

TModalResult RunMessageBox(const std::string& Text, const std::string& Caption, UINT Flags);

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, UINT Flags) {
  return RunMessageBox(Text, Caption.empty() ? title_ : Caption, Flags);
}

}  // namespace vcl
