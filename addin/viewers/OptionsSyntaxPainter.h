#pragma once
// The options dialog's example rows in syntax colours: the dialog sits below the highlighter, so
// the form factory hands it this painter when it makes the dialog.

#include "addin/sourcesafe/TFrmOptions.h"

namespace qrv {

// A painter over the dialog's example lines, highlighted as a file named
// TFrmOptions::ExampleFileName; it keeps its highlighter for as long as it is kept.
TFrmOptions::TSyntaxPainter MakeOptionsSyntaxPainter();

}  // namespace qrv
