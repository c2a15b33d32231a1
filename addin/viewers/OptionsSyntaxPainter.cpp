#include "addin/viewers/OptionsSyntaxPainter.h"

#include <memory>
#include <string>

#include "addin/viewers/TDiffRows.h"
#include "addin/viewers/TSyntaxLines.h"

namespace qrv {

namespace {

// The rows must outlive the highlighter that reads them: both live and go together.
struct TExampleSyntax {
  TExampleSyntax() : syntax(TFrmOptions::ExampleFileName, Rows()) {}
  const TDiffRows& Rows() {
    std::string text;
    for (const std::string& line : TFrmOptions::ExampleLines()) {
      text += line.substr(5);
      text += "\r\n";
    }
    rows.LoadText(std::move(text));
    return rows;
  }
  TDiffRows rows;
  TSyntaxLines syntax;
};

}  // namespace

TFrmOptions::TSyntaxPainter MakeOptionsSyntaxPainter() {
  auto example = std::make_shared<TExampleSyntax>();
  return [example](vcl::TCanvas& Canvas, const vcl::TRect& Rect, int Line) {
    // Where the dialog draws the plain text.
    example->syntax.DrawLine(Canvas, {Rect.Left, Rect.Top + 2, Rect.Right, Rect.Bottom}, Line);
  };
}

}  // namespace qrv
