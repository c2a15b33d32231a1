// The add-in's hint windows (the balloon's shape and outline from the rendered pixels, the plain
// window's frame) and the hint manager's routing of the application's hints.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/core/Singleton.h"
#include "addin/core/tests/CoreTestSupport.h"
#include "addin/forms/IEditorHookHints.h"
#include "addin/forms/TQRVForm.h"
#include "addin/forms/TQRVHelpHintWindow.h"
#include "addin/forms/TQRVHintManager.h"
#include "addin/forms/TQRVHintWindow.h"
#include "vcl/StdCtrls.h"
#include "vcl/Windows.h"

namespace qrv {
namespace {

using vcl::TPoint;
using vcl::TRect;

// ---- The windows -------------------------------------------------------------------------------

class HintWindowTest : public testing::CoreTest {
 protected:
  void TearDown() override {
    vcl::Application()->OnShowHint = nullptr;
    vcl::Application()->HideHint();
    CoreTest::TearDown();
  }
  // The window as it paints itself, W by H.
  static std::unique_ptr<vcl::TBitmap> Render(vcl::THintWindow& window) {
    auto image = std::make_unique<vcl::TBitmap>(window.Width(), window.Height());
    window.PaintTo(image->Canvas(), 0, 0);
    return image;
  }
};

TEST_F(HintWindowTest, ThePlainWindowIsFramedByOneBlackLine) {
  TQRVHintWindow hint;
  TRect r = hint.CalcHintRect(300, "C:\\Work\\Sample\\Main.pas", nullptr);
  vcl::OffsetRect(r, 100, 80);
  hint.ActivateHint(r, "C:\\Work\\Sample\\Main.pas");
  const int W = hint.Width(), H = hint.Height();
  auto image = Render(hint);
  for (TPoint p : {TPoint{0, 0}, TPoint{W - 1, 0}, TPoint{W - 1, H - 1}, TPoint{0, H - 1},
                   TPoint{W / 2, 0}, TPoint{W - 1, H / 2}, TPoint{W / 2, H - 1}, TPoint{0, H / 2}})
    EXPECT_EQ(image->Pixel(p.X, p.Y), vcl::clBlack) << p.X << "," << p.Y;
  // One line only: just inside it is the hint colour.
  EXPECT_EQ(image->Pixel(W - 2, 1), vcl::ColorToRGB(vcl::clInfoBk));
  EXPECT_EQ(image->Pixel(1, H - 2), vcl::ColorToRGB(vcl::clInfoBk));
}

// The balloon: the rectangle grows by the pointer; the window's region is the rounded body with the
// pointer below, and the outline is drawn inside it with the pointer open into the body.
TEST_F(HintWindowTest, TheBalloonTakesItsShapeAndDrawsItsOutline) {
  TQRVHelpHintWindow hint;
  hint.ActivateHint(vcl::Bounds(100, 80, 120, 30), "Saves the file");
  ASSERT_EQ(hint.Height(), 50);
  ASSERT_EQ(hint.Width(), 120);
  EXPECT_EQ(hint.Left(), 100);  // no cursor known: the rectangle stays
  const int W = 120, H = 50;
  vcl::HRGN region = vcl::CreateRectRgn(0, 0, 0, 0);
  ASSERT_TRUE(vcl::GetWindowRgn(hint.Handle(), region));
  struct TCase {
    TPoint P;
    bool Inside;
    const char* What;
  };
  const TCase cases[] = {
      {{W / 2, 10}, true, "the body"},
      {{W / 2 - 3, H - 8}, true, "the pointer"},
      {{W / 2 - 4, H - 6}, true, "near the tip"},
      {{W / 2 - 5, H - 2}, false, "below the tip"},
      {{5, H - 8}, false, "beside the pointer"},
      {{W - 6, H - 10}, false, "right of the pointer"},
      {{0, 0}, false, "the top-left corner"},
      {{W - 1, 0}, false, "the top-right corner"},
      {{W - 1, H - 18}, false, "the bottom-right corner"},
      {{3, 3}, true, "inside the top-left corner"},
  };
  for (const TCase& c : cases) EXPECT_EQ(vcl::PtInRegion(region, c.P.X, c.P.Y), c.Inside) << c.What;
  vcl::DeleteObject(region);

  auto image = Render(hint);
  const vcl::TColor back = vcl::ColorToRGB(vcl::clInfoBk);
  EXPECT_EQ(image->Pixel(W / 2, 0), vcl::clBlack);    // the body's top edge
  EXPECT_EQ(image->Pixel(0, 12), vcl::clBlack);       // its left edge
  EXPECT_EQ(image->Pixel(W - 2, 12), vcl::clBlack);   // its right edge, one pixel inside
  EXPECT_EQ(image->Pixel(W - 1, 12), back);           // no window border outside it
  EXPECT_EQ(image->Pixel(10, H - 23), vcl::clBlack);  // the bottom edge beside the pointer
  EXPECT_EQ(image->Pixel(W / 2 + 6, H - 23), back);   // ... open where the pointer joins
  // The pointer's edges meet at (W/2 - 4, H - 9), just left of the region's pointer, which clips
  // that one pixel; the last row of the left edge above it is inside and drawn.
  EXPECT_EQ(image->Pixel(W / 2 - 3, H - 10), vcl::clBlack);
  EXPECT_EQ(image->Pixel(W / 2 - 4, H - 9), vcl::clWhite);  // clipped: the blank bitmap
  EXPECT_EQ(image->Pixel(W / 2 + 4, H - 18), back);         // inside the pointer

  // Activated again, the previous region goes and the new size gives the new shape.
  hint.ActivateHint(vcl::Bounds(100, 80, 200, 40), "Saves the file and closes the window");
  region = vcl::CreateRectRgn(0, 0, 0, 0);
  ASSERT_TRUE(vcl::GetWindowRgn(hint.Handle(), region));
  EXPECT_TRUE(vcl::PtInRegion(region, 200 / 2 - 3, 60 - 8));
  EXPECT_FALSE(vcl::PtInRegion(region, W / 2 - 4, H - 6));  // the old pointer
  vcl::DeleteObject(region);
}

// A form with a button whose hint shows through the application, the manager routing it.
class TFrmHinted : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmHinted)
 public:
  TFrmHinted() {
    SetBounds(200, 150, 300, 200);
    btnSave = new vcl::TButton(this);
    btnSave->SetName("btnSave");
    btnSave->SetParent(this);
    btnSave->SetBounds(20, 20, 80, 25);
    btnSave->SetHint("Saves the file");
    AfterConstruction();
  }
  vcl::TButton* btnSave = nullptr;
};
RTL_DEFINE_CLASS(TFrmHinted, TQRVForm)

