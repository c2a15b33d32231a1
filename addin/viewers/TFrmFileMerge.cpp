/*
 * Settles the conflicts of a merged file row by row. The constructor turns the file's conflict
 * blocks into placeholder lines, loads them into BaseRows and marks the same row indexes as
 * conflicts in the upper panes. A click on such an upper row then copies its text into the merged
 * row of the same index. The row kinds in BaseRows record what is still open, and the question
 * asked on closing reads them before it saves. Selection, centring and scrolling pass through all
 * three panes, since index is the sole link between their rows.
 */
#include "addin/viewers/TFrmFileMerge.h"

#include <algorithm>

#include "addin/core/EQRVException.h"
#include "addin/forms/TQRVExceptionHandler.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "rtl/Strings.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TFrmFileMerge, TFrmFileDiff)

namespace {

// The first index from `from` on whose line is Text (without regard to case when asked);
// Lines.size() when there is none.
std::size_t FindLine(const std::vector<std::string>& lines, std::size_t from, std::size_t to,
                     const char* text, bool ignoreCase) {
  for (std::size_t i = from; i < to; ++i)
    if (ignoreCase ? rtl::AnsiSameText(lines[i], text) : lines[i] == text) return i;
  // A miss gives the size of the whole vector, not `to`, so a caller that searched only a part
  // still compares with Lines.size().
  return lines.size();
}

}  // namespace

