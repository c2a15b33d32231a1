/*
 * Shows two files side by side in two owner-drawn list boxes, with their differing blocks coloured
 * by kind. The constructor loads both files into row sets, applies the text output of a difference
 * run to them, and then works out extents, block bounds and syntax colouring from the result.
 * Navigation, search and clicks move one selection that both panes share, and every move through
 * SelectLine refreshes the previous and next buttons. The list boxes receive only a row count:
 * their drawing handler fetches text, number and kind from the row sets, so count and rows must
 * stay in step.
 */
#include "addin/viewers/TFrmFileDiff.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TFrmOptions.h"

#include <algorithm>

#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "addin/forms/TQRVExceptionHandler.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegDiffView.h"
#include "addin/settings/TRegIDE.h"
#include "addin/viewers/TQRVViewCommands.h"
#include "rtl/Strings.h"
#include "vcl/Clipbrd.h"
#include "vcl/Dialogs.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TFrmFileDiff, TFrmCustomDiff)

namespace {

// Leaves the brush clear but puts the pen back to width 1, because PaintFindNext goes on drawing
// on the same canvas.
void PaintFind(vcl::TCanvas& canvas) {
  canvas.Brush()->SetStyle(vcl::bsClear);
  canvas.Pen()->SetWidth(2);
  canvas.Ellipse(2, 2, 10, 10);
  canvas.MoveTo(9, 9);
  canvas.LineTo(14, 14);
  canvas.Pen()->SetWidth(1);
}
void PaintFindNext(vcl::TCanvas& canvas) {
  PaintFind(canvas);
  // PaintFind left the brush clear; without this the triangle would be an outline only.
  canvas.Brush()->SetStyle(vcl::bsSolid);
  canvas.Polygon({{10, 1}, {15, 1}, {15, 6}});
}
void PaintOptions(vcl::TCanvas& canvas) {
  canvas.Rectangle(2, 3, 14, 13);
  canvas.Brush()->SetColor(vcl::clWhite);
  canvas.Rectangle(4, 6, 12, 11);
}
void PaintViewFile(vcl::TCanvas& canvas) {
  canvas.Brush()->SetColor(vcl::clWhite);
  canvas.Rectangle(3, 1, 13, 15);
  for (int y = 4; y <= 11; y += 3) {
    canvas.MoveTo(5, y);
    canvas.LineTo(11, y);
  }
}

// The arrow that marks the selected row, 8 pixels wide.
std::unique_ptr<vcl::TBitmap> ArrowPicture(int height) {
  // The background must be the same fuchsia that ReadSettings passes to AddMasked, or a coloured
  // box would show around the arrow. The arrow is centred on the row: for height 16 the middle is
  // 8 and the corners are (1,4), (6,8) and (1,12).
  auto picture = std::make_unique<vcl::TBitmap>(8, height);
  vcl::TCanvas& canvas = *picture->Canvas();
  canvas.Brush()->SetColor(vcl::clFuchsia);
  canvas.FillRect({0, 0, 8, height});
  canvas.Brush()->SetColor(vcl::clNavy);
  canvas.Pen()->SetColor(vcl::clNavy);
  const int middle = height / 2;
  canvas.Polygon({{1, middle - 4}, {6, middle}, {1, middle + 4}});
  picture->SetTransparent(true);
  return picture;
}

// A null sender gives false, so callers may pass the active control without testing it first.
bool IsPane(vcl::TObject* sender) { return dynamic_cast<TQRVListBox*>(sender) != nullptr; }

}  // namespace

TFrmFileDiff::TFrmFileDiff(vcl::TComponent* AOwner, const std::string& LeftFile,
                           const std::string& RightFile, const std::string& DiffOutput,
                           const std::string& LeftTitle, const std::string& RightTitle)
    : TFrmFileDiff(AOwner, LeftFile, RightFile, DiffOutput, LeftTitle, RightTitle, true) {}

