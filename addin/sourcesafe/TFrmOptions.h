#pragma once
// The "Options" dialog: six pages over the settings store. Every page is filled when the dialog is
// made; OK writes them all back (General, Associations, Files, International, Difference\Merge,
// Advanced, in this order; a days value that is not a whole number stops the save there with the
// conversion error) and closes; Cancel closes without writing. The page shown last is kept as the
// form value "ActivePage": the position of its tab among the tabs shown.
//
// It sits with the SourceSafe access because its association page edits patterns through
// TFrmAssociate, which expands them with TQRVAssoc.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/forms/TQRVForm.h"
#include "addin/settings/TRegAssoc.h"
#include "addin/settings/TRegDiffView.h"
#include "addin/settings/TRegIntl.h"
#include "addin/settings/TRegOptions.h"
#include "vcl/ComCtrls.h"
#include "vcl/ComboBox.h"
#include "vcl/Dialogs.h"
#include "vcl/ListBox.h"
#include "vcl/StdCtrls.h"

namespace qrv {

class TFrmOptions : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmOptions)
 public:
  explicit TFrmOptions(vcl::TComponent* AOwner = nullptr);
  ~TFrmOptions() override;

  // Makes the dialog through the form factory, shows it modally and frees it; then, whatever the
  // answer, sends the application window the settings-changed message (WM_SETTINGCHANGE without
  // parameters) so that open windows read their settings again. Returns the modal result.
  static vcl::TModalResult Execute();

  // Hides every tab but that of "Difference\Merge" and shows that page (the difference window's
  // Options button).
  void ShowDiffViewerPageOnly();

  // Writes every page, in the saving order. Raises the conversion error of a days value that is
  // not a whole number; the pages before the Advanced page are written by then.
  void SaveAll();

  // The example lines of the colour page, in the order of TExampleRow; each line's text begins at
  // its sixth character.
  static const std::array<std::string, 5>& ExampleLines();
  enum TExampleRow { erUnchanged, erChanged, erDeleted, erInserted, erConflict };
  // Draws an example line's text (from its sixth character) in syntax colours. The form factory
  // sets it to the highlighter's, made for ExampleFileName over ExampleLines; without it the text
  // is drawn plain also with "Syntax" on.
  using TSyntaxPainter =
      std::function<void(vcl::TCanvas& Canvas, const vcl::TRect& Rect, int Line)>;
  TSyntaxPainter SyntaxPainter;
  static constexpr const char* ExampleFileName = "unit1.pas";

  // The form value that keeps the page shown last.
  static constexpr const char* ActivePageValueName = "ActivePage";

  vcl::TPageControl* pgcOptions = nullptr;
  vcl::TTabSheet* tabsGeneral = nullptr;
  vcl::TTabSheet* tabsAdvanced = nullptr;
  vcl::TTabSheet* tabshAssoc = nullptr;
  vcl::TTabSheet* tabsFiles = nullptr;
  vcl::TTabSheet* tabsDiffViewer = nullptr;
  vcl::TTabSheet* tabsInternational = nullptr;
  vcl::TButton* btnOK = nullptr;
  vcl::TButton* btnCancel = nullptr;

  // General
  vcl::TGroupBox* grpbSynchronize = nullptr;
  vcl::TCheckBox* chkbSyncOnOpen = nullptr;
  vcl::TCheckBox* chkbSyncOnClose = nullptr;
  vcl::TGroupBox* grpbViewers = nullptr;
  vcl::TLabel* lblAsciiViewer = nullptr;
  vcl::TEdit* edAsciiViewer = nullptr;
  vcl::TButton* btnBrowseAscii = nullptr;
  vcl::TCheckBox* chkbInternalDiff = nullptr;
  vcl::TLabel* lblDiffViewer = nullptr;
  vcl::TEdit* edDiffViewer = nullptr;
  vcl::TButton* btnBrowseDiff = nullptr;
  vcl::TGroupBox* grpbShortCuts = nullptr;
  vcl::TLabel* lblOperation = nullptr;
  vcl::TComboBox* cboxOperation = nullptr;
  vcl::THotKey* hkShortCut = nullptr;
  vcl::TOpenDialog* opendViewer = nullptr;

  // Advanced
  vcl::TCheckBox* chkbShowHints = nullptr;
  vcl::TCheckBox* chkbUseEI = nullptr;
  vcl::TCheckBox* chkbPopupComment = nullptr;
  vcl::TCheckBox* chkbAutoCheckComment = nullptr;
  vcl::TCheckBox* chkbShowDisableMessage = nullptr;
  vcl::TCheckBox* chkbCheckUpdates = nullptr;
  vcl::TLabel* lblEvery = nullptr;
  vcl::TEdit* edCheckEvery = nullptr;
  vcl::TLabel* lblDays = nullptr;
  vcl::TCheckBox* chkbWarningOnFormChange = nullptr;
  vcl::TCheckBox* chkbWarningOnFormMove = nullptr;
  vcl::TCheckBox* chkbCheckPinned = nullptr;
  vcl::TCheckBox* chkbEnableTrapper = nullptr;

  // Associations
  vcl::TLabel* lblAssocType = nullptr;
  vcl::TComboBox* cboxExtensions = nullptr;
  vcl::TButton* btnAddExt = nullptr;
  vcl::TButton* btnRemoveExt = nullptr;
  vcl::TLabel* lblExampleCaption = nullptr;
  vcl::TLabel* lblExample = nullptr;
  vcl::TLabel* lblPatterns = nullptr;
  vcl::TListBox* lbPatterns = nullptr;
  vcl::TButton* btnAddPattern = nullptr;
  vcl::TButton* btnEditPattern = nullptr;
  vcl::TButton* btnRemovePattern = nullptr;
  vcl::TCheckBox* chkbDisableAssoc = nullptr;

  // Files
  vcl::TGroupBox* grpbDontCheckIn = nullptr;
  vcl::TListBox* lbDontCheckIn = nullptr;
  vcl::TButton* btnAddMask = nullptr;
  vcl::TButton* btnEditMask = nullptr;
  vcl::TButton* btnRemoveMask = nullptr;
  vcl::TLabel* lblMaskExampleCaption = nullptr;
  vcl::TLabel* lblMaskExample = nullptr;
  vcl::TCheckBox* chkbUseReadOnly = nullptr;
  vcl::TComboBox* cboxUnchanged = nullptr;
  vcl::TComboBox* cboxCompare = nullptr;
  vcl::TComboBox* cboxReplace = nullptr;
  vcl::TComboBox* cboxSetTime = nullptr;

  // Difference\Merge
  vcl::TGroupBox* grpbDiffGeneral = nullptr;
  vcl::TCheckBox* chkbSyntax = nullptr;
  vcl::TCheckBox* chkbIgnoreSpaces = nullptr;
  vcl::TLabel* lblMergeExt = nullptr;
  vcl::TEdit* edMergeExt = nullptr;
  vcl::TGroupBox* grpbColors = nullptr;
  vcl::TLabel* lblEvent = nullptr;
  vcl::TComboBox* cboxEvent = nullptr;
  vcl::TButton* btnColor = nullptr;
  vcl::TListBox* lbExample = nullptr;
  vcl::TColorDialog* cdColor = nullptr;

  // International
  vcl::TLabel* lblIDELang = nullptr;
  vcl::TComboBox* cboxIDELang = nullptr;
  vcl::TLabel* lblSSLang = nullptr;
  vcl::TComboBox* cboxSSLang = nullptr;
  vcl::TGroupBox* grpbIntlHelp = nullptr;

  // The working copies until OK: the shortcuts of the four operations and the four line colours
  // (change, delete, insert, conflict: the order of the event box).
  std::array<vcl::TShortCut, TRegOptions::ShortCutCount> ShortCuts{};
  std::array<vcl::TColor, 4> LineColors{};
  // The editor background of the IDE, for the example rows that are not marked.
  vcl::TColor EditorBackground = vcl::clWindow;

  // The text shown by the mask example for a mask: its first "*" becomes "Form1", every "?" "p".
  static std::string MaskExample(const std::string& Mask);

  // The page handlers, public for the robot's sake.
  void cboxOperationChange();
  void hkShortCutExit();
  void chkbInternalDiffClick();
  void BrowseClick(vcl::TEdit* Target);
  void chkbCheckUpdatesClick();
  void edCheckEveryExit();
  void chkbWarningOnFormChangeClick();
  void cboxExtensionsChange();
  void btnAddExtClick();
  void btnRemoveExtClick();
  void btnAddPatternClick();
  void btnEditPatternClick();
  void btnRemovePatternClick();
  void UpdatePatternButtons();
  void chkbDisableAssocClick();
  void btnAddMaskClick();
  void btnEditMaskClick();
  void btnRemoveMaskClick();
  void lbDontCheckInDblClick();
  void ShowMaskExample();
  void cboxEventChange();
  void lbExampleClick();
  void btnColorClick();

 protected:
  // Stores "ActivePage" while the page control is whole, then the base's teardown.
  void BeforeDestruction() override;

 private:
  void BuildGeneral();
  void BuildAdvanced();
  void BuildAssociations();
  void BuildFiles();
  void BuildDiffViewer();
  void BuildInternational();

  void LoadGeneral();
  void LoadAssociations();
  void LoadFiles();
  void LoadInternational();
  void LoadDiffViewer();
  void LoadAdvanced();
  void SaveGeneral();
  void SaveAssociations();
  void SaveFiles();
  void SaveInternational();
  void SaveDiffViewer();
  void SaveAdvanced();

  void btnOKClick();
  // The patterns of the chosen extension (nullptr when none is chosen).
  rtl::TStringList* ChosenPatterns() const;
  rtl::TStringList* PatternsOf(int Entry) const;
  // Adds an extension with an empty pattern list at the end, or finds it; returns its entry.
  int AddExtension(const std::string& Extension);
  void DrawExampleRow(int Index, const vcl::TRect& Rect, vcl::TOwnerDrawState State);

  std::unique_ptr<TRegOptions> regOptions_;
  std::unique_ptr<TRegAssoc> regAssoc_;
  std::unique_ptr<TRegIntl> regIntl_;
  std::unique_ptr<TRegDiffView> regDiffView_;
  // The pattern lists of the extensions, the objects of cboxExtensions' entries.
  std::vector<std::unique_ptr<rtl::TStringList>> patternLists_;
  int shownOperation_ = 0;
};

}  // namespace qrv
