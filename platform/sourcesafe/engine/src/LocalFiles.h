#pragma once
// Local files as the engine writes them: the content goes to a temporary file beside the target
// (unnamed where the file system allows), gets its attributes and time, and is then named or
// renamed into place, so a crash never leaves a half-written file behind.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "sourcesafe/Engine.h"

namespace sourcesafe {

// The content of a file; nullopt when it does not exist. Other failures raise kLocalFileError.
std::optional<std::string> ReadLocalFile(const std::filesystem::path& file);
// Exists and the owner may write it (the read-only attribute is clear).
bool IsLocalFileWritable(const std::filesystem::path& file);
std::optional<TDateTime> LocalFileTime(const std::filesystem::path& file);
void SetLocalFileReadOnly(const std::filesystem::path& file, bool readOnly);
void RemoveLocalFile(const std::filesystem::path& file);

// A file written under a temporary name, waiting to be renamed over its target. Removed again
// unless Commit() ran.
class TPreparedFile {
 public:
  // mode: the file's permission bits, whatever the umask; by default the owner's read-only
  // attribute on a file others may read.
  TPreparedFile(const std::filesystem::path& target, const std::string& content, bool readOnly,
                std::optional<TDateTime> time, std::optional<unsigned> mode = std::nullopt);
  ~TPreparedFile();
  TPreparedFile(const TPreparedFile&) = delete;
  TPreparedFile& operator=(const TPreparedFile&) = delete;
  void Commit();

 private:
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temp_;  // the named temporary file, when there is one
  int unnamed_ = -1;            // the unnamed file's descriptor, while it waits for its name
  bool committed_ = false;
};

}  // namespace sourcesafe
