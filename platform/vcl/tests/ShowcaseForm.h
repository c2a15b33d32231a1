#pragma once
// A window that holds one of every control of the class library, for tests and for the picture
// the vcl-showcase tool renders. It is no window of the product: it only shows the controls at
// work (an owner-drawn red list row, an owner-drawn status panel, menus, tabs...).

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ComboBox.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/ListBox.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace vcl::showcase {

class TFrmShowcase : public TForm {
  RTL_DECLARE_CLASS(TFrmShowcase)
 public:
  explicit TFrmShowcase(TComponent* AOwner = nullptr);

  // The colour of the owner-drawn list row (lbFiles row 1) and of the owner-drawn status panel's
  // text (sbarStatus panel 1).
  static constexpr TColor MarkColor = clRed;
  static constexpr int MarkedRow = 1;
  static constexpr int DrawnPanel = 1;

  TMainMenu* mnuMain;
  TMenuItem* mnuFileOpen;
  TMenuItem* mnuViewNames;
  TMenuItem* mnuViewDetails;
  TPopupMenu* pmnuFiles;
  TImageList* imglFiles;
  TPanel* pnlTop;
  TSpeedButton* btnGet;
  TLabel* lblTitle;
  THotKey* hkShortCut;
  TTreeView* tvProjects;
  TSplitter* Splitter;
  TPageControl* pgcMain;
  TTabSheet* tabLists;
  TTabSheet* tabEdits;
  TTabSheet* tabHidden;
  THeaderControl* hdrFiles;
  TListBox* lbFiles;
  TListView* lvHistory;
  TGroupBox* grpEdits;
  TLabel* lblName;
  TEdit* edName;
  TEdit* edPassword;
  TEdit* edReadOnly;
  TMemo* memComment;
  TCheckBox* chkbKeep;
  TRadioButton* rbFirst;
  TRadioButton* rbSecond;
  TComboBox* cboxPick;
  TComboBox* cboxEdit;
  TBevel* Bevel;
  TImage* imgLogo;
  TPanel* pnlButtons;
  TButton* btnOK;
  TButton* btnCancel;
  TStatusBar* sbarStatus;
  TTimer* tmrRefresh;
};

}  // namespace vcl::showcase
