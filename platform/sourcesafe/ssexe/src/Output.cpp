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
  if (auto results = options.Value("O@")) file_ = *results;
  if (file_ && file_->empty()) throw ECommandError("Missing file name after -O");
}

void TOutput::Line(std::string_view text) {
  text_ += text;
  text_ += '\n';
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
