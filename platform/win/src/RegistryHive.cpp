// Hive files: REGEDIT4 text, as the original platform's registry editor exports it, with these
// rules (the reader accepts exactly what the writer produces, plus comments and blank lines):
//
//   REGEDIT4                               first line (a UTF-8 byte order mark before it is
//   skipped)
//
//   [HKEY_CURRENT_USER]                    one section per key, full path from the hive's root;
//   [HKEY_CURRENT_USER\Software\Brantmoor] every key is listed, empty ones too, parents before
//   @="default value"                      children, sub-keys in alphabetical order (ignoring case)
//   "Name"="text"                          REG_SZ; "\" and '"' are escaped as \\ and \"
//   "Count"=dword:0000000a                 REG_DWORD, 8 hex digits
//   "Blob"=hex:01,02,ff                    REG_BINARY
//   "Path"=hex(2):25,57,49,4e,00           REG_EXPAND_SZ: the text's bytes and a terminating 00
//   "List"=hex(1):61,0d,0a,62,00           REG_SZ holding control characters (line breaks): the
//                                          text's bytes and a terminating 00, so that every line
//                                          of the file stays one line and registry editors still
//                                          read the value as a string
//   "Other"=hex(7):...                     any other type, by its number in hex
//   "Long"=hex:00,01,02,...,\              long byte lists continue on the next line after ",\"
//     19,1a
//
//   ; End of hive                          the last line: a hive without it was cut short
//
// Text is UTF-8 (the original format uses the ANSI code page); lines end with CR LF, and the reader
// also takes LF alone. Lines starting with ";" are comments. Key names cannot hold "\" or control
// characters, value names cannot hold control characters other than tab. A section repeated later
// in the file adds to the same key; a value repeated in a key replaces the earlier one.

#include "win/RegistryHive.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "rtl/Strings.h"
#include "win/Registry.h"

namespace win {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kTrailer = "; End of hive";
constexpr std::string_view kEol = "\r\n";
constexpr std::size_t kHexBytesPerLine = 25;

bool HasControlCharacter(std::string_view text, bool allowTab) {
  return std::any_of(text.begin(), text.end(), [&](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && !(allowTab && c == '\t');
  });
}

}  // namespace

// Windows compares registry names by their upper-case form.
std::string FoldRegistryName(std::string_view name) {
  // Nearly every name is ASCII, which needs no decoding; the result is the same.
  if (std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; }))
    return rtl::UpperCase(name);
  return rtl::AnsiUpperCase(name);
}

std::vector<std::string_view> SplitKeyPath(std::string_view path) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) segments.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

bool IsValidKeyName(std::string_view name) {
  return !name.empty() && name.find('\\') == std::string_view::npos &&
         !HasControlCharacter(name, false);
}

bool IsValidValueName(std::string_view name) { return !HasControlCharacter(name, true); }

// ---- RegKey ----

RegKey* RegKey::FindSubKey(std::string_view name) {
  auto it = subKeys_.find(FoldRegistryName(name));
  return it == subKeys_.end() ? nullptr : it->second.get();
}

const RegKey* RegKey::FindSubKey(std::string_view name) const {
  return const_cast<RegKey*>(this)->FindSubKey(name);
}

RegKey& RegKey::CreateSubKey(std::string_view name) {
  auto [it, inserted] = subKeys_.try_emplace(FoldRegistryName(name));
  if (inserted) it->second = std::make_unique<RegKey>(std::string(name));
  return *it->second;
}

bool RegKey::DeleteSubKey(std::string_view name) {
  return subKeys_.erase(FoldRegistryName(name)) > 0;
}

std::vector<std::string> RegKey::SubKeyNames() const {
  std::vector<std::string> names;
  names.reserve(subKeys_.size());
  for (const auto& [folded, key] : subKeys_) names.push_back(key->Name());
  return names;
}

const RegValue* RegKey::FindValue(std::string_view name) const {
  auto it = valueIndex_.find(FoldRegistryName(name));
  return it == valueIndex_.end() ? nullptr : &values_[it->second];
}

void RegKey::SetValue(std::string_view name, std::uint32_t type, std::string data) {
  auto [it, inserted] = valueIndex_.try_emplace(FoldRegistryName(name), values_.size());
  if (inserted) {
    values_.push_back(RegValue{std::string(name), type, std::move(data)});
  } else {
    values_[it->second].type = type;
    values_[it->second].data = std::move(data);
  }
}

bool RegKey::DeleteValue(std::string_view name) {
  auto it = valueIndex_.find(FoldRegistryName(name));
  if (it == valueIndex_.end()) return false;
  const std::size_t index = it->second;
  valueIndex_.erase(it);
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(index));
  for (auto& [folded, position] : valueIndex_)
    if (position > index) --position;
  return true;
}

// ---- RegistryHive: keys by path ----

RegKey* RegistryHive::FindKey(std::string_view path) {
  RegKey* key = &root_;
  for (std::size_t start = 0; key && start < path.size();) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) key = key->FindSubKey(path.substr(start, end - start));
    start = end + 1;
  }
  return key;
}