// The base constructor gets false because restoring the placement reads lbBaseFile, which is made
// only further down in this body.
TFrmFileMerge::TFrmFileMerge(vcl::TComponent* AOwner, const std::string& LeftFile,
                             const std::string& RightFile, const std::string& MergedFile,
                             const std::string& DiffOutput, const std::string& LeftTitle,
                             const std::string& RightTitle)
    : TFrmFileDiff(AOwner, LeftFile, RightFile, DiffOutput, LeftTitle, RightTitle, false) {
  SetName("FrmFileMerge");
  SetCaption("File Merge");
  btnViewFile->SetVisible(false);

  // Made before the splitter: of two bottom-aligned controls the first stands lowest.
  lbBaseFile = new TQRVListBox(this);
  lbBaseFile->SetName("lbBaseFile");
  lbBaseFile->SetParent(pnlLists);
  lbBaseFile->SetAlign(vcl::alBottom);
  lbBaseFile->SetHeight(141);
  lbBaseFile->SetStyle(vcl::lbVirtual);
  lbBaseFile->SetItemHeight(16);
  lbBaseFile->Font()->SetName("Courier New");
  lbBaseFile->Font()->SetHeight(-13);
  lbBaseFile->SetHScrollBar(false);
  SplitterV = new vcl::TSplitter(this);
  SplitterV->SetName("SplitterV");
  SplitterV->SetParent(pnlLists);
  SplitterV->SetAlign(vcl::alBottom);
  SplitterV->SetHeight(4);
  SplitterV->SetCursor(vcl::crVSplit);

  lbBaseFile->OnDrawItem = [this](vcl::TWinControl* Control, int Index, const vcl::TRect& Rect,
                                  vcl::TOwnerDrawState State) {
    lbFileDrawItem(Control, Index, Rect, State);
  };
  // Passes the lower pane's scrolling to both upper panes; ChainUpperPane adds the opposite
  // direction.
  lbBaseFile->OnScroll = [this](vcl::TObject*, const vcl::TMessage& Message) {
    lbLeftPane->ScrollQuietly(Message);
    lbRightPane->ScrollQuietly(Message);
  };
  lbBaseFile->OnClick = [this](vcl::TObject*) { SelectLine(lbBaseFile->ItemIndex()); };
  lbBaseFile->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
    SelectLine(lbBaseFile->ItemIndex());
  };
  lbBaseFile->OnMouseMove = [this](vcl::TObject*, vcl::TShiftState Shift, int X, int Y) {
    CursorRule(lbBaseFile, Shift, X, Y);
  };
  // Search keys and the viewer do not work in the merged pane.
  lbBaseFile->OnDblClick = [](vcl::TObject*) {};
  lbBaseFile->OnKeyDown = [](vcl::TObject*, vcl::WORD&, vcl::TShiftState) {};
  ChainUpperPane(lbLeftPane);
  ChainUpperPane(lbRightPane);
  // The difference window's own handler is kept and runs first; the merged pane is repainted
  // afterwards because the dialog can change the colours it is drawn in.
  auto options = btnOptions->OnClick;
  btnOptions->OnClick = [this, options](vcl::TObject* Sender) {
    options(Sender);
    lbBaseFile->Invalidate();
  };
  // The cursor belongs to the whole screen, so a hand left by CursorRule would outlive the window.
  OnClose = [](vcl::TObject*, vcl::TCloseAction&) { vcl::Screen()->SetCursor(vcl::crDefault); };
  OnCloseQuery = [this](vcl::TObject*, bool& CanClose) { FormCloseQuery(CanClose); };

  BaseFileName = MergedFile;
  std::vector<std::string> lines;
  try {
    std::optional<std::string> content = win::ReadFileText(MergedFile);
    if (!content) {
      std::string message = "Can not read ";
      message += MergedFile;
      message += " - ";
      message += win::SysErrorMessage(win::GetLastError());
      throw EQRVException(message);
    }
    // Saved with the line breaks the file came with: CR LF unless it has LF alone.
    const std::size_t lf = content->find('\n');
    // The first LF decides for the whole file: "a\nb" gives LF, "a\r\nb" and a text without any LF
    // give CR LF. A file with mixed breaks is therefore saved with one kind.
    LineBreak = lf != std::string::npos && (lf == 0 || (*content)[lf - 1] != '\r') ? "\n" : "\r\n";
    TDiffRows file;
    file.LoadText(std::move(*content));
    lines.reserve(static_cast<std::size_t>(file.Count()));
    // The lines are copied because `file` ends with this block and the replacement below must
    // erase and insert whole lines.
    for (int row = 0; row < file.Count(); ++row) lines.emplace_back(file.LineText(row));
  } catch (...) {
    ReportCurrentException(this);
  }
  ReplaceConflictBlocks(lines);
  // The lines hold no line breaks: joined by LF they load back one row per line, numbered.
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  BaseRows.LoadText(std::move(text));
  lbBaseFile->SetCount(BaseRows.Count());
  // Marking overwrites the placeholder texts, so it comes before the highlighter is built over the
  // rows. It also needs the upper rows, which the base constructor has loaded.
  MarkConflicts();
  baseSyntax_ = std::make_unique<TSyntaxLines>(BaseFileName, BaseRows);
  // The first difference was selected before the merged pane existed; selecting it again brings
  // that pane to the same row.
  SelectLine(lbLeftPane->ItemIndex());
  AfterConstruction();
}

TFrmFileMerge::~TFrmFileMerge() { baseSyntax_.reset(); }

// Wraps the handlers that the base constructor has set, so it must run after them and once per
// pane; a second call would chain the additions twice.
void TFrmFileMerge::ChainUpperPane(TQRVListBox* Pane) {
  auto scroll = Pane->OnScroll;
  Pane->OnScroll = [this, scroll](vcl::TObject* Sender, const vcl::TMessage& Message) {
    scroll(Sender, Message);
    lbBaseFile->ScrollQuietly(Message);
  };
  auto click = Pane->OnClick;
  Pane->OnClick = [this, Pane, click](vcl::TObject* Sender) {
    click(Sender);
    TakeLine(Pane);
  };
  auto move = Pane->OnMouseMove;
  Pane->OnMouseMove = [this, Pane, move](vcl::TObject* Sender, vcl::TShiftState Shift, int X,
                                         int Y) {
    move(Sender, Shift, X, Y);
    CursorRule(Pane, Shift, X, Y);
  };
}

// ---- The merged file ----

