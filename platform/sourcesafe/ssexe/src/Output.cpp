/*
 * Collects a command's results in memory until Flush writes them to a file or the console. Error
 * messages go to the error stream at once and are also kept when the file is to hold them, so
 * Flush has to run after the last Line, Block or Error.
 */
#include "Output.h"

#include <cstdio>

#include "win/Errors.h"
#include "win/Files.h"

namespace ssexe {

TOutput::TOutput(const TOptions& options) {
  discard_ = options.Has("O-");
  if (auto both = options.Value("O&")) {
    file_ = *both;
    errorsToFile_ = true;
  }
  // Read last, so the name from -O@ replaces the one from -O&, while errorsToFile_ stays set.
  if (auto results = options.Value("O@")) file_ = *results;
  if (file_ && file_->empty()) throw ECommandError("Missing file name after -O");
}

void TOutput::Line(std::string_view text) {
  text_ += text;
  text_ += '\n';
}

std::string Printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
      shown += '^';
      // Flipping bit 0x40 gives the visible character: 0x0A becomes "J" (^J), 0x7F becomes "?"
      // (^?).
      shown += static_cast<char>(byte ^ 0x40);
    } else {
      shown += c;
    }
  }
  return shown;
}

void TOutput::Block(std::string_view prefix, std::string_view text) {
  std::string line(prefix);
  for (std::size_t start = 0;;) {
    // For "a\r\nb" the first line is the prefix and "a", the next the indent and "b". A text that
    // ends in a line break adds a line with the indent alone.
    std::size_t end = text.find_first_of("\r\n", start);
    line += Printable(text.substr(start, end == std::string_view::npos ? end : end - start));
    Line(line);
    if (end == std::string_view::npos) return;
    // "\r\n" is one line break.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    line = kContinuationIndent;
  }
}

void TOutput::Error(std::string_view message) {
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  if (errorsToFile_) {
    errors_ += message;
    errors_ += '\n';
  }
}

bool TOutput::Flush() {
  if (file_) {
    const std::string& content = discard_ ? errors_ : (text_ += errors_);
    bool written = false;
    try {
      written = win::WriteFileText(*file_, content);
    } catch (const std::exception&) {
      // Gives the message below a reason when the write threw instead of returning false.
      win::SetLastError(win::ERROR_PATH_NOT_FOUND);
    }
    if (!written) {
      const std::string message =
          "Cannot write " + *file_ + ": " + win::SysErrorMessage(win::GetLastError());
      std::fprintf(stderr, "%s\n", message.c_str());
      return false;
    }
    return true;
  }
  if (!discard_) std::fwrite(text_.data(), 1, text_.size(), stdout);
  text_.clear();
  std::fflush(stdout);
  return true;
}

}  // namespace ssexe
