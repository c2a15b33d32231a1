/*
 * Checks names and paths against Windows rules before they are used, and folds names for
 * comparison. CheckItemName runs one name through a row of tests and raises kInvalidName at the
 * first that fails, through Refuse. The two path checks measure length alone. Lengths are counted
 * by WindowsLength in UTF-16 units, not in bytes, and messages quote long texts through Shortened.
 */
#include "Names.h"

#include <array>

#include "Store.h"
#include "rtl/Strings.h"

namespace sourcesafe {

namespace {

constexpr char32_t kRawByteFirst = 0xDC80;  // how rtl::DecodeUtf8 returns an invalid byte
constexpr char32_t kRawByteLast = 0xDCFF;

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const rtl::TUtf8Char ch = rtl::DecodeUtf8(text, pos);
    if (ch.code >= kRawByteFirst && ch.code <= kRawByteLast) return false;
    pos += ch.length;
  }
  return true;
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices on Windows, with any extension.
bool IsDeviceName(std::string_view name) {
  // Without a dot, find gives npos and the whole name is the stem. "con .txt" gives "CON ", which
  // loses its blank below and matches.
  std::string stem = rtl::UpperCase(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  static constexpr std::array<const char*, 4> kDevices{"CON", "PRN", "AUX", "NUL"};
  for (const char* device : kDevices)
    if (stem == device) return true;
  // Exactly four characters ending in 1 to 9: "com1.log" is a device, "COM0" and "COM10" are not.
  return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
         stem[3] >= '1' && stem[3] <= '9';
}

// The start of a long text for a message, cut between characters.
std::string Shortened(const std::string& text, std::size_t bytes) {
  // Past this return text[bytes] exists. If byte 40 continues a character that starts at byte 39,
  // the cut moves back to 39.
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes) + "...";
}

[[noreturn]] void Refuse(const std::string& name, const std::string& rule) {
  Raise(kInvalidName, "\"" + name + "\" is not a valid SourceSafe name: " + rule);
}

}  // namespace

std::size_t WindowsLength(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const rtl::TUtf8Char ch = rtl::DecodeUtf8(text, pos);
    // A code above 0xFFFF takes a surrogate pair in UTF-16 and counts 2; an invalid byte counts 1.
    units += ch.code > 0xFFFF && !(ch.code >= kRawByteFirst && ch.code <= kRawByteLast) ? 2 : 1;
    pos += ch.length;
  }
  return units;
}

std::string FoldName(std::string_view name) { return rtl::AnsiLowerCase(name); }

void CheckItemName(const std::string& name) {
  if (name.empty()) Refuse(name, "a name cannot be empty");
  if (name == "." || name == "..") Refuse(name, "\".\" and \"..\" name folders of their own");
  // The unsigned type matters: as a signed char, a byte of 0x80 or more would be negative and pass
  // for a control character.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) Refuse(name, "a name cannot hold control characters");
    if (std::string_view("*?|\"<>:/\\").find(static_cast<char>(c)) != std::string_view::npos)
      Refuse(name, "a name cannot hold any of * ? | \" < > : / \\");
  }
  // back() needs the test for an empty name above.
  if (name.back() == '.' || name.back() == ' ')
    Refuse(name, "a name cannot end in a dot or a blank");
  if (!IsValidUtf8(name)) Refuse(name, "a name must be valid UTF-8 text");
  if (IsDeviceName(name))
    Refuse(name, "CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9 name devices on Windows");
  if (WindowsLength(name) > kMaxNameLength)
    Refuse(Shortened(name, 40),
           "a name can be at most " + std::to_string(kMaxNameLength) + " characters long");
}

void CheckSpecLength(const std::string& spec) {
  // A path of exactly kMaxPathLength units passes.
  if (WindowsLength(spec) > kMaxPathLength)
    Raise(kInvalidName, "The SourceSafe path " + Shortened(spec, 60) + " would be " +
                            std::to_string(WindowsLength(spec)) +
                            " characters long; a path can be at most " +
                            std::to_string(kMaxPathLength) + " characters, as on Windows");
}

void CheckLocalPathLength(const std::string& localSpec) {
  if (WindowsLength(localSpec) > kMaxPathLength)
    Raise(kLocalFileError, "The local path " + Shortened(localSpec, 60) + " is " +
                               std::to_string(WindowsLength(localSpec)) +
                               " characters long; Windows allows at most " +
                               std::to_string(kMaxPathLength));
}

}  // namespace sourcesafe
