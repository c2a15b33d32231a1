// Window placement and form values, per form class, with real forms of the class library.

#include <gtest/gtest.h>

#include <string>

#include "SettingsTestSupport.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegWindow.h"
#include "vcl/Forms.h"

namespace qrv {
namespace {

using win::HKEY_CURRENT_USER;

// A form class of its own, so that its settings have their own key.
class TFrmPlacementProbe : public vcl::TForm {
  // The run-time class name becomes the last part of the registry key, so it has to match the name
  // spelled out in formKey.
  RTL_DECLARE_CLASS(TFrmPlacementProbe)
 public:
  // Tests that expect an untouched form compare with these numbers: left 40, top 30, width 400,
  // height 300.
  TFrmPlacementProbe() { SetBounds(40, 30, 400, 300); }  // the design bounds
};
RTL_DEFINE_CLASS(TFrmPlacementProbe, vcl::TForm)

class RegWindowTest : public testing::SettingsTest {
 protected:
  // This is initialized when the fixture is constructed, before SetUp prepares the environment. It
  // holds a copy of the text, so it stays valid when SetUp discards the singletons.
  const std::string formKey = Key("Window\\TFrmPlacementProbe");

  // The numbers come in the order of SetBounds: left, top, width, height.
  static void ExpectBounds(const vcl::TCustomForm& form, int left, int top, int width, int height) {
    EXPECT_EQ(form.Left(), left);
    EXPECT_EQ(form.Top(), top);
    EXPECT_EQ(form.Width(), width);
    EXPECT_EQ(form.Height(), height);
  }
};

TEST_F(RegWindowTest, ANormalFormSavesAndRestoresItsStateAndBounds) {
  {
    // The form is gone before the next one is created, so the bounds checked there can come only
    // from the registry.
    TFrmPlacementProbe form;
    form.SetBounds(120, 80, 640, 480);
    QRVRegFactory()->CreateRegWindow()->SavePlacement(form);
  }
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, formKey, "State"), vcl::wsNormal);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, formKey, "Width"), 640);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, formKey, "Height"), 480);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, formKey, "Top"), 80);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, formKey, "Left"), 120);

  TFrmPlacementProbe next;
  QRVRegFactory()->CreateRegWindow()->LoadPlacement(next);
  EXPECT_EQ(next.WindowState(), vcl::wsNormal);
  ExpectBounds(next, 120, 80, 640, 480);
}

// Saving again writes what changed, also over a value that was stored as text.
TEST_F(RegWindowTest, SavingAgainKeepsTheSameValuesAndReplacesChangedOrMistypedOnes) {
  TFrmPlacementProbe form;
  form.SetBounds(120, 80, 640, 480);
  QRVRegFactory()->CreateRegWindow()->SavePlacement(form);
  // The text holds the same number as the form's height. Comparing the numbers alone would find
  // nothing to write, but the value must become an integer again.
  WriteString(HKEY_CURRENT_USER, formKey, "Height", "480");
  form.SetLeft(121);
  QRVRegFactory()->CreateRegWindow()->SavePlacement(form);
  EXPECT_EQ(ValueType(HKEY_CURRENT_USER, formKey, "Height"), win::rdInteger);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, formKey, "Height"), 480);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, formKey, "Left"), 121);
  // The width did not change between the two saves and must still be there after the second.
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, formKey, "Width"), 640);
}

TEST_F(RegWindowTest, AFormWithoutSavedPlacementKeepsItsDesign) {
  TFrmPlacementProbe form;
  QRVRegFactory()->CreateRegWindow()->LoadPlacement(form);
  EXPECT_EQ(form.WindowState(), vcl::wsNormal);
  ExpectBounds(form, 40, 30, 400, 300);
  // Only some values saved: the others keep the form's current ones.
  WriteInteger(HKEY_CURRENT_USER, formKey, "Width", 500);
  // No "State" is stored either, and the width is applied all the same: 400 becomes 500 while
  // left, top and height stay.
  QRVRegFactory()->CreateRegWindow()->LoadPlacement(form);
  ExpectBounds(form, 40, 30, 500, 300);
}

