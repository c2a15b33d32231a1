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
    if (blank > start) markers.push_back(value.substr(start, blank - start));
    start = blank + 1;
  }
  return markers;
}

}  // namespace

bool TSyntaxLines::IsSymbol(char c) {
  const auto code = static_cast<unsigned char>(c);
  return (code >= 33 && code <= 34) || (code >= 36 && code <= 47) || (code >= 58 && code <= 63) ||
         (code >= 91 && code <= 94) || code == 96 || (code >= 123 && code <= 126);
}

TSyntaxLines::TSyntaxLines(const std::string& fileName, const TDiffRows& rows) {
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
  lineRuns_.resize(static_cast<std::size_t>(rows.Count()));
  for (int row = 0; row < rows.Count(); ++row) {
    std::vector<TSyntaxRun>& runs = lineRuns_[static_cast<std::size_t>(row)];
    if (rows.IsFiller(row)) continue;  // no runs; an open block stays open
    const std::string_view text = rows.LineText(row);
    if (known_)
      ClassifyLine(text, runs);
    else if (!text.empty())
      runs.push_back({std::string(text), rkWord});
  }
}

TSyntaxLines::~TSyntaxLines() = default;

bool TSyntaxLines::LoadType(const std::string& extension) {
  const std::string type = ini_->ReadString("types", extension, "");
  if (type.empty()) return false;
  rtl::TStringList keys;
  ini_->ReadSection(type + "Words", keys);
  for (int i = 0; i < keys.Count(); ++i) words_.push_back(rtl::AnsiUpperCase(keys.Get(i)));
  std::sort(words_.begin(), words_.end());
  lineRemarks_ = SplitMarkers(ini_->ReadString(type, "LineRemark", ""));
  blockStarts_ = SplitMarkers(ini_->ReadString(type, "BlockRemS", ""));
  blockEnds_ = SplitMarkers(ini_->ReadString(type, "BlockRemE", ""));
  return true;
}

int TSyntaxLines::FindMarker(const std::vector<std::string>& markers, std::string_view text) {
  for (std::size_t i = 0; i < markers.size(); ++i)
    if (text.find(markers[i]) != std::string_view::npos) return static_cast<int>(i);
  return -1;
}

bool TSyntaxLines::IsWord(const std::string& text) const {
  return std::binary_search(words_.begin(), words_.end(), rtl::AnsiUpperCase(text));
}

void TSyntaxLines::Tokenize(std::string_view text, std::vector<TSyntaxRun>& runs) const {
  TSyntaxRun current;
  auto emit = [&](TRunKind next) {
    if (!current.Text.empty()) runs.push_back(current);
    current = TSyntaxRun{{}, next};
  };
  for (char c : text) {
    if (c == ' ') {
      if (current.Kind != rkBlank) emit(rkBlank);
    } else if (IsSymbol(c)) {
      // A symbol run is cut right after it has come to hold a block-comment marker.
      if (current.Kind != rkSymbol || FindMarker(blockStarts_, current.Text) != -1 ||
          FindMarker(blockEnds_, current.Text) != -1)
        emit(rkSymbol);
    } else if (current.Kind != rkWord) {
      emit(rkWord);
    }
    current.Text += c;
  }
  if (!current.Text.empty()) runs.push_back(current);
}

void TSyntaxLines::ClassifyLine(std::string_view text, std::vector<TSyntaxRun>& runs) {
  Tokenize(text, runs);
  bool lineComment = false;
  for (TSyntaxRun& run : runs) {
    const std::string trimmed = rtl::Trim(run.Text);
    if (openBlock_ != -1) {
      const bool symbol = run.Kind == rkSymbol;
      run.Kind = rkComment;
      if (symbol && FindMarker(blockEnds_, trimmed) == openBlock_) openBlock_ = -1;
      continue;
    }
    if (lineComment) {
      run.Kind = rkComment;
      continue;
    }
    if (IsWord(trimmed)) run.Kind = rkReserved;
    openBlock_ = FindMarker(blockStarts_, trimmed);
    if (openBlock_ != -1) run.Kind = rkComment;
    if (FindMarker(lineRemarks_, trimmed) != -1) {
      run.Kind = rkComment;
      lineComment = true;
    }
  }
}

void TSyntaxLines::DrawLine(vcl::TCanvas& canvas, vcl::TRect rect, int row) {
  for (const TSyntaxRun& run : lineRuns_[static_cast<std::size_t>(row)]) {
    vcl::TFont saved;
    saved.Assign(canvas.Font());
    const vcl::TColor brush = canvas.Brush()->Color();
    const vcl::TFont& style = run.Kind == rkComment    ? commentFont_
                              : run.Kind == rkReserved ? reservedFont_
                                                       : textFont_;
    canvas.Font()->SetStyle(style.Style());
    canvas.Font()->SetColor(style.Color());
    canvas.Brush()->SetStyle(vcl::bsClear);
    canvas.TextRect(rect, rect.Left, rect.Top, run.Text);
    rect.Left += canvas.TextWidth(run.Text);
    canvas.Font()->Assign(&saved);
    canvas.Brush()->SetStyle(vcl::bsSolid);
    canvas.Brush()->SetColor(brush);
    if (rect.Left >= rect.Right) break;
  }
}

}  // namespace qrv