// Complete tells whether this constructor calls AfterConstruction at its end. The public
// constructor passes true; false leaves the call out, so that a derived constructor can finish its
// own set-up first.
TFrmFileDiff::TFrmFileDiff(vcl::TComponent* AOwner, const std::string& LeftFile,
                           const std::string& RightFile, const std::string& DiffOutput,
                           const std::string& LeftTitle, const std::string& RightTitle,
                           bool Complete)
    : TFrmCustomDiff(AOwner) {
  SetName("FrmFileDiff");
  btnFind = AddToolButton("btnFind", "Find (CTRL-F)", 4, PaintFind);
  btnFindNext = AddToolButton("btnFindNext", "Find Next (F3)", 29, PaintFindNext);
  // The two inherited buttons move to make room for the find buttons. Buttons within a group are
  // 25 pixels apart, and a new group gets 4 more: 4, 29, then 58, 83, then 112, 137.
  btnPrevDiff->SetLeft(58);
  btnNextDiff->SetLeft(83);
  btnOptions = AddToolButton("btnOptions", "Options", 112, PaintOptions);
  btnViewFile = AddToolButton("btnViewFile", "", 137, PaintViewFile);
  // The find buttons send the matching key to the pane handler, so button and keyboard share one
  // code path.
  btnFind->OnClick = [this](vcl::TObject*) { PressInActivePane('F', {vcl::ssCtrl}); };
  btnFindNext->OnClick = [this](vcl::TObject*) { PressInActivePane(vcl::VK_F3, {}); };
  btnOptions->OnClick = [this](vcl::TObject*) { ShowDifferenceOptions(); };
  btnViewFile->OnClick = [this](vcl::TObject*) {
    ViewFile(lbRightPane->Focused() ? LeftFileName : RightFileName);
  };

  vcl::TBitmap measure(1, 1);
  measure.Canvas()->Font()->Assign(StatusBar->Font());
  for (const char* legend : {"Deleted Lines", "Changed Lines", "Inserted Lines", ""}) {
    vcl::TStatusPanel* panel = StatusBar->Panels()->Add();
    panel->SetText(legend);
    // 80 pixels, or the legend's width where the font needs more.
    panel->SetWidth(std::max(80, measure.Canvas()->TextWidth(legend) + 12));
    panel->SetAlignment(vcl::taCenter);
    // Only the three legends are owner-drawn, in their line colours; the empty last panel keeps
    // the default style. StatusBarDrawPanel picks the colour by panel index, so the order of this
    // list matters.
    if (*legend) panel->SetStyle(vcl::psOwnerDraw);
  }
  StatusBar->OnDrawPanel = [this](vcl::TStatusBar*, vcl::TStatusPanel* Panel,
                                  const vcl::TRect& Rect) { StatusBarDrawPanel(Panel, Rect); };

  // Must exist before ReadSettings, which fills it with an arrow of the row height.
  imgArrow = new vcl::TImageList(this);
  imgArrow->SetName("imgArrow");

  for (TQRVListBox* pane : {lbLeftPane, lbRightPane}) {
    pane->OnDrawItem = [this](vcl::TWinControl* Control, int Index, const vcl::TRect& Rect,
                              vcl::TOwnerDrawState State) {
      lbFileDrawItem(Control, Index, Rect, State);
    };
    pane->OnKeyDown = [this](vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift) {
      lbFileKeyDown(Sender, Key, Shift);
    };
  }
  lbLeftPane->OnDblClick = [this](vcl::TObject*) { ViewFile(LeftFileName); };
  lbRightPane->OnDblClick = [this](vcl::TObject*) { ViewFile(RightFileName); };

  // The order from here on matters. Both files have to be loaded before the difference output can
  // be applied, and applying it can change the row counts. Extents, block bounds and syntax lines
  // are therefore taken afterwards, and the bounds must be known before NextDifference selects a
  // row, since selecting updates the buttons.
  ReadSettings();
  LeftFileName = LeftFile;
  RightFileName = RightFile;
  LoadPane(LeftFile, LeftRows, lbLeftPane);
  stbarFileNames->Panels()->Items(0)->SetText(LeftTitle);
  LoadPane(RightFile, RightRows, lbRightPane);
  stbarFileNames->Panels()->Items(1)->SetText(RightTitle);
  ApplyDiffOutput(DiffOutput);
  SetPaneExtents();
  EqualizeExtents();
  ArrangePanes();
  FindBlockBounds();
  leftSyntax_ = std::make_unique<TSyntaxLines>(LeftFile, LeftRows);
  rightSyntax_ = std::make_unique<TSyntaxLines>(RightFile, RightRows);
  NextDifference();
  // Without any difference NextDifference selects nothing; the first row is then selected, which
  // also sets the buttons.
  if (lbLeftPane->ItemIndex() < 0) SelectLine(0);
  if (Complete) AfterConstruction();
}

