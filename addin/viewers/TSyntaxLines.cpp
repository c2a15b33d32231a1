/*
 * Cuts a row into word, blank and symbol runs, marks comments and reserved words by the markers
 * and word list of Syntax.ini, and paints the result. The constructor loads what the rest reads:
 * markers, sorted words and three fonts. Runs and DrawLine both go through RowSpans, so what is
 * reported and what is painted agree: ClassifyUpTo carries the open block comment down to the row,
 * then ClassifyLine cuts and marks the text from that state. The states are a cache that const
 * methods fill in row order and nothing clears.
 */
#include "addin/viewers/TSyntaxLines.h"

#include <algorithm>

#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegIDE.h"
#include "addin/settings/TRegQRV.h"
#include "rtl/Paths.h"
#include "rtl/StringList.h"
#include "rtl/Strings.h"
#include "win/Drives.h"

namespace qrv {

namespace {

// A marker list: split at single blanks, empty pieces dropped.
std::vector<std::string> SplitMarkers(const std::string& value) {
  std::vector<std::string> markers;
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t blank = value.find(' ', start);
    if (blank == std::string::npos) blank = value.size();
    // Empty pieces must go: an empty marker would be found in every text, and the positions that
    // pair openers with closers count real pieces only. "{ (*" gives "{" at 0 and "(*" at 1.
    if (blank > start) markers.push_back(value.substr(start, blank - start));
    start = blank + 1;
  }
  return markers;
}

}  // namespace

// Digits, "#", "@", "_" and bytes from 0x80 up are not symbols, so Tokenize puts them into word
// runs.
bool TSyntaxLines::IsSymbol(char c) {
  const auto code = static_cast<unsigned char>(c);
  return (code >= 33 && code <= 34) || (code >= 36 && code <= 47) || (code >= 58 && code <= 63) ||
         (code >= 91 && code <= 94) || code == 96 || (code >= 123 && code <= 126);
}

TSyntaxLines::TSyntaxLines(const std::string& fileName, const TDiffRows& rows) : rows_(rows) {
  const std::string folder = QRVRegFactory()->CreateRegQRV()->GetInstallPath();
  try {
    ini_ = std::make_unique<rtl::TMemIniFile>(win::HostPathOf(folder + "\\Syntax.ini"));
  } catch (const rtl::Exception&) {
    ini_ = std::make_unique<rtl::TMemIniFile>();  // unreadable: no colouring, no message
  }
  {
    std::unique_ptr<TRegIDE> ide = QRVRegFactory()->CreateRegIDE();
    ide->GetCommentFont(commentFont_);
    ide->GetReservedWordFont(reservedFont_);
    ide->GetIdentifierFont(textFont_);
  }
  known_ = LoadType(rtl::ExtractFileExt(fileName));
}

TSyntaxLines::~TSyntaxLines() = default;

bool TSyntaxLines::LoadType(const std::string& extension) {
  const std::string type = ini_->ReadString("types", extension, "");
  if (type.empty()) return false;
  rtl::TStringList keys;
  ini_->ReadSection(type + "Words", keys);
  for (int i = 0; i < keys.Count(); ++i) words_.push_back(rtl::AnsiUpperCase(keys.Get(i)));
  // IsWord uses a binary search, so the sort has to follow the upper-casing, which can change the
  // order.
  std::sort(words_.begin(), words_.end());
  for (const std::string& word : words_) longestWord_ = std::max(longestWord_, word.size());
  lineRemarks_ = SplitMarkers(ini_->ReadString(type, "LineRemark", ""));
  blockStarts_ = SplitMarkers(ini_->ReadString(type, "BlockRemS", ""));
  blockEnds_ = SplitMarkers(ini_->ReadString(type, "BlockRemE", ""));
  // More markers than a row's state can name would not fit; such a file is not a syntax file.
  if (blockStarts_.size() > 1000) blockStarts_.resize(1000);
  return true;
}

// The lowest position in the list wins, not the earliest place in the text: with the markers "{
// (*" the text "(*{" gives 0.
int TSyntaxLines::FindMarker(const std::vector<std::string>& markers, std::string_view text) {
  for (std::size_t i = 0; i < markers.size(); ++i)
    if (text.find(markers[i]) != std::string_view::npos) return static_cast<int>(i);
  return -1;
}

bool TSyntaxLines::IsWord(std::string_view text) const {
  // Without any words longestWord_ is 0, and every text is turned away before a copy is made.
  if (text.empty() || text.size() > longestWord_) return false;
  // Plain letters are upper-cased here; other text through the runtime's rules.
  std::string upper(text);
  for (char& c : upper) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      // Starts again from the whole text and must leave the loop at once, because the assignment
      // may move the characters the loop is walking over.
      upper = rtl::AnsiUpperCase(text);
      break;
    }
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return std::binary_search(words_.begin(), words_.end(), upper);
}

