/*
 * Converts form streams between binary, text and resource form and tells from the first bytes
 * which kind is at hand. Every conversion goes through an object tree, so output starts only after
 * the tree has been built. A resource is the binary stream behind a small header, which is cut off
 * before reading and put in front after writing. The functions share no state.
 */
#include "vcl/ObjectStreams.h"

#include <cstdint>

#include "StreamTree.h"

namespace vcl {

RTL_DEFINE_ABSTRACT_CLASS(EReadError, rtl::Exception)
RTL_DEFINE_ABSTRACT_CLASS(EParserError, rtl::Exception)

namespace {

constexpr std::uint8_t kOrdinalMark = 0xFF;
constexpr std::uint16_t kRcData = 10;
constexpr std::uint16_t kMemoryFlags = 0x1030;  // moveable, pure, discardable

void PutWord(std::string& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// The data of the form resource in a file's bytes; a bare stream is its own data.
std::string_view ResourceData(std::string_view bytes) {
  if (bytes.empty() || static_cast<std::uint8_t>(bytes[0]) != kOrdinalMark) return bytes;
  const auto fail = [](const std::string& what) -> std::string_view {
    throw EReadError("Invalid form resource: " + what);
  };
  // Does not check bounds itself, so the size must be tested before each use.
  const auto word = [&](size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      static_cast<std::uint8_t>(bytes[at + 1]) << 8);
  };
  if (bytes.size() < 3 || word(1) != kRcData) return fail("the type is not RCDATA");
  size_t pos = 3;
  if (pos < bytes.size() && static_cast<std::uint8_t>(bytes[pos]) == kOrdinalMark) {
    // Skips the mark and a two-byte number; the size check below also covers a file that ends
    // inside them.
    pos += 3;  // a numbered resource
  } else {
    const size_t zero = bytes.find('\0', pos);
    if (zero == std::string_view::npos) return fail("the name does not end");
    pos = zero + 1;
  }
  if (bytes.size() < pos + 6) return fail("the header ends early");
  // Two bytes of flags are skipped, then the size is put together from its low and high halves.
  const std::uint32_t size = word(pos + 2) | word(pos + 4) << 16;
  pos += 6;
  if (size > bytes.size() - pos)
    return fail("it claims " + std::to_string(size) + " bytes of data, the file holds " +
                std::to_string(bytes.size() - pos));
  // Bytes after the claimed size are left out.
  return bytes.substr(pos, size);
}

}  // namespace

TStreamOriginalFormat TestStreamFormat(std::string_view bytes) {
  if (bytes.substr(0, 4) == "TPF0") return sofBinary;
  if (bytes.size() >= 3 && static_cast<std::uint8_t>(bytes[0]) == kOrdinalMark &&
      bytes[1] == kRcData && bytes[2] == 0)
    return sofBinary;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return sofUnknown;
  const std::string_view rest = bytes.substr(start);
  for (std::string_view keyword : {"object", "inherited", "inline"}) {
    // At least one character must follow the keyword, because it is read below; it has to be a
    // blank or tab, so "objects" does not count as "object".
    if (rest.size() <= keyword.size()) continue;
    bool same = true;
    for (size_t i = 0; i < keyword.size() && same; ++i) same = (rest[i] | 0x20) == keyword[i];
    const char after = rest[keyword.size()];
    if (same && (after == ' ' || after == '\t')) return sofText;
  }
  return sofUnknown;
}

std::string ObjectBinaryToText(std::string_view binary) {
  return streams::WriteText(streams::ReadBinary(binary));
}

std::string ObjectTextToBinary(std::string_view text) {
  return streams::WriteBinary(streams::ParseText(text));
}

std::string ObjectResourceToText(std::string_view resource) {
  return ObjectBinaryToText(ResourceData(resource));
}

std::string ObjectTextToResource(std::string_view text) {
  const streams::TStreamObject root = streams::ParseText(text);
  const std::string data = streams::WriteBinary(root);
  std::string out;
  out.push_back(static_cast<char>(kOrdinalMark));
  PutWord(out, kRcData, 2);
  // The resource is named after the root's class in upper case: TForm1 becomes TFORM1.
  for (char c : root.ClassName) out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  out.push_back('\0');
  PutWord(out, kMemoryFlags, 2);
  PutWord(out, static_cast<std::uint32_t>(data.size()), 4);
  return out + data;
}

}  // namespace vcl
