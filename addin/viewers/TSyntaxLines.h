#pragma once
// Syntax colouring of one pane of a difference window: every row's text split into runs (words,
// blanks, symbols), each run marked as comment, reserved word or other text, and painted on demand
// in the IDE editor's colours and styles for those three. What counts as comment or reserved word
// for a kind of file comes from "Syntax.ini" in the add-in's installation folder:
//
//   [types]       .pas=Pascal              extension with its dot -> type name
//   [Pascal]      LineRemark=//            markers separated by blanks
//                 BlockRemS={ (*           block comment openers ...
//                 BlockRemE=} *)           ... and their closers, at the same positions
//   [PascalWords] begin=                   the reserved words (keys; values unused)
//
// A file whose extension the file does not list is drawn in the ordinary-text style. A missing
// Syntax.ini simply means no colouring. The block comment open at the start of a row depends on
// every row above it: the rows are classified in order, once, as far down as a row has been asked
// for (the first painted rows cost only the rows above them; the bottom row the whole pass). The
// runs of a row are cut again from its text when it is painted, so a pane of a million rows keeps
// two bytes a row, not its runs. The rows must outlive the object and not change (a pane whose
// rows change gets a new one).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "addin/viewers/TDiffRows.h"
#include "rtl/IniFile.h"
#include "vcl/Graphics.h"

namespace qrv {

enum TRunKind { rkWord = 0, rkComment = 1, rkBlank = 2, rkSymbol = 3, rkReserved = 4 };

struct TSyntaxRun {
  std::string Text;
  TRunKind Kind = rkWord;
  bool operator==(const TSyntaxRun&) const = default;
};

class TSyntaxLines {
 public:
  // fileName supplies the extension only.
  TSyntaxLines(const std::string& fileName, const TDiffRows& rows);
  ~TSyntaxLines();

  // Paints the row's runs into the rectangle from its left edge, each after the previous one. The
  // caller has filled the rectangle with the row's background and set the pane's font.
  void DrawLine(vcl::TCanvas& canvas, vcl::TRect rect, int row);

  bool Known() const { return known_; }
  // The row's runs with their kinds.
  std::vector<TSyntaxRun> Runs(int row) const;

  // The characters that form symbol runs: ! " $ % & ' ( ) * + , - . / : ; < = > ? [ \ ] ^ ` { | } ~
  static bool IsSymbol(char c);

 private:
  // A run as a piece of its row's text.
  struct TSpan {
    std::uint32_t Start = 0;
    std::uint32_t Length = 0;
    TRunKind Kind = rkWord;
  };
  bool LoadType(const std::string& extension);
  static int FindMarker(const std::vector<std::string>& markers, std::string_view text);
  void Tokenize(std::string_view text, std::vector<TSpan>& runs) const;
  // Tokenizes and classifies the row's text; OpenBlock goes from the row's start to its end.
  void ClassifyLine(std::string_view text, std::vector<TSpan>& runs, int& OpenBlock) const;
  // Classifies the rows not yet classified down to row.
  void ClassifyUpTo(int row) const;
  // The row's runs: the whole text as one word without a known type.
  void RowSpans(int row, std::vector<TSpan>& runs) const;
  bool IsWord(std::string_view text) const;

  const TDiffRows& rows_;
  std::unique_ptr<rtl::TMemIniFile> ini_;
  std::vector<std::string> words_;  // upper-cased, sorted
  std::size_t longestWord_ = 0;
  std::vector<std::string> blockStarts_, blockEnds_, lineRemarks_;
  bool known_ = false;
  // The block comment open at the start of each row classified so far (-1: none), and the one open
  // after the last of them.
  mutable std::vector<std::int16_t> openAtStart_;
  mutable int openBlock_ = -1;
  vcl::TFont commentFont_, reservedFont_, textFont_;
};

}  // namespace qrv
