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
// Syntax.ini simply means no colouring. The runs are computed once, when the object is made; the
// rows must not change afterwards (a pane whose rows change gets a new object).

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
  const std::vector<TSyntaxRun>& Runs(int row) const {
    return lineRuns_[static_cast<std::size_t>(row)];
  }

  // The characters that form symbol runs: ! " $ % & ' ( ) * + , - . / : ; < = > ? [ \ ] ^ ` { | } ~
  static bool IsSymbol(char c);

 private:
  bool LoadType(const std::string& extension);
  static int FindMarker(const std::vector<std::string>& markers, std::string_view text);
  void Tokenize(std::string_view text, std::vector<TSyntaxRun>& runs) const;
  void ClassifyLine(std::string_view text, std::vector<TSyntaxRun>& runs);
  bool IsWord(const std::string& text) const;

  std::unique_ptr<rtl::TMemIniFile> ini_;
  std::vector<std::string> words_;  // upper-cased, sorted
  std::vector<std::string> blockStarts_, blockEnds_, lineRemarks_;
  bool known_ = false;
  std::vector<std::vector<TSyntaxRun>> lineRuns_;
  int openBlock_ = -1;
  vcl::TFont commentFont_, reservedFont_, textFont_;
};

}  // namespace qrv
