/*
 * Shows the add-in's settings on six tab pages and writes them back when OK is pressed. The
 * constructor builds all the controls, then the Load methods copy the stored settings into them;
 * that order matters because loading also runs handlers that touch the controls. Until OK, changes
 * live in the controls and in the working copies ShortCuts, LineColors and patternLists_, so
 * Cancel drops them. SaveAll writes the pages back through the same settings objects, and Execute
 * tells open windows to read their settings again.
 */
#include "addin/sourcesafe/TFrmOptions.h"

#include <algorithm>

#include "addin/core/Globals.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegIDE.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TFrmAssociate.h"
#include "rtl/Strings.h"
#include "vcl/Windows.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmOptions, TQRVForm)

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

// The entries of a flag combo box and the stored value of each; any other value shows the first.
struct TFlagChoice {
  const char* Caption;
  int Value;
};
// The order of entries in these tables is also the order in the combo box, because ChosenFlag uses
// the item index directly as the table index. "Default" with 0 has to stay first, since ShowFlag
// falls back to index 0.
constexpr TFlagChoice kUnchanged[] = {
    {"Default", 0}, {"Check In", 33554432}, {"Undo Check Out", 50331648}};
constexpr TFlagChoice kCompare[] = {
    {"Default", 0}, {"Contents", 512}, {"Checksum", 1536}, {"Time", 1024}};
// The values need not ascend: loading searches by value and saving goes by position.
constexpr TFlagChoice kReplace[] = {{"Default", 0}, {"Replace", 128}, {"Skip", 192}, {"Ask", 64}};
constexpr TFlagChoice kSetTime[] = {
    {"Default", 0}, {"Current", 4}, {"Modification", 8}, {"Check in", 12}};

// N is deduced from the array, so box and table get the same number of entries without a count
// being passed.
template <std::size_t N>
void FillFlagBox(vcl::TComboBox* box, const TFlagChoice (&choices)[N]) {
  for (const TFlagChoice& choice : choices) box->Items()->Add(choice.Caption);
}
template <std::size_t N>
void ShowFlag(vcl::TComboBox* box, const TFlagChoice (&choices)[N], int value) {
  // With kReplace, 192 gives index 2, "Skip". A value such as 200 matches nothing and stays at 0,
  // "Default"; saving the dialog then stores 0 in its place.
  int index = 0;
  for (std::size_t i = 0; i < N; ++i)
    if (choices[i].Value == value) index = static_cast<int>(i);
  box->SetItemIndex(index);
}
template <std::size_t N>
int ChosenFlag(const vcl::TComboBox* box, const TFlagChoice (&choices)[N]) {
  const int index = box->ItemIndex();
  // A box with nothing selected has index -1 and yields 0, the value of "Default".
  return index >= 0 && index < static_cast<int>(N) ? choices[index].Value : 0;
}

template <class T>
T* Make(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, int left, int top,
        int width, int height) {
  // The owner frees the control. The parent decides where it is shown and what left and top are
  // measured from.
  auto* control = new T(owner);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

vcl::TCheckBox* MakeCheck(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                          const char* caption, int left, int top, int width = 480) {
  auto* box = Make<vcl::TCheckBox>(owner, parent, name, left, top, width, 17);
  box->SetCaption(caption);
  return box;
}

vcl::TLabel* MakeLabel(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                       const char* caption, int left, int top, vcl::TWinControl* focus = nullptr) {
  auto* label = Make<vcl::TLabel>(owner, parent, name, left, top, 10, 13);
  label->SetCaption(caption);
  // The accelerator key in the caption moves the focus to this control, so callers make the edit
  // or box before its label.
  label->SetFocusControl(focus);
  return label;
}

vcl::TButton* MakeButton(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                         const char* caption, int left, int top) {
  auto* button = Make<vcl::TButton>(owner, parent, name, left, top, kButtonWidth, kButtonHeight);
  button->SetCaption(caption);
  return button;
}

vcl::TComboBox* MakeList(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                         int left, int top, int width) {
  auto* box = Make<vcl::TComboBox>(owner, parent, name, left, top, width, 21);
  // This style allows picking from the list but no typing, so a chosen text is one of the items.
  box->SetStyle(vcl::csDropDownList);
  return box;
}

vcl::TGroupBox* MakeGroup(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                          const char* caption, int top, int height) {
  auto* group = Make<vcl::TGroupBox>(owner, parent, name, 6, top, 498, height);
  group->SetCaption(caption);
  return group;
}

vcl::TTabSheet* MakePage(vcl::TComponent* owner, vcl::TPageControl* pages, const char* name,
                         const char* caption) {
  auto* page = new vcl::TTabSheet(owner);
  page->SetName(name);
  // Joining the page control adds the page at its end, so the order of the MakePage calls is the
  // order of the tabs.
  page->SetPageControl(pages);
  page->SetCaption(caption);
  return page;
}

// An edit that can be switched off: greyed while disabled, white while enabled.
void EnableEdit(vcl::TEdit* edit, bool enabled) {
  edit->SetEnabled(enabled);
  edit->SetColor(enabled ? vcl::clWindow : vcl::clBtnFace);
}

}  // namespace

// The row order is fixed: the rows from erChanged to erConflict show the changed, deleted,
// inserted and conflicting line, in the order of LineColors and of the items in cboxEvent. The
// array is built on the first call and lives on, so the returned reference stays valid.
const std::array<std::string, 5>& TFrmOptions::ExampleLines() {
  // The first five characters of each line are a margin that is not drawn.
  static const std::array<std::string, 5> lines = {
      "     procedure TForm1.Button1Click(Sender: TObject);",
      "     begin { changed line }",
      "       ShowMessage('deleted line');",
      "       Caption := 'inserted line';",
      "       Close; // conflicting line",
  };
  return lines;
}

