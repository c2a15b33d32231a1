#pragma once
// The content of one registry hive in memory, and its REGEDIT4 text form (the format is described
// at the top of RegistryHive.cpp). TRegistry is the access class programs use; this is the model
// below it, public for tools that lay out hives and for the fuzz target of the parser.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace win {

struct RegValue {
  std::string name;        // as created; "" is the default value
  std::uint32_t type = 0;  // REG_SZ, REG_DWORD, ... (win/Registry.h)
  std::string data;        // REG_SZ/REG_EXPAND_SZ: the text without a terminator; REG_DWORD: 4
                           // bytes little-endian; others: the raw bytes
};

// Key and value names compare by this form: upper case, for non-ASCII letters too.
std::string FoldRegistryName(std::string_view name);

class RegKey {
 public:
  explicit RegKey(std::string name) : name_(std::move(name)) {}
  RegKey(RegKey&&) noexcept = default;
  RegKey& operator=(RegKey&&) noexcept = default;

  const std::string& Name() const { return name_; }

  RegKey* FindSubKey(std::string_view name);
  const RegKey* FindSubKey(std::string_view name) const;
  // The existing sub-key of that name, or a new one.
  RegKey& CreateSubKey(std::string_view name);
  bool DeleteSubKey(std::string_view name);
  bool HasSubKeys() const { return !subKeys_.empty(); }
  // Alphabetical without regard to case.
  std::vector<std::string> SubKeyNames() const;
  template <typename F>
  void ForEachSubKey(F&& f) const {
    for (const auto& [folded, key] : subKeys_) f(*key);
  }

  const RegValue* FindValue(std::string_view name) const;
  // Replaces the value's type and data; a new value keeps the name's case as given.
  void SetValue(std::string_view name, std::uint32_t type, std::string data);
  bool DeleteValue(std::string_view name);
  // In creation order.
  const std::vector<RegValue>& Values() const { return values_; }

 private:
  std::string name_;
  std::map<std::string, std::unique_ptr<RegKey>> subKeys_;  // by folded name
  std::vector<RegValue> values_;
  std::unordered_map<std::string, std::size_t> valueIndex_;  // folded name -> index in values_
};

class RegistryHive {
 public:
  // rootName is the name the file uses for the hive's root: "HKEY_CURRENT_USER".
  explicit RegistryHive(std::string rootName) : root_(std::move(rootName)) {}

  // Raises EHiveFormatError naming sourceName and the line when the text is not a complete hive.
  static RegistryHive Parse(std::string_view text, const std::string& rootName,
                            const std::string& sourceName);
  std::string Serialize() const;

  const std::string& RootName() const { return root_.Name(); }
  RegKey& Root() { return root_; }
  const RegKey& Root() const { return root_; }

  // Keys by "\"-separated path from the root; empty segments are ignored ("a\\b\" is "a\b").
  RegKey* FindKey(std::string_view path);
  const RegKey* FindKey(std::string_view path) const;
  RegKey& CreateKey(std::string_view path);
  // Deletes the key with its sub-keys; the root itself cannot be deleted.
  bool DeleteKey(std::string_view path);

 private:
  RegKey root_;
};

// The segments of a key path, without empty ones.
std::vector<std::string_view> SplitKeyPath(std::string_view path);

// What a hive file can hold: key names without "\" and control characters, value names without
// control characters other than tab.
bool IsValidKeyName(std::string_view name);
bool IsValidValueName(std::string_view name);

}  // namespace win
