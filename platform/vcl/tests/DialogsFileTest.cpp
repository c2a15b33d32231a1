// The class library's own dialogs: file open and save, folders, colours, message boxes, queries.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "CoreTestHelpers.h"
#include "DialogControls.h"
#include "vcl/Dialogs.h"
#include "vcl/RobotGTest.h"
#include "vcl/StdCtrls.h"
#include "win/Environment.h"
#include "win/Files.h"

namespace vcl {
namespace {

namespace fs = std::filesystem;

// A Windows environment of its own: C:\Work holds two units and a text file.
struct DialogsFixture : ::testing::Test {
  void SetUp() override {
    std::random_device rd;
    // The random suffix keeps test processes that run at the same time out of each other's
    // folders.
    prefix = fs::temp_directory_path() / ("qrv-vcl-dialogs-" + std::to_string(rd()));
    fs::create_directories(prefix / "drive_c" / "Work" / "Sub");
    for (const char* name : {"Unit1.pas", "Unit2.pas", "Notes.txt"})
      std::ofstream(prefix / "drive_c" / "Work" / name) << "x";
    // Both old values are read before anything changes, since TearDown puts them back.
    previousPrefix = win::EnvironmentPrefix();
    previousDir = fs::current_path();
    win::SetEnvironmentPrefix(prefix);
    win::SetCurrentDir("C:\\");
  }
  // The next test of the process must not start in a deleted folder of a deleted environment.
  void TearDown() override {
    fs::current_path(previousDir);
    win::SetEnvironmentPrefix(previousPrefix);
    // With an error code remove_all reports a failure there instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(prefix, ec);
  }
  fs::path prefix;
  fs::path previousPrefix;
  fs::path previousDir;
};

// Types a name into the file name box (identifier 1152) and presses OK by the command message,
// as the IDE's open-dialog hook does.
void ChooseByCommand(TCustomForm& f, const std::string& Name) {
  // The ASSERT macros return from this helper alone. The calling test goes on, so a missing box
  // shows up as a failure while the dialog is still open.
  HWND box = GetDlgItem(f.Handle(), 1152);
  ASSERT_NE(box, nullptr);
  SetWindowText(box, Name);
  ASSERT_NE(GetDlgItem(f.Handle(), IDOK), nullptr);
  // Posted, not sent: the message waits in the queue until the dialog's loop takes it, so a caller
  // can't check the outcome right after this call.
  PostMessage(f.Handle(), WM_COMMAND, MakeWParam(IDOK, BN_CLICKED), 0);
}

TEST_F(DialogsFixture, OpenDialogListsTheFilterAndChoosesThroughTheCommandMessage) {
  TTestRobot robot;
  TOpenDialog dialog;
  dialog.SetInitialDir("C:\\work");
  dialog.SetFilter("Pascal units (*.pas)|*.pas|All files (*.*)|*.*");
  dialog.SetOptions({ofFileMustExist, ofPathMustExist});
  // Registered before Execute, which doesn't return until the dialog has been answered.
  robot.ExpectForm("TFileDialogForm", [](TCustomForm& f) {
    auto* edit = FindIn<TEdit>(f, "FolderEdit");
    EXPECT_EQ(edit->Text(), "C:\\Work");  // the folder's own spelling
    // Folders come first, marked by a trailing backslash. Notes.txt is absent because the first
    // filter entry, *.pas, is the active one.
    EXPECT_EQ(FindIn<TDialogList>(f, "FileList")->Items(),
              (std::vector<std::string>{"..\\", "Sub\\", "Unit1.pas", "Unit2.pas"}));
    // Typed in lower case on purpose: the result below carries the spelling on disk, Unit2.pas.
    ChooseByCommand(f, "unit2.pas");
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), "C:\\Work\\Unit2.pas");
  ASSERT_EQ(dialog.Files()->Count(), 1);
  EXPECT_EQ(win::GetCurrentDir(), "C:\\Work");  // the current folder follows the choice
  EXPECT_EQ(dialog.Handle(), nullptr);          // only while it runs
}

TEST_F(DialogsFixture, AHookCanAddAStripToTheDialogWindowOnShow) {
  TTestRobot robot;
  TOpenDialog dialog;
  dialog.SetInitialDir("C:\\Work");
  std::unique_ptr<TForm> strip;
  int grownBy = 0;
  dialog.OnShow = [&](TObject*) {
    // The dialog's Handle is a child of the visible window, so a hook has to go to its parent to
    // find the OK button or to change the size.
    HWND window = GetParent(dialog.Handle());
    ASSERT_NE(window, nullptr);
    TRect client, ok;
    GetClientRect(window, client);
    GetWindowRect(GetDlgItem(window, IDOK), ok);
    strip = std::make_unique<TForm>();
    strip->SetBorderStyle(bsNone);
    strip->SetParentWindow(window);
    // Placed right below the present client area, where it comes into view once the window has
    // grown by the same 36.
    strip->SetBounds(0, client.Height(), client.Width(), 36);
    auto* button = new TButton(strip.get());
    button->SetName("btnSourceSafe");
    button->SetParent(strip.get());
    button->SetBounds(8, 4, ok.Width(), ok.Height());
    strip->Show();
    TRect outer;
    GetWindowRect(window, outer);
    // SWP_NOMOVE makes the two zeros for the position count for nothing; the size alone changes.
    SetWindowPos(window, nullptr, 0, 0, outer.Width(), outer.Height() + 36,
                 SWP_NOMOVE | SWP_NOZORDER);
    grownBy = 36;
  };
  int closed = 0;
  dialog.OnClose = [&](TObject*) {
    ++closed;
    // The strip is a child of the dialog's window, so it is freed here, while the dialog closes,
    // and not left to the end of the test.
    strip.reset();
  };
  robot.ExpectForm("TFileDialogForm", [&](TCustomForm& f) {
    // OnShow has run by now, so this expects 280 + 36 = 316.
    EXPECT_EQ(f.ClientHeight(), 280 + grownBy);
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->IsShowing());
    EXPECT_EQ(GetParent(strip->Handle()), f.Handle());
    ChooseByCommand(f, "Unit1.pas");
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(dialog.FileName(), "C:\\Work\\Unit1.pas");
}

TEST_F(DialogsFixture, AFileThatMustExistButDoesNotKeepsTheDialogOpen) {
  TTestRobot robot;
  TOpenDialog dialog;
  dialog.SetInitialDir("C:\\Work");
  dialog.SetOptions({ofFileMustExist, ofNoChangeDir});
  // The expectations stand in the order in which they come up: first the dialog, then the message
  // its OK button raises while the dialog is still open.
  robot
      .ExpectForm("TFileDialogForm",
                  [](TCustomForm& f) {
                    SetWindowText(GetDlgItem(f.Handle(), 1152), "Missing.pas");
                    Click(f, "OK");
                    EXPECT_EQ(f.ModalResult(), mrNone);
                    // The refused name leaves the dialog running, so something has to end it or
                    // Execute would not return.
                    Click(f, "Cancel");
                  })
      .ExpectMessage("Missing.pas\r\nFile not found.", mrOk);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(win::GetCurrentDir(), "C:\\");
}

TEST_F(DialogsFixture, SaveDialogAddsTheDefaultExtensionAndAsksBeforeReplacing) {
  TTestRobot robot;
  TSaveDialog dialog;
  dialog.SetInitialDir("C:\\Work");
  dialog.SetDefaultExt("pas");
  dialog.SetOptions({ofOverwritePrompt, ofNoChangeDir});
  robot
      .ExpectForm("TFileDialogForm",
                  [](TCustomForm& f) {
                    // The button is looked up by its component name, which stays OK although a
                    // save dialog shows another caption.
                    EXPECT_EQ(FindIn<TButton>(f, "OK")->Caption(), "&Save");
                    SetWindowText(GetDlgItem(f.Handle(), 1152), "Unit1");
                    Click(f, "OK");  // asks first; "No" keeps the dialog open
                    EXPECT_EQ(f.ModalResult(), mrNone);
                    // No Unit3.pas exists, so this second choice raises no question and one
                    // expected message is enough.
                    ChooseByCommand(f, "Unit3");
                  })
      .ExpectMessage("C:\\Work\\Unit1.pas already exists.", mrNo);
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), "C:\\Work\\Unit3.pas");
}

TEST_F(DialogsFixture, SeveralFilesAndFoldersFromTheList) {
  TTestRobot robot;
  TOpenDialog dialog;
  dialog.SetInitialDir("C:\\Work");
  dialog.SetOptions({ofAllowMultiSelect, ofFileMustExist, ofNoChangeDir});
  // Several names go into the one box, each in quotes and parted by a space. Files keeps them in
  // that order, so index 1 is Notes.txt.
  robot.ExpectForm("TFileDialogForm",
                   [](TCustomForm& f) { ChooseByCommand(f, "\"Unit1.pas\" \"Notes.txt\""); });
  ASSERT_TRUE(dialog.Execute());
  ASSERT_EQ(dialog.Files()->Count(), 2);
  EXPECT_EQ(dialog.Files()->Strings(1), "C:\\Work\\Notes.txt");
  // Typing a folder's name opens it instead of choosing it.
  robot.ExpectForm("TFileDialogForm", [](TCustomForm& f) {
    // A bare name counts from the folder shown, so Sub becomes C:\Work\Sub.
    SetWindowText(GetDlgItem(f.Handle(), 1152), "Sub");
    Click(f, "OK");
    EXPECT_EQ(FindIn<TEdit>(f, "FolderEdit")->Text(), "C:\\Work\\Sub");
    Click(f, "Cancel");
  });
  EXPECT_FALSE(dialog.Execute());
}

TEST_F(DialogsFixture, SelectDirectoryCreatesAMissingFolderAfterAsking) {
  TTestRobot robot;
  robot
      .ExpectForm("TFolderDialogForm",
                  [](TCustomForm& f) {
                    // Two levels are missing, New and Deep below it, so creating the folder has to
                    // create its parent as well.
                    FindIn<TEdit>(f, "FolderEdit")->SetText("C:\\Work\\New\\Deep");
                    Click(f, "OK");
                  })
      .ExpectMessage("The specified directory does not exist. Create it?", mrYes);
  // Passed by reference: it goes in as the folder to start from and comes back as the one chosen.
  std::string dir = "C:\\Work";
  ASSERT_TRUE(SelectDirectory(dir, {sdAllowCreate, sdPerformCreate, sdPrompt}));
  EXPECT_EQ(dir, "C:\\Work\\New\\Deep");
  EXPECT_TRUE(win::DirectoryExists("C:\\Work\\New\\Deep"));
  // Without sdAllowCreate a missing folder is refused and the dialog stays.
  robot
      .ExpectForm("TFolderDialogForm",
                  [](TCustomForm& f) {
                    FindIn<TEdit>(f, "FolderEdit")->SetText("C:\\Nowhere");
                    Click(f, "OK");
                    Click(f, "Cancel");
                  })
      .ExpectMessage("does not exist", mrOk);
  // Cancel ends this call, so the result is false, and no folder may have been made on the way.
  EXPECT_FALSE(SelectDirectory(dir, {}));
  EXPECT_FALSE(win::DirectoryExists("C:\\Nowhere"));
}

TEST(DialogsMessageBox, ButtonsIconAndDefaultFollowTheFlags) {
  TTestRobot robot;
  robot.ExpectMessage("Save changes?", [](TCustomForm& f) {
    EXPECT_EQ(f.Caption(), "Quorvane");
    EXPECT_NE(f.FindComponent("Yes"), nullptr);
    EXPECT_NE(f.FindComponent("Cancel"), nullptr);
    EXPECT_EQ(f.FindComponent("OK"), nullptr);
    // MB_DEFBUTTON2 counts in the order Yes, No, Cancel, which makes No the default.
    EXPECT_TRUE(FindIn<TButton>(f, "No")->Default());
    EXPECT_EQ(FindIn<TButton>(f, "Yes")->Caption(), "Yes");
    EXPECT_NE(f.FindComponent("Image"), nullptr);
    Click(f, "No");
  });
  EXPECT_EQ(Application()->MessageBox("Save changes?", "Quorvane",
                                      MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2),
            IDNO);
  robot.ExpectMessage("Plain", [](TCustomForm& f) {
    EXPECT_EQ(f.FindComponent("Image"), nullptr);
    // The box has no Cancel button, yet Escape closes it and gives the answer of its single
    // button, IDOK.
    test::TypeKey(FindIn<TButton>(f, "OK"), Qt::Key_Escape, "\x1b");
  });
  EXPECT_EQ(Application()->MessageBox("Plain", "Quorvane", MB_OK), IDOK);
}

TEST(DialogsMessageDlg, ToAllAnswersAndCaptions) {
  TTestRobot robot;
  robot.ExpectMessage("Replace Unit1.pas?", [](TCustomForm& f) {
    // No caption is passed to MessageDlg; this one follows from mtConfirmation.
    EXPECT_EQ(f.Caption(), "Confirm");
    EXPECT_EQ(FindIn<TButton>(f, "YesToAll")->Caption(), "Yes to &All");
    Click(f, "YesToAll");
  });
  EXPECT_EQ(MessageDlg("Replace Unit1.pas?", mtConfirmation,
                       {mbYes, mbNo, mbYesToAll, mbNoToAll, mbCancel}),
            mrYesToAll);
  // The short form of the expectation answers with a result straight away, without looking into
  // the window.
  robot.ExpectMessage("Replace Unit2.pas?", mrNoToAll);
  EXPECT_EQ(MessageDlg("Replace Unit2.pas?", mtConfirmation, {mbYes, mbNoToAll}), mrNoToAll);
}

TEST(DialogsInputQuery, OkGivesTheTextCancelKeepsTheValue) {
  TTestRobot robot;
  robot
      .ExpectMessage("Label:",
                     [](TCustomForm& f) {
                       EXPECT_EQ(FindIn<TEdit>(f, "Edit")->Text(), "old");
                       FindIn<TEdit>(f, "Edit")->SetText("Release 1");
                       Click(f, "OK");
                     })
      .ExpectMessage("Label:", mrCancel);
  // The variable is both the text offered at first and the place for the answer. After the first
  // call it holds Release 1, and the cancelled second call must leave that untouched.
  std::string value = "old";
  EXPECT_TRUE(InputQuery("Label", "Label:", value));
  EXPECT_EQ(value, "Release 1");
  EXPECT_FALSE(InputQuery("Label", "Label:", value));
  EXPECT_EQ(value, "Release 1");
}

TEST(DialogsColor, ClickingASwatchChoosesItsColour) {
  TTestRobot robot;
  TColorDialog dialog;
  // Stays -1 if the palette has no clRed, and the assertion below then stops the test before a
  // swatch of that number is looked for.
  int red = -1;
  const auto& swatches = ColorDialogSwatches();
  for (std::size_t i = 0; i < swatches.size(); ++i)
    if (swatches[i] == clRed) red = static_cast<int>(i);
  ASSERT_GE(red, 0);
  robot.ExpectForm("TForm", [&](TCustomForm& f) {
    // Swatches are named by their index in the palette: index 3 would be Swatch3.
    auto* swatch = FindIn<TControl>(f, "Swatch" + std::to_string(red));
    test::ClickAt(swatch, 5, 5);
    Click(f, "OK");
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Color(), clRed);
}

}  // namespace
}  // namespace vcl
