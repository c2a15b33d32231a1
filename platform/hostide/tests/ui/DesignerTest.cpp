// The form designer: where the form is, moving it, selecting it, and what add-ins hear of it.

#include <gtest/gtest.h>

#include "DesignerWindow.h"
#include "EditWindow.h"
#include "UiFixture.h"
#include "vcl/Messages.h"
#include "vcl/Windows.h"

namespace hostide::testing {
namespace {

// Drives the form designer from two sides, through window messages and through calls on the IDE,
// and checks that the window, the form's properties and the add-in notifications agree. This
// notifier records the codes a module sends, in order of arrival, and ignores renamed components.
// The fixture registers it once the file is open, so a test sees only what it causes itself. Tests
// compare the whole list, which means an unexpected extra notification fails them too.
class TCodes : public ota::TIModuleNotifier {
 public:
  std::vector<int> codes;
  void Notify(ota::TNotifyCode code) override { codes.push_back(code); }
  void ComponentRenamed(vcl::TComponent*, const std::string&, const std::string&) override {}
};

class Designer : public TUiFixture {
 protected:
  Designer() {
    StartIde();
    EXPECT_TRUE(Services()->OpenFile(kMain));
    module = ota::TIRef<ota::TIModuleInterface>(Services()->GetModuleInterface(kMain));
    codes = new TCodes;
    module->AddNotifier(codes);
  }
  // The notifier is taken off the module before it is released, so the module never holds a
  // pointer to a freed object.
  ~Designer() override {
    module->RemoveNotifier(codes);
    codes->Release();
  }
  ota::TIRef<ota::TIModuleInterface> module;
  TCodes* codes;
};

TEST_F(Designer, ShowsTheFormWhereItsFileSays) {
  TDesignerWindow* designer = windows->Designer(kMain);
  ASSERT_NE(designer, nullptr);
  EXPECT_EQ(designer->Left(), 200);
  EXPECT_EQ(designer->Top(), 100);
  EXPECT_EQ(designer->Width(), 320);
  EXPECT_EQ(designer->Caption(), "Main");
  ota::TIRef<ota::TIFormInterface> form(module->GetFormInterface());
  ota::TIRef<ota::TIComponentInterface> component(form->GetFormComponent());
  EXPECT_EQ(component->GetComponentHandle(), designer);
  ota::TIRef<ota::TIComponentInterface> button(form->FindComponent("Button1"));
  EXPECT_EQ(button->GetComponentHandle(), nullptr);  // only the form is a window here
}

TEST_F(Designer, MovingTheWindowMovesTheFormAndActivatingSelectsIt) {
  TDesignerWindow* designer = windows->Designer(kMain);
  vcl::SendMessage(designer->Handle(), vcl::WM_ACTIVATE, vcl::MakeWParam(vcl::WA_ACTIVE, 0), 0);
  // Left and Top both change, from 200 and 100, but in one call, and a single ncFormModified is
  // expected for it.
  designer->SetBounds(260, 140, designer->Width(), designer->Height());
  ota::TIRef<ota::TIFormInterface> form(module->GetFormInterface());
  ota::TIRef<ota::TIComponentInterface> component(form->GetFormComponent());
  ota::TPropValue top, left;
  component->GetPropValueByName("Top", top);
  component->GetPropValueByName("Left", left);
  // std::get throws if the property comes back as another type, so this checks the type as well as
  // the value.
  EXPECT_EQ(std::get<int32_t>(top), 140);
  EXPECT_EQ(std::get<int32_t>(left), 260);
  EXPECT_EQ(codes->codes, (std::vector<int>{ota::ncFormSelected, ota::ncFormModified}));

  // A change made through the IDE moves the window.
  codes->codes.clear();
  // MoveForm takes the top before the left, the other way round from SetBounds: 50 becomes Top and
  // 60 Left.
  ASSERT_TRUE(Ide().MoveForm(*Ide().FindModule(kMain), 50, 60));
  EXPECT_EQ(designer->Top(), 50);
  EXPECT_EQ(designer->Left(), 60);
  EXPECT_EQ(codes->codes, (std::vector<int>{ota::ncFormModified}));
}

TEST_F(Designer, DraggingAControlMovesItUnlessTheControlsAreLocked) {
  vcl::TCustomControl* surface = windows->Designer(kMain)->Surface();
  TFormObject* button = Ide().FindModule(kMain)->Form()->Find("Button1");
  // Presses at one point of the surface and releases at another, with no mouse move in between.
  auto drag = [&](int fromX, int fromY, int toX, int toY) {
    surface->Perform(vcl::WM_LBUTTONDOWN, vcl::MK_LBUTTON, vcl::MakeLParam(fromX, fromY));
    surface->Perform(vcl::WM_LBUTTONUP, 0, vcl::MakeLParam(toX, toY));
  };
  Ide().SetControlsLocked(true);
  // The button's corner is at (8, 8), so (10, 10) hits it. The same drag is repeated unlocked
  // below, which shows that the lock made the difference.
  drag(10, 10, 30, 40);
  EXPECT_EQ(button->GetInt("Left"), 8);
  EXPECT_EQ(button->GetInt("Top"), 8);
  EXPECT_TRUE(codes->codes.empty());
  Ide().SetControlsLocked(false);
  drag(10, 10, 30, 40);
  // The drag covers 20 right and 30 down, so 8 becomes 28 and 8 becomes 38.
  EXPECT_EQ(button->GetInt("Left"), 28);
  EXPECT_EQ(button->GetInt("Top"), 38);
  EXPECT_EQ(codes->codes, (std::vector<int>{ota::ncFormModified}));
  drag(200, 150, 220, 170);  // nothing there
  // The one code is left from the drag before; a drag on empty surface adds none.
  EXPECT_EQ(codes->codes.size(), 1u);
}

TEST_F(Designer, ShowSourceBringsTheEditorBack) {
  // The form is brought forward first, so that ShowSource has something to change.
  ASSERT_TRUE(module->ShowForm());
  ASSERT_TRUE(module->ShowSource());
  EXPECT_TRUE(windows->EditWindow(kMain)->Visible());
  EXPECT_EQ(Services()->GetCurrentFile(), kMain);
}

}  // namespace
}  // namespace hostide::testing