// The syntax objects were built on LeftRows and RightRows, so they are released here, while the
// rows still exist.
TFrmFileDiff::~TFrmFileDiff() {
  leftSyntax_.reset();
  rightSyntax_.reset();
}

// Runs once during construction and again after the options dialog is confirmed, so it has to be
// repeatable. The right pane takes the editor's font, and the left pane copies font and row height
// from it; equal heights keep the rows of both panes level.
void TFrmFileDiff::ReadSettings() {
  {
    std::unique_ptr<TRegDiffView> diffView = QRVRegFactory()->CreateRegDiffView();
    UseSyntax = diffView->GetSyntax();
    ChangeColor = diffView->GetChangeColor();
    InsertColor = diffView->GetInsertColor();
    DeleteColor = diffView->GetDeleteColor();
    ConflictColor = diffView->GetConflictColor();
  }
  std::unique_ptr<TRegIDE> ide = QRVRegFactory()->CreateRegIDE();
  TextBackground = ide->GetEditorBackground();
  TextColor = ide->GetEditorForeground();
  lbRightPane->SetColor(TextBackground);
  lbRightPane->Font()->SetName(ide->GetEditorFontName());
  lbRightPane->Font()->SetSize(ide->GetEditorFontSize());
  vcl::TBitmap measure(1, 1);
  measure.Canvas()->Font()->Assign(lbRightPane->Font());
  // Row height is the text height of the chosen font plus 3 pixels of spacing.
  const int height = measure.Canvas()->TextHeight("Wg") + 3;
  lbRightPane->SetItemHeight(height);
  lbLeftPane->SetColor(TextBackground);
  lbLeftPane->Font()->Assign(lbRightPane->Font());
  lbLeftPane->SetItemHeight(height);
  // The arrow is drawn for one row height, so it is made again only when there is none yet or the
  // font change altered the height.
  if (imgArrow->Count() == 0 || imgArrow->Height() != height) {
    imgArrow->Clear();
    imgArrow->SetWidth(8);
    imgArrow->SetHeight(height);
    imgArrow->AddMasked(ArrowPicture(height).get(), vcl::clFuchsia);
  }
}

void TFrmFileDiff::LoadPane(const std::string& FileName, TDiffRows& Rows, TQRVListBox* Pane) {
  Rows.LoadFile(FileName);
  Pane->SetCount(Rows.Count());
}

// Failures are reported here and do not leave the method, so the window still opens with the files
// loaded, even if differences are missing.
void TFrmFileDiff::ApplyDiffOutput(const std::string& OutputFile) {
  try {
    std::optional<std::string> output = win::ReadFileText(OutputFile);
    if (!output) {
      std::string message = "Can not read the differences from ";
      message += OutputFile;
      message += " - ";
      message += win::SysErrorMessage(win::GetLastError());
      throw EQRVException(message);
    }
    // A zero byte means the content is not plain text, so it is refused before any parsing.
    if (output->find('\0') != std::string::npos) {
      std::string message = "The differences in ";
      message += OutputFile;
      message += " are not SourceSafe's text output";
      throw EQRVException(message);
    }
    std::unique_ptr<TRegDiffView> diffView = QRVRegFactory()->CreateRegDiffView();
    const TDiffKeywords keywords = TDiffKeywords::Make(
        diffView->GetChangeKeyword(), diffView->GetInsertKeyword(), diffView->GetDeleteKeyword());
    int misfits = 0;
    // The qualification is needed: inside the class the plain name would find this method and not
    // the free function in the namespace.
    DiffCount = qrv::ApplyDiffOutput(*output, keywords, LeftRows, RightRows, &misfits);
    // The counts are set again before the misfit check, so the list boxes match the row sets even
    // when the exception below is thrown.
    lbLeftPane->SetCount(LeftRows.Count());
    lbRightPane->SetCount(RightRows.Count());
    if (misfits > 0) {
      std::string message = "The differences in ";
      message += OutputFile;
      message += " do not fit the files: ";
      message += rtl::IntToStr(misfits);
      message += " entries name lines the files do not have";
      throw EQRVException(message);
    }
  } catch (...) {
    ReportCurrentException(this);
  }
}