const RegKey* RegistryHive::FindKey(std::string_view path) const {
  return const_cast<RegistryHive*>(this)->FindKey(path);
}

RegKey& RegistryHive::CreateKey(std::string_view path) {
  RegKey* key = &root_;
  for (std::string_view segment : SplitKeyPath(path)) key = &key->CreateSubKey(segment);
  return *key;
}

bool RegistryHive::DeleteKey(std::string_view path) {
  std::vector<std::string_view> segments = SplitKeyPath(path);
  if (segments.empty()) return false;
  RegKey* parent = &root_;
  for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
    parent = parent->FindSubKey(segments[i]);
    if (!parent) return false;
  }
  return parent->DeleteSubKey(segments.back());
}

// ---- Writing ----

namespace {

void AppendQuoted(std::string_view text, std::string& out) {
  out += '"';
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

void AppendHexBytes(std::string_view bytes, std::string& out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
    if (i + 1 == bytes.size()) break;
    out += ',';
    if ((i + 1) % kHexBytesPerLine == 0) {
      out += '\\';
      out += kEol;
      out += "  ";
    }
  }
}

void AppendValue(const RegValue& value, std::string& out) {
  if (value.name.empty())
    out += '@';
  else
    AppendQuoted(value.name, out);
  out += '=';
  if (value.type == REG_SZ && !HasControlCharacter(value.data, true)) {
    AppendQuoted(value.data, out);
  } else if (value.type == REG_DWORD && value.data.size() == 4) {
    std::uint32_t number = 0;
    for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(value.data[i]);
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", number);
    out += "dword:";
    out += digits;
  } else if (value.type == REG_BINARY) {
    out += "hex:";
    AppendHexBytes(value.data, out);
  } else {
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    out += prefix;
    if (value.type == REG_SZ || value.type == REG_EXPAND_SZ) {
      std::string terminated = value.data;
      terminated += '\0';
      AppendHexBytes(terminated, out);
    } else {
      AppendHexBytes(value.data, out);
    }
  }
  out += kEol;
}

void AppendKey(const RegKey& key, const std::string& path, std::string& out) {
  out += kEol;
  out += '[';
  out += path;
  out += ']';
  out += kEol;
  for (const RegValue& value : key.Values()) AppendValue(value, out);
  key.ForEachSubKey([&](const RegKey& sub) { AppendKey(sub, path + '\\' + sub.Name(), out); });
}

}  // namespace

std::string RegistryHive::Serialize() const {
  std::string out;
  out += kHeader;
  out += kEol;
  AppendKey(root_, root_.Name(), out);
  out += kEol;
  out += kTrailer;
  out += kEol;
  return out;
}

// ---- Reading ----

namespace {

class HiveParser {
 public:
  HiveParser(std::string_view text, const std::string& sourceName, RegistryHive& hive)
      : text_(text), source_(sourceName), hive_(hive) {}

  void Run() {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    if (!NextLine()) {
      lineNumber_ = 1;
      Fail("the file is empty");
    }
    if (TrimRight(line_) != kHeader) Fail("the file does not begin with REGEDIT4");
    bool ended = false;
    while (NextLine()) {
      const std::string_view line = TrimRight(line_);
      if (TrimLeft(line).empty()) continue;
      if (ended) Fail("text after the \"; End of hive\" line");
      if (line == kTrailer) {
        ended = true;
      } else if (line.front() == ';') {
        continue;
      } else if (line.front() == '[') {
        ParseSection(line);
      } else if (line.front() == '"' || line.front() == '@') {
        ParseValue(line);
      } else {
        Fail("a line that is neither a key nor a value");
      }
    }
    if (!ended) Fail("the hive ends early (its last line is not \"; End of hive\")");
  }

 private:
  [[noreturn]] void Fail(const std::string& reason) const {
    throw EHiveFormatError(source_, lineNumber_, reason);
  }

  // Moves to the next line; false at the end of the text.
  bool NextLine() {
    if (position_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) end = text_.size();
    line_ = text_.substr(position_, end - position_);
    if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
    position_ = end + 1;
    ++lineNumber_;
    return true;
  }

