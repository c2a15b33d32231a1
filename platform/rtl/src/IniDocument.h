#pragma once
// The parsed lines of an INI file, shared by TIniFile and TMemIniFile. Every line of the source is
// kept, so rewriting after a change keeps comments, order and layout.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

class TIniDocument {
 public:
  void Parse(std::string_view text);
  std::string Serialize() const;

  // nullopt when the section or key is absent.
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  // Raises EIniFileException for names or values the format cannot hold.
  void Write(std::string_view section, std::string_view key, std::string_view value);
  std::vector<std::string> Keys(std::string_view section) const;
  std::vector<std::string> Sections() const;
  bool HasSection(std::string_view section) const;
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);
  void Clear();

  // Reading and writing files. Load of a missing file gives an empty document; other failures
  // raise EIniFileException. Save replaces the file through a temporary file in its folder.
  static TIniDocument Load(const std::filesystem::path& fileName);
  void Save(const std::filesystem::path& fileName) const;

 private:
  enum class Kind { Other, Section, Key };
  struct Line {
    std::string text;  // as in the file, without the line break
    Kind kind = Kind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed
  };
  static Line ParseLine(std::string_view text);
  // Index of the first header of the section, or npos.
  std::size_t FindSection(std::string_view section) const;
  // One past the last line of the section that starts at header.
  std::size_t SectionEnd(std::size_t header) const;
  std::size_t FindKey(std::size_t header, std::string_view key) const;

  std::vector<Line> lines_;
  const char* lineBreak_ = "\r\n";
  bool byteOrderMark_ = false;
};

}  // namespace rtl