TFrmOptions::TFrmOptions(vcl::TComponent* AOwner)
    : TQRVForm(AOwner),
      regOptions_(QRVRegFactory()->CreateRegOptions()),
      regAssoc_(QRVRegFactory()->CreateRegAssoc()),
      regIntl_(QRVRegFactory()->CreateRegIntl()),
      regDiffView_(QRVRegFactory()->CreateRegDiffView()) {
  SetName("FrmOptions");
  SetCaption("Options");
  SetBorderStyle(vcl::bsDialog);
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(530);
  SetClientHeight(360);

  pgcOptions = Make<vcl::TPageControl>(this, this, "pgcOptions", 6, 6, 518, 314);
  tabsGeneral = MakePage(this, pgcOptions, "tabsGeneral", "General");
  tabsAdvanced = MakePage(this, pgcOptions, "tabsAdvanced", "Advanced");
  tabshAssoc = MakePage(this, pgcOptions, "tabshAssoc", "Associations");
  tabsFiles = MakePage(this, pgcOptions, "tabsFiles", "Files");
  tabsDiffViewer = MakePage(this, pgcOptions, "tabsDiffViewer", "Difference\\Merge");
  tabsInternational = MakePage(this, pgcOptions, "tabsInternational", "International");
  BuildGeneral();
  BuildAdvanced();
  BuildAssociations();
  BuildFiles();
  BuildDiffViewer();
  BuildInternational();

  btnOK = MakeButton(this, this, "btnOK", "OK", 368, 328);
  btnOK->SetDefault(true);
  // OK has no modal result of its own, because saving may fail and must then leave the dialog
  // open. Cancel closes at once through its modal result.
  btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
  btnCancel = MakeButton(this, this, "btnCancel", "Cancel", 449, 328);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(vcl::mrCancel);

  // DrawExampleRow fills the rows that have no event colour with this, so it is fetched before the
  // dialog can paint.
  EditorBackground = QRVRegFactory()->CreateRegIDE()->GetEditorBackground();
  LoadGeneral();
  LoadAssociations();
  LoadFiles();
  LoadInternational();
  LoadDiffViewer();
  LoadAdvanced();

  // Read before any caller hides tabs, so it is the page's own index here.
  const int page = WindowSettings->ReadFormInteger(*this, ActivePageValueName, 0);
  // An index outside the pages opens the first one: with six pages, 6 or -1 becomes 0.
  pgcOptions->SetActivePageIndex(page >= 0 && page < pgcOptions->PageCount() ? page : 0);
  AfterConstruction();
}

TFrmOptions::~TFrmOptions() = default;

// Runs for OK and Cancel alike, so the last page is remembered even when the settings were not
// saved. The max turns -1, no tab, into 0.
void TFrmOptions::BeforeDestruction() {
  WindowSettings->WriteFormInteger(*this, ActivePageValueName, std::max(0, pgcOptions->TabIndex()));
  TQRVForm::BeforeDestruction();
}

vcl::TModalResult TFrmOptions::Execute() {
  // Open windows read their settings again whatever the dialog's answer, and also when it failed.
  struct TBroadcast {
    ~TBroadcast() { vcl::SendMessage(vcl::Application()->Handle(), vcl::WM_SETTINGCHANGE, 0, 0); }
  } broadcast;
  // Declared after broadcast and therefore destroyed before it: the message goes out once the form
  // is gone. This order of the two declarations must stay.
  TFormPtr<TFrmOptions> form = QRVFormFactory()->CreateFrmOptions();
  return form->ShowModal();
}

// Meant for after construction, when the constructor may have restored a page that is now hidden;
// hence the explicit switch at the end. The hidden pages stay loaded, and OK saves them too.
void TFrmOptions::ShowDiffViewerPageOnly() {
  for (int i = 0; i < pgcOptions->PageCount(); ++i)
    pgcOptions->Pages(i)->SetTabVisible(pgcOptions->Pages(i) == tabsDiffViewer);
  pgcOptions->SetActivePage(tabsDiffViewer);
}

// ---- Building the pages ----------------------------------------------------------------------

void TFrmOptions::BuildGeneral() {
  vcl::TTabSheet* page = tabsGeneral;
  grpbSynchronize = MakeGroup(this, page, "grpbSynchronize", "&Synchronize ", 4, 62);
  chkbSyncOnOpen = MakeCheck(this, grpbSynchronize, "chkbSyncOnOpen",
                             "Synchronize when &opening project", 10, 18);
  chkbSyncOnOpen->SetHint(
      "When a project is opened, Quorvane will check if there are new files or changed files, and "
      "will let you synchronize them");
  chkbSyncOnClose = MakeCheck(this, grpbSynchronize, "chkbSyncOnClose",
                              "Synchronize when &closing project", 10, 38);
  chkbSyncOnClose->SetHint(
      "When a project is closed, Quorvane will check if there are checked out files or changed "
      "files");

  grpbViewers = MakeGroup(this, page, "grpbViewers", "&Viewers ", 70, 100);
  edAsciiViewer = Make<vcl::TEdit>(this, grpbViewers, "edAsciiViewer", 120, 18, 286, 21);
  lblAsciiViewer =
      MakeLabel(this, grpbViewers, "lblAsciiViewer", "&Ascii Viewer:", 10, 22, edAsciiViewer);
  btnBrowseAscii = MakeButton(this, grpbViewers, "btnBrowseAscii", "&Browse..", 412, 17);
  btnBrowseAscii->OnClick = [this](rtl::TObject*) { BrowseClick(edAsciiViewer); };
  chkbInternalDiff = MakeCheck(this, grpbViewers, "chkbInternalDiff",
                               "Use &internal difference viewer", 10, 46, 300);
  chkbInternalDiff->OnClick = [this](rtl::TObject*) { chkbInternalDiffClick(); };
  edDiffViewer = Make<vcl::TEdit>(this, grpbViewers, "edDiffViewer", 120, 68, 286, 21);
  lblDiffViewer =
      MakeLabel(this, grpbViewers, "lblDiffViewer", "&Difference Viewer:", 10, 72, edDiffViewer);
  btnBrowseDiff = MakeButton(this, grpbViewers, "btnBrowseDiff", "B&rowse..", 412, 67);
  btnBrowseDiff->OnClick = [this](rtl::TObject*) { BrowseClick(edDiffViewer); };

  grpbShortCuts = MakeGroup(this, page, "grpbShortCuts", "S&hort Cuts ", 174, 52);
  cboxOperation = MakeList(this, grpbShortCuts, "cboxOperation", 80, 18, 160);
  // The item index serves as the index into ShortCuts, so these names must keep the order in which
  // GetShortCut and SetShortCut number the operations.
  for (const char* operation : {"Get Latest Version", "Check In", "Check Out", "Undo Check Out"})
    cboxOperation->Items()->Add(operation);
  cboxOperation->OnChange = [this](rtl::TObject*) { cboxOperationChange(); };
  lblOperation =
      MakeLabel(this, grpbShortCuts, "lblOperation", "O&peration:", 10, 22, cboxOperation);
  hkShortCut = Make<vcl::THotKey>(this, grpbShortCuts, "hkShortCut", 250, 18, 238, 21);
  // A shortcut needs Ctrl or Alt: a plain key or Shift with a key would take the editor's typing.
  hkShortCut->SetInvalidKeys({vcl::hcNone, vcl::hcShift});
  // These are the modifiers the hot-key control puts in place of a refused combination; the empty
  // set adds none.
  hkShortCut->SetModifiers({});
  hkShortCut->OnExit = [this](rtl::TObject*) { hkShortCutExit(); };

  opendViewer = new vcl::TOpenDialog(this);
  opendViewer->SetName("opendViewer");
  opendViewer->SetFilter("Exe Files (*.exe)|*.exe|All Files (*.*)|*.*");
  // ofNoChangeDir keeps browsing for a viewer from changing the current directory of the whole
  // host process.
  opendViewer->SetOptions({vcl::ofHideReadOnly, vcl::ofNoChangeDir});
}

