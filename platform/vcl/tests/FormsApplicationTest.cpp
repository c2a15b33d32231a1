// The application object: hints and the show-hint event, the first idle moment of the event loop.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "CoreTestHelpers.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "win/Drives.h"
#include "win/Environment.h"
#include "win/Process.h"

namespace vcl {
namespace {

// A hint window of a class of its own, as the add-in's hint manager chooses one. It records what
// its ActivateHint saw, as a window that shapes or moves itself there needs it.
class TFramedHint : public THintWindow {
  RTL_DECLARE_CLASS(TFramedHint)
 public:
  explicit TFramedHint(TComponent* AOwner = nullptr) : THintWindow(AOwner) {}
  void ActivateHint(TRect Rect, const std::string& AHint) override {
    ++activations;
    cursorKnown = Application()->HintCursorPos(cursor);
    THintWindow::ActivateHint(Rect, AHint);
  }
  int activations = 0;
  bool cursorKnown = false;
  TPoint cursor;
};

RTL_DEFINE_CLASS(TFramedHint, THintWindow)

struct FormsHints : ::testing::Test {
  void SetUp() override {
    form = std::make_unique<TForm>();
    form->SetBounds(50, 50, 300, 200);
    form->SetShowHint(true);
    button = new TButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(20, 20, 80, 25);
    button->SetHint("Select another database|Opens the list of databases");
    test::ShowAndSettle(form.get());
    cursor = button->ClientToScreen({10, 10});
  }
  void TearDown() override {
    Application()->OnShowHint = nullptr;
    Application()->HideHint();
  }
  std::unique_ptr<TForm> form;
  TButton* button = nullptr;
  TPoint cursor;
};

TEST_F(FormsHints, ShowsTheShortHintOfTheControlUnderTheCursor) {
  THintWindow* hint = Application()->ActivateHint(cursor);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->Caption(), "Select another database");
  EXPECT_TRUE(hint->Visible());
  EXPECT_EQ(hint->ClassName(), "THintWindow");
  EXPECT_EQ(hint->Left(), cursor.X);
  EXPECT_GT(hint->Top(), cursor.Y);
  EXPECT_EQ(Application()->HintControl(), button);
  // Leaving the control ends its hint.
  button->Perform(CM_MOUSELEAVE);
  EXPECT_FALSE(hint->Visible());
  EXPECT_EQ(Application()->HintControl(), nullptr);
  // Without ShowHint (inherited from the form) nothing shows.
  form->SetShowHint(false);
  button->SetParentShowHint(true);
  EXPECT_EQ(Application()->ActivateHint(cursor), nullptr);
}

TEST_F(FormsHints, TheShowHintEventSeesTheHintInformationAndMayChangeIt) {
  THintInfo seen;
  Application()->OnShowHint = [&](std::string& text, bool& canShow, THintInfo& info) {
    seen = info;
    canShow = true;
    text = "Changed";
    info.HintWindowClass = &TFramedHint::StaticClass();
    info.HintMaxWidth = 300;
    info.HideTimeout = 20;
    info.HintPos = {5, 6};
  };
  THintWindow* hint = Application()->ActivateHint(cursor);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(seen.HintControl, button);
  EXPECT_EQ(seen.HintStr, "Select another database");
  EXPECT_EQ(seen.CursorPos, (TPoint{10, 10}));
  EXPECT_EQ(seen.CursorRect, button->ClientRect());
  EXPECT_EQ(seen.HideTimeout, Application()->HintHidePause());
  EXPECT_EQ(hint->ClassName(), "TFramedHint");
  // The window's own ActivateHint ran, with the cursor known; outside an activation it is not.
  auto* framed = static_cast<TFramedHint*>(hint);
  EXPECT_EQ(framed->activations, 1);
  EXPECT_TRUE(framed->cursorKnown);
  EXPECT_EQ(framed->cursor, cursor);
  TPoint unknown;
  EXPECT_FALSE(Application()->HintCursorPos(unknown));
  EXPECT_EQ(hint->Caption(), "Changed");
  EXPECT_EQ((TPoint{hint->Left(), hint->Top()}), (TPoint{5, 6}));
  // The hide time-out ends it.
  QElapsedTimer clock;
  clock.start();
  while (hint->Visible() && clock.elapsed() < 3000) Application()->ProcessMessages();
  EXPECT_FALSE(hint->Visible());
  // A handler can refuse the hint.
  Application()->OnShowHint = [](std::string&, bool& canShow, THintInfo&) { canShow = false; };
  EXPECT_EQ(Application()->ActivateHint(cursor), nullptr);
}

TEST_F(FormsHints, HintWindowSizesToItsTextAndPaintsOnTheHintColour) {
  THintWindow hint;
  TRect small = hint.CalcHintRect(300, "Short", nullptr);
  TRect wrapped = hint.CalcHintRect(60, "A much longer hint text that has to wrap", nullptr);
  EXPECT_GT(wrapped.Height(), small.Height());
  EXPECT_LE(wrapped.Width(), 60 + 6);
  hint.ActivateHint(Bounds(0, 0, small.Width(), small.Height()), "Short");
  TBitmap image(small.Width(), small.Height());
  hint.PaintTo(image.Canvas(), 0, 0);
  EXPECT_EQ(image.Pixel(0, 0), clBlack);  // the frame
  EXPECT_EQ(image.Pixel(small.Width() - 2, small.Height() - 2), ColorToRGB(clInfoBk));
}

// ---- The first idle moment
// -----------------------------------------------------------------------

// Run as a child process (QRV_VCL_IDLE_CHILD=1) this test program is a tiny program built on the
// class library: it runs its event loop and ends once idle.
[[maybe_unused]] const bool idleChild = [] {
  if (!std::getenv("QRV_VCL_IDLE_CHILD")) return false;
  TForm form;
  Application()->SetMainForm(&form);
  Application()->OnIdle = [](TObject*, bool&) { Application()->Terminate(); };
  Application()->Run();
  std::_Exit(0);  // no leak report from the sanitizer of a child that only ran the loop
}();

TEST(FormsIdle, AProgramReportsItsFirstIdleMomentToItsParent) {
  const char* bin = std::getenv("QRV_BIN_DIR");
  ASSERT_NE(bin, nullptr) << "run through ctest (QRV_BIN_DIR)";
  // Programs are found by their Windows names: this test program as C:\Tools\Idle.exe.
  namespace fs = std::filesystem;
  fs::path prefix = fs::temp_directory_path() / ("qrv-vcl-idle-" + std::to_string(::getpid()));
  fs::create_directories(prefix / "drive_c" / "Tools");
  fs::create_symlink(fs::path(bin) / "vcl_tests", prefix / "drive_c" / "Tools" / "Idle.exe");
  win::SetEnvironmentPrefix(prefix);
  struct TCleanup {
    fs::path p;
    ~TCleanup() {
      std::error_code ec;
      fs::remove_all(p, ec);
    }
  } cleanup{prefix};
  std::string program = "C:\\Tools\\Idle.exe";
  win::TStartupInfo startup;
  startup.environment["QRV_VCL_IDLE_CHILD"] = "1";
  startup.environment["QT_QPA_PLATFORM"] = "offscreen";
  startup.showWindow = win::SW_HIDE;
  auto child = win::TProcess::Start(win::QuoteArgument(program), startup);
  EXPECT_EQ(child->WaitForInputIdle(60000), 0u);
  EXPECT_EQ(child->Wait(60000), win::WAIT_OBJECT_0);
  EXPECT_EQ(child->ExitCode(), 0u);
}

}  // namespace
}  // namespace vcl
