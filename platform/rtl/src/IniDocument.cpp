/*
 * Parses INI text into a list of lines, answers lookups by scanning that list, and changes single
 * lines so that the others are written back with their text as it was. A lookup takes two steps:
 * find the section header, then search the lines up to the next header. Positions are plain
 * indexes into the list, so inserting or erasing a line makes later ones stale. Load and Save move
 * a whole document between the list and the disk.
 */
#include "IniDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "rtl/IniFile.h"
#include "rtl/Strings.h"

namespace rtl {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

[[noreturn]] void RaiseCannotWrite(const std::string& what, const std::string& why) {
  throw EIniFileException("Unable to write to " + what + (why.empty() ? "" : ": " + why));
}

}  // namespace

// The raw text is kept whatever the line turns out to be, so blank lines, comments and
// unrecognised lines stay Kind::Other and still reach Serialize. Only a leading semicolon makes a
// comment: "Width = 80 ; px" gives the name "Width" and the value "80 ; px".
TIniDocument::Line TIniDocument::ParseLine(std::string_view text) {
  Line line{std::string(text)};
  const std::string trimmed = Trim(text);
  if (trimmed.empty() || trimmed[0] == ';') return line;
  if (trimmed[0] == '[') {
    const auto close = trimmed.find(']');
    line.kind = Kind::Section;
    // Text after the first ']' is ignored, and a header without one runs to the end of the line.
    // For "[Main] x", close is 5, so four characters from index 1 give "Main".
    line.name = Trim(std::string_view(trimmed).substr(
        1, close == std::string::npos ? std::string::npos : close - 1));
    return line;
  }
  const auto equals = trimmed.find('=');
  if (equals == std::string::npos) return line;  // not a key line: ignored
  line.name = Trim(std::string_view(trimmed).substr(0, equals));
  if (line.name.empty()) return line;
  line.kind = Kind::Key;
  // The split is at the first '=', so "a=b=c" has the value "b=c".
  line.value = Trim(std::string_view(trimmed).substr(equals + 1));
  return line;
}

void TIniDocument::Parse(std::string_view text) {
  lines_.clear();
  byteOrderMark_ = text.substr(0, kByteOrderMark.size()) == kByteOrderMark;
  if (byteOrderMark_) text.remove_prefix(kByteOrderMark.size());
  // Keep the style of the first line break.
  const auto firstBreak = text.find_first_of("\r\n");
  // Text without a line break falls back to CRLF. Since one style is kept for the whole document,
  // a file that mixes styles is written back with the first one throughout.
  if (firstBreak == std::string_view::npos) {
    lineBreak_ = "\r\n";
  } else if (text[firstBreak] == '\n') {
    lineBreak_ = "\n";
  } else {
    lineBreak_ = (firstBreak + 1 < text.size() && text[firstBreak + 1] == '\n') ? "\r\n" : "\r";
  }
  for (const auto& line : SplitLines(text)) lines_.push_back(ParseLine(line));
}

std::string TIniDocument::Serialize() const {
  std::string out;
  if (byteOrderMark_) out += kByteOrderMark;
  for (const auto& line : lines_) {
    out += line.text;
    // The last line gets a break too, so text that ended without one gains it.
    out += lineBreak_;
  }
  return out;
}

// The line break style and the byte order mark flag stay as the last Parse set them, and apply to
// lines written afterwards.
void TIniDocument::Clear() { lines_.clear(); }

// The first match wins, so when a header occurs twice, Read, Write and Keys work on the first
// block and do not see the second.
std::size_t TIniDocument::FindSection(std::string_view section) const {
  const std::string name = Trim(section);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Section && AnsiSameText(lines_[i].name, name)) return i;
  }
  return std::string::npos;
}

std::size_t TIniDocument::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return i;
}

std::size_t TIniDocument::FindKey(std::size_t header, std::string_view key) const {
  const std::string name = Trim(key);
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind == Kind::Key && AnsiSameText(lines_[i].name, name)) return i;
  }
  return std::string::npos;
}

std::optional<std::string> TIniDocument::Read(std::string_view section,
                                              std::string_view key) const {
  const std::size_t header = FindSection(section);
  if (header == std::string::npos) return std::nullopt;
  const std::size_t at = FindKey(header, key);
  if (at == std::string::npos) return std::nullopt;
  return lines_[at].value;
}

// Names and values that would parse back as something else are refused before any line changes.
// After that there are three cases: a new section at the end, an existing key replaced in its
// line, or a new key inserted into an existing section.
void TIniDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
  const std::string sectionName = Trim(section);
  const std::string keyName = Trim(key);
  // The line break test looks at the untrimmed argument, so a break at either end is refused as
  // well. A ']' would close the header early: "a]b" would read back as "a".
  if (HasLineBreak(section) || sectionName.find(']') != std::string::npos) {
    throw EIniFileException("Invalid section name \"" + std::string(section) + "\"");
  }
  // "a=b" would read back as the key "a", and a leading ';' or '[' would turn the line into a
  // comment or a header. Further inside the name, those two characters are accepted.
  if (keyName.empty() || HasLineBreak(key) || keyName.find('=') != std::string::npos ||
      keyName[0] == ';' || keyName[0] == '[') {
    throw EIniFileException("Invalid key name \"" + std::string(key) + "\"");
  }
  if (HasLineBreak(value)) {
    throw EIniFileException("The value of \"" + keyName + "\" holds a line break");
  }

  std::size_t header = FindSection(sectionName);
  if (header == std::string::npos) {
    // A blank line sets the new section apart, unless the document is empty or already ends in
    // one.
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Line{});
    lines_.push_back(ParseLine("[" + sectionName + "]"));
    // Going through ParseLine keeps text, name and value in step. Read therefore returns the
    // trimmed value at once, just as it would after a reload.
    lines_.push_back(ParseLine(keyName + "=" + std::string(value)));
    return;
  }
  // The whole line is rebuilt, so its layout is not kept: "  Width = 80" becomes "Width=90".
  if (const std::size_t at = FindKey(header, keyName); at != std::string::npos) {
    // Keep the key's spelling as it was created.
    lines_[at] = ParseLine(lines_[at].name + "=" + std::string(value));
    return;
  }
  // After the section's last key, so blank lines and comments before the next section stay there.
  std::size_t insertAt = header + 1;
  const std::size_t end = SectionEnd(header);
  // With the header at 0, keys at 1 and 2, a blank line at 3 and the next header at 4, insertAt
  // ends as 3. A section without keys gets the new one directly below its header.
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind == Kind::Key) insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                ParseLine(keyName + "=" + std::string(value)));
}