void TFrmOptions::BuildAdvanced() {
  vcl::TTabSheet* page = tabsAdvanced;
  int top = 8;
  // Returns the current row and moves top on to the next: the first call gives 8 and leaves 32,
  // the second gives 32 and leaves 56.
  auto next = [&top] { return (top += 24) - 24; };
  chkbShowHints = MakeCheck(this, page, "chkbShowHints", "&Show help hints", 10, next());
  chkbUseEI = MakeCheck(this, page, "chkbUseEI", "&Enable editor integration", 10, next());
  chkbPopupComment =
      MakeCheck(this, page, "chkbPopupComment", "Show comment dialog from &popup menu", 10, next());
  chkbAutoCheckComment = MakeCheck(this, page, "chkbAutoCheckComment",
                                   "Show comment dialog on &automatic check out", 10, next());
  chkbShowDisableMessage = MakeCheck(this, page, "chkbShowDisableMessage",
                                     "Always ask whether to &disable Quorvane", 10, next());
  // Kept in a variable because four controls share this row. It is the sixth call, so the check
  // box sits at 128, the edit at 126 and both labels at 129.
  const int updateTop = next();
  chkbCheckUpdates = MakeCheck(this, page, "chkbCheckUpdates",
                               "&Check for updates automatically:", 10, updateTop, 206);
  chkbCheckUpdates->OnClick = [this](rtl::TObject*) { chkbCheckUpdatesClick(); };
  edCheckEvery = Make<vcl::TEdit>(this, page, "edCheckEvery", 262, updateTop - 2, 36, 21);
  edCheckEvery->OnExit = [this](rtl::TObject*) { edCheckEveryExit(); };
  lblEvery = MakeLabel(this, page, "lblEvery", "E&very", 222, updateTop + 1, edCheckEvery);
  lblDays = MakeLabel(this, page, "lblDays", "Days", 304, updateTop + 1);
  chkbWarningOnFormChange =
      MakeCheck(this, page, "chkbWarningOnFormChange",
                "Show &warning when a checked in form is changed", 10, next());
  chkbWarningOnFormChange->OnClick = [this](rtl::TObject*) { chkbWarningOnFormChangeClick(); };
  // Indented by 18 as a dependent of the box above and 18 narrower, so both end at 490. The
  // caption is negative, so loading and saving invert the stored flag.
  chkbWarningOnFormMove = MakeCheck(this, page, "chkbWarningOnFormMove",
                                    "But don't show it when the &form is moved", 28, next(), 462);
  chkbCheckPinned = MakeCheck(this, page, "chkbCheckPinned",
                              "Always check if a file is pi&nned before checking out", 10, next());
  chkbEnableTrapper =
      MakeCheck(this, page, "chkbEnableTrapper", "Enable Quorvane 'Error &Trapper'", 10, next());
}

void TFrmOptions::BuildAssociations() {
  vcl::TTabSheet* page = tabshAssoc;
  cboxExtensions = MakeList(this, page, "cboxExtensions", 150, 8, 96);
  cboxExtensions->OnChange = [this](rtl::TObject*) { cboxExtensionsChange(); };
  lblAssocType =
      MakeLabel(this, page, "lblAssocType", "Associate this file &type:", 10, 12, cboxExtensions);
  btnAddExt = MakeButton(this, page, "btnAddExt", "&Add..", 252, 7);
  btnAddExt->OnClick = [this](rtl::TObject*) { btnAddExtClick(); };
  btnRemoveExt = MakeButton(this, page, "btnRemoveExt", "&Remove", 330, 7);
  btnRemoveExt->OnClick = [this](rtl::TObject*) { btnRemoveExtClick(); };
  lblExampleCaption = MakeLabel(this, page, "lblExampleCaption", "Example:", 10, 40);
  lblExample = MakeLabel(this, page, "lblExample", "", 150, 40);
  // The extension in this text comes from the user, and an "&" in it should be drawn, not turned
  // into an underline.
  lblExample->SetShowAccelChar(false);

  lbPatterns = Make<vcl::TListBox>(this, page, "lbPatterns", 10, 80, 236, 150);
  lbPatterns->OnClick = [this](rtl::TObject*) { UpdatePatternButtons(); };
  // Needs no check of its own: btnEditPatternClick returns when no pattern is selected.
  lbPatterns->OnDblClick = [this](rtl::TObject*) { btnEditPatternClick(); };
  lblPatterns = MakeLabel(this, page, "lblPatterns", "&With these files:", 10, 62, lbPatterns);
  btnAddPattern = MakeButton(this, page, "btnAddPattern", "A&dd..", 252, 80);
  btnAddPattern->OnClick = [this](rtl::TObject*) { btnAddPatternClick(); };
  btnEditPattern = MakeButton(this, page, "btnEditPattern", "&Edit..", 252, 108);
  btnEditPattern->OnClick = [this](rtl::TObject*) { btnEditPatternClick(); };
  btnRemovePattern = MakeButton(this, page, "btnRemovePattern", "Re&move", 252, 136);
  btnRemovePattern->OnClick = [this](rtl::TObject*) { btnRemovePatternClick(); };
  chkbDisableAssoc =
      MakeCheck(this, page, "chkbDisableAssoc", "Di&sable Associations", 10, 240, 236);
  chkbDisableAssoc->OnClick = [this](rtl::TObject*) { chkbDisableAssocClick(); };
}

