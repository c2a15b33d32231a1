#pragma once
// Where SS.EXE's output goes: the console, or with -O@file (results) and -O&file (results and
// error messages) a file that is replaced when the command ends; -O- discards the results. The
// text is collected first, so a large difference listing is written in one go.

#include <optional>
#include <string>
#include <string_view>

#include "CommandLine.h"

namespace ssexe {

class TOutput {
 public:
  // Takes the -O options; the command line has been checked already.
  explicit TOutput(const TOptions& options);

  void Line(std::string_view text);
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
