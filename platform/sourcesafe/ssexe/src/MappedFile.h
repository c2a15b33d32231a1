#pragma once
// A local file's whole content, mapped into memory instead of copied: large differences read two
// files of tens of megabytes, and mapping spares both the copy and clearing a buffer for it.

#include <filesystem>
#include <string>
#include <string_view>

namespace ssexe {

class TMappedFile {
 public:
  // Raises ECommandError ("Cannot read <name>: <reason>") when the file cannot be read; name is
  // the path as the user gave it.
  TMappedFile(const std::filesystem::path& hostPath, const std::string& name);
  ~TMappedFile();
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;

  std::string_view Text() const { return {data_, size_}; }

 private:
  const char* data_ = "";
  std::size_t size_ = 0;
  void* mapping_ = nullptr;
  std::string copy_;  // for files that cannot be mapped (pipes, special files)
};

}  // namespace ssexe
