#pragma once
// Points this process at an environment prefix for a while: the prefix (QRV_PREFIX) and the
// process's current folder are set on construction and given back on destruction.

#include <filesystem>
#include <optional>
#include <string>

namespace winenv {

class TPrefixScope {
 public:
  explicit TPrefixScope(const std::filesystem::path& prefix);
  ~TPrefixScope();
  TPrefixScope(const TPrefixScope&) = delete;
  TPrefixScope& operator=(const TPrefixScope&) = delete;

 private:
  std::optional<std::string> savedPrefix_;  // nullopt: QRV_PREFIX was not set
  std::string savedCurrentDir_;
};

}  // namespace winenv