void TFrmOptions::BuildFiles() {
  vcl::TTabSheet* page = tabsFiles;
  grpbDontCheckIn =
      MakeGroup(this, page, "grpbDontCheckIn", "Do not check in these files:", 4, 126);
  lbDontCheckIn = Make<vcl::TListBox>(this, grpbDontCheckIn, "lbDontCheckIn", 10, 18, 236, 80);
  lbDontCheckIn->OnClick = [this](rtl::TObject*) { ShowMaskExample(); };
  lbDontCheckIn->OnDblClick = [this](rtl::TObject*) { lbDontCheckInDblClick(); };
  btnAddMask = MakeButton(this, grpbDontCheckIn, "btnAddMask", "&Add..", 256, 18);
  btnAddMask->OnClick = [this](rtl::TObject*) { btnAddMaskClick(); };
  btnEditMask = MakeButton(this, grpbDontCheckIn, "btnEditMask", "&Edit..", 256, 46);
  btnEditMask->OnClick = [this](rtl::TObject*) { btnEditMaskClick(); };
  btnRemoveMask = MakeButton(this, grpbDontCheckIn, "btnRemoveMask", "&Remove", 256, 74);
  btnRemoveMask->OnClick = [this](rtl::TObject*) { btnRemoveMaskClick(); };
  lblMaskExampleCaption =
      MakeLabel(this, grpbDontCheckIn, "lblMaskExampleCaption", "Example:", 10, 104);
  lblMaskExample = MakeLabel(this, grpbDontCheckIn, "lblMaskExample", "", 64, 104);
  // As with the pattern example, a typed mask may contain "&", which is to be shown literally.
  lblMaskExample->SetShowAccelChar(false);

  chkbUseReadOnly = MakeCheck(this, page, "chkbUseReadOnly",
                              "Use Read &only flag for files that are not checked out", 10, 136);
  int top = 160;
  // Adds one labelled box per call and moves top down by 28, so the four boxes sit at 160, 188,
  // 216 and 244, each label 4 lower than its box.
  auto row = [&](const char* name, const char* labelName, const char* caption) {
    vcl::TComboBox* box = MakeList(this, page, name, 196, top, 150);
    MakeLabel(this, page, labelName, caption, 10, top + 4, box);
    top += 28;
    return box;
  };
  cboxUnchanged = row("cboxUnchanged", "lblUnchanged", "Check in &unchanged files:");
  cboxCompare = row("cboxCompare", "lblCompare", "&Compare files by:");
  cboxReplace = row("cboxReplace", "lblReplace", "&Replace writeable files:");
  cboxSetTime = row("cboxSetTime", "lblSetTime", "Set &Date/Time on local files:");
  // The boxes are filled here because LoadFiles later selects by index, which needs the items in
  // place.
  FillFlagBox(cboxUnchanged, kUnchanged);
  FillFlagBox(cboxCompare, kCompare);
  FillFlagBox(cboxReplace, kReplace);
  FillFlagBox(cboxSetTime, kSetTime);
}

void TFrmOptions::BuildDiffViewer() {
  vcl::TTabSheet* page = tabsDiffViewer;
  grpbDiffGeneral = MakeGroup(this, page, "grpbDiffGeneral", "&General :", 4, 92);
  chkbSyntax = MakeCheck(this, grpbDiffGeneral, "chkbSyntax",
                         "Use &Syntax Highlighting in difference viewer", 10, 18);
  // DrawExampleRow reads this check box while painting, so a repaint is enough to show the change.
  chkbSyntax->OnClick = [this](rtl::TObject*) { lbExample->Invalidate(); };
  chkbIgnoreSpaces = MakeCheck(this, grpbDiffGeneral, "chkbIgnoreSpaces",
                               "&Ignore Spaces\\Tabs when showing difference ", 10, 40);
  edMergeExt = Make<vcl::TEdit>(this, grpbDiffGeneral, "edMergeExt", 160, 62, 80, 21);
  lblMergeExt = MakeLabel(this, grpbDiffGeneral, "lblMergeExt", "&Merge backup extension:", 10, 66,
                          edMergeExt);

  grpbColors = MakeGroup(this, page, "grpbColors", "Col&ors: ", 100, 176);
  cboxEvent = MakeList(this, grpbColors, "cboxEvent", 60, 18, 150);
  // The index of an event is its index in LineColors: 0 changed, 1 deleted, 2 inserted, 3
  // conflicting. LoadDiffViewer and SaveDiffViewer use the same order.
  for (const char* event : {"Changed Line", "Deleted Line", "Inserted Line", "Conflicting Line"})
    cboxEvent->Items()->Add(event);
  cboxEvent->OnChange = [this](rtl::TObject*) { cboxEventChange(); };
  lblEvent = MakeLabel(this, grpbColors, "lblEvent", "E&vent:", 10, 22, cboxEvent);
  btnColor = MakeButton(this, grpbColors, "btnColor", "&Color..", 218, 17);
  btnColor->OnClick = [this](rtl::TObject*) { btnColorClick(); };

  lbExample = Make<vcl::TListBox>(this, grpbColors, "lbExample", 10, 48, 478, 116);
  lbExample->SetStyle(vcl::lbOwnerDrawFixed);
  lbExample->Font()->SetName("Courier New");
  lbExample->Font()->SetSize(10);
  lbExample->SetItemHeight(20);
  // The items give the list its number of rows; the plain drawing takes its text from ExampleLines
  // again. Five rows of 20 need 100 of the 116 pixels of height.
  for (const std::string& line : ExampleLines()) lbExample->Items()->Add(line);
  lbExample->OnDrawItem = [this](vcl::TWinControl*, int index, const vcl::TRect& rect,
                                 vcl::TOwnerDrawState state) {
    DrawExampleRow(index, rect, state);
  };
  lbExample->OnClick = [this](rtl::TObject*) { lbExampleClick(); };
  // btnColorClick takes its event from cboxEvent, not from the row. A click on a coloured row sets
  // the box through lbExampleClick, while the first row leaves it at the event chosen before.
  lbExample->OnDblClick = [this](rtl::TObject*) { btnColorClick(); };
  cdColor = new vcl::TColorDialog(this);
  cdColor->SetName("cdColor");
}

void TFrmOptions::BuildInternational() {
  vcl::TTabSheet* page = tabsInternational;
  cboxIDELang = MakeList(this, page, "cboxIDELang", 196, 8, 150);
  lblIDELang = MakeLabel(this, page, "lblIDELang", "&IDE Language:", 10, 12, cboxIDELang);
  cboxSSLang = MakeList(this, page, "cboxSSLang", 196, 36, 150);
  lblSSLang =
      MakeLabel(this, page, "lblSSLang", "Visual &SourceSafe Language:", 10, 40, cboxSSLang);
  grpbIntlHelp = MakeGroup(this, page, "grpbIntlHelp", "", 72, 96);
  struct THelpLine {
    const char* Name;
    const char* Text;
    int Top;
  };
  // Each label is 30 high and wraps. The first starts at 14 and ends at 44, which leaves its long
  // text room above the second at 50.
  const THelpLine lines[] = {
      {"lblIntlHelp",
       "If one of the following features does not work, you should use the international "
       "settings:",
       14},
      {"lblIntlHelpIDE", "1. Automatic checkout of  checked in files ('Delphi language')", 50},
      {"lblIntlHelpSS", "2. Viewing differences on files ('SourceSafe language')", 70}};
  for (const THelpLine& line : lines) {
    auto* label = Make<vcl::TLabel>(this, grpbIntlHelp, line.Name, 10, line.Top, 478, 30);
    label->SetWordWrap(true);
    label->SetCaption(line.Text);
  }
}

