// Forms: events, closing, modal runs through the interaction point and the robot.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "CoreTestHelpers.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/RobotGTest.h"
#include "vcl/StdCtrls.h"

namespace vcl {
namespace {

// A small dialog as the add-in's windows are built: controls made in the constructor.
class TFrmAsk : public TForm {
  RTL_DECLARE_CLASS(TFrmAsk)
 public:
  // The form is passed as owner of each control and set as its parent in a separate step; the
  // parent is what places the control inside the form.
  explicit TFrmAsk(TComponent* AOwner = nullptr) : TForm(AOwner) {
    SetName("FrmAsk");
    SetCaption("Ask");
    edName = new TEdit(this);
    edName->SetName("edName");
    edName->SetParent(this);
    btnOK = new TButton(this);
    btnOK->SetName("btnOK");
    btnOK->SetParent(this);
    // A click needs no OnClick handler: the button's modal result becomes the form's, ends the
    // modal run and is what ShowModal returns.
    btnOK->SetModalResult(mrOk);
    btnOK->SetDefault(true);
    btnCancel = new TButton(this);
    btnCancel->SetName("btnCancel");
    btnCancel->SetParent(this);
    btnCancel->SetModalResult(mrCancel);
    btnCancel->SetCancel(true);
    btnCancel->SetTop(40);
  }
  TEdit* edName;
  TButton* btnOK;
  TButton* btnCancel;
};

RTL_DEFINE_CLASS(TFrmAsk, TForm)

TEST(FormsModal, ShowModalReturnsTheResultTheRobotsHandlerProduced) {
  TTestRobot robot;
  // The script has to be queued before ShowModal, which blocks until the form closes; the handler
  // runs inside that call.
  robot.ExpectForm("TFrmAsk", [](TCustomForm& f) {
    FindIn<TEdit>(f, "edName")->SetText("Anna");
    Click(f, "btnOK");
  });
  TFrmAsk form;
  std::vector<std::string> events;
  form.OnShow = [&](TObject*) { events.push_back("show"); };
  form.OnClose = [&](TObject*, TCloseAction&) { events.push_back("close"); };
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(form.edName->Text(), "Anna");
  // Closing only hides the form here, because OnClose leaves the action alone. That is why edName
  // could still be read after the run.
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(events, (std::vector<std::string>{"show", "close"}));
}

TEST(FormsModal, KeysTypedIntoAModalFormPressItsDefaultAndCancelButtons) {
  TTestRobot robot;
  // Expectations are used up in order, one for each ShowModal: Escape answers the first run,
  // Return the second. Both keys go to the edit, so the buttons react without having the focus.
  robot
      .ExpectForm(
          "TFrmAsk",
          [](TCustomForm& f) { test::TypeKey(FindIn<TEdit>(f, "edName"), Qt::Key_Escape, "\x1b"); })
      .ExpectForm("TFrmAsk", [](TCustomForm& f) {
        test::TypeKey(FindIn<TEdit>(f, "edName"), Qt::Key_Return, "\r");
      });
  TFrmAsk form;
  EXPECT_EQ(form.ShowModal(), mrCancel);
  // The same form runs again, so the mrCancel of the first run must not carry over into this one.
  EXPECT_EQ(form.ShowModal(), mrOk);
}

TEST(FormsModal, OnCloseQueryCanKeepAModalFormOpen) {
  TRobot robot;
  std::vector<std::string> failures;
  // Collecting the failures lets the test examine a failure it provokes on purpose.
  robot.OnFailure = [&](const std::string& m) { failures.push_back(m); };
  robot.ExpectForm("TFrmAsk", [](TCustomForm& f) { Click(f, "btnOK"); });
  TFrmAsk form;
  int asked = 0;
  // Refusing here vetoes the close that the click on btnOK started, so the form is still open when
  // the robot's handler returns.
  form.OnCloseQuery = [&](TObject*, bool& canClose) {
    ++asked;
    canClose = false;
  };
  // The robot reports the form left open and the run ends with mrCancel, not the mrOk of the
  // refused click. The query is not asked again for that, hence a count of one.
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("left form \"Ask\" (TFrmAsk) open"), std::string::npos) << failures[0];
}

TEST(FormsRobot, AnUnexpectedMessageBoxFailsNamingItsText) {
  std::vector<std::string> failures;
  {
    TRobot robot;
    robot.OnFailure = [&](const std::string& m) { failures.push_back(m); };
    EXPECT_THROW(Application()->MessageBox("The disk is full.", "Quorvane", MB_OK | MB_ICONSTOP),
                 ERobotFailure);
  }
  // Checked after the robot is gone: the failure was recorded when the box came up, and destroying
  // the robot adds no second one.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("Unexpected message box \"The disk is full.\""), std::string::npos)
      << failures[0];
}

TEST(FormsRobot, AnUnconsumedScriptFailsAndAnswersComeBackAsResults) {
  std::vector<std::string> failures;
  {
    TRobot robot;
    robot.OnFailure = [&](const std::string& m) { failures.push_back(m); };
    // A script matches on part of the message, so "check it out?" answers "Would you like to check
    // it out?". Its mrYes reaches the caller as IDYES.
    robot.ExpectMessage("check it out?", mrYes).ExpectMessage("never shown", mrNo);
    EXPECT_EQ(Application()->MessageBox("Would you like to check it out?", "Quorvane",
                                        MB_YESNO | MB_ICONQUESTION),
              IDYES);
    // An unused script is no failure while the robot lives, since its message could still come. It
    // is reported when the robot goes out of scope, so the vector must outlive that block.
    EXPECT_TRUE(failures.empty());
  }
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("never shown"), std::string::npos);
}