TEST_F(HintWindowTest, AFormsHelpHintShowsAsABalloonPointingAtTheCursor) {
  QRVHintManager();
  TFormPtr<TFrmHinted> form(new TFrmHinted());
  form->Show();
  vcl::Application()->ProcessMessages();
  const TPoint cursor = form->btnSave->ClientToScreen({30, 12});
  vcl::THintWindow* hint = vcl::Application()->ActivateHint(cursor);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->ClassName(), "TQRVHelpHintWindow");
  EXPECT_EQ(hint->Caption(), "Saves the file");
  const TPoint tip = TQRVHelpHintWindow::PointerTip(hint->Width(), hint->Height());
  EXPECT_EQ(hint->Left() + tip.X, cursor.X + 2);
  EXPECT_EQ(hint->Top() + tip.Y, cursor.Y - 2);
}

// ---- The manager -------------------------------------------------------------------------------

// Stands for the IDE's code editor window (its class name is what the manager looks for).
class TEditWindow : public vcl::TForm {
  RTL_DECLARE_CLASS(TEditWindow)
 public:
  TEditWindow() {
    SetBounds(100, 100, 400, 300);
    Status = new vcl::TButton(this);
    Status->SetParent(this);
    Status->SetBounds(10, 10, 80, 25);
  }
  vcl::TButton* Status = nullptr;
};
RTL_DEFINE_CLASS(TEditWindow, vcl::TForm)

// The editor hook's component as the hook places it in an editor window.
class THookComp : public vcl::TComponent, public IEditorHookHints {
 public:
  explicit THookComp(vcl::TComponent* AOwner, bool handles) : vcl::TComponent(AOwner) {
    SetName(TQRVHintManager::EditorHookName);
    handles_ = handles;
  }
  bool ShowHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) override {
    ++calls;
    if (!handles_) return false;
    HintStr = "Checked out to Mary";
    CanShow = true;
    HintInfo.HintWindowClass = &TQRVHintWindow::StaticClass();
    return true;
  }
  int calls = 0;

 private:
  bool handles_ = false;
};

// A form that leaves its hints to whoever handled them before.
class TFrmPassing : public TFrmHinted {
 public:
  bool ShowHelpHint(std::string&, bool&, vcl::THintInfo&) override { return false; }
};