// Sets the horizontal scroll range from the longest row, counting each character as wide as a "W".
// The fixed part is the number column, its 4 pixels and the arrow, and has to agree with the
// columns in lbFileDrawItem.
void TFrmFileDiff::SetPaneExtents() {
  vcl::TBitmap measure(1, 1);
  vcl::TCanvas& canvas = *measure.Canvas();
  canvas.Font()->Assign(lbLeftPane->Font());
  const int fixed = canvas.TextWidth(NumberColumnText) + imgArrow->Width() + 4;
  const int character = canvas.TextWidth("W");
  for (auto [pane, rows] : {std::pair{lbLeftPane, &LeftRows}, std::pair{lbRightPane, &RightRows}}) {
    // The length is capped at 100000 characters before the conversion, which keeps the product
    // within an int: at 10 pixels per character it is at most 1,000,000.
    const std::size_t longest = rows->LongestText();
    pane->SetScrollWidth(fixed +
                         static_cast<int>(std::min<std::size_t>(longest, 100000)) * character);
  }
}

// ---- Navigation ----

void TFrmFileDiff::FindBlockBounds() {
  const int count = LeftRows.Count();
  AfterFirstBlock = count;
  BeforeLastBlock = -1;
  int row = 0;
  while (row < count && LeftRows.Kind(row) == lkSame) ++row;
  if (row < count) {
    while (row < count && LeftRows.Kind(row) != lkSame) ++row;
    AfterFirstBlock = row;  // the row count when the first block runs to the end
  }
  row = count - 1;
  while (row >= 0 && LeftRows.Kind(row) == lkSame) --row;
  if (row >= 0) {
    while (row >= 0 && LeftRows.Kind(row) != lkSame) --row;
    BeforeLastBlock = row;  // -1 when the last block starts at row 0
  }
}

// "Previous" needs a selection behind the first block, "next" one before the last block. With the
// limits 4 and 6, row 5 enables both, row 7 only "previous".
void TFrmFileDiff::UpdateButtons() {
  const int selected = lbLeftPane->ItemIndex();
  btnPrevDiff->SetEnabled(selected >= AfterFirstBlock);
  btnNextDiff->SetEnabled(selected <= BeforeLastBlock);
}

void TFrmFileDiff::SelectLine(int Row) {
  TFrmCustomDiff::SelectLine(Row);
  UpdateButtons();
}

// Goes to the first row of the next block. A selection inside a block first has to leave it: with
// differences at 2, 3 and 7, row 2 leads to 7, not to 3. With nothing selected (-1) the search
// starts at row 0, so a block there is found too. If no block follows, the selection stays.
void TFrmFileDiff::NextDifference() {
  const int selected = lbLeftPane->ItemIndex();
  bool inside = selected >= 0 && LeftRows.Kind(selected) != lkSame;
  for (int row = selected + 1; row < LeftRows.Count(); ++row) {
    if (LeftRows.Kind(row) == lkSame) {
      inside = false;
    } else if (!inside) {
      CenterLine(row);
      return;
    }
  }
}