TEST(FormsRobot, WithoutARobotAModalWindowOffscreenIsAnErrorNotAHang) {
  TFrmAsk form;
  try {
    form.ShowModal();
    FAIL() << "ShowModal returned";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(e.Message().find("\"Ask\""), std::string::npos) << e.Message();
  }
}

TEST(FormsModal, ExceptionsWithoutAHandlerAreShownInAMessageBox) {
  TTestRobot robot;
  // The expected text ends in a full stop that the thrown message lacks: HandleException adds it
  // for display.
  robot.ExpectMessage("Cannot open the database.", mrOk);
  try {
    throw rtl::Exception("Cannot open the database");
  } catch (...) {
    // No exception is passed in, so the call must stay inside the catch block, where the exception
    // is still the current one.
    Application()->HandleException(nullptr);
  }
  // The silent exception shows nothing.
  try {
    rtl::Abort();
  } catch (...) {
    // The single script is already used up, so a box shown for this one would count as unexpected.
    Application()->HandleException(nullptr);
  }
}

TEST(FormsLifecycle, CreateShowActivateCloseAndRelease) {
  std::vector<std::string> events;
  // The form lives on the heap because caFree makes it release itself; a local form would be
  // destroyed twice.
  auto* form = new TForm(Application());
  form->OnCreate = [&](TObject*) { events.push_back("create"); };
  form->OnShow = [&](TObject*) { events.push_back("show"); };
  form->OnHide = [&](TObject*) { events.push_back("hide"); };
  form->OnDestroy = [&](TObject*) { events.push_back("destroy"); };
  form->OnClose = [&](TObject*, TCloseAction& action) {
    events.push_back("close");
    action = caFree;
  };
  // C++ construction does not make this call, so the test does. It fires OnCreate and must
  // therefore follow the assignment of the handlers.
  form->AfterConstruction();
  test::ShowAndSettle(form);
  EXPECT_TRUE(form->IsShowing());
  form->Close();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(events, (std::vector<std::string>{"create", "show", "close", "hide"}));
  // Counted after Close, while the form is still among the components, because release is
  // deferred. From the next line on the form pointer dangles, so only the events are examined.
  int before = Application()->ComponentCount();
  Application()->ProcessMessages();  // the released form goes once its messages are done
  EXPECT_EQ(Application()->ComponentCount(), before - 1);
  EXPECT_EQ(events.back(), "destroy");
}

