// The form base: placement per form class (restored only for sizeable borders, saved for every
// border), the design values, and the help hints of a form's own controls.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/core/Globals.h"
#include "addin/core/tests/CoreTestSupport.h"
#include "addin/forms/TQRVForm.h"
#include "vcl/StatusBar.h"
#include "vcl/StdCtrls.h"
#include "win/Registry.h"

namespace qrv {
namespace {

// A window of its own class, so that its placement has its own key.
class TFrmProbe : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmProbe)
 public:
  // The design bounds are set before AfterConstruction, so a placement restored afterwards
  // overwrites them; set later, they would undo the restore.
  explicit TFrmProbe(vcl::TComponent* AOwner = nullptr,
                     vcl::TFormBorderStyle Border = vcl::bsSizeable)
      : TQRVForm(AOwner) {
    SetBorderStyle(Border);
    SetBounds(40, 30, 400, 300);  // the design
    btnSave = new vcl::TButton(this);
    btnSave->SetName("btnSave");
    btnSave->SetParent(this);
    btnSave->SetBounds(10, 10, 80, 25);
    AfterConstruction();
  }
  vcl::TButton* btnSave = nullptr;

  using TQRVForm::WindowSettings;
};
RTL_DEFINE_CLASS(TFrmProbe, TQRVForm)

class QRVFormTest : public testing::CoreTest {
 protected:
  // No leading backslash: the calls to OpenKey put it in front. The last part is the form's class
  // name, so another class has another key.
  std::string WindowKey() const { return QRVGlobals()->RegRoot + "\\Window\\TFrmProbe"; }
  std::string OptionsKey() const { return QRVGlobals()->RegRoot + "\\Options"; }

  // A failed ASSERT_TRUE leaves only this helper; the calling test runs on with nothing stored.
  void StorePlacement(int left, int top, int width, int height) {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\" + WindowKey(), true));
    registry.WriteInteger("State", vcl::wsNormal);
    registry.WriteInteger("Left", left);
    registry.WriteInteger("Top", top);
    registry.WriteInteger("Width", width);
    registry.WriteInteger("Height", height);
  }
  // Left, top, width and height as stored, -1 for a missing value.
  std::vector<int> StoredPlacement() {
    win::TRegistry registry(win::KEY_READ);
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    std::vector<int> values;
    // Opened without creating the key, so a missing key gives four times -1 and reading leaves no
    // trace in the registry.
    const bool open = registry.OpenKey("\\" + WindowKey(), false);
    for (const char* name : {"Left", "Top", "Width", "Height"})
      values.push_back(open && registry.ValueExists(name) ? registry.ReadInteger(name) : -1);
    return values;
  }
  // Same order as StoredPlacement, so the two can be held against the same expected list.
  static std::vector<int> Bounds(const vcl::TCustomForm& form) {
    return {form.Left(), form.Top(), form.Width(), form.Height()};
  }
};

TEST_F(QRVFormTest, OnlySizeableBordersRestoreThePlacementButEveryBorderSavesIt) {
  struct Case {
    vcl::TFormBorderStyle border;
    bool restores;
  };
  const Case cases[] = {{vcl::bsSizeable, true}, {vcl::bsSizeToolWin, true}, {vcl::bsDialog, false},
                        {vcl::bsSingle, false},  {vcl::bsToolWindow, false}, {vcl::bsNone, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.border);
    // Written anew in each round, because freeing the previous round's form has replaced it with
    // 15, 25, 350, 250.
    StorePlacement(120, 80, 640, 480);
    TFormPtr<TFrmProbe> form(new TFrmProbe(nullptr, c.border));
    const std::vector<int> expected =
        c.restores ? std::vector<int>{120, 80, 640, 480} : std::vector<int>{40, 30, 400, 300};
    EXPECT_EQ(Bounds(*form), expected);
    // These bounds differ from both the design and the stored placement, so finding them in the
    // registry proves that this form saved them.
    form->SetBounds(15, 25, 350, 250);
    // Freeing the form is what saves the placement, so the registry can be read only after this.
    form.reset();
    EXPECT_EQ(StoredPlacement(), (std::vector<int>{15, 25, 350, 250}));
  }
}

TEST_F(QRVFormTest, AFormFreedByItsOwnerSavesUnderItsOwnClass) {
  {
    vcl::TComponent owner(nullptr);
    // The owner frees the form at the end of the block. A TFormPtr here as well would make a
    // second owner.
    auto* form = new TFrmProbe(&owner);
    form->SetBounds(60, 70, 500, 400);
  }
  EXPECT_EQ(StoredPlacement(), (std::vector<int>{60, 70, 500, 400}));
  // The next one opens where the last one was.
  TFormPtr<TFrmProbe> next(new TFrmProbe());
  // The design is 40, 30, 400, 300, so these values can only come from what the first form saved.
  EXPECT_EQ(Bounds(*next), (std::vector<int>{60, 70, 500, 400}));
}

// A window that places itself, as the splash does.
class TFrmSelfPlaced : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmSelfPlaced)
 public:
  TFrmSelfPlaced() {
    SetBounds(40, 30, 400, 300);
    // Called in this class's own constructor, where a virtual call already reaches the
    // RestorePlacement below; from the base constructor it would reach the base version.
    AfterConstruction();
  }
  void RestorePlacement() override { SetBounds(5, 5, 100, 50); }
};
RTL_DEFINE_CLASS(TFrmSelfPlaced, TQRVForm)

TEST_F(QRVFormTest, AWindowThatPlacesItselfReplacesTheRestore) {
  {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\" + QRVGlobals()->RegRoot + "\\Window\\TFrmSelfPlaced", true));
    // One stored value is enough: a restore that still ran would move Left to 300 instead of 5.
    registry.WriteInteger("Left", 300);
  }
  TFormPtr<TFrmSelfPlaced> form(new TFrmSelfPlaced());
  EXPECT_EQ(Bounds(*form), (std::vector<int>{5, 5, 100, 50}));
}