// ---- Loading and saving ----------------------------------------------------------------------

void TFrmOptions::LoadGeneral() {
  chkbSyncOnOpen->SetChecked(regOptions_->GetSyncOnOpen());
  chkbSyncOnClose->SetChecked(regOptions_->GetSyncOnClose());
  edAsciiViewer->SetText(regOptions_->GetAsciiViewer());
  // There is no separate flag for the internal viewer: an empty path stands for it, and
  // SaveGeneral writes it the same way.
  const std::string viewer = regOptions_->GetDifferenceViewer();
  edDiffViewer->SetText(viewer);
  chkbInternalDiff->SetChecked(viewer.empty());
  // Called directly because setting a check box to the state it already has changes nothing, and
  // the edit would keep its old look.
  chkbInternalDiffClick();
  // All keys have to be in ShortCuts before cboxOperationChange shows the first one from there.
  for (int i = 0; i < TRegOptions::ShortCutCount; ++i) ShortCuts[i] = regOptions_->GetShortCut(i);
  cboxOperation->SetItemIndex(0);
  cboxOperationChange();
}

void TFrmOptions::SaveGeneral() {
  regOptions_->SetSyncOnOpen(chkbSyncOnOpen->Checked());
  regOptions_->SetSyncOnClose(chkbSyncOnClose->Checked());
  regOptions_->SetAsciiViewer(edAsciiViewer->Text());
  // A path of nothing but blanks is trimmed to an empty one, so the next load shows the internal
  // viewer as chosen.
  regOptions_->SetDifferenceViewer(chkbInternalDiff->Checked() ? std::string()
                                                               : rtl::Trim(edDiffViewer->Text()));
  // What leaving the hot-key control would have kept, in case OK was pressed from inside it.
  hkShortCutExit();
  for (int i = 0; i < TRegOptions::ShortCutCount; ++i) regOptions_->SetShortCut(i, ShortCuts[i]);
}

void TFrmOptions::LoadAssociations() {
  rtl::TStringList extensions;
  regAssoc_->GetExtensions(extensions);
  // AddExtension creates the entry with an empty list, and ReadAssociations fills that list in
  // place. If a name came twice, both reads would go into the same list.
  for (int i = 0; i < extensions.Count(); ++i)
    regAssoc_->ReadAssociations(extensions[i], *PatternsOf(AddExtension(extensions[i])));
  // Index -1, nothing selected, is a normal state when no extensions are stored;
  // cboxExtensionsChange then empties the pattern list and the example.
  cboxExtensions->SetItemIndex(cboxExtensions->Items()->Count() > 0 ? 0 : -1);
  cboxExtensionsChange();
  chkbDisableAssoc->SetChecked(regAssoc_->GetDisableAssoc());
  chkbDisableAssocClick();
}

void TFrmOptions::SaveAssociations() {
  // Cleared first, so extensions removed in the dialog do not survive in the store. The lists are
  // written even while associations are disabled, which lets them return when the box is unchecked
  // later.
  regAssoc_->ClearAssociations();
  rtl::TStrings* extensions = cboxExtensions->Items();
  for (int i = extensions->Count() - 1; i >= 0; --i)
    regAssoc_->WriteAssociations((*extensions)[i], *PatternsOf(i));
  regAssoc_->SetDisableAssoc(chkbDisableAssoc->Checked());
}

void TFrmOptions::LoadFiles() {
  regOptions_->ReadDontCheckIn(*lbDontCheckIn->Items());
  ShowMaskExample();
  std::unique_ptr<TFlags> flags = regOptions_->GetFlags();
  // 2 means checked and any other value unchecked. Saving writes 2 or 1, so a stored 0 becomes 1
  // after OK.
  chkbUseReadOnly->SetChecked(flags->ReadOnlyFlag == 2);
  ShowFlag(cboxUnchanged, kUnchanged, flags->UnchangedFlag);
  ShowFlag(cboxCompare, kCompare, flags->CompareFlag);
  ShowFlag(cboxReplace, kReplace, flags->ReplaceFlag);
  ShowFlag(cboxSetTime, kSetTime, flags->TimeFlag);
}

void TFrmOptions::SaveFiles() {
  regOptions_->WriteDontCheckIn(*lbDontCheckIn->Items());
  // A fresh object, not the one LoadFiles read: a flag that is not assigned below is passed on
  // with its initial value.
  TFlags flags;
  flags.ReadOnlyFlag = chkbUseReadOnly->Checked() ? 2 : 1;
  flags.UnchangedFlag = ChosenFlag(cboxUnchanged, kUnchanged);
  flags.CompareFlag = ChosenFlag(cboxCompare, kCompare);
  flags.ReplaceFlag = ChosenFlag(cboxReplace, kReplace);
  flags.TimeFlag = ChosenFlag(cboxSetTime, kSetTime);
  regOptions_->SetFlags(flags);
}

void TFrmOptions::LoadInternational() {
  regIntl_->GetIDELanguages(*cboxIDELang->Items());
  // IndexOf gives -1 for a stored language that is not in the list, which leaves the box empty.
  // SaveInternational takes that as the sign to keep the stored name.
  cboxIDELang->SetItemIndex(cboxIDELang->Items()->IndexOf(regIntl_->GetIDELanguage()));
  regIntl_->GetSSLanguages(*cboxSSLang->Items());
  cboxSSLang->SetItemIndex(cboxSSLang->Items()->IndexOf(regIntl_->GetSSLanguage()));
}

void TFrmOptions::SaveInternational() {
  // A language that is not on offer stays as it is stored.
  if (cboxIDELang->ItemIndex() >= 0) regIntl_->SetIDELanguage(cboxIDELang->Text());
  if (cboxSSLang->ItemIndex() >= 0) regIntl_->SetSSLanguage(cboxSSLang->Text());
}