TEST(FormsLifecycle, CloseWithCaHideOrCaNone) {
  TForm form;
  test::ShowAndSettle(&form);
  // The handler reads this variable at each close, so one handler serves both cases. caNone goes
  // first because it leaves the form showing for the second Close.
  TCloseAction next = caNone;
  form.OnClose = [&](TObject*, TCloseAction& a) { a = next; };
  form.Close();
  EXPECT_TRUE(form.Visible());
  next = caHide;
  form.Close();
  EXPECT_FALSE(form.Visible());
}

TEST(FormsWindow, BorderStylesPositionAndStayOnTop) {
  TForm form;
  form.SetBounds(0, 0, 200, 100);
  form.SetBorderStyle(bsDialog);
  form.SetFormStyle(fsStayOnTop);
  form.SetPosition(poScreenCenter);
  test::ShowAndSettle(&form);
  // This pointer is used again after the border style changes, so the form must keep its widget
  // through that change.
  QWidget* w = form.Peer()->Widget();
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w->minimumSize(), w->maximumSize());  // a dialog border is not sizeable
  QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The available area may not start at zero, so its origin is added. With x 0 and width 800, a
  // form 200 wide gets Left 300.
  EXPECT_EQ(form.Left(), screen.x() + (screen.width() - 200) / 2);
  EXPECT_EQ(form.Top(), screen.y() + (screen.height() - 100) / 2);
  form.SetBorderStyle(bsSizeable);
  EXPECT_NE(w->minimumSize(), w->maximumSize());
  form.SetWindowState(wsMaximized);
  EXPECT_EQ(form.WindowState(), wsMaximized);
}

TEST(FormsWindow, AFormCanBeAChildWindowOfAnotherWindow) {
  TForm host;
  host.SetBounds(0, 0, 400, 300);
  test::ShowAndSettle(&host);
  TForm strip;
  strip.SetBorderStyle(bsNone);
  strip.SetBounds(0, 250, 400, 36);
  // The parent window is set before Show, so the strip first appears as a child. At top 250 and
  // height 36 it ends at 286, inside the host's 300.
  strip.SetParentWindow(host.Handle());
  strip.Show();
  EXPECT_EQ(GetParent(strip.Handle()), host.Handle());
  EXPECT_TRUE(strip.IsShowing());
  EXPECT_FALSE(strip.Peer()->Widget()->isWindow());
  EXPECT_EQ(strip.Peer()->Widget()->parentWidget(), host.Peer()->ClientWidget());
  // Enumeration sees top-level windows only, and finds them by title.
  host.SetCaption("Project1 - Host");
  EXPECT_EQ(FindWindow("", "Project1 - Host"), host.Handle());
  bool stripListed = false;
  EnumWindows([&](HWND h) {
    stripListed |= h == strip.Handle();
    // Returning true keeps the enumeration going, so the strip cannot be missed by stopping early.
    return true;
  });
  EXPECT_FALSE(stripListed);
}

TEST(FormsScreen, FormsInZOrderActiveFormAndCursor) {
  TForm a, b;
  test::ShowAndSettle(&a);
  test::ShowAndSettle(&b);
  // Activation by message sets the active form and moves it to index 0 of Forms, ahead of b, which
  // was shown later.
  SendMessage(a.Handle(), WM_ACTIVATE, WA_ACTIVE);
  EXPECT_EQ(Screen()->ActiveForm(), &a);
  EXPECT_EQ(Screen()->Forms(0), &a);
  SendMessage(b.Handle(), WM_ACTIVATE, WA_CLICKACTIVE);
  EXPECT_EQ(Screen()->Forms(0), &b);
  EXPECT_EQ(Screen()->Forms(1), &a);
  Screen()->SetCursor(crHourGlass);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Qt stacks override cursors, so a new cursor must replace the previous one. Otherwise the
  // single crDefault below would uncover the hourglass instead of leaving no override.
  Screen()->SetCursor(crAppStart);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
  Screen()->SetCursor(crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace vcl