// Goes to the first row of the nearest block above, walking up until the row before that block.
// With differences at 2, 3 and 7, row 7 passes 3 and 2, stops at 1 and selects 2. From within a
// block it goes to that block's own first row.
void TFrmFileDiff::PrevDifference() {
  const int selected = lbLeftPane->ItemIndex();
  if (selected <= 0) return;
  bool inside = LeftRows.Kind(selected - 1) != lkSame;
  for (int row = selected - 2; row >= 0; --row) {
    if (LeftRows.Kind(row) != lkSame) {
      inside = true;
    } else if (inside) {
      CenterLine(row + 1);
      return;
    }
  }
  // A block that starts at row 0 has no equal row above it to end the loop.
  if (inside) SelectLine(0);
}

// Scrolls both panes to the same top row, so that Row lies about half way down. With a pane height
// of 400 and rows of 16, 25 rows fit and 12 stay above: row 40 gives top 28, while row 5 is
// limited to 0.
void TFrmFileDiff::CenterLine(int Row) {
  const int top = std::max(0, Row - lbLeftPane->Height() / RowHeight() / 2);
  lbLeftPane->SetTopIndex(top);
  lbRightPane->SetTopIndex(top);
  SelectLine(Row);
}

// ---- Search, clipboard, viewer ----

bool TFrmFileDiff::FindText(const std::string& Text, TQRVListBox* Pane, bool Repaint, int Start) {
  const TDiffRows& rows = RowsOf(Pane);
  if (Text.empty() || Start < 0 || Start >= rows.Count()) return false;
  int match = -1;
  for (int row = Start; row < rows.Count() && match < 0; ++row)
    if (rtl::AnsiUpperCase(rows.RowText(row)).find(Text) != std::string::npos) match = row;
  if (match >= 0) CenterLine(match);
  if (Repaint) {
    lbLeftPane->Invalidate();
    lbRightPane->Invalidate();
  }
  return match >= 0;
}

void TFrmFileDiff::lbFileKeyDown(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift) {
  auto* pane = dynamic_cast<TQRVListBox*>(Sender);
  if (!pane) return;
  // Starting behind the selected row makes each F3 move on to the next matching row; without a
  // selection the search begins at row 0.
  const int start = pane->ItemIndex() + 1;
  if (Key == vcl::VK_F3) {
    FindText(SearchText, pane, false, start);
  } else if (Shift.Contains(vcl::ssCtrl) && Key == 'F') {
    std::string text = SearchText;
    // Cancelling keeps the previous search text. The entry is stored in upper case because
    // FindText and the drawing both compare it with upper-cased rows.
    if (vcl::InputQuery(QRVGlobals()->ProductName, "Text to find:", text)) {
      SearchText = rtl::AnsiUpperCase(text);
      FindText(SearchText, pane, true, start);
    }
  } else if (Shift.Contains(vcl::ssCtrl) && (Key == 'C' || Key == 'X')) {
    std::string text;
    const TDiffRows& rows = RowsOf(pane);
    for (int row = 0; row < rows.Count(); ++row)
      if (pane->Selected(row)) text += rows.RowText(row) + "\r\n";
    vcl::Clipboard()->SetAsText(text);
  } else {
    return;
  }
  // Marks the key as handled, so the list box does not process it as well. Other keys return above
  // with Key untouched.
  Key = 0;
}

void TFrmFileDiff::PressInActivePane(vcl::WORD Key, vcl::TShiftState Shift) {
  vcl::TWinControl* active = ActiveControl();
  if (IsPane(active)) lbFileKeyDown(active, Key, Shift);
}

void TFrmFileDiff::ViewFile(const std::string& FileName) {
  TQRVViewCommands commands;
  commands.ViewFile(FileName, false);
}

void TFrmFileDiff::ShowDifferenceOptions() {
  TFormPtr<TFrmOptions> options = QRVFormFactory()->CreateFrmOptions();
  options->ShowDiffViewerPageOnly();
  if (options->ShowModal() != vcl::mrOk) return;
  // The rows read their colours while being drawn, so rereading the settings and repainting is
  // enough; the files are not loaded again.
  ReadSettings();
  lbLeftPane->Repaint();
  lbRightPane->Repaint();
}

