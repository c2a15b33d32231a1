#pragma once
// INI files with the Windows profile rules: sections and keys compared without regard to case,
// names and values trimmed, the first of duplicate keys wins, lines starting with ";" and lines
// before the first section are ignored, as is a line without "=". The file's order, comments and
// line-break style survive rewriting.
//
// TIniFile reads the file at every call and writes every change to disk at once, replacing the
// file through a temporary file in the same folder so it is never left half-written. TMemIniFile
// holds the content in memory (parsed from a string or loaded from a file) until UpdateFile.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "rtl/ClassInfo.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"

namespace rtl {

// A write that failed, or a section or key name that cannot be written.
class EIniFileException : public Exception {
  RTL_DECLARE_CLASS(EIniFileException)
 public:
  using Exception::Exception;
};

class TIniDocument;

class TCustomIniFile : public TObject {
  RTL_DECLARE_CLASS(TCustomIniFile)
 public:
  explicit TCustomIniFile(std::filesystem::path fileName);
  ~TCustomIniFile() override;
  const std::filesystem::path& FileName() const { return fileName_; }

  virtual std::string ReadString(std::string_view section, std::string_view ident,
                                 std::string_view defaultValue) const = 0;
  // Raises EIniFileException when the file cannot be written, when a name holds characters the
  // format cannot carry (a line break; "]" in a section; "=" in a key) or a value holds a line
  // break.
  virtual void WriteString(std::string_view section, std::string_view ident,
                           std::string_view value) = 0;
  // Key names of the section, in file order.
  virtual void ReadSection(std::string_view section, TStrings& strings) const = 0;
  // Section names in file order.
  virtual void ReadSections(TStrings& strings) const = 0;
  // "key=value" lines of the section.
  virtual void ReadSectionValues(std::string_view section, TStrings& strings) const;
  virtual void EraseSection(std::string_view section) = 0;
  virtual void DeleteKey(std::string_view section, std::string_view ident) = 0;

  // Decimal or hexadecimal ("$1F", "0x1F"); the default for anything else.
  int ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const;
  void WriteInteger(std::string_view section, std::string_view ident, int value);
  // Any integer other than 0 is true; "1"/"0" are written.
  bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const;
  void WriteBool(std::string_view section, std::string_view ident, bool value);
  // True when the section's header is present, with or without keys.
  virtual bool SectionExists(std::string_view section) const;
  virtual bool ValueExists(std::string_view section, std::string_view ident) const;

 protected:
  std::filesystem::path fileName_;
};

class TIniFile : public TCustomIniFile {
  RTL_DECLARE_CLASS(TIniFile)
 public:
  // The file need not exist: a missing file reads as empty and is created by the first write.
  explicit TIniFile(std::filesystem::path fileName);

  // Values enclosed in a pair of matching quotes ("..." or '...') are read without them.
  std::string ReadString(std::string_view section, std::string_view ident,
                         std::string_view defaultValue) const override;
  void WriteString(std::string_view section, std::string_view ident,
                   std::string_view value) override;
  void ReadSection(std::string_view section, TStrings& strings) const override;
  void ReadSections(TStrings& strings) const override;
  void ReadSectionValues(std::string_view section, TStrings& strings) const override;
  void EraseSection(std::string_view section) override;
  void DeleteKey(std::string_view section, std::string_view ident) override;
  bool SectionExists(std::string_view section) const override;
  bool ValueExists(std::string_view section, std::string_view ident) const override;

 private:
  TIniDocument Load() const;
  void Save(const TIniDocument& document) const;
};

class TMemIniFile : public TCustomIniFile {
  RTL_DECLARE_CLASS(TMemIniFile)
 public:
  TMemIniFile();  // empty, without a file
  // Loads the file; a missing file gives an empty content. An unreadable file raises
  // EIniFileException.
  explicit TMemIniFile(std::filesystem::path fileName);
  ~TMemIniFile() override;

  std::string ReadString(std::string_view section, std::string_view ident,
                         std::string_view defaultValue) const override;
  void WriteString(std::string_view section, std::string_view ident,
                   std::string_view value) override;
  void ReadSection(std::string_view section, TStrings& strings) const override;
  void ReadSections(TStrings& strings) const override;
  void EraseSection(std::string_view section) override;
  void DeleteKey(std::string_view section, std::string_view ident) override;
  bool SectionExists(std::string_view section) const override;
  bool ValueExists(std::string_view section, std::string_view ident) const override;

  // The whole content as INI text, and replacing it by parsing text (never raises).
  std::string Text() const;
  void SetText(std::string_view text);
  void Clear();
  // Writes the content to FileName(), replacing the file atomically.
  void UpdateFile() const;

 private:
  std::unique_ptr<TIniDocument> document_;
};

}  // namespace rtl
