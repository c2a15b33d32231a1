// The options dialog over a real registry hive: what each page shows of the stored settings, what
// OK writes back (and Cancel does not), the editing of associations and masks with their
// questions answered by the robot, the shortcuts, the page kept as "ActivePage", and the
// settings-changed message after the dialog, whatever its answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addin/core/Globals.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegAssoc.h"
#include "addin/settings/TRegDiffView.h"
#include "addin/settings/TRegIntl.h"
#include "addin/settings/TRegOptions.h"
#include "addin/settings/TRegWindow.h"
#include "addin/sourcesafe/TFrmAssociate.h"
#include "addin/sourcesafe/TFrmOptions.h"
#include "addin/sourcesafe/tests/SourceSafeTestSupport.h"
#include "vcl/RobotGTest.h"
#include "vcl/Snapshot.h"
#include "vcl/Windows.h"
#include "win/Registry.h"

namespace qrv {
namespace {

using vcl::FindIn;

// Drives the real options form against the registry and reads each result back through separate
// settings objects from the factory. The typical test stores values, creates the form, works its
// controls or handlers, saves with SaveAll or a click on OK, and then compares the registry with
// what was entered. Modal questions block the caller, so the robot's answers are queued before the
// click that raises them. The helpers below read stored state or the drawn picture, which keeps
// the checks independent of the form's own fields.
class OptionsDialogTest : public testing::SourceSafeTest {
 protected:
  static std::unique_ptr<TRegOptions> Options() { return QRVRegFactory()->CreateRegOptions(); }
  // Brackets around each item let one string comparison check count, order and content together.
  // An empty list gives "", while a list holding one empty string gives "[]".
  static std::string Lines(const rtl::TStrings& list) {
    std::string text;
    for (int i = 0; i < list.Count(); ++i) text += "[" + list[i] + "]";
    return text;
  }
  // An extension with no patterns gives "", so a test that needs to know whether the extension
  // itself is stored also has to ask StoredExtensions.
  static std::string StoredPatterns(const std::string& extension) {
    rtl::TStringList list;
    QRVRegFactory()->CreateRegAssoc()->ReadAssociations(extension, list);
    return Lines(list);
  }
  static std::string StoredExtensions() {
    rtl::TStringList list;
    QRVRegFactory()->CreateRegAssoc()->GetExtensions(list);
    return Lines(list);
  }
  // The order of the two writes matters: the association test expects ".pas" to be listed first
  // and chosen, although ".dpr" sorts before it.
  static void StoreAssociations() {
    auto assoc = QRVRegFactory()->CreateRegAssoc();
    rtl::TStringList pas, dpr;
    pas.Add("*.dfm");
    pas.Add("*.tlb");
    dpr.Add("*.res");
    assoc->WriteAssociations(".pas", pas);
    assoc->WriteAssociations(".dpr", dpr);
  }
  // What the user sees before working on a page.
  static void ShowPage(TFrmOptions& form, vcl::TTabSheet* page) {
    form.pgcOptions->SetActivePage(page);
    form.Show();
  }
  // The form is created because ReadFormInteger takes a form to read for. The value is fetched
  // while the probe is still alive, and -1 comes back if nothing was stored, which no page
  // position can equal.
  static int StoredActivePage() {
    TFormPtr<TFrmOptions> probe = QRVFormFactory()->CreateFrmOptions();
    return QRVRegFactory()->CreateRegWindow()->ReadFormInteger(
        *probe, TFrmOptions::ActivePageValueName, -1);
  }
  // The colour of the example list's pixel in the middle of a row, as drawn.
  static vcl::TColor RowColor(TFrmOptions& form, int row) {
    vcl::TBitmap picture(1, 1);
    const vcl::TRect client = vcl::SnapshotWindow(&form, picture);
    const vcl::TRect rect = form.lbExample->ItemRect(row);
    // The sample point is 6 pixels in from the row's right edge and 3 below its top, away from
    // where left-aligned text starts, so the row's background is what gets read.
    const vcl::TPoint list = form.lbExample->ClientToScreen({rect.Right - 6, rect.Top + 3});
    const vcl::TPoint origin = form.ClientOrigin();
    // Both points are in screen coordinates, so their difference is a position in the client area;
    // adding the client area's offset inside the picture gives the pixel. With a list point of
    // (340, 260), a form origin of (100, 80) and a client area at (4, 23), the pixel is (244,
    // 203).
    return picture.Pixel(client.Left + list.X - origin.X, client.Top + list.Y - origin.Y);
  }
};

TEST_F(OptionsDialogTest, EachPageShowsTheStoredSettingsAndOkWritesThemBackNormalized) {
  {
    auto options = Options();
    options->SetSyncOnOpen(true);
    options->SetAsciiViewer("C:\\Tools\\View.exe");
    options->SetCompareFiles(7);  // no entry of its own
    options->SetReplaceFiles(192);
    options->SetUseReadOnly(1);
    options->SetWarningOnFormMove(false);
    options->SetCheckEvery(14);
    options->SetEnableTrapper(false);
    // Stored for operation 2, while the form opens on operation 0. The shortcut must therefore
    // stay out of sight until that operation is chosen further down.
    options->SetShortCut(2, vcl::ShortCut('O', {vcl::ssCtrl, vcl::ssAlt}));
    auto diff = QRVRegFactory()->CreateRegDiffView();
    diff->SetSyntax(false);
    diff->SetMergeExt(".bak");
  }
  // The form is not shown yet: the checks up to the first ShowPage rely on construction alone
  // having loaded the controls.
  TFormPtr<TFrmOptions> form = QRVFormFactory()->CreateFrmOptions();
  EXPECT_EQ(form->Caption(), "Options");
  // General: an empty "DifferenceViewer" is the internal viewer, its edit switched off.
  EXPECT_TRUE(form->chkbSyncOnOpen->Checked());
  EXPECT_FALSE(form->chkbSyncOnClose->Checked());
  EXPECT_EQ(form->edAsciiViewer->Text(), "C:\\Tools\\View.exe");
  EXPECT_TRUE(form->chkbInternalDiff->Checked());
  EXPECT_FALSE(form->edDiffViewer->Enabled());
  EXPECT_FALSE(form->lblDiffViewer->Enabled());
  EXPECT_EQ(form->edDiffViewer->Color(), vcl::clBtnFace);
  EXPECT_EQ(form->cboxOperation->Text(), "Get Latest Version");
  EXPECT_EQ(form->hkShortCut->HotKey(), vcl::scNone);
  // Files: a value without an entry shows "Default".
  EXPECT_EQ(form->cboxCompare->Text(), "Default");
  // 192 belongs to the third entry of this box, as the table in the next test shows.
  EXPECT_EQ(form->cboxReplace->Text(), "Skip");
  // The stored 1 appears as an unchecked box and must still be 1 after OK, so the box shows the
  // inverse of the number.
  EXPECT_FALSE(form->chkbUseReadOnly->Checked());
  // Advanced: "WarningOnFormMove" off is the checked "But don't show it..." box.
  EXPECT_TRUE(form->chkbWarningOnFormMove->Checked());
  EXPECT_TRUE(form->chkbWarningOnFormMove->Enabled());
  EXPECT_TRUE(form->chkbCheckUpdates->Checked());
  EXPECT_EQ(form->edCheckEvery->Text(), "14");
  EXPECT_TRUE(form->edCheckEvery->Enabled());
  EXPECT_FALSE(form->chkbEnableTrapper->Checked());
  // Difference\Merge.
  EXPECT_FALSE(form->chkbSyntax->Checked());
  EXPECT_EQ(form->edMergeExt->Text(), ".bak");

  // The dependent controls follow their boxes.
  form->chkbWarningOnFormChange->SetChecked(false);
  // Only the enabled state follows the other box. The check mark stays, and OK still stores
  // WarningOnFormMove as false.
  EXPECT_FALSE(form->chkbWarningOnFormMove->Enabled());
  form->chkbCheckUpdates->SetChecked(false);
  EXPECT_FALSE(form->edCheckEvery->Enabled());
  EXPECT_EQ(form->edCheckEvery->Color(), vcl::clBtnFace);
  form->chkbInternalDiff->SetChecked(false);
  EXPECT_TRUE(form->edDiffViewer->Enabled());
  EXPECT_EQ(form->edDiffViewer->Color(), vcl::clWindow);
  form->edDiffViewer->SetText("  C:\\Tools\\Diff.exe ");
  form->cboxOperation->SetItemIndex(2);
  // Setting ItemIndex in code does not raise the change event in the VCL, so the handler that
  // loads the operation's shortcut is called directly.
  form->cboxOperationChange();
  EXPECT_EQ(form->hkShortCut->HotKey(), vcl::ShortCut('O', {vcl::ssCtrl, vcl::ssAlt}));

  ShowPage(*form, form->tabsGeneral);
  vcl::Click(*form, "btnOK");
  EXPECT_EQ(form->ModalResult(), vcl::mrOk);
  auto options = Options();
  // The stored 7 was shown as "Default", and OK writes the value of the entry shown, so 7 becomes
  // 0.
  EXPECT_EQ(options->GetCompareFiles(), 0);
  EXPECT_EQ(options->GetReplaceFiles(), 192);
  EXPECT_EQ(options->GetUseReadOnly(), 1);
  // The text was entered with two leading blanks and one trailing blank; the stored path has
  // neither.
  EXPECT_EQ(options->GetDifferenceViewer(), "C:\\Tools\\Diff.exe");
  // Unchecking the update box stores 0 in place of the 14 loaded before, so 0 days stands for no
  // checking.
  EXPECT_EQ(options->GetCheckEvery(), 0);
  EXPECT_FALSE(options->GetWarningOnFormChange());
  EXPECT_FALSE(options->GetWarningOnFormMove());
  EXPECT_FALSE(options->GetEnableTrapper());
  EXPECT_EQ(options->GetShortCut(2), vcl::ShortCut('O', {vcl::ssCtrl, vcl::ssAlt}));
  EXPECT_EQ(QRVRegFactory()->CreateRegDiffView()->GetMergeExt(), ".bak");
}

TEST_F(OptionsDialogTest, FlagBoxesMapEveryEntryToItsValueAndUnknownValuesToDefault) {
  struct TCase {
    const char* box;
    std::vector<int> values;  // of the entries, in order
  };
  // A value's position in its list is the entry's index in the box. The order is not numeric:
  // entry 2 of cboxCompare is 1536 and entry 3 is 1024, so sorting a list would break the pairing.
  const TCase cases[] = {
      {"cboxUnchanged", {0, 33554432, 50331648}},
      {"cboxCompare", {0, 512, 1536, 1024}},
      {"cboxReplace", {0, 128, 192, 64}},
      {"cboxSetTime", {0, 4, 8, 12}},
  };
  // Reads the value through GetFlags rather than the single getters. The last branch takes
  // whatever name is left, so a box added to the table needs a branch of its own here.
  auto stored = [](const std::string& box) {
    auto flags = QRVRegFactory()->CreateRegOptions()->GetFlags();
    return box == "cboxUnchanged" ? flags->UnchangedFlag
           : box == "cboxCompare" ? flags->CompareFlag
           : box == "cboxReplace" ? flags->ReplaceFlag
                                  : flags->TimeFlag;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.box);
    for (std::size_t entry = 0; entry < c.values.size(); ++entry) {
      {
        // This form is gone before the next one is created, so the reopened dialog can have the
        // entry only from the registry.
        TFormPtr<TFrmOptions> form = QRVFormFactory()->CreateFrmOptions();
        FindIn<vcl::TComboBox>(*form, c.box)->SetItemIndex(static_cast<int>(entry));
        form->SaveAll();
      }
      EXPECT_EQ(stored(c.box), c.values[entry]);
      TFormPtr<TFrmOptions> reopened = QRVFormFactory()->CreateFrmOptions();
      EXPECT_EQ(FindIn<vcl::TComboBox>(*reopened, c.box)->ItemIndex(), static_cast<int>(entry));
    }
  }
  auto options = Options();
  // 512 is a valid value for cboxCompare but not for cboxUnchanged, which shows that each box
  // looks only in its own list.
  options->SetUnchangedFiles(512);  // another setting's value
  options->SetSetTimeFiles(-1);
  TFormPtr<TFrmOptions> form = QRVFormFactory()->CreateFrmOptions();
  EXPECT_EQ(form->cboxUnchanged->Text(), "Default");
  EXPECT_EQ(form->cboxSetTime->Text(), "Default");
}

TEST_F(OptionsDialogTest, CancelWritesNothingAndTheSettingsChangeIsBroadcastEitherWay) {
  int broadcasts = 0;
  // A WH_CALLWNDPROC hook sees sent messages before the window procedure does. The callback counts
  // into a local variable by reference, so the hook has to be removed before the test returns.
  vcl::HHOOK hook = vcl::SetWindowsHookEx(vcl::WH_CALLWNDPROC, [&](int code, vcl::WPARAM wParam,
                                                                   vcl::LPARAM lParam) {
    const auto* message = reinterpret_cast<const vcl::CWPSTRUCT*>(lParam);
    // A broadcast reaches several top-level windows. Counting only the copy for the application's
    // window makes one broadcast count as one.
    if (message->message == vcl::WM_SETTINGCHANGE && message->hwnd == vcl::Application()->Handle())
      ++broadcasts;
    return vcl::CallNextHookEx(nullptr, code, wParam, lParam);
  });
  vcl::TTestRobot robot;
  // Queued before Execute, because Execute does not return until the form is closed. The box is
  // checked first so that Cancel has a change to discard.
  robot.ExpectForm("TFrmOptions", [](vcl::TCustomForm& form) {
    FindIn<vcl::TCheckBox>(form, "chkbSyncOnOpen")->SetChecked(true);
    vcl::Click(form, "btnCancel");
  });
  EXPECT_EQ(TFrmOptions::Execute(), vcl::mrCancel);
  EXPECT_FALSE(Options()->GetSyncOnOpen());
  EXPECT_EQ(broadcasts, 1);

  robot.ExpectForm("TFrmOptions", [](vcl::TCustomForm& form) {
    FindIn<vcl::TCheckBox>(form, "chkbSyncOnOpen")->SetChecked(true);
    vcl::Click(form, "btnOK");
  });
  EXPECT_EQ(TFrmOptions::Execute(), vcl::mrOk);
  EXPECT_TRUE(Options()->GetSyncOnOpen());
  // The counter is not reset between the two runs, so 2 means that the dialog closed with OK added
  // exactly one more.
  EXPECT_EQ(broadcasts, 2);
  vcl::UnhookWindowsHookEx(hook);
}

TEST_F(OptionsDialogTest, ADaysValueThatIsNoNumberStopsTheSaveAtTheAdvancedPage) {
  vcl::TTestRobot robot;
  robot.ExpectMessage("'two' is not a valid integer value", vcl::mrOk);
  TFormPtr<TFrmOptions> form = QRVFormFactory()->CreateFrmOptions();
  form->chkbSyncOnClose->SetChecked(true);  // General: saved before
  // Leaves the language box with nothing chosen. The save of the General page has to get past
  // that, or SyncOnClose would not be found stored below.
  form->cboxIDELang->SetItemIndex(-1);
  form->chkbSyntax->SetChecked(false);     // Difference\Merge: saved before
  form->chkbShowHints->SetChecked(false);  // Advanced: not saved
  form->chkbCheckUpdates->SetChecked(true);
  form->edCheckEvery->SetText("two");
  ShowPage(*form, form->tabsAdvanced);
  vcl::Click(*form, "btnOK");
  EXPECT_EQ(form->ModalResult(), vcl::mrNone);  // the dialog stays open
  EXPECT_TRUE(Options()->GetSyncOnClose());
  EXPECT_FALSE(QRVRegFactory()->CreateRegDiffView()->GetSyntax());
  // The unchecked hints box was not written although it is on the failing page: the days text is
  // converted before this setting is stored. The pages saved earlier are not rolled back.
  EXPECT_TRUE(Options()->GetShowHints());
  EXPECT_EQ(Options()->GetCheckEvery(), 0);

  // Leaving the edit with such a text reports the same error.
  robot.ExpectMessage("'two' is not a valid integer value", vcl::mrOk);
  form->edCheckEveryExit();
  // With a valid number the exit handler raises no message, and the same form can be confirmed
  // again because its ModalResult was still mrNone.
  form->edCheckEvery->SetText("21");
  form->edCheckEveryExit();
  vcl::Click(*form, "btnOK");
  EXPECT_EQ(form->ModalResult(), vcl::mrOk);
  EXPECT_EQ(Options()->GetCheckEvery(), 21);
  // The second OK runs the Advanced page through to its end, so the change held back by the first
  // attempt is stored now.
  EXPECT_FALSE(Options()->GetShowHints());
}

TEST_F(OptionsDialogTest, MainExtensionsAreNormalizedAndPatternsEditedThroughTheAssociateDialog) {
  StoreAssociations();
  vcl::TTestRobot robot;
  TFormPtr<TFrmOptions> form = QRVFormFactory()->CreateFrmOptions();
  ShowPage(*form, form->tabshAssoc);
  EXPECT_EQ(Lines(*form->cboxExtensions->Items()), "[.pas][.dpr]");
  EXPECT_EQ(form->cboxExtensions->Text(), ".pas");
  EXPECT_EQ(form->lblExample->Caption(), "Form1.pas");
  EXPECT_EQ(Lines(*form->lbPatterns->Items()), "[*.dfm][*.tlb]");
  EXPECT_FALSE(form->btnEditPattern->Enabled());  // nothing selected yet
  EXPECT_FALSE(form->btnRemovePattern->Enabled());

  // " PAS " and "pas" are the listed ".pas"; " Dpk" is new, empty and chosen.
  const char* const answers[] = {" PAS ", "pas", " Dpk", ""};
  for (const char* answer : answers)
    robot.ExpectMessage("Enter the extension of the type you want to add:",
                        [answer](vcl::TCustomForm& f) {
                          EXPECT_EQ(f.Caption(), "Quorvane");
                          FindIn<vcl::TEdit>(f, "Edit")->SetText(answer);
                          vcl::Click(f, "OK");
                        });
  vcl::Click(*form, "btnAddExt");
  // An extension already in the list is chosen instead of being added twice.
  EXPECT_EQ(form->cboxExtensions->Text(), ".pas");
  vcl::Click(*form, "btnAddExt");
  EXPECT_EQ(Lines(*form->cboxExtensions->Items()), "[.pas][.dpr]");
  vcl::Click(*form, "btnAddExt");
  EXPECT_EQ(Lines(*form->cboxExtensions->Items()), "[.pas][.dpr][.dpk]");
  EXPECT_EQ(form->cboxExtensions->Text(), ".dpk");
  EXPECT_EQ(form->lbPatterns->Items()->Count(), 0);
  // A new extension has no patterns, so the focus moves to the button that adds the first one.
  EXPECT_EQ(form->ActiveControl(), form->btnAddPattern);
  vcl::Click(*form, "btnAddExt");  // an empty answer adds nothing
  EXPECT_EQ(form->cboxExtensions->Items()->Count(), 3);

  // Back on ".pas": the pattern DFM is shown while typed, stored as "*dfm".
  form->cboxExtensions->SetItemIndex(0);
  form->cboxExtensionsChange();
  robot.ExpectForm("TFrmAssociate", [](vcl::TCustomForm& f) {
    EXPECT_EQ(f.Caption(), "Associate");
    EXPECT_EQ(FindIn<vcl::TLabel>(f, "lblExtension")->Caption(), ".pas");
    EXPECT_EQ(f.ActiveControl(), FindIn<vcl::TEdit>(f, "edPattern"));
    // Without an asterisk the text is appended to the base name as it stands, with no dot added:
    // "Form1" and "DFM" give "Form1DFM".
    FindIn<vcl::TEdit>(f, "edPattern")->SetText("DFM");
    EXPECT_EQ(FindIn<vcl::TLabel>(f, "lblExample")->Caption(),
              "Form1.pas will be associated with Form1DFM");
    // An asterisk in the pattern is replaced by the base name, so "*_tlb.pas" gives
    // "Form1_tlb.pas".
    FindIn<vcl::TEdit>(f, "edPattern")->SetText("*_tlb.pas");
    EXPECT_EQ(FindIn<vcl::TLabel>(f, "lblExample")->Caption(),
              "Form1.pas will be associated with Form1_tlb.pas");
    FindIn<vcl::TEdit>(f, "edPattern")->SetText(" DFM ");
    vcl::Click(f, "btnOK");
  });
  vcl::Click(*form, "btnAddPattern");
  // " DFM " was trimmed, lowered and given a leading asterisk. "*dfm" and "*.dfm" differ by the
  // dot, so they count as two patterns.
  EXPECT_EQ(Lines(*form->lbPatterns->Items()), "[*.dfm][*.tlb][*dfm]");
  robot.ExpectForm("TFrmAssociate", [](vcl::TCustomForm& f) {  // already listed: not again
    // Lowered, this equals the listed "*.dfm". Adding a duplicate is dropped without a message,
    // whereas editing a pattern into a duplicate reports one.
    FindIn<vcl::TEdit>(f, "edPattern")->SetText("*.DFM");
    vcl::Click(f, "btnOK");
  });
  vcl::Click(*form, "btnAddPattern");
  EXPECT_EQ(Lines(*form->lbPatterns->Items()), "[*.dfm][*.tlb][*dfm]");

  // Editing "*.tlb" into "*.dfm" is refused; into ".dcr" replaces it.
  form->lbPatterns->SetItemIndex(1);
  // Selecting by code leaves the buttons as they were, so their state is refreshed by hand before
  // it is checked.
  form->UpdatePatternButtons();
  EXPECT_TRUE(form->btnEditPattern->Enabled());
  // Both steps belong to one click: the associate dialog closes with OK first, and then the
  // refusal appears. They must be queued in that order.
  robot
      .ExpectForm("TFrmAssociate",
                  [](vcl::TCustomForm& f) {
                    EXPECT_EQ(FindIn<vcl::TEdit>(f, "edPattern")->Text(), "*.tlb");
                    FindIn<vcl::TEdit>(f, "edPattern")->SetText("*.dfm");
                    vcl::Click(f, "btnOK");
                  })
      .ExpectMessage("Association already exists!", vcl::mrOk);
  vcl::Click(*form, "btnEditPattern");
  EXPECT_EQ(Lines(*form->lbPatterns->Items()), "[*.dfm][*.tlb][*dfm]");
  robot.ExpectForm("TFrmAssociate", [](vcl::TCustomForm& f) {
    FindIn<vcl::TEdit>(f, "edPattern")->SetText(".DCR");
    vcl::Click(f, "btnOK");
  });
  // The refused edit left "*.tlb" in place and still selected, so this click edits the same row.
  // ".DCR" becomes "*.dcr" and takes over position 1 instead of moving to the end.
  vcl::Click(*form, "btnEditPattern");
  EXPECT_EQ(Lines(*form->lbPatterns->Items()), "[*.dfm][*.dcr][*dfm]");
  form->lbPatterns->SetItemIndex(0);
  vcl::Click(*form, "btnRemovePattern");
  EXPECT_EQ(Lines(*form->lbPatterns->Items()), "[*.dcr][*dfm]");

  // ".dpr" goes; disabling switches the page off.
  form->cboxExtensions->SetItemIndex(1);
  form->cboxExtensionsChange();
  // Index 1 is ".dpr" here. After the removal the choice falls back to the first extension.
  vcl::Click(*form, "btnRemoveExt");
  EXPECT_EQ(Lines(*form->cboxExtensions->Items()), "[.pas][.dpk]");
  EXPECT_EQ(form->cboxExtensions->Text(), ".pas");
  form->chkbDisableAssoc->SetChecked(true);
  EXPECT_FALSE(form->cboxExtensions->Enabled());
  EXPECT_FALSE(form->lbPatterns->Enabled());
  EXPECT_FALSE(form->btnAddPattern->Enabled());
  // The box that disables the page stays enabled itself; otherwise the choice could not be undone.
  EXPECT_TRUE(form->chkbDisableAssoc->Enabled());

  form->SaveAll();
  EXPECT_EQ(StoredExtensions(), "[.dpk][.pas]");  // written last to first
  EXPECT_EQ(StoredPatterns(".pas"), "[*.dcr][*dfm]");
  // The extension is stored, as the list above shows, but without patterns. An extension must not
  // be lost just because nothing is associated with it yet.
  EXPECT_EQ(StoredPatterns(".dpk"), "");
  EXPECT_TRUE(QRVRegFactory()->CreateRegAssoc()->GetDisableAssoc());
}

TEST_F(OptionsDialogTest, DontCheckInMasksAreAddedEditedAndRemovedWithTheirExample) {
  {
    rtl::TStringList masks;
    masks.Add("vss.qrv");
    masks.Add("*.scc");
    Options()->WriteDontCheckIn(masks);
  }
  vcl::TTestRobot robot;
  TFormPtr<TFrmOptions> form = QRVFormFactory()->CreateFrmOptions();
  ShowPage(*form, form->tabsFiles);
  EXPECT_EQ(Lines(*form->lbDontCheckIn->Items()), "[vss.qrv][*.scc]");
  EXPECT_EQ(form->lblMaskExample->Caption(), "");

  // Queues one input box: proposed is the text it must open with, text is what gets typed. Both
  // are captured by value because the handler runs after this lambda has returned. The prompt has
  // no closing colon, unlike the one for main extensions.
  auto answer = [&](const std::string& proposed, const std::string& text) {
    robot.ExpectMessage("Enter the extension of the type you want to add",
                        [proposed, text](vcl::TCustomForm& f) {
                          EXPECT_EQ(FindIn<vcl::TEdit>(f, "Edit")->Text(), proposed);
                          FindIn<vcl::TEdit>(f, "Edit")->SetText(text);
                          vcl::Click(f, "OK");
                        });
  };
  // Adding opens with an empty edit. The bare ".res" gets an asterisk in front and becomes
  // "*.res".
  answer("", ".res");
  vcl::Click(*form, "btnAddMask");
  EXPECT_EQ(Lines(*form->lbDontCheckIn->Items()), "[vss.qrv][*.scc][*.res]");
  EXPECT_EQ(form->lbDontCheckIn->ItemIndex(), 2);
  EXPECT_EQ(form->lblMaskExample->Caption(), "Form1.res");
  EXPECT_EQ(form->ActiveControl(), form->lbDontCheckIn);
  answer("", "*.scc");  // listed: chosen, not added again
  vcl::Click(*form, "btnAddMask");
  EXPECT_EQ(form->lbDontCheckIn->Items()->Count(), 3);
  EXPECT_EQ(form->lbDontCheckIn->ItemIndex(), 1);

  // A double click edits the chosen mask.
  answer("*.scc", "Backup??.*");
  form->lbDontCheckInDblClick();
  EXPECT_EQ(Lines(*form->lbDontCheckIn->Items()), "[vss.qrv][Backup??.*][*.res]");
  // In the example each question mark becomes a "p" and the asterisk becomes "Form1": "Backup",
  // "pp", "." and "Form1" make "Backuppp.Form1". The capital B stays, as masks are not lowered
  // like patterns.
  EXPECT_EQ(form->lblMaskExample->Caption(), "Backuppp.Form1");
  answer("Backup??.*", "");  // an empty answer leaves the mask
  vcl::Click(*form, "btnEditMask");
  EXPECT_EQ((*form->lbDontCheckIn->Items())[1], "Backup??.*");
  // The edited mask at position 1 is still selected, so that is the one removed.
  vcl::Click(*form, "btnRemoveMask");
  EXPECT_EQ(Lines(*form->lbDontCheckIn->Items()), "[vss.qrv][*.res]");
  // With nothing chosen, edit and remove do nothing and a double click adds.
  form->lbDontCheckIn->SetItemIndex(-1);
  // No answer is queued for these two clicks, so neither may open a question.
  vcl::Click(*form, "btnEditMask");
  vcl::Click(*form, "btnRemoveMask");
  answer("", "*.~*");
  form->lbDontCheckInDblClick();
  EXPECT_EQ(Lines(*form->lbDontCheckIn->Items()), "[vss.qrv][*.res][*.~*]");

  form->SaveAll();
  rtl::TStringList stored;
  Options()->ReadDontCheckIn(stored);
  EXPECT_EQ(Lines(stored), "[vss.qrv][*.res][*.~*]");
}

TEST_F(OptionsDialogTest, ShortCutsNeedAModifierAndAreKeptPerOperation) {
  // Gives operation 1 a stored shortcut, so switching to it must replace what the hot-key control
  // shows for operation 0.
  Options()->SetShortCut(1, vcl::ShortCut('I', {vcl::ssCtrl}));
  TFormPtr<TFrmOptions> form = QRVFormFactory()->CreateFrmOptions();
  form->Show();
  vcl::PressKey(*form->hkShortCut, 'G');                  // refused: no modifier
  vcl::PressKey(*form->hkShortCut, 'G', {vcl::ssShift});  // refused: Shift alone
  EXPECT_EQ(form->hkShortCut->HotKey(), vcl::scNone);
  vcl::PressKey(*form->hkShortCut, 'G', {vcl::ssCtrl, vcl::ssShift});
  EXPECT_EQ(form->hkShortCut->HotKey(), vcl::ShortCut('G', {vcl::ssCtrl, vcl::ssShift}));
  // Leaving the control checks the key again; a combination with Ctrl must survive that.
  form->hkShortCutExit();
  EXPECT_EQ(form->hkShortCut->HotKey(), vcl::ShortCut('G', {vcl::ssCtrl, vcl::ssShift}));
  form->cboxOperation->SetItemIndex(1);
  form->cboxOperationChange();
  EXPECT_EQ(form->hkShortCut->HotKey(), vcl::ShortCut('I', {vcl::ssCtrl}));
  // Neither the exit handler nor the operation change is called after this key, so OK itself must
  // pick up Alt+F9 from the control.
  vcl::PressKey(*form->hkShortCut, vcl::VK_F9, {vcl::ssAlt});
  // OK straight from the hot-key control keeps what it shows.
  vcl::Click(*form, "btnOK");
  auto options = Options();
  EXPECT_EQ(options->GetShortCut(0), vcl::ShortCut('G', {vcl::ssCtrl, vcl::ssShift}));
  EXPECT_EQ(options->GetShortCut(1), vcl::ShortCut(vcl::VK_F9, {vcl::ssAlt}));
  EXPECT_EQ(options->GetShortCut(2), vcl::scNone);
}

TEST_F(OptionsDialogTest, TheActivePageIsKeptAsThePositionAmongTheTabsShown) {
  EXPECT_EQ(QRVFormFactory()->CreateFrmOptions()->pgcOptions->ActivePage()->Name(), "tabsGeneral");
  {
    // The block matters: the page is stored when the form is destroyed, with no OK or SaveAll
    // involved.
    TFormPtr<TFrmOptions> form = QRVFormFactory()->CreateFrmOptions();
    form->pgcOptions->SetActivePage(form->tabsFiles);
  }
  EXPECT_EQ(StoredActivePage(), 3);
  {
    TFormPtr<TFrmOptions> form = QRVFormFactory()->CreateFrmOptions();
    EXPECT_EQ(form->pgcOptions->ActivePage(), form->tabsFiles);
    // The difference window's dialog: one tab, at position 0.
    form->ShowDiffViewerPageOnly();
    EXPECT_EQ(form->pgcOptions->ActivePage(), form->tabsDiffViewer);
    EXPECT_FALSE(form->tabsFiles->TabVisible());
  }
  // With the other tabs hidden the remaining one counts as position 0, so the stored value is not
  // its index among all the pages.
  EXPECT_EQ(StoredActivePage(), 0);
  for (int stored : {5, 6, -2}) {  // out of range: the first page
    SCOPED_TRACE(stored);
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    // The leading backslash makes the path start at the root key, and true creates the key if it
    // is missing. The key carries the form's class name.
    ASSERT_TRUE(registry.OpenKey("\\" + QRVGlobals()->RegRoot + "\\Window\\TFrmOptions", true));
    registry.WriteInteger(TFrmOptions::ActivePageValueName, stored);
    // 5 is the last valid position and is kept; 6 lies just past it and -2 below the range, so
    // both fall back to 0.
    EXPECT_EQ(QRVFormFactory()->CreateFrmOptions()->pgcOptions->ActivePageIndex(),
              stored == 5 ? 5 : 0);
  }
}

TEST_F(OptionsDialogTest, ColoursArePickedPerEventAndPaintTheExampleRows) {
  {
    auto diff = QRVRegFactory()->CreateRegDiffView();
    diff->SetDeleteColor(vcl::clYellow);
  }
  vcl::TTestRobot robot;
  TFormPtr<TFrmOptions> form = QRVFormFactory()->CreateFrmOptions();
  std::vector<int> syntaxRows;
  // The painter only records the row and draws nothing, so with syntax on the snapshot shows just
  // the background colour of each row.
  form->SyntaxPainter = [&](vcl::TCanvas&, const vcl::TRect&, int line) {
    syntaxRows.push_back(line);
  };
  ShowPage(*form, form->tabsDiffViewer);
  EXPECT_EQ(form->cboxEvent->Text(), "Changed Line");
  EXPECT_EQ(form->lbExample->ItemIndex(), TFrmOptions::erChanged);
  EXPECT_EQ(RowColor(*form, TFrmOptions::erDeleted), vcl::clYellow);
  EXPECT_EQ(RowColor(*form, TFrmOptions::erInserted), vcl::clLime);
  // EditorBackground may be a system colour, whereas a pixel read from a bitmap is plain RGB, so
  // it is converted before the comparison.
  EXPECT_EQ(RowColor(*form, TFrmOptions::erUnchanged), vcl::ColorToRGB(form->EditorBackground));
  // "Syntax" on: the rows' text goes to the syntax painter; off: drawn plain.
  EXPECT_NE(std::find(syntaxRows.begin(), syntaxRows.end(), TFrmOptions::erConflict),
            syntaxRows.end());
  form->chkbSyntax->SetChecked(false);
  // Emptied after the box is switched off, so the next snapshot alone decides whether the painter
  // is still called.
  syntaxRows.clear();
  EXPECT_EQ(RowColor(*form, TFrmOptions::erInserted), vcl::clLime);
  EXPECT_TRUE(syntaxRows.empty());

  // Clicking the inserted row chooses its event; the unchanged row chooses none.
  vcl::ClickAt(*form->lbExample, {20, form->lbExample->ItemRect(TFrmOptions::erInserted).Top + 4});
  EXPECT_EQ(form->cboxEvent->Text(), "Inserted Line");
  // Entry 1 is the deleted line, and the same index picks LineColors[1] below.
  form->cboxEvent->SetItemIndex(1);
  form->cboxEventChange();
  EXPECT_EQ(form->lbExample->ItemIndex(), TFrmOptions::erDeleted);

  int navy = -1;
  const auto& swatches = vcl::ColorDialogSwatches();
  for (std::size_t i = 0; i < swatches.size(); ++i)
    if (swatches[i] == vcl::clNavy) navy = static_cast<int>(i);
  // Without this stop a missing navy would make the handler look for a control named "Swatch-1".
  ASSERT_GE(navy, 0);
  robot.ExpectForm("TForm", [navy](vcl::TCustomForm& f) {
    vcl::ClickAt(*FindIn<vcl::TControl>(f, "Swatch" + std::to_string(navy)), {5, 5});
    vcl::Click(f, "OK");
  });
  vcl::Click(*form, "btnColor");
  EXPECT_EQ(form->LineColors[1], vcl::clNavy);
  EXPECT_EQ(RowColor(*form, TFrmOptions::erDeleted), vcl::clNavy);
  robot.ExpectForm("TForm", vcl::mrCancel);  // cancelled: the colour stays
  vcl::Click(*form, "btnColor");
  EXPECT_EQ(form->LineColors[1], vcl::clNavy);

  form->SaveAll();
  auto diff = QRVRegFactory()->CreateRegDiffView();
  EXPECT_EQ(diff->GetDeleteColor(), vcl::clNavy);
  // Only the deleted line's colour was picked; the changed line keeps its red through the save.
  EXPECT_EQ(diff->GetChangeColor(), vcl::clRed);
}

TEST_F(OptionsDialogTest, ViewersAreChosenThroughOneFileDialogAndLanguagesFromTheListed) {
  {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    // The languages offered are the subkeys found under each branch. The two branches differ in
    // their second language, so a mix-up between the boxes would show.
    for (const char* key : {"Intl\\IDE\\English", "Intl\\IDE\\German", "Intl\\SourceSafe\\English",
                            "Intl\\SourceSafe\\French"})
      ASSERT_TRUE(registry.OpenKey("\\" + QRVGlobals()->RegRoot + "\\" + key, true));
    registry.CloseKey();
  }
  // Only the folder is created. WinDiff.exe does not exist, and the file dialog is still expected
  // to accept its name.
  ASSERT_TRUE(win::ForceDirectories("C:\\Tools"));
  vcl::TTestRobot robot;
  TFormPtr<TFrmOptions> form = QRVFormFactory()->CreateFrmOptions();
  EXPECT_EQ(Lines(*form->cboxIDELang->Items()), "[English][German]");
  EXPECT_EQ(form->cboxIDELang->Text(), "English");
  EXPECT_EQ(form->cboxSSLang->Text(), "English");
  form->cboxIDELang->SetItemIndex(1);
  form->cboxSSLang->SetItemIndex(1);

  ShowPage(*form, form->tabsGeneral);
  robot.ExpectForm("TFileDialogForm", [](vcl::TCustomForm& f) {
    FindIn<vcl::TEdit>(f, "FileNameEdit")->SetText("C:\\Tools\\WinDiff.exe");
    vcl::Click(f, "OK");
  });
  vcl::Click(*form, "btnBrowseDiff");
  EXPECT_EQ(form->edDiffViewer->Text(), "C:\\Tools\\WinDiff.exe");
  // Picking an external viewer also unchecks the internal one, so the chosen path is what gets
  // stored.
  EXPECT_FALSE(form->chkbInternalDiff->Checked());
  EXPECT_EQ(form->opendViewer->Filter(), "Exe Files (*.exe)|*.exe|All Files (*.*)|*.*");
  robot.ExpectForm("TFileDialogForm", vcl::mrCancel);  // cancelled: the edit stays
  vcl::Click(*form, "btnBrowseAscii");
  // No viewer was stored in this test, so "Notepad.exe" is the default, and cancelling must leave
  // it in the edit.
  EXPECT_EQ(form->edAsciiViewer->Text(), "Notepad.exe");

  form->SaveAll();
  EXPECT_EQ(Options()->GetDifferenceViewer(), "C:\\Tools\\WinDiff.exe");
  auto intl = QRVRegFactory()->CreateRegIntl();
  EXPECT_EQ(intl->GetIDELanguage(), "German");
  // Index 1 was chosen in both boxes but means German in one and French in the other, so each box
  // is saved from its own list.
  EXPECT_EQ(intl->GetSSLanguage(), "French");
}

}  // namespace
}  // namespace qrv