// ---- Drawing ----

void TFrmFileDiff::lbFileDrawItem(vcl::TWinControl* Control, int Index, const vcl::TRect& Rect,
                                  vcl::TOwnerDrawState State) {
  auto* pane = static_cast<TQRVListBox*>(Control);
  const TDiffRows& rows = RowsOf(pane);
  if (Index < 0 || Index >= rows.Count()) return;
  vcl::TCanvas& canvas = *pane->Canvas();
  canvas.Font()->SetColor(TextColor);
  canvas.Brush()->SetStyle(vcl::bsSolid);

  vcl::TRect number = Rect;
  number.Right = number.Left + canvas.TextWidth(NumberColumnText) + 4;
  canvas.Brush()->SetColor(TextBackground);
  canvas.FillRect(number);
  canvas.TextRect(number, number.Left + 2, number.Top, rows.NumberPrefix(Index));

  vcl::TRect marker = Rect;
  marker.Left = number.Right;
  marker.Right = marker.Left + imgArrow->Width();
  canvas.FillRect(marker);
  const bool selected = State.Contains(vcl::odSelected);
  if (selected) imgArrow->Draw(&canvas, marker.Left, Rect.Top, 0);

  vcl::TRect text = Rect;
  text.Left = marker.Right;
  static constexpr vcl::TColor kNoColour = vcl::clNone;
  // Indexed by TDiffLineKind, so the order must follow that enumeration up to lkConflict; a higher
  // kind gets clNone.
  const vcl::TColor kinds[] = {DeleteColor, ChangeColor, InsertColor, TextBackground,
                               ConflictColor};
  const TDiffLineKind kind = rows.Kind(Index);
  canvas.Brush()->SetColor(kind <= lkConflict ? kinds[kind] : kNoColour);
  canvas.FillRect(text);
  const std::string_view line = rows.LineText(Index);
  TSyntaxLines* syntax = SyntaxOf(pane);
  if (UseSyntax && syntax) {
    syntax->DrawLine(canvas, text, Index);
  } else {
    canvas.Font()->SetColor(TextColor);
    canvas.TextRect(text, text.Left, text.Top, std::string(line));
  }

  if (!SearchText.empty()) {
    // Overlapping occurrences count: each search restarts one character after a match's start.
    const std::string upper = rtl::AnsiUpperCase(line);
    // Positions found in the upper-cased copy are used in the original line, which requires that
    // upper-casing keeps every byte position. For "ab" in "xxab" the match is at 2, so the
    // highlight starts after the width of "xx".
    for (std::size_t at = upper.find(SearchText); at != std::string::npos;
         at = upper.find(SearchText, at + 1)) {
      const std::string before(line.substr(0, at));
      const std::string found(line.substr(at, SearchText.size()));
      const int left = text.Left + canvas.TextWidth(before);
      canvas.Brush()->SetColor(vcl::clHighlight);
      canvas.Font()->SetColor(vcl::clHighlightText);
      canvas.TextRect(
          {left, text.Top, std::min(text.Right, left + canvas.TextWidth(found)), text.Bottom}, left,
          text.Top, found);
    }
  }
  if (selected) {
    canvas.Brush()->SetColor(vcl::clNavy);
    canvas.FrameRect(text);
  }
}

void TFrmFileDiff::StatusBarDrawPanel(vcl::TStatusPanel* Panel, const vcl::TRect& Rect) {
  vcl::TCanvas& canvas = *StatusBar->Canvas();
  const int index = Panel->Index();
  canvas.Font()->SetColor(index == 0   ? DeleteColor
                          : index == 1 ? ChangeColor
                          : index == 2 ? InsertColor
                                       : vcl::clBlack);
  canvas.Brush()->SetStyle(vcl::bsClear);
  canvas.TextOut(Rect.Left + 3, Rect.Top, Panel->Text());
  canvas.Brush()->SetStyle(vcl::bsSolid);
}

}  // namespace qrv
