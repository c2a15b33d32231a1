// The IDE's main window as add-ins find it: names, menus, the lock command, the open dialogs and
// the main menu through the tool interface.

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "UiFixture.h"
#include "vcl/Dialogs.h"
#include "vcl/Interaction.h"
#include "vcl/Menus.h"
#include "vcl/RobotGTest.h"
#include "vcl/Windows.h"

namespace hostide::testing {
namespace {

using ota::TIRef;

// The constructor starts the IDE with StartIde's default host, D3, and installs no add-in, so each
// test body begins with the main window up. Main() returns a plain pointer that is good only while
// windows exists.
class MainWindow : public TUiFixture {
 protected:
  MainWindow() { StartIde(); }
  TAppBuilder* Main() { return windows->MainWindow(); }
};

TEST_F(MainWindow, CarriesTheNamesAddInsLookFor) {
  EXPECT_EQ(Main()->ClassName(), "TAppBuilder");
  EXPECT_EQ(vcl::Application()->MainForm(), Main());
  // The cast yields nullptr both for a missing component and for one of another class, so one
  // check covers name and type.
  EXPECT_NE(dynamic_cast<vcl::TOpenDialog*>(Main()->FindComponent("OpenFileDialog")), nullptr);
  EXPECT_NE(dynamic_cast<vcl::TOpenDialog*>(Main()->FindComponent("OpenProjectDialog")), nullptr);
  auto* closedFiles = dynamic_cast<vcl::TMenuItem*>(Main()->FindComponent("FileClosedFilesItem"));
  ASSERT_NE(closedFiles, nullptr);
  EXPECT_EQ(closedFiles->Parent()->Name(), "FileMenu");
  auto* lock = dynamic_cast<vcl::TMenuItem*>(Main()->FindComponent("EditLockControlsItem"));
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->Parent()->Name(), "EditMenu");
  EXPECT_EQ(Services()->GetParentHandle(), Main()->Handle());
  EXPECT_EQ(Main()->VcsMenuItem(), nullptr);  // no version control registered
}

TEST_F(MainWindow, LockControlsCommandKeepsItsPreviousHandlerWhenReplaced) {
  vcl::TMenuItem* lock = Main()->LockControlsItem();
  // Each click flips the lock, and the item's check mark must follow it.
  lock->Click();
  EXPECT_TRUE(Ide().ControlsLocked());
  EXPECT_TRUE(lock->Checked());
  // An add-in takes the command over and calls the IDE's handler on.
  int seen = 0;
  // The old handler is copied out first, since assigning OnClick replaces it.
  vcl::TNotifyEvent previous = lock->OnClick;
  lock->OnClick = [&](vcl::TObject* sender) {
    ++seen;
    previous(sender);
  };
  lock->Click();
  // The second click passes through the new handler once. The lock going from on to off shows that
  // the IDE's own handler still ran behind it.
  EXPECT_EQ(seen, 1);
  EXPECT_FALSE(Ide().ControlsLocked());
  EXPECT_FALSE(lock->Checked());
}

TEST_F(MainWindow, AnAddInInsertsItsItemAfterFileClosedFilesItem) {
  // Calls of this interface that return an interface give the caller one reference to release, so
  // each result is kept in a TIRef.
  TIRef<ota::TIMainMenuIntf> menu(Services()->GetMainMenu());
  ASSERT_TRUE(menu);
  TIRef<ota::TIMenuItemIntf> closedFiles(menu->FindMenuItem("FileClosedFilesItem"));
  ASSERT_TRUE(closedFiles);
  int index = closedFiles->GetIndex();
  TIRef<ota::TIMenuItemIntf> fileMenu(closedFiles->GetParent());
  ASSERT_TRUE(fileMenu);
  EXPECT_EQ(fileMenu->GetName(), "FileMenu");
  TIRef<ota::TIMenuItemIntf> bar(menu->GetMenuItems());
  TIRef<ota::TIMenuItemIntf> top(fileMenu->GetParent());
  EXPECT_FALSE(top);  // a menu of the bar has no parent item

  std::string clicked;
  // With the closed-files item at index 4, say, the new item goes to 5 and those behind it move
  // down by one. The third argument becomes the component name, by which FindComponent finds the
  // item below.
  TIRef<ota::TIMenuItemIntf> inserted(
      fileMenu->InsertItem(index + 1, "Open From SourceSafe...", "QRVMnuOpenFromSS", "", 0, 0, 0,
                           ota::mfEnabled | ota::mfVisible,
                           [&](ota::TIMenuItemIntf* sender) { clicked = sender->GetName(); }));
  ASSERT_TRUE(inserted);
  auto* item = dynamic_cast<vcl::TMenuItem*>(Main()->FindComponent("QRVMnuOpenFromSS"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Parent(), Main()->FindComponent("FileMenu"));
  EXPECT_EQ(item->MenuIndex(), index + 1);
  EXPECT_EQ(item->Caption(), "Open From SourceSafe...");
  EXPECT_TRUE(item->Enabled());
  EXPECT_EQ(inserted->GetFlags(), ota::mfEnabled | ota::mfVisible);
  item->Click();
  // The handler receives the menu interface as its sender, and a click on the underlying vcl item
  // must reach it.
  EXPECT_EQ(clicked, "QRVMnuOpenFromSS");

  ASSERT_TRUE(inserted->DestroyMenuItem());
  EXPECT_EQ(Main()->FindComponent("QRVMnuOpenFromSS"), nullptr);
  // The TIRef still holds the interface after the item is destroyed. Calls on it must answer
  // harmlessly: -1 as index, since 0 would be a real position, and false from the setters.
  EXPECT_EQ(inserted->GetIndex(), -1);  // the interface outlives its item
  EXPECT_FALSE(inserted->SetCaption("x"));
  EXPECT_EQ(TIRef<ota::TIMenuItemIntf>(menu->FindMenuItem("NoSuchItem")).get(), nullptr);
}

TEST_F(MainWindow, FileOpenDialogHasTheFileNameBoxAndOkButtonHooksUse) {
  auto* dialog = dynamic_cast<vcl::TOpenDialog*>(Main()->FindComponent("OpenFileDialog"));
  vcl::TTestRobot robot;
  // The answer is registered before the menu click further down, because it has to be in place
  // when the dialog appears.
  robot.Expect("Open", [&](vcl::TCustomForm& form) {
    // The dialog's handle is a child of the dialog window, as hooks expect.
    EXPECT_EQ(vcl::GetParent(dialog->Handle()), form.Handle());
    // What an add-in's open-dialog hook does: the file name into box 1152, then OK (1).
    vcl::HWND box = vcl::GetDlgItem(form.Handle(), 1152);
    vcl::HWND ok = vcl::GetDlgItem(form.Handle(), 1);
    // A failed ASSERT inside the lambda leaves only the lambda; the test body goes on after it.
    ASSERT_NE(box, nullptr);
    ASSERT_NE(ok, nullptr);
    vcl::SetWindowText(box, "C:\\Work\\Lib\\Tools.pas");
    // This is the message a real button click sends to its parent: control id 1 in the low word,
    // BN_CLICKED in the high word, and the button's handle as the last parameter.
    vcl::SendMessage(form.Handle(), vcl::WM_COMMAND, vcl::MakeWParam(1, vcl::BN_CLICKED),
                     reinterpret_cast<vcl::LPARAM>(ok));
  });
  auto* open = dynamic_cast<vcl::TMenuItem*>(Main()->FindComponent("FileOpenItem"));
  open->Click();
  // The path typed into the box must have gone all the way through the dialog to the IDE, which
  // opens the file and makes it current.
  EXPECT_TRUE(Services()->IsFileOpen(kTools));
  EXPECT_EQ(Services()->GetCurrentFile(), kTools);
}

}  // namespace
}  // namespace hostide::testing