void TFrmOptions::LoadDiffViewer() {
  chkbSyntax->SetChecked(regDiffView_->GetSyntax());
  chkbIgnoreSpaces->SetChecked(regDiffView_->GetIgnoreSpaces());
  edMergeExt->SetText(regDiffView_->GetMergeExt());
  // Same order as the items of cboxEvent; changing one without the other would edit the wrong
  // colour.
  LineColors = {regDiffView_->GetChangeColor(), regDiffView_->GetDeleteColor(),
                regDiffView_->GetInsertColor(), regDiffView_->GetConflictColor()};
  cboxEvent->SetItemIndex(0);
  // Selects the matching example row, since setting the box's index here is not enough to move the
  // selection in lbExample.
  cboxEventChange();
}

void TFrmOptions::SaveDiffViewer() {
  regDiffView_->SetSyntax(chkbSyntax->Checked());
  regDiffView_->SetIgnoreSpaces(chkbIgnoreSpaces->Checked());
  regDiffView_->SetMergeExt(edMergeExt->Text());
  // LineColors reaches the store only here, so colours picked before a Cancel have no lasting
  // effect.
  regDiffView_->SetChangeColor(LineColors[0]);
  regDiffView_->SetDeleteColor(LineColors[1]);
  regDiffView_->SetInsertColor(LineColors[2]);
  regDiffView_->SetConflictColor(LineColors[3]);
}

void TFrmOptions::LoadAdvanced() {
  chkbShowHints->SetChecked(regOptions_->GetShowHints());
  chkbUseEI->SetChecked(regOptions_->GetUseEI());
  chkbPopupComment->SetChecked(regOptions_->GetPopupComment());
  chkbAutoCheckComment->SetChecked(regOptions_->GetAutoCheckComment());
  chkbShowDisableMessage->SetChecked(regOptions_->GetShowDisableMessage());
  // Days and check box share one stored number: 7 shows "7" with the box checked, while 0 shows
  // "0" unchecked and greyed.
  const int days = regOptions_->GetCheckEvery();
  edCheckEvery->SetText(rtl::IntToStr(days));
  chkbCheckUpdates->SetChecked(days > 0);
  chkbCheckUpdatesClick();
  chkbWarningOnFormChange->SetChecked(regOptions_->GetWarningOnFormChange());
  // The box says not to warn on a move while the setting says to warn, hence the negation;
  // SaveAdvanced turns it back.
  chkbWarningOnFormMove->SetChecked(!regOptions_->GetWarningOnFormMove());
  chkbWarningOnFormChangeClick();
  chkbCheckPinned->SetChecked(regOptions_->GetCheckPinned());
  chkbEnableTrapper->SetChecked(regOptions_->GetEnableTrapper());
}

// The day count is parsed only while the check is on; switched off, it stores 0 whatever the edit
// holds. A "0" typed with the box checked is stored as 0 as well, so the next load shows it
// unchecked.
void TFrmOptions::SaveAdvanced() {
  // The days first: a text that is not a whole number stops the save before this page is written.
  const int days = chkbCheckUpdates->Checked() ? rtl::StrToInt(edCheckEvery->Text()) : 0;
  regOptions_->SetShowHints(chkbShowHints->Checked());
  regOptions_->SetUseEI(chkbUseEI->Checked());
  regOptions_->SetPopupComment(chkbPopupComment->Checked());
  regOptions_->SetAutoCheckComment(chkbAutoCheckComment->Checked());
  regOptions_->SetShowDisableMessage(chkbShowDisableMessage->Checked());
  regOptions_->SetCheckEvery(days);
  regOptions_->SetWarningOnFormChange(chkbWarningOnFormChange->Checked());
  regOptions_->SetWarningOnFormMove(!chkbWarningOnFormMove->Checked());
  regOptions_->SetCheckPinned(chkbCheckPinned->Checked());
  regOptions_->SetEnableTrapper(chkbEnableTrapper->Checked());
}

// The pages are written one after another and nothing is rolled back. If SaveAdvanced throws on a
// bad day count, the five pages before it are already stored; a later OK writes them once more.
void TFrmOptions::SaveAll() {
  SaveGeneral();
  SaveAssociations();
  SaveFiles();
  SaveInternational();
  SaveDiffViewer();
  SaveAdvanced();
}

void TFrmOptions::btnOKClick() {
  try {
    SaveAll();
    // Reached only when the whole save went through, so mrOk tells the caller that all pages were
    // stored.
    SetModalResult(vcl::mrOk);
  } catch (const rtl::Exception&) {
    // The dialog stays open with the error reported, as an event's failure is.
    vcl::Application()->HandleException(this);
  }
}

// ---- General ---------------------------------------------------------------------------------

void TFrmOptions::cboxOperationChange() {
  // Remembers whose key the hot-key control shows. Moving from that control to the combo box fires
  // hkShortCutExit while this is still the old operation, so the key typed for "Check In" lands in
  // its slot 1 before another operation is shown.
  shownOperation_ = std::max(0, cboxOperation->ItemIndex());
  hkShortCut->SetHotKey(ShortCuts[shownOperation_]);
}

// Copies the key into the dialog's own array, not into the settings. SaveGeneral calls it again
// before storing the array.
void TFrmOptions::hkShortCutExit() { ShortCuts[shownOperation_] = hkShortCut->HotKey(); }

// btnBrowseDiff is left out on purpose of use: it stays enabled, and picking a file with it
// switches to the external viewer.
void TFrmOptions::chkbInternalDiffClick() {
  const bool external = !chkbInternalDiff->Checked();
  lblDiffViewer->SetEnabled(external);
  EnableEdit(edDiffViewer, external);
}

void TFrmOptions::BrowseClick(vcl::TEdit* Target) {
  // The present path is the starting point of the file dialog; cancelling leaves it and the check
  // box as they were.
  opendViewer->SetFileName(Target->Text());
  if (!opendViewer->Execute()) return;
  Target->SetText(opendViewer->FileName());
  // A file picked for the difference viewer would be ignored while the internal one is checked,
  // because SaveGeneral then stores an empty path. The text viewer has no such switch.
  if (Target == edDiffViewer) chkbInternalDiff->SetChecked(false);
}

// ---- Advanced --------------------------------------------------------------------------------

void TFrmOptions::chkbCheckUpdatesClick() { EnableEdit(edCheckEvery, chkbCheckUpdates->Checked()); }

// Parses just to find an error; the number itself is dropped. The message appears on leaving the
// edit, but the text stays as typed, and SaveAdvanced parses it again.
void TFrmOptions::edCheckEveryExit() {
  try {
    rtl::StrToInt(edCheckEvery->Text());
  } catch (const rtl::Exception&) {
    vcl::Application()->HandleException(edCheckEvery);
  }
}