void TSyntaxLines::Tokenize(std::string_view text, std::vector<TSpan>& runs) const {
  runs.clear();
  TSpan current;
  auto emit = [&](std::uint32_t at, TRunKind next) {
    // The first run starts out as an empty word, so this test keeps a row that begins with a blank
    // or symbol from getting an empty run in front.
    if (current.Length > 0) runs.push_back(current);
    current = TSpan{at, 0, next};
  };
  for (std::uint32_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ') {
      if (current.Kind != rkBlank) emit(i, rkBlank);
    } else if (IsSymbol(c)) {
      // A symbol run is cut right after it has come to hold a block-comment marker.
      const std::string_view sofar = text.substr(current.Start, current.Length);
      // In "{}" the "}" finds "{" already held and starts its own run, so ClassifyLine can open
      // the comment at one run and close it at the next.
      if (current.Kind != rkSymbol || FindMarker(blockStarts_, sofar) != -1 ||
          FindMarker(blockEnds_, sofar) != -1)
        emit(i, rkSymbol);
    } else if (current.Kind != rkWord) {
      emit(i, rkWord);
    }
    ++current.Length;
  }
  if (current.Length > 0) runs.push_back(current);
}

void TSyntaxLines::ClassifyLine(std::string_view text, std::vector<TSpan>& runs,
                                int& OpenBlock) const {
  Tokenize(text, runs);
  bool lineComment = false;
  for (TSpan& run : runs) {
    std::string_view trimmed = text.substr(run.Start, run.Length);
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
    if (OpenBlock != -1) {
      // Read before Kind is overwritten, since only a symbol run may close the block.
      const bool symbol = run.Kind == rkSymbol;
      run.Kind = rkComment;
      // The positions must agree: with "{ (*" and "} *)" a block opened by "(*" is 1, so a "}"
      // inside it gives 0 and leaves it open.
      if (symbol && FindMarker(blockEnds_, trimmed) == OpenBlock) OpenBlock = -1;
      continue;
    }
    if (lineComment) {
      run.Kind = rkComment;
      continue;
    }
    if (IsWord(trimmed)) run.Kind = rkReserved;
    OpenBlock = FindMarker(blockStarts_, trimmed);
    if (OpenBlock != -1) run.Kind = rkComment;
    if (FindMarker(lineRemarks_, trimmed) != -1) {
      run.Kind = rkComment;
      lineComment = true;
    }
  }
}

void TSyntaxLines::ClassifyUpTo(int row) const {
  if (static_cast<std::size_t>(row) < openAtStart_.size()) return;
  if (openAtStart_.empty()) openAtStart_.reserve(static_cast<std::size_t>(rows_.Count()));
  std::vector<TSpan> runs;
  for (int next = static_cast<int>(openAtStart_.size()); next <= row; ++next) {
    // Stored before the row is classified, as the entry is the state at its start: the rows "{ a",
    // "b }", "c" give -1, 0, -1. The limit of 1000 openers keeps the value within 16 bits.
    openAtStart_.push_back(static_cast<std::int16_t>(openBlock_));
    if (rows_.IsFiller(next)) continue;  // fillers keep the state
    // A row holding none of the markers that could change the state keeps it without being cut
    // into runs (a marker is only ever found inside a run, so it must occur in the text).
    const std::string_view text = rows_.LineText(next);
    if (FindMarker(openBlock_ == -1 ? blockStarts_ : blockEnds_, text) == -1) continue;
    ClassifyLine(text, runs, openBlock_);
  }
}

void TSyntaxLines::RowSpans(int row, std::vector<TSpan>& runs) const {
  runs.clear();
  if (rows_.IsFiller(row)) return;
  const std::string_view text = rows_.LineText(row);
  if (!known_) {
    if (!text.empty()) runs.push_back({0, static_cast<std::uint32_t>(text.size()), rkWord});
    return;
  }
  ClassifyUpTo(row);
  // A copy, because ClassifyLine moves it on to the row's end while openBlock_ must go on
  // belonging to the last row classified.
  int openBlock = openAtStart_[static_cast<std::size_t>(row)];
  ClassifyLine(text, runs, openBlock);
}

std::vector<TSyntaxRun> TSyntaxLines::Runs(int row) const {
  std::vector<TSpan> spans;
  RowSpans(row, spans);
  std::vector<TSyntaxRun> runs;
  const std::string_view text = rows_.LineText(row);
  for (const TSpan& span : spans)
    runs.push_back({std::string(text.substr(span.Start, span.Length)), span.Kind});
  return runs;
}

void TSyntaxLines::DrawLine(vcl::TCanvas& canvas, vcl::TRect rect, int row) {
  std::vector<TSpan> spans;
  RowSpans(row, spans);
  const std::string_view text = rows_.LineText(row);
  for (const TSpan& span : spans) {
    const std::string run(text.substr(span.Start, span.Length));
    vcl::TFont saved;
    saved.Assign(canvas.Font());
    const vcl::TColor brush = canvas.Brush()->Color();
    const vcl::TFont& style = span.Kind == rkComment    ? commentFont_
                              : span.Kind == rkReserved ? reservedFont_
                                                        : textFont_;
    // Only style and colour are taken over; typeface and size stay those of the pane.
    canvas.Font()->SetStyle(style.Style());
    canvas.Font()->SetColor(style.Color());
    canvas.Brush()->SetStyle(vcl::bsClear);
    canvas.TextRect(rect, rect.Left, rect.Top, run);
    // Measured before the font is put back, because a bold run can be wider than a plain one.
    rect.Left += canvas.TextWidth(run);
    canvas.Font()->Assign(&saved);
    canvas.Brush()->SetStyle(vcl::bsSolid);
    canvas.Brush()->SetColor(brush);
    if (rect.Left >= rect.Right) break;
  }
}

}  // namespace qrv