// Names come in file order, and a repeated key is listed once in its first spelling, the same
// entry that Read finds.
std::vector<std::string> TIniDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const std::size_t header = FindSection(section);
  if (header == std::string::npos) return keys;
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind != Kind::Key) continue;
    const std::string& name = lines_[i].name;
    if (std::none_of(keys.begin(), keys.end(),
                     [&](const std::string& k) { return AnsiSameText(k, name); })) {
      keys.push_back(name);
    }
  }
  return keys;
}

std::vector<std::string> TIniDocument::Sections() const {
  std::vector<std::string> sections;
  for (const auto& line : lines_) {
    if (line.kind != Kind::Section) continue;
    if (std::none_of(sections.begin(), sections.end(),
                     [&](const std::string& s) { return AnsiSameText(s, line.name); })) {
      sections.push_back(line.name);
    }
  }
  return sections;
}

bool TIniDocument::HasSection(std::string_view section) const {
  return FindSection(section) != std::string::npos;
}

void TIniDocument::EraseSection(std::string_view section) {
  // Every occurrence, so no later duplicate of the section comes to light.
  for (std::size_t header = FindSection(section); header != std::string::npos;
       header = FindSection(section)) {
    // The range runs up to the next header, so comments and blank lines in between go too. The
    // erase shifts the indexes, hence the new search on each round.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
  }
}

// Works in the first block of that name, the one Read looks in. The header index stays valid
// during the loop because the erased keys lie after it.
void TIniDocument::DeleteKey(std::string_view section, std::string_view key) {
  const std::size_t header = FindSection(section);
  if (header == std::string::npos) return;
  // Every duplicate, so the key is really gone.
  for (std::size_t at = FindKey(header, key); at != std::string::npos; at = FindKey(header, key)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

TIniDocument TIniDocument::Load(const std::filesystem::path& fileName) {
  TIniDocument document;
  std::error_code error;
  if (!std::filesystem::exists(fileName, error)) {
    // A missing file sets no error here. A failed check must not pass for one, or a later Save
    // could replace a file that was never read.
    if (error)
      throw EIniFileException("Unable to read " + fileName.string() + ": " + error.message());
    return document;
  }
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    throw EIniFileException("Unable to read " + fileName.string() + ": " + std::strerror(errno));
  }
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EIniFileException("Unable to read " + fileName.string());
  document.Parse(content);
  return document;
}

// The steps depend on their order: write a temporary file, set its mode, flush it, close it,
// rename it. Until the rename the target keeps its old content, and each failure on the way
// removes the temporary file before raising.
void TIniDocument::Save(const std::filesystem::path& fileName) const {
  const std::string target = fileName.string();
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  // A rename needs write permission on the folder, not on the file, so without this test a
  // read-only file would be replaced.
  if (exists && (existing.st_mode & S_IWUSR) == 0)
    RaiseCannotWrite(target, "the file is read-only");

  // The temporary file has to be on the target's file system, since rename cannot cross to another
  // one. A bare file name has no parent path, so "." is used.
  const std::filesystem::path folder =
      fileName.has_parent_path() ? fileName.parent_path() : std::filesystem::path(".");
  std::string hiddenName = ".";
  hiddenName += fileName.filename().string();
  hiddenName += ".XXXXXX";
  std::string temporary = (folder / hiddenName).string();
  // mkstemp overwrites the six X characters in the string itself, which is why it cannot be const.
  // It creates the file for its owner alone, hence the fchmod further down.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) RaiseCannotWrite(target, std::strerror(errno));

  auto fail = [&](const char* why) {
    // Taken first, because close and unlink may overwrite errno.
    const std::string reason = std::strerror(errno);
    ::close(fd);
    ::unlink(temporary.c_str());
    RaiseCannotWrite(target, why ? why : reason);
  };
  const std::string content = Serialize();
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      // A signal that arrives before any byte is written is no failure, so the call is repeated. A
      // short write simply continues from the new offset.
      if (errno == EINTR) continue;
      fail(nullptr);
    }
    written += static_cast<std::size_t>(n);
  }
  // The new file gets the old one's permissions, or the usual ones for a new file.
  if (::fchmod(fd, exists ? (existing.st_mode & 07777) : 0644) != 0) fail(nullptr);
  // Flushed before the rename, so that a crash does not leave the final name on a file whose data
  // never reached the disk.
  if (::fsync(fd) != 0) fail(nullptr);
  // Some write errors only surface at close. The fail helper is not used from here on because it
  // would close the descriptor a second time.
  if (::close(fd) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    RaiseCannotWrite(target, reason);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    RaiseCannotWrite(target, reason);
  }
}

}  // namespace rtl