bool TFrmFileMerge::HoldsConflictBlocks(std::string_view Text) {
  // Walks a view of the text without copying lines. After an opening line only a closing line
  // matters, so a closing line that stands before it is ignored and a separator is not required.
  bool opened = false;
  while (!Text.empty()) {
    // Without a further LF the search gives npos, which is cut to the text's size, so an
    // unfinished last line is examined too.
    const std::size_t end = std::min(Text.find('\n'), Text.size());
    std::string_view line = Text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!opened)
      opened = rtl::AnsiSameText(line, ConflictOpening);
    else if (rtl::AnsiSameText(line, ConflictClosing))
      return true;
    Text.remove_prefix(std::min(end + 1, Text.size()));
  }
  return false;
}

int TFrmFileMerge::ReplaceConflictBlocks(std::vector<std::string>& Lines) {
  int blocks = 0;
  std::size_t s = FindLine(Lines, 0, Lines.size(), ConflictOpening, true);
  while (s < Lines.size()) {
    // Only a closing line after the opening one ends the block; without one the rest stays.
    const std::size_t e = FindLine(Lines, s + 1, Lines.size(), ConflictClosing, true);
    if (e >= Lines.size()) break;
    std::size_t m = FindLine(Lines, s + 1, e, ConflictSeparator, false);
    // Without a separator all lines between the two ends count as the first side.
    if (m >= Lines.size()) m = e;
    // `ours` counts the SourceSafe lines. With the opening line at 4, the separator at 7 and the
    // closing line at 9, ours is 2, theirs is 1 and n is 2: six lines give way to two
    // placeholders, and the search goes on at 6. A block with no lines on either side vanishes but
    // is still counted.
    const std::size_t ours = m - s - 1;
    const std::size_t theirs = m < e ? e - m - 1 : 0;
    const std::size_t n = std::max(ours, theirs);
    Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(s),
                Lines.begin() + static_cast<std::ptrdiff_t>(e + 1));
    Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(s), n, ConflictMarkerLine);
    ++blocks;
    // Placeholder lines never match the opening line: the search goes on after them.
    s = FindLine(Lines, s + n, Lines.size(), ConflictOpening, true);
  }
  return blocks;
}

void TFrmFileMerge::MarkConflicts() {
  for (int row = 0; row < BaseRows.Count(); ++row) {
    // The placeholder text is the only trace of a block at this point. It is replaced below, so a
    // second call finds nothing left to mark.
    if (BaseRows.LineText(row).find(ConflictMarkerLine) == std::string_view::npos) continue;
    BaseRows.SetRowText(row, UnresolvedLine);
    BaseRows.SetKind(row, lkConflict);
    // A row past the end of an upper pane has no partner there to mark.
    if (row < LeftRows.Count()) LeftRows.SetKind(row, lkConflict);
    if (row < RightRows.Count()) RightRows.SetKind(row, lkConflict);
  }
  lbBaseFile->Invalidate();
  lbLeftPane->Invalidate();
  lbRightPane->Invalidate();
}

// The kind given here decides whether HasUnresolvedRows still counts the row as open.
void TFrmFileMerge::SetBaseRow(int Row, TDiffLineKind Kind, std::string_view Text) {
  BaseRows.SetRowText(Row, Text);
  BaseRows.SetKind(Row, Kind);
  if (baseSyntax_) baseSyntax_ = std::make_unique<TSyntaxLines>(BaseFileName, BaseRows);
  lbBaseFile->Invalidate();
}

void TFrmFileMerge::TakeLine(TQRVListBox* Pane) {
  const TDiffRows& rows = RowsOf(Pane);
  const int row = Pane->ItemIndex();
  if (row < 0 || row >= rows.Count() || row >= BaseRows.Count()) return;
  // The upper row's kind is tested, not the merged row's. It stays lkConflict after a choice,
  // which lets a later click replace the text again.
  if (rows.Kind(row) != lkConflict) return;
  SetBaseRow(row, lkSame, rows.LineText(row));
}

bool TFrmFileMerge::HasUnresolvedRows() const {
  for (int row = 0; row < BaseRows.Count(); ++row)
    if (BaseRows.Kind(row) == lkConflict) return true;
  return false;
}