// The second box narrows the first warning, so it is greyed without it. Its check is kept and
// saved all the same.
void TFrmOptions::chkbWarningOnFormChangeClick() {
  chkbWarningOnFormMove->SetEnabled(chkbWarningOnFormChange->Checked());
}

// ---- Associations ----------------------------------------------------------------------------

rtl::TStringList* TFrmOptions::PatternsOf(int Entry) const {
  // The objects in the box are the lists that AddExtension attached, which is what makes the cast
  // valid. Entry must be an existing index; it is not checked here.
  return static_cast<rtl::TStringList*>(cboxExtensions->Items()->Objects(Entry));
}

// Null means no extension is selected, and the pattern handlers return on it.
rtl::TStringList* TFrmOptions::ChosenPatterns() const {
  const int entry = cboxExtensions->ItemIndex();
  return entry < 0 ? nullptr : PatternsOf(entry);
}

int TFrmOptions::AddExtension(const std::string& Extension) {
  const int listed = cboxExtensions->Items()->IndexOf(Extension);
  if (listed >= 0) return listed;
  // patternLists_ owns the lists, and the combo box holds plain pointers to them. Each list is a
  // separate heap object, so those pointers stay valid when the vector grows.
  patternLists_.push_back(std::make_unique<rtl::TStringList>());
  return cboxExtensions->Items()->AddObject(Extension, patternLists_.back().get());
}

// lbPatterns shows a copy of the chosen list. The add, edit and remove handlers therefore change
// both, and the two must keep the same order because they share one index.
void TFrmOptions::cboxExtensionsChange() {
  rtl::TStringList* patterns = ChosenPatterns();
  lbPatterns->Items()->Clear();
  if (patterns) lbPatterns->Items()->Assign(*patterns);
  // For ".pas" this shows "Form1.pas".
  lblExample->SetCaption(patterns ? "Form1" + cboxExtensions->Text() : std::string());
  UpdatePatternButtons();
}

void TFrmOptions::btnAddExtClick() {
  std::string text;
  if (!vcl::InputQuery(QRVGlobals()->ProductName,
                       "Enter the extension of the type you want to add:", text))
    return;
  text = rtl::Trim(text);
  if (text.empty()) return;
  // "PAS" becomes ".PAS" here and ".pas" on the next line. A text with a dot anywhere in it gets
  // none added.
  if (text.find('.') == std::string::npos) text.insert(0, ".");
  // An extension already in the list is selected instead of being added twice, since AddExtension
  // returns its index.
  cboxExtensions->SetItemIndex(AddExtension(rtl::AnsiLowerCase(text)));
  cboxExtensionsChange();
  // A control that cannot take the focus must not be made active, so this is asked first.
  if (btnAddPattern->CanFocus()) SetActiveControl(btnAddPattern);
}

void TFrmOptions::btnRemoveExtClick() {
  const int entry = cboxExtensions->ItemIndex();
  if (entry < 0) return;
  // Taken before the entry is deleted, since the index no longer leads to the list afterwards. The
  // entry goes first and the list second, so the box never holds a pointer to a freed list.
  rtl::TStringList* patterns = PatternsOf(entry);
  cboxExtensions->Items()->Delete(entry);
  std::erase_if(patternLists_, [patterns](const auto& list) { return list.get() == patterns; });
  // Removal falls back to the first extension, or to no selection when the last one went.
  cboxExtensions->SetItemIndex(cboxExtensions->Items()->Count() > 0 ? 0 : -1);
  cboxExtensionsChange();
}

namespace {
// Trimmed, with "*" in front when it holds none, in lower case.
std::string NormalizePattern(const std::string& Pattern) {
  std::string text = rtl::Trim(Pattern);
  // " .DFM " becomes "*.dfm", "Unit*.pas" becomes "unit*.pas", and an empty text becomes "*".
  if (text.find('*') == std::string::npos) text.insert(0, "*");
  return rtl::AnsiLowerCase(text);
}
}  // namespace

void TFrmOptions::btnAddPatternClick() {
  rtl::TStringList* patterns = ChosenPatterns();
  if (!patterns) return;
  TFormPtr<TFrmAssociate> dialog(new TFrmAssociate(this, cboxExtensions->Text()));
  if (dialog->ShowModal() != vcl::mrOk) return;
  const std::string pattern = NormalizePattern(dialog->Pattern());
  // Tested after normalizing, so "PAS" and "*pas" count as the same pattern. A duplicate is
  // dropped without a message.
  if (lbPatterns->Items()->IndexOf(pattern) >= 0) return;
  // Added to the visible copy and to the extension's own list; with just the first, the pattern
  // would vanish on switching extensions and never be saved.
  lbPatterns->Items()->Add(pattern);
  patterns->Add(pattern);
  UpdatePatternButtons();
}

void TFrmOptions::btnEditPatternClick() {
  rtl::TStringList* patterns = ChosenPatterns();
  const int selected = lbPatterns->ItemIndex();
  if (!patterns || selected < 0) return;
  TFormPtr<TFrmAssociate> dialog(
      new TFrmAssociate(this, cboxExtensions->Text(), (*lbPatterns->Items())[selected]));
  if (dialog->ShowModal() != vcl::mrOk) return;
  const std::string pattern = NormalizePattern(dialog->Pattern());
  // Three outcomes: -1 is a new text, the selected index is an unchanged one, and another index is
  // a clash with a different entry, which is reported.
  const int listed = lbPatterns->Items()->IndexOf(pattern);
  if (listed == selected) return;  // left as it was
  if (listed >= 0) {
    ShowError("Association already exists!");
    return;
  }
  lbPatterns->Items()->Put(selected, pattern);
  patterns->Put(selected, pattern);
  // Replacing the text can cost the row its selection, so it is set again to keep the edited
  // pattern chosen.
  lbPatterns->SetItemIndex(selected);
}

void TFrmOptions::btnRemovePatternClick() {
  rtl::TStringList* patterns = ChosenPatterns();
  const int selected = lbPatterns->ItemIndex();
  if (!patterns || selected < 0) return;
  // One index serves both deletions because the two lists run in parallel.
  lbPatterns->Items()->Delete(selected);
  patterns->Delete(selected);
  UpdatePatternButtons();
}

void TFrmOptions::UpdatePatternButtons() {
  // Both conditions count, so this runs after selection changes as well as after the disable box
  // is clicked.
  const bool selected = lbPatterns->ItemIndex() >= 0 && !chkbDisableAssoc->Checked();
  btnEditPattern->SetEnabled(selected);
  btnRemovePattern->SetEnabled(selected);
}