  static std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
  }
  static std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
  }

  void ParseSection(std::string_view line) {
    if (line.size() < 2 || line.back() != ']') Fail("a key line without its closing \"]\"");
    std::string_view path = line.substr(1, line.size() - 2);
    if (!path.empty() && path.front() == '-') Fail("a key deletion, which a hive cannot hold");
    const std::string& rootName = hive_.RootName();
    if (path.size() < rootName.size() ||
        FoldRegistryName(path.substr(0, rootName.size())) != FoldRegistryName(rootName) ||
        (path.size() > rootName.size() && path[rootName.size()] != '\\'))
      Fail("a key outside " + rootName);
    path.remove_prefix(rootName.size());
    if (!path.empty()) path.remove_prefix(1);
    RegKey* key = &hive_.Root();
    if (!path.empty()) {
      std::size_t start = 0;
      while (true) {
        const std::size_t end = std::min(path.find('\\', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (!IsValidKeyName(segment)) Fail("an empty or invalid key name");
        key = &key->CreateSubKey(segment);
        if (end == path.size()) break;
        start = end + 1;
      }
    }
    key_ = key;
  }

  // Reads a quoted string at rest[0]; leaves rest after the closing quote.
  std::string ParseQuoted(std::string_view& rest) {
    std::string text;
    std::size_t i = 1;
    while (true) {
      const std::size_t special = rest.find_first_of("\\\"", i);
      if (special == std::string_view::npos) Fail("a string without its closing quote");
      text.append(rest.substr(i, special - i));
      if (rest[special] == '"') {
        rest.remove_prefix(special + 1);
        return text;
      }
      if (special + 1 >= rest.size() || (rest[special + 1] != '\\' && rest[special + 1] != '"'))
        Fail("a backslash that escapes neither \\ nor \"");
      text += rest[special + 1];
      i = special + 2;
    }
  }

  void ParseValue(std::string_view line) {
    if (!key_) Fail("a value before the first key");
    std::string_view rest = line;
    std::string name;
    if (rest.front() == '@') {
      rest.remove_prefix(1);
    } else {
      name = ParseQuoted(rest);
      if (name.empty()) Fail("an empty value name (the default value is written @)");
      if (!IsValidValueName(name)) Fail("a value name with control characters");
    }
    if (rest.empty() || rest.front() != '=') Fail("a value without \"=\"");
    rest.remove_prefix(1);
    if (rest.empty()) Fail("a value without data");

    if (rest.front() == '"') {
      std::string text = ParseQuoted(rest);
      if (!TrimLeft(rest).empty()) Fail("text after the closing quote");
      key_->SetValue(name, REG_SZ, std::move(text));
    } else if (rest.substr(0, 6) == "dword:") {
      rest.remove_prefix(6);
      std::uint32_t number = 0;
      const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number, 16);
      if (error != std::errc() || end == rest.data() || end - rest.data() > 8 ||
          !TrimLeft(rest.substr(static_cast<std::size_t>(end - rest.data()))).empty())
        Fail("a dword value that is not 1 to 8 hex digits");
      std::string data(4, '\0');
      for (int i = 0; i < 4; ++i) data[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
      key_->SetValue(name, REG_DWORD, std::move(data));
    } else if (rest.substr(0, 3) == "hex") {
      rest.remove_prefix(3);
      std::uint32_t type = REG_BINARY;
      if (!rest.empty() && rest.front() == '(') {
        const std::size_t close = rest.find(')');
        if (close == std::string_view::npos || close == 1)
          Fail("a hex value type that is not a hex number in parentheses");
        const auto [end, error] = std::from_chars(rest.data() + 1, rest.data() + close, type, 16);
        if (error != std::errc() || end != rest.data() + close)
          Fail("a hex value type that is not a hex number in parentheses");
        rest.remove_prefix(close + 1);
      }
      if (rest.empty() || rest.front() != ':') Fail("a hex value without \":\"");
      rest.remove_prefix(1);
      std::string data = ParseHexBytes(rest);
      if ((type == REG_SZ || type == REG_EXPAND_SZ) && !data.empty() && data.back() == '\0')
        data.pop_back();
      key_->SetValue(name, type, std::move(data));
    } else if (rest == "-") {
      Fail("a value deletion, which a hive cannot hold");
    } else {
      Fail("a value of unknown form");
    }
  }

  // Byte list "01,02,\" continued on following lines.
  std::string ParseHexBytes(std::string_view rest) {
    std::string data;
    while (true) {
      rest = TrimLeft(rest);
      if (rest.empty()) return data;
      if (rest == "\\") {  // continued on the next line
        if (!NextLine()) Fail("a hex value continued past the end of the file");
        rest = TrimRight(line_);
        continue;
      }
      std::uint8_t byte = 0;
      const auto [end, error] = std::from_chars(
          rest.data(), rest.data() + std::min<std::size_t>(2, rest.size()), byte, 16);
      if (error != std::errc() || end != rest.data() + 2) Fail("a byte that is not two hex digits");
      data += static_cast<char>(byte);
      rest.remove_prefix(2);
      rest = TrimLeft(rest);
      if (rest.empty()) return data;
      if (rest.front() != ',') Fail("bytes not separated by commas");
      rest.remove_prefix(1);
      if (TrimLeft(rest).empty()) Fail("a byte list ending in a comma");
    }
  }

  std::string_view text_;
  const std::string& source_;
  RegistryHive& hive_;
  std::size_t position_ = 0;
  int lineNumber_ = 0;
  std::string_view line_;
  RegKey* key_ = nullptr;
};

}  // namespace

RegistryHive RegistryHive::Parse(std::string_view text, const std::string& rootName,
                                 const std::string& sourceName) {
  RegistryHive hive(rootName);
  HiveParser(text, sourceName, hive).Run();
  return hive;
}

}  // namespace win
