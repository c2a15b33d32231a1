// The library's start (registration lists and their failure), the entry point's failure path and
// the splash window below the IDE's splash.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/core/Globals.h"
#include "addin/core/tests/CoreTestSupport.h"
#include "addin/forms/TQRVExceptionHandler.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/sourcesafe/TQRVTreeFiles.h"
#include "addin/start/LibraryStart.h"
#include "addin/start/QRVEntry.h"
#include "addin/start/TFrmSplash.h"
#include "vcl/Forms.h"
#include "vcl/RobotGTest.h"
#include "vcl/StdCtrls.h"

namespace qrv {
namespace {

// The robot answers the error dialog and keeps its message and its details.
struct TErrorDialog {
  std::string message, details;
  void Expect(vcl::TTestRobot& robot) {
    robot.ExpectForm("TFrmScanDebug", [this](vcl::TCustomForm& form) {
      message = vcl::FindIn<vcl::TLabel>(form, "lblError")->Caption();
      details = vcl::FindIn<vcl::TMemo>(form, "memoError")->Lines()->Text();
      vcl::Click(form, "btnOK");
    });
  }
};

class EntryTest : public testing::CoreTest {};

TEST_F(EntryTest, CppBuilder4StartRegistersItsListInOrder) {
  StartLibrary(RegisterB4Classes);
  EXPECT_EQ(
      SingletonRegistry().RegistrationNames(),
      (std::vector<std::string>{
          "TQRVFactory=TQRVB4Factory", "TQRVRegFactory=TQRVB4RegFactory",
          "TQRVExecuteFactory=TQRVExecuteFactory", "TQRVFormFactory=TQRVFormFactory",
          "TQRVCommandsFactory=TQRVCommandsFactory",
          "TQRVFileListBuilderFactory=TQRVFileListBuilderFactory", "TQRVGlobals=TQRVB4Globals",
          "TQRVExceptionHandler=TQRVExceptionHandler", "TQRVHintManager=TQRVHintManager",
          "TLoginFormManager=TLoginFormManager", "TQRVLockMenu=TQRVLockMenu",
          "TQRVConvertFactory=TQRVB4ConvertFactory", "TQRVTreeFiles=TQRVExecuteTreeFiles"}));
  EXPECT_EQ(QRVGlobals()->ClassName(), "TQRVB4Globals");
  EXPECT_EQ(QRVRegFactory()->ClassName(), "TQRVB4RegFactory");
  // Registering makes nothing: only what was asked for exists.
  EXPECT_EQ(SingletonRegistry().InstanceNames(),
            (std::vector<std::string>{"TQRVB4Globals", "TQRVB4RegFactory"}));
}

TEST_F(EntryTest, EachHostStartPicksItsProfile) {
  const std::pair<void (*)(), const char*> hosts[] = {{RegisterD3Classes, "Delphi\\3.0"},
                                                      {RegisterD4Classes, "Delphi\\4.0"},
                                                      {RegisterB4Classes, "C++Builder\\4.0"}};
  for (const auto& [registerClasses, ideKey] : hosts) {
    DestroySingletonRegistry();
    StartLibrary(registerClasses);
    EXPECT_EQ(QRVGlobals()->IDEKey, ideKey);
  }
  StopLibrary();
  EXPECT_TRUE(SingletonRegistry().RegistrationNames().empty());
}

// The failures are the add-in's own (raised in its code): its error dialog shows them.
TEST_F(EntryTest, FailureDuringTheStartIsReportedAndTheStartCompletes) {
  vcl::TTestRobot robot;
  TErrorDialog dialog;
  dialog.Expect(robot);
  StartLibrary([] {
    RegisterB4Classes();
    RegisterSingleton(&TQRVRegFactory::StaticClass(), &TQRVB4RegFactory::StaticClass());
  });
  robot.Verify();
  EXPECT_EQ(dialog.message,
            "TQRVRegFactory Tried to register asTQRVB4RegFactory, But TQRVRegFactory does not "
            "inherit from TQRVB4RegFactory!");
  EXPECT_EQ(QRVRegFactory()->ClassName(), "TQRVB4RegFactory");     // what came before stays
  EXPECT_EQ(QRVTreeFiles()->ClassName(), "TQRVExecuteTreeFiles");  // and what every host adds
}

TEST_F(EntryTest, EntryWithoutToolServicesReportsAndGivesNoClient) {
  vcl::TTestRobot robot;
  TErrorDialog dialog;
  dialog.Expect(robot);
  EXPECT_EQ(QRVENTRY(nullptr), nullptr);
  robot.Verify();
  EXPECT_EQ(dialog.message, "The IDE gave no tool services");
  EXPECT_NE(dialog.details.find("Sender Class: TQRVGlobals"), std::string::npos) << dialog.details;
  // The entry made the handler first.
  EXPECT_NE(SingletonRegistry().FindInstance("TQRVExceptionHandler"), nullptr);
}

TEST_F(EntryTest, SplashSitsBelowTheIdeSplashAndGoesWithIt) {
  // The IDE's splash: a form of the application without component name.
  auto* ideSplash = new vcl::TForm(vcl::Application());
  ideSplash->SetBounds(200, 150, 420, 180);
  ideSplash->Show();
  ShowSplash();
  ASSERT_EQ(ideSplash->ComponentCount(), 1);
  auto* splash = dynamic_cast<TFrmSplash*>(ideSplash->Components(0));
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->Visible());
  EXPECT_EQ(splash->BorderStyle(), vcl::bsNone);
  EXPECT_EQ(splash->Width(), 370);
  EXPECT_EQ(splash->Top(), 150 + 180);
  EXPECT_EQ(splash->Left(), 200 + (420 - 370) / 2);

  // The frame takes its colours from the picture; the picture's top row from its pixel (1, 1).
  vcl::TBitmap* picture = splash->imgSplash->Picture()->Bitmap();
  EXPECT_EQ(splash->pnlSplash->FrameTopColor, picture->Pixel(430, 40));
  EXPECT_EQ(splash->pnlSplash->FrameBottomColor, picture->Pixel(0, 0));
  EXPECT_NE(picture->Pixel(430, 40), picture->Pixel(0, 0));
  for (int x : {0, 100, picture->Width() - 1})
    EXPECT_EQ(picture->Pixel(x, 0), picture->Pixel(1, 1));

  delete ideSplash;  // takes the splash with it (ASan would see a double free or a leak)
}

TEST_F(EntryTest, WithoutAnIdeSplashNothingIsShown) {
  auto* named = new vcl::TForm(vcl::Application());  // a form with a name is not a splash
  named->SetName("MainForm");
  int forms = vcl::Screen()->FormCount();
  ShowSplash();
  EXPECT_EQ(named->ComponentCount(), 0);
  EXPECT_EQ(vcl::Screen()->FormCount(), forms);
  delete named;
}

}  // namespace
}  // namespace qrv
