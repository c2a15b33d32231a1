/*
 * Offers typed access to INI settings in two ways, direct and buffered. The base class turns
 * integer and boolean calls into string calls, which the derived classes answer through
 * TIniDocument. TIniFile parses the file again for every call and saves as part of each change, so
 * it sees what others have written in the meantime. TMemIniFile parses once and keeps changes in
 * memory until UpdateFile.
 */
#include "rtl/IniFile.h"

#include "IniDocument.h"
#include "rtl/Strings.h"

namespace rtl {

RTL_DEFINE_ABSTRACT_CLASS(EIniFileException, Exception)
RTL_DEFINE_ABSTRACT_CLASS(TCustomIniFile, TObject)
RTL_DEFINE_ABSTRACT_CLASS(TIniFile, TCustomIniFile)
RTL_DEFINE_CLASS(TMemIniFile, TCustomIniFile)

namespace {

// Replaces whatever the list held. The update bracket makes a TStringList report one change for
// the whole refill instead of one per item.
void Fill(TStrings& strings, const std::vector<std::string>& items) {
  strings.BeginUpdate();
  strings.Clear();
  for (const auto& item : items) strings.Add(item);
  strings.EndUpdate();
}

}  // namespace

// --- TCustomIniFile ---------------------------------------------------------------------------

TCustomIniFile::TCustomIniFile(std::filesystem::path fileName) : fileName_(std::move(fileName)) {}
TCustomIniFile::~TCustomIniFile() = default;

// Fetches the key names first and then looks up each value, giving entries such as "Port=80". On a
// class that loads the file in ReadString this would mean one load per key, which is why TIniFile
// has its own version.
void TCustomIniFile::ReadSectionValues(std::string_view section, TStrings& strings) const {
  TStringList keys;
  ReadSection(section, keys);
  strings.BeginUpdate();
  strings.Clear();
  for (int i = 0; i < keys.Count(); ++i) {
    strings.Add(keys[i] + "=" + ReadString(section, keys[i], ""));
  }
  strings.EndUpdate();
}

// A missing key yields an empty string, which is no number, so it ends in the default just as text
// like "abc" does.
int TCustomIniFile::ReadInteger(std::string_view section, std::string_view ident,
                                int defaultValue) const {
  return StrToIntDef(ReadString(section, ident, ""), defaultValue);
}

void TCustomIniFile::WriteInteger(std::string_view section, std::string_view ident, int value) {
  WriteString(section, ident, IntToStr(value));
}

// The default travels through ReadInteger as 1 or 0. Any number but zero counts as true, so "2" is
// true, while the word "true" is not a number and gives the default.
bool TCustomIniFile::ReadBool(std::string_view section, std::string_view ident,
                              bool defaultValue) const {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

bool TCustomIniFile::SectionExists(std::string_view section) const {
  TStringList sections;
  ReadSections(sections);
  for (int i = 0; i < sections.Count(); ++i) {
    if (AnsiSameText(sections[i], Trim(section))) return true;
  }
  return false;
}

// The listed names were trimmed when they were parsed, so the argument has to be trimmed to match
// them.
bool TCustomIniFile::ValueExists(std::string_view section, std::string_view ident) const {
  TStringList keys;
  ReadSection(section, keys);
  return keys.IndexOf(Trim(ident)) >= 0;
}

// --- TIniFile ---------------------------------------------------------------------------------

TIniFile::TIniFile(std::filesystem::path fileName) : TCustomIniFile(std::move(fileName)) {}

TIniDocument TIniFile::Load() const {
  // Reads never fail: a file that cannot be read reads as empty, as with the profile functions.
  // Writes load through TIniDocument::Load directly, so they never replace what they could not
  // read.
  try {
    return TIniDocument::Load(fileName_);
  } catch (const EIniFileException&) {
    return TIniDocument{};
  }
}

void TIniFile::Save(const TIniDocument& document) const { document.Save(fileName_); }

namespace {

// The profile functions drop one pair of matching quotes around a value.
std::string Unquoted(const std::string& value) {
  // The size test keeps a single quote character from being taken as its own partner. Quotes let a
  // value keep outer blanks, which parsing would otherwise trim, and only one pair goes: ""a""
  // becomes "a" with one pair left.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view defaultValue) const {
  // A key that is present but empty gives an empty string; the default is for an absent section or
  // key. Unquoting happens in this class and not in TIniDocument, so TMemIniFile returns the
  // quotes.
  auto value = Load().Read(section, ident);
  return value ? Unquoted(*value) : std::string(defaultValue);
}

void TIniFile::ReadSectionValues(std::string_view section, TStrings& strings) const {
  const TIniDocument document = Load();  // one read for the whole section
  strings.BeginUpdate();
  strings.Clear();
  for (const auto& key : document.Keys(section)) {
    // Keys and Read use the same loaded document, so each listed key is found and the fallback is
    // not reached.
    strings.Add(key + "=" + Unquoted(document.Read(section, key).value_or("")));
  }
  strings.EndUpdate();
}

void TIniFile::WriteString(std::string_view section, std::string_view ident,
                           std::string_view value) {
  TIniDocument document = TIniDocument::Load(fileName_);
  // A refused name or value raises here, before Save, and leaves the file as it was.
  document.Write(section, ident, value);
  Save(document);
}

void TIniFile::ReadSection(std::string_view section, TStrings& strings) const {
  Fill(strings, Load().Keys(section));
}

void TIniFile::ReadSections(TStrings& strings) const { Fill(strings, Load().Sections()); }

void TIniFile::EraseSection(std::string_view section) {
  TIniDocument document = TIniDocument::Load(fileName_);
  // Nothing to erase means no rewrite. It also keeps the call from creating a file that does not
  // exist, since Load returns an empty document for it.
  if (!document.HasSection(section)) return;
  document.EraseSection(section);
  Save(document);
}

void TIniFile::DeleteKey(std::string_view section, std::string_view ident) {
  TIniDocument document = TIniDocument::Load(fileName_);
  // Tests for presence, not content: a key with an empty value still counts and is deleted.
  if (!document.Read(section, ident)) return;
  document.DeleteKey(section, ident);
  Save(document);
}

bool TIniFile::SectionExists(std::string_view section) const { return Load().HasSection(section); }

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const {
  return Load().Read(section, ident).has_value();
}

// --- TMemIniFile ------------------------------------------------------------------------------

TMemIniFile::TMemIniFile() : TCustomIniFile({}), document_(std::make_unique<TIniDocument>()) {}

// The base class is built first, so fileName_ is set by the time Load uses it, while the parameter
// has already been moved from. Unlike reads in TIniFile, a file that exists but cannot be read
// raises, here from the constructor.
TMemIniFile::TMemIniFile(std::filesystem::path fileName)
    : TCustomIniFile(std::move(fileName)),
      document_(std::make_unique<TIniDocument>(TIniDocument::Load(fileName_))) {}

// Defined here because unique_ptr needs the complete TIniDocument type to delete it.
TMemIniFile::~TMemIniFile() = default;

// Returns the value as parsed, with any quotes around it.
std::string TMemIniFile::ReadString(std::string_view section, std::string_view ident,
                                    std::string_view defaultValue) const {
  auto value = document_->Read(section, ident);
  return value ? *value : std::string(defaultValue);
}

// Changes the document in memory only; the file follows when UpdateFile is called.
void TMemIniFile::WriteString(std::string_view section, std::string_view ident,
                              std::string_view value) {
  document_->Write(section, ident, value);
}

void TMemIniFile::ReadSection(std::string_view section, TStrings& strings) const {
  Fill(strings, document_->Keys(section));
}

void TMemIniFile::ReadSections(TStrings& strings) const { Fill(strings, document_->Sections()); }

void TMemIniFile::EraseSection(std::string_view section) { document_->EraseSection(section); }

void TMemIniFile::DeleteKey(std::string_view section, std::string_view ident) {
  document_->DeleteKey(section, ident);
}

bool TMemIniFile::SectionExists(std::string_view section) const {
  return document_->HasSection(section);
}

bool TMemIniFile::ValueExists(std::string_view section, std::string_view ident) const {
  return document_->Read(section, ident).has_value();
}

std::string TMemIniFile::Text() const { return document_->Serialize(); }
// The new text also brings its own line break style and byte order mark, which Text and UpdateFile
// then use.
void TMemIniFile::SetText(std::string_view text) { document_->Parse(text); }
void TMemIniFile::Clear() { document_->Clear(); }

// Writes the whole document whether or not it was changed, over anything written to the file since
// it was loaded. An object created without a name can be edited but has no place to save to.
void TMemIniFile::UpdateFile() const {
  if (fileName_.empty()) throw EIniFileException("Unable to write: the INI content has no file");
  document_->Save(fileName_);
}

}  // namespace rtl