class HintManagerTest : public HintWindowTest {
 protected:
  void SetUp() override {
    HintWindowTest::SetUp();
    // The IDE's own handler: records what reached it, then changes the text as an IDE might.
    vcl::Application()->OnShowHint = [this](std::string& text, bool& canShow,
                                            vcl::THintInfo& info) {
      ideSaw.push_back(text);
      ideSawClass = info.HintWindowClass;
      ideSawCanShow = canShow;
      text = "IDE: " + text;
    };
    QRVHintManager();
  }
  // Routes one hint for the control through the application's event.
  std::string Route(vcl::TControl* control, const std::string& text, vcl::THintInfo& info) {
    info = {};
    info.HintControl = control;
    info.HintWindowClass = &vcl::THintWindow::StaticClass();
    std::string hint = text;
    bool canShow = true;
    vcl::Application()->OnShowHint(hint, canShow, info);
    return hint;
  }
  std::vector<std::string> ideSaw;
  vcl::THintWindowClass ideSawClass = nullptr;
  bool ideSawCanShow = false;
};

TEST_F(HintManagerTest, AnIdeControlsHintReachesTheIdesHandlerUnchanged) {
  vcl::TForm ideForm;
  ideForm.SetBounds(50, 50, 300, 200);
  ideForm.SetShowHint(true);
  auto* button = new vcl::TButton(&ideForm);
  button->SetParent(&ideForm);
  button->SetBounds(20, 20, 80, 25);
  button->SetHint("Run the program");
  ideForm.Show();
  vcl::Application()->ProcessMessages();
  vcl::THintWindow* hint = vcl::Application()->ActivateHint(button->ClientToScreen({10, 10}));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(ideSaw, std::vector<std::string>{"Run the program"});
  EXPECT_EQ(ideSawClass, &vcl::THintWindow::StaticClass());
  EXPECT_TRUE(ideSawCanShow);
  EXPECT_EQ(hint->Caption(), "IDE: Run the program");
  EXPECT_EQ(hint->ClassName(), "THintWindow");
  // An editor window without the hook is an IDE window like any other.
  TEditWindow editor;
  vcl::THintInfo info;
  EXPECT_EQ(Route(editor.Status, "Line 1", info), "IDE: Line 1");
}

TEST_F(HintManagerTest, TheAddInsFormsAndTheEditorHookAnswerTheirOwnHints) {
  TFormPtr<TFrmHinted> form(new TFrmHinted());
  vcl::THintInfo info;
  EXPECT_EQ(Route(form->btnSave, "Saves the file", info), "Saves the file");
  EXPECT_EQ(info.HintWindowClass, &TQRVHelpHintWindow::StaticClass());
  EXPECT_EQ(info.HintMaxWidth, TQRVForm::HelpHintMaxWidth);

  TEditWindow editor;
  auto* hook = new THookComp(&editor, true);
  EXPECT_EQ(Route(editor.Status, "", info), "Checked out to Mary");
  EXPECT_EQ(info.HintWindowClass, &TQRVHintWindow::StaticClass());
  EXPECT_EQ(hook->calls, 1);
  EXPECT_TRUE(ideSaw.empty());
}

TEST_F(HintManagerTest, AHintLeftUnhandledFallsThroughToTheIdesHandler) {
  TFormPtr<TFrmPassing> form(new TFrmPassing());
  vcl::THintInfo info;
  EXPECT_EQ(Route(form->btnSave, "Saves the file", info), "IDE: Saves the file");

  TEditWindow editor;
  auto* hook = new THookComp(&editor, false);
  EXPECT_EQ(Route(editor.Status, "Line 1", info), "IDE: Line 1");
  EXPECT_EQ(hook->calls, 1);
  // A component of that name that is no hook is not asked.
  delete hook;
  auto* other = new vcl::TComponent(&editor);
  other->SetName(TQRVHintManager::EditorHookName);
  EXPECT_EQ(Route(editor.Status, "Line 2", info), "IDE: Line 2");
  EXPECT_EQ(ideSaw, (std::vector<std::string>{"Saves the file", "Line 1", "Line 2"}));
}

TEST_F(HintManagerTest, UnloadingPutsTheIdesHandlerBack) {
  vcl::THintInfo info;
  std::string hint = "Open";
  bool canShow = true;
  DestroySingletonRegistry();
  ASSERT_TRUE(vcl::Application()->OnShowHint);
  vcl::Application()->OnShowHint(hint, canShow, info);
  EXPECT_EQ(hint, "IDE: Open");
  EXPECT_EQ(ideSaw, std::vector<std::string>{"Open"});
}

}  // namespace
}  // namespace qrv