TEST_F(RegWindowTest, AMaximizedFormSavesOnlyItsStateAndKeepsTheDesignBounds) {
  WriteInteger(HKEY_CURRENT_USER, formKey, "Width", 777);  // from an earlier normal run
  {
    TFrmPlacementProbe form;
    form.SetWindowState(vcl::wsMaximized);
    QRVRegFactory()->CreateRegWindow()->SavePlacement(form);
  }
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, formKey, "State"), vcl::wsMaximized);
  // The key itself exists because of the width written above, so rdUnknown here means that the
  // value is absent. Saving a maximized form did not add its bounds.
  EXPECT_EQ(ValueType(HKEY_CURRENT_USER, formKey, "Height"), win::rdUnknown);
  EXPECT_EQ(ValueType(HKEY_CURRENT_USER, formKey, "Top"), win::rdUnknown);
  EXPECT_EQ(ValueType(HKEY_CURRENT_USER, formKey, "Left"), win::rdUnknown);

  TFrmPlacementProbe next;
  QRVRegFactory()->CreateRegWindow()->LoadPlacement(next);
  EXPECT_EQ(next.WindowState(), vcl::wsMaximized);
  // The stale width is not applied to a maximized form: its normal bounds stay the design's.
  next.SetWindowState(vcl::wsNormal);
  // Going back to normal brings out the bounds kept behind the maximized state. A width of 777
  // here would mean that loading had applied the old value.
  ExpectBounds(next, 40, 30, 400, 300);
}

// Each coordinate is raised to 0 on its own, here from -40 and -2. Width and height are not stored
// and keep the design's 400 and 300.
TEST_F(RegWindowTest, ANegativeTopOrLeftBecomesZero) {
  WriteInteger(HKEY_CURRENT_USER, formKey, "State", vcl::wsNormal);
  WriteInteger(HKEY_CURRENT_USER, formKey, "Top", -40);
  WriteInteger(HKEY_CURRENT_USER, formKey, "Left", -2);
  TFrmPlacementProbe form;
  QRVRegFactory()->CreateRegWindow()->LoadPlacement(form);
  ExpectBounds(form, 0, 0, 400, 300);
}

TEST_F(RegWindowTest, AStateNoWindowHasLeavesTheFormAsItIs) {
  WriteInteger(HKEY_CURRENT_USER, formKey, "State", 7);
  // The unknown state 7 is ignored without giving up the rest: the form stays normal, so the
  // stored width of 550 still applies.
  WriteInteger(HKEY_CURRENT_USER, formKey, "Width", 550);
  TFrmPlacementProbe form;
  QRVRegFactory()->CreateRegWindow()->LoadPlacement(form);
  EXPECT_EQ(form.WindowState(), vcl::wsNormal);
  EXPECT_EQ(form.Width(), 550);
}

// The key depends on the class and not on the single form, so two forms of the same class share
// their values.
TEST_F(RegWindowTest, FormValuesLiveUnderTheFormsRunTimeClass) {
  TFrmPlacementProbe probe;
  vcl::TForm plain;
  auto window = QRVRegFactory()->CreateRegWindow();
  // Nothing is stored yet, so the default passed by the caller comes back.
  EXPECT_EQ(window->ReadFormInteger(probe, "FileListWidth", 180), 180);
  EXPECT_EQ(window->ReadFormString(probe, "OpenedProjects", "none"), "none");
  window->WriteFormInteger(probe, "FileListWidth", 240);
  window->WriteFormString(probe, "OpenedProjects", "$/Sample");
  // The same value name is used for a form of another class. The 99 must land under "Window\TForm"
  // and leave the probe's 240 alone.
  window->WriteFormInteger(plain, "FileListWidth", 99);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, formKey, "FileListWidth"), 240);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, formKey, "OpenedProjects"), "$/Sample");
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, Key("Window\\TForm"), "FileListWidth"), 99);
  // A second object reads the values back, so they do not depend on anything the first one holds
  // in memory.
  auto again = QRVRegFactory()->CreateRegWindow();
  EXPECT_EQ(again->ReadFormInteger(probe, "FileListWidth", 180), 240);
  EXPECT_EQ(again->ReadFormInteger(plain, "FileListWidth", 180), 99);
  EXPECT_EQ(again->ReadFormString(probe, "OpenedProjects", {}), "$/Sample");
}

}  // namespace
}  // namespace qrv