void TFrmOptions::chkbDisableAssocClick() {
  const bool enabled = !chkbDisableAssoc->Checked();
  // The edit and remove buttons for patterns are missing from this group because they also need a
  // selection; UpdatePatternButtons decides about them afterwards.
  for (vcl::TControl* control : std::initializer_list<vcl::TControl*>{
           lblAssocType, cboxExtensions, btnAddExt, btnRemoveExt, lblExampleCaption, lblExample,
           lblPatterns, lbPatterns, btnAddPattern})
    control->SetEnabled(enabled);
  UpdatePatternButtons();
}

// ---- Files -----------------------------------------------------------------------------------

std::string TFrmOptions::MaskExample(const std::string& Mask) {
  std::string example = Mask;
  if (const std::size_t star = example.find('*'); star != std::string::npos)
    example.replace(star, 1, "Form1");
  std::replace(example.begin(), example.end(), '?', 'p');
  return example;
}

namespace {
// Trimmed, with "*" in front of a text that begins with ".".
std::string NormalizeMask(const std::string& Mask) {
  std::string text = rtl::Trim(Mask);
  // ".dcu" becomes "*.dcu", while "dcu" stays as it is and then stands for a file of that name.
  // Unlike NormalizePattern, this keeps the case.
  if (!text.empty() && text.front() == '.') text.insert(0, "*");
  return text;
}
constexpr const char* kMaskPrompt = "Enter the extension of the type you want to add";
}  // namespace

void TFrmOptions::btnAddMaskClick() {
  std::string text;
  if (!vcl::InputQuery(QRVGlobals()->ProductName, kMaskPrompt, text)) return;
  const std::string mask = NormalizeMask(text);
  if (mask.empty()) return;
  // A mask already present is selected rather than added again, so the user sees it either way.
  int index = lbDontCheckIn->Items()->IndexOf(mask);
  if (index < 0) index = lbDontCheckIn->Items()->Add(mask);
  lbDontCheckIn->SetItemIndex(index);
  ShowMaskExample();
  if (lbDontCheckIn->CanFocus()) SetActiveControl(lbDontCheckIn);
}

void TFrmOptions::btnEditMaskClick() {
  const int selected = lbDontCheckIn->ItemIndex();
  if (selected < 0) return;
  // The prompt starts with the present mask. Cancelling it, or clearing it to blanks, leaves the
  // entry unchanged.
  std::string text = (*lbDontCheckIn->Items())[selected];
  if (!vcl::InputQuery(QRVGlobals()->ProductName, kMaskPrompt, text)) return;
  const std::string mask = NormalizeMask(text);
  if (mask.empty()) return;
  lbDontCheckIn->Items()->Put(selected, mask);
  lbDontCheckIn->SetItemIndex(selected);
  ShowMaskExample();
}

void TFrmOptions::btnRemoveMaskClick() {
  const int selected = lbDontCheckIn->ItemIndex();
  if (selected < 0) return;
  lbDontCheckIn->Items()->Delete(selected);
  // The example label does not follow the list by itself, so it is refreshed after the deletion to
  // drop the removed mask's example.
  ShowMaskExample();
}

void TFrmOptions::lbDontCheckInDblClick() {
  // A double click on the list with nothing selected, for instance while it is empty, adds a mask
  // instead.
  if (lbDontCheckIn->ItemIndex() >= 0)
    btnEditMaskClick();
  else
    btnAddMaskClick();
}

void TFrmOptions::ShowMaskExample() {
  const int selected = lbDontCheckIn->ItemIndex();
  lblMaskExample->SetCaption(selected < 0 ? std::string()
                                          : MaskExample((*lbDontCheckIn->Items())[selected]));
}

// ---- Difference\Merge -----------------------------------------------------------------------

void TFrmOptions::cboxEventChange() {
  // The coloured rows start at erChanged, so that offset maps event 0 to the changed line. No
  // selection is treated as event 0.
  lbExample->SetItemIndex(std::max(0, cboxEvent->ItemIndex()) + erChanged);
}

void TFrmOptions::lbExampleClick() {
  const int row = lbExample->ItemIndex();
  // The reverse mapping. Rows outside the coloured range have no event and leave the box alone.
  if (row >= erChanged && row <= erConflict) cboxEvent->SetItemIndex(row - erChanged);
}

void TFrmOptions::btnColorClick() {
  const int event = cboxEvent->ItemIndex();
  if (event < 0) return;
  cdColor->SetColor(LineColors[event]);
  if (!cdColor->Execute()) return;
  // Changes the working copy, which DrawExampleRow reads on the repaint requested next.
  LineColors[event] = cdColor->Color();
  lbExample->Invalidate();
}

// Called for one row at a time. The background goes first, the text over it and the selection
// frame last, as each step paints over the one before.
void TFrmOptions::DrawExampleRow(int Index, const vcl::TRect& Rect, vcl::TOwnerDrawState State) {
  vcl::TCanvas* canvas = lbExample->Canvas();
  canvas->Brush()->SetStyle(vcl::bsSolid);
  // The row's offset from erChanged picks its colour; the range test also keeps the index within
  // LineColors.
  canvas->Brush()->SetColor(
      Index >= erChanged && Index <= erConflict ? LineColors[Index - erChanged] : EditorBackground);
  canvas->FillRect(Rect);
  const vcl::TRect text{Rect.Left + 4, Rect.Top, Rect.Right - 2, Rect.Bottom};
  // SyntaxPainter may be unset, in which case the row is drawn plain even though highlighting is
  // checked.
  if (chkbSyntax->Checked() && SyntaxPainter) {
    SyntaxPainter(*canvas, text, Index);
  } else {
    canvas->Font()->SetColor(vcl::clWindowText);
    // With a clear brush the text leaves the event colour behind it untouched.
    canvas->Brush()->SetStyle(vcl::bsClear);
    // Skips the five margin characters, so the second line starts at "begin" and keeps any indent
    // beyond them.
    canvas->TextRect(text, text.Left, text.Top + 2, ExampleLines()[Index].substr(5));
  }
  if (State.Contains(vcl::odSelected)) {
    // FrameRect draws with the brush, which the plain text branch has left clear, so it is made
    // solid again. A frame instead of a filled row keeps the chosen colour visible while selected.
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Brush()->SetColor(vcl::clNavy);
    canvas->FrameRect(Rect);
    // The focus rectangle sits one pixel inside the navy frame, so the two do not cover each
    // other.
    if (State.Contains(vcl::odFocused))
      canvas->DrawFocusRect({Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1});
  }
}

}  // namespace qrv