TEST_F(QRVFormTest, TheDesignValuesOfEveryWindow) {
  TFormPtr<TFrmProbe> form(new TFrmProbe());
  EXPECT_EQ(form->Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(form->Font()->Height(), -11);
  EXPECT_FALSE(form->Scaled());
  EXPECT_TRUE(form->ShowHint());
  EXPECT_EQ(form->BorderIcons(), vcl::TBorderIcons{vcl::biSystemMenu});
  EXPECT_NE(form->WindowSettings, nullptr);
}

class QRVFormHintTest : public QRVFormTest {
 protected:
  // The hint handling for the form's button with the given hint text; HintStr afterwards.
  std::string Hint(TQRVForm& form, vcl::TControl* control, const std::string& text, bool& canShow,
                   bool& handled, vcl::THintInfo& info) {
    std::string hint = text;
    // Set here whatever the caller passed, so a false afterwards comes from ShowHelpHint. The
    // other fields of info keep the caller's values.
    canShow = true;
    info.HintControl = control;
    handled = form.ShowHelpHint(hint, canShow, info);
    return hint;
  }
};

TEST_F(QRVFormHintTest, AWholeNumberOtherThanZeroIsNoHint) {
  TFormPtr<TFrmProbe> form(new TFrmProbe());
  struct Case {
    const char* hint;
    const char* shown;
  };
  // Only text that is a whole number as a whole is blanked: "12" and "-3" become empty, while "12
  // files" and "0" stay.
  const Case cases[] = {{"Save the file", "Save the file"}, {"12", ""}, {"-3", ""}, {"0", "0"},
                        {"12 files", "12 files"},           {"", ""}};
  for (const Case& c : cases) {
    bool canShow = false, handled = false;
    vcl::THintInfo info;
    EXPECT_EQ(Hint(*form, form->btnSave, c.hint, canShow, handled, info), c.shown) << c.hint;
    EXPECT_TRUE(handled);
    // A blanked number still counts as handled and showable; the empty text alone tells that there
    // is nothing to show.
    EXPECT_TRUE(canShow);
    EXPECT_EQ(info.HintMaxWidth, 300);
    EXPECT_EQ(info.HideTimeout, vcl::Application()->HintHidePause() + 1000);
  }
}

TEST_F(QRVFormHintTest, ControlsOfOtherFormsAreNotHandled) {
  TFormPtr<TFrmProbe> form(new TFrmProbe());
  TFormPtr<TFrmProbe> other(new TFrmProbe());
  bool canShow = false, handled = true;
  vcl::THintInfo info;
  // A marker: a handled hint would get 300 here, so 77 afterwards shows that info was left alone.
  // The text "12" serves the same way, as the form's own control would have it blanked.
  info.HintMaxWidth = 77;
  EXPECT_EQ(Hint(*form, other->btnSave, "12", canShow, handled, info), "12");
  EXPECT_FALSE(handled);
  EXPECT_EQ(info.HintMaxWidth, 77);
}

TEST_F(QRVFormHintTest, TheSimpleStatusBarShowsTheHintAlsoWithHintsOff) {
  WriteBool(OptionsKey(), "ShowHints", false);
  TFormPtr<TFrmProbe> form(new TFrmProbe());
  auto* status = new vcl::TStatusBar(form.get());
  status->SetName("sbarStatus");
  status->SetParent(form.get());
  status->SetSimplePanel(true);
  bool canShow = true, handled = false;
  vcl::THintInfo info;
  EXPECT_EQ(Hint(*form, form->btnSave, "Saves the file", canShow, handled, info), "Saves the file");
  EXPECT_TRUE(handled);
  // Handled but not shown: the form keeps the hint for itself, and just the hint window is
  // suppressed.
  EXPECT_FALSE(canShow);
  EXPECT_EQ(status->SimpleText(), "Saves the file");
  // A number is no text for the status bar either.
  Hint(*form, form->btnSave, "12", canShow, handled, info);
  // The earlier text stays; a number does not clear the panel.
  EXPECT_EQ(status->SimpleText(), "Saves the file");
  // Only a status bar in simple mode takes it.
  status->SetSimplePanel(false);
  // A new text, since repeating the old one could not show whether the bar was written to.
  Hint(*form, form->btnSave, "Opens the file", canShow, handled, info);
  EXPECT_EQ(status->SimpleText(), "Saves the file");
}

TEST_F(QRVFormHintTest, ThroughTheApplicationANumberedControlShowsNoHintWindow) {
  TFormPtr<TFrmProbe> form(new TFrmProbe());
  form->Show();
  vcl::Application()->ProcessMessages();
  // The handler holds a reference to the local form pointer, so it must be taken off the event
  // before the form goes.
  vcl::Application()->OnShowHint = [&form](std::string& hint, bool& canShow, vcl::THintInfo& info) {
    form->ShowHelpHint(hint, canShow, info);
  };
  const vcl::TPoint cursor = form->btnSave->ClientToScreen({10, 10});
  form->btnSave->SetHint("Save the file");
  EXPECT_NE(vcl::Application()->ActivateHint(cursor), nullptr);
  form->btnSave->SetHint("12");
  // Same cursor and control as before, so the missing window is due to the number alone: its text
  // is blanked while canShow stays true.
  EXPECT_EQ(vcl::Application()->ActivateHint(cursor), nullptr);
  // The checks above are EXPECTs, which do not leave the test, so this is reached even when one of
  // them fails.
  vcl::Application()->OnShowHint = nullptr;
  vcl::Application()->HideHint();
}

}  // namespace
}  // namespace qrv
