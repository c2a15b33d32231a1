#pragma once
// Where SS.EXE's output goes: the console, or with -O@file (results) and -O&file (results and
// error messages) a file that is replaced when the command ends; -O- discards the results. The
// text is collected first, so a large difference listing is written in one go.

#include <optional>
#include <string>
#include <string_view>

#include "CommandLine.h"

namespace ssexe {

// User text for one line of a listing (a name, a path): control characters other than the tab,
// line breaks included, show as ^X.
std::string Printable(std::string_view text);

// How far Block indents the further lines of a text.
constexpr std::string_view kContinuationIndent = "    ";

class TOutput {
 public:
  // Takes the -O options; the command line has been checked already.
  explicit TOutput(const TOptions& options);

  void Line(std::string_view text);
  // The prefix and text that may run over several lines (a comment): each further line of it is
  // indented and control characters show as ^X, so no user text can pass for a line of the
  // listing itself.
  void Block(std::string_view prefix, std::string_view text);
  // The collected results, for writers that append in bulk.
  std::string& Text() { return text_; }
  // A failure's message: to the error stream, and into the -O& file.
  void Error(std::string_view message);
  // Writes the collected text to its destination. False (with a message on the error stream)
  // when the output file cannot be written.
  bool Flush();

 private:
  std::string text_;
  std::string errors_;               // the messages that go into the -O& file
  std::optional<std::string> file_;  // Windows path
  bool errorsToFile_ = false;
  bool discard_ = false;
};

}  // namespace ssexe