// Rows still open are written with the UnresolvedLine text, so a file saved early shows where a
// choice is missing.
void TFrmFileMerge::SaveMerged() {
  std::string text;
  for (int row = 0; row < BaseRows.Count(); ++row) {
    text += BaseRows.LineText(row);
    text += LineBreak;
  }
  if (!win::WriteFileText(BaseFileName, text)) {
    std::string message = "Can not write ";
    message += BaseFileName;
    message += " - ";
    message += win::SysErrorMessage(win::GetLastError());
    throw EQRVException(message);
  }
}

void TFrmFileMerge::FormCloseQuery(bool& CanClose) {
  const char* question = HasUnresolvedRows()
                             ? "Not all conflicts have been resolved. Save the file?"
                             : "Conflicts have been resolved. Save the file?";
  switch (ShowMessageBox(question, vcl::MB_YESNOCANCEL | vcl::MB_ICONQUESTION)) {
    case vcl::IDYES:
      // Saving comes before the result is set: when it throws, mrYes is not reported for a file
      // that was not written.
      SaveMerged();
      SetModalResult(vcl::mrYes);
      break;
    case vcl::IDNO:
      SetModalResult(vcl::mrNo);
      break;
    default:
      // Cancel, like any answer other than yes or no, keeps the window open with the choices made
      // so far.
      CanClose = false;
  }
}

// ---- Panes ----

const TDiffRows& TFrmFileMerge::RowsOf(const TQRVListBox* Pane) const {
  return Pane == lbBaseFile ? BaseRows : TFrmFileDiff::RowsOf(Pane);
}

TSyntaxLines* TFrmFileMerge::SyntaxOf(const TQRVListBox* Pane) const {
  return Pane == lbBaseFile ? baseSyntax_.get() : TFrmFileDiff::SyntaxOf(Pane);
}

void TFrmFileMerge::SelectLine(int Row) {
  TFrmFileDiff::SelectLine(Row);
  // A merged file shorter than the upper panes has no partner for their last rows: row 120 of 100
  // merged rows clears the selection with -1.
  if (lbBaseFile) lbBaseFile->SetItemIndex(Row < BaseRows.Count() ? Row : -1);
}

void TFrmFileMerge::CenterLine(int Row) {
  // Half the visible rows go above the wanted one. A height of 141 and rows of 16 show 8 whole
  // rows, so row 50 puts row 46 on top, while row 2 would give -2 and is held at 0.
  if (lbBaseFile)
    lbBaseFile->SetTopIndex(std::max(0, Row - lbBaseFile->Height() / lbBaseFile->ItemHeight() / 2));
  TFrmFileDiff::CenterLine(Row);
}

void TFrmFileMerge::ViewFile(const std::string&) {}

void TFrmFileMerge::CursorRule(TQRVListBox* Pane, vcl::TShiftState Shift, int X, int Y) {
  // The product of two sets is their intersection: what remains are the buttons and modifier keys
  // now held.
  const vcl::TShiftState held = Shift * vcl::TShiftState{vcl::ssShift, vcl::ssAlt,   vcl::ssCtrl,
                                                         vcl::ssLeft,  vcl::ssRight, vcl::ssMiddle};
  if (!held.Empty()) return;
  const int row = Pane->ItemAtPos({X, Y}, true);
  const TDiffRows& rows = RowsOf(Pane);
  if (row < 0 || row >= rows.Count()) return;
  // A settled row loses the hand in the merged pane but keeps it in the upper panes, where the
  // choice can still be changed.
  vcl::Screen()->SetCursor(rows.Kind(row) == lkConflict ? vcl::crHandPoint : vcl::crDefault);
}

// ---- Placement ----

void TFrmFileMerge::RestorePlacement() {
  TFrmFileDiff::RestorePlacement();
  // The present height is the default, so the pane keeps its 141 pixels until a height has been
  // stored.
  lbBaseFile->SetHeight(WindowSettings->ReadFormInteger(*this, "BaseHeight", lbBaseFile->Height()));
}

void TFrmFileMerge::SavePlacement() {
  WindowSettings->WriteFormInteger(*this, "BaseHeight", lbBaseFile->Height());
  TFrmFileDiff::SavePlacement();
}

}  // namespace qrv
