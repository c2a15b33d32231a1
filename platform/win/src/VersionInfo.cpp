/*
 * Reads version strings embedded in a binary without loading it. GetFileVersionInfo maps the file,
 * looks for the table in its ELF section and, if that yields nothing valid, scans the whole file
 * for the marker. Both ways end in ParseTable, which accepts a table only if size and hash agree.
 * The string views point into the mapping, so they must not outlive the MappedFile; the resulting
 * strings are copies. VerQueryValue then looks up single values in that result.
 */
#include "win/VersionInfo.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "WinText.h"
#include "rtl/Strings.h"
#include "win/Drives.h"
#include "win/Errors.h"

namespace win {

namespace {

// The layout written by cmake/VersionInfo.cmake.
constexpr std::size_t kMagicSize = 12;
// Marker, then payload size at offset 12 and payload hash at offset 16, four bytes each; the
// payload starts at 20.
constexpr std::size_t kHeaderSize = kMagicSize + 8;
const char* const kSectionName = ".qrv_version";
const char* const kTranslation = "040904E4";

// Built at run time so that this library's own data never holds the marker in one piece.
std::string Magic() { return std::string("QRV") + "VERSINFO" + '\1'; }

// Little-endian on every host and at any alignment: the bytes 01 02 00 00 give 513.
std::uint32_t ReadU32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

// A file mapped read-only: its bytes without running or loading it.
class MappedFile {
 public:
  // A file that is missing, empty or not regular leaves the object invalid instead of throwing.
  // The mapping stays usable after the descriptor is closed.
  explicit MappedFile(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      void* data =
          ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) {
        data_ = static_cast<const unsigned char*>(data);
        size_ = static_cast<std::size_t>(st.st_size);
      }
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
  }
  // A copy would unmap the same memory a second time.
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool Valid() const { return data_ != nullptr; }
  std::string_view Bytes(std::size_t offset, std::size_t length) const {
    // Comparing with size_ - offset avoids an overflowing sum: with 100 bytes, offset 90 and
    // length 20, 20 exceeds 10 and the view is empty.
    if (offset > size_ || length > size_ - offset) return {};
    return {reinterpret_cast<const char*>(data_) + offset, length};
  }
  std::size_t Size() const { return size_; }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

// The table at the start of bytes, checked against its size and hash.
std::optional<TVersionStrings> ParseTable(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || bytes.substr(0, kMagicSize) != Magic()) return std::nullopt;
  const auto* header = reinterpret_cast<const unsigned char*>(bytes.data()) + kMagicSize;
  const std::uint32_t size = ReadU32(header);
  const std::uint32_t hash = ReadU32(header + 4);
  // The header fields are checked before use, as the marker may also turn up in unrelated bytes.
  if (size == 0 || size > bytes.size() - kHeaderSize) return std::nullopt;
  const std::string_view payload = bytes.substr(kHeaderSize, size);
  // FNV-1a, 32 bits, over the payload alone; unsigned arithmetic wraps as the hash requires.
  std::uint32_t actual = 2166136261u;
  for (const char c : payload) actual = (actual ^ static_cast<unsigned char>(c)) * 16777619u;
  if (actual != hash || payload.back() != '\0') return std::nullopt;
  TVersionStrings strings;
  std::size_t pos = 0;
  // Entries are key, NUL, value, NUL: "A\0x\0\0" gives A = x, then the NUL found right at pos ends
  // the loop. Running out of payload before that empty key rejects the table.
  for (;;) {
    const std::size_t keyEnd = payload.find('\0', pos);
    if (keyEnd == pos) break;  // the empty key ends the table
    const std::size_t valueEnd = payload.find('\0', keyEnd + 1);
    if (keyEnd == std::string_view::npos || valueEnd == std::string_view::npos) return std::nullopt;
    strings[std::string(payload.substr(pos, keyEnd - pos))] =
        std::string(payload.substr(keyEnd + 1, valueEnd - keyEnd - 1));
    pos = valueEnd + 1;
  }
  return strings;
}

// The template parameters choose the 32-bit or 64-bit layout. The headers are copied out with
// memcpy, since their offsets in the file need not suit the structs' alignment.
template <typename Ehdr, typename Shdr>
std::optional<std::string_view> FindSection(const MappedFile& file) {
  const std::string_view headerBytes = file.Bytes(0, sizeof(Ehdr));
  if (headerBytes.empty()) return std::nullopt;
  Ehdr header;
  std::memcpy(&header, headerBytes.data(), sizeof header);
  // Also turns away a file without section headers: with e_shnum 0, every index is too large.
  if (header.e_shentsize != sizeof(Shdr) || header.e_shstrndx >= header.e_shnum)
    return std::nullopt;
  auto sectionAt = [&](std::size_t index) -> std::optional<Shdr> {
    const std::string_view bytes = file.Bytes(header.e_shoff + index * sizeof(Shdr), sizeof(Shdr));
    if (bytes.empty()) return std::nullopt;
    Shdr section;
    std::memcpy(&section, bytes.data(), sizeof section);
    return section;
  };
  const auto names = sectionAt(header.e_shstrndx);
  if (!names) return std::nullopt;
  const std::string_view nameTable = file.Bytes(names->sh_offset, names->sh_size);
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const auto section = sectionAt(i);
    // A NOBITS section takes no space in the file, so its offset leads to no data of its own.
    if (!section || section->sh_name >= nameTable.size() || section->sh_type == SHT_NOBITS)
      continue;
    const std::string_view rest = nameTable.substr(section->sh_name);
    if (rest.substr(0, rest.find('\0')) != kSectionName) continue;
    // A range outside the file comes back as an empty view, which ParseTable rejects as too short.
    return file.Bytes(section->sh_offset, section->sh_size);
  }
  return std::nullopt;
}

}  // namespace

// On failure the last error tells the cases apart: the path's own error code, ERROR_FILE_NOT_FOUND
// if the file cannot be mapped, or ERROR_INVALID_DATA if it holds no valid table.
std::optional<TVersionStrings> GetFileVersionInfo(const std::string& path) {
  std::string host;
  try {
    host = HostPathOf(path).string();
  } catch (const EOSError& error) {
    SetLastError(error.ErrorCode());
    return std::nullopt;
  }
  MappedFile file(host.c_str());
  if (!file.Valid()) {
    FailWith(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  // The section, found through the section headers of an ELF file.
  const std::string_view ident = file.Bytes(0, EI_NIDENT);
  // FindSection uses the header fields in the byte order they are stored in, so other files go
  // straight to the marker scan.
  if (!ident.empty() && std::memcmp(ident.data(), ELFMAG, SELFMAG) == 0 &&
      ident[EI_DATA] == ELFDATA2LSB) {
    const auto section = ident[EI_CLASS] == ELFCLASS64 ? FindSection<Elf64_Ehdr, Elf64_Shdr>(file)
                                                       : FindSection<Elf32_Ehdr, Elf32_Shdr>(file);
    if (section) {
      if (auto strings = ParseTable(*section)) return strings;
    }
  }
  // Without section headers (a stripped-down image): the marker anywhere in the file.
  const std::string magic = Magic();
  const std::string_view all = file.Bytes(0, file.Size());
  // A marker whose table does not check out is passed over, and the search resumes one byte later.
  for (std::size_t pos = all.find(magic); pos != std::string_view::npos;
       pos = all.find(magic, pos + 1)) {
    if (auto strings = ParseTable(all.substr(pos))) return strings;
  }
  FailWith(ERROR_INVALID_DATA);
  return std::nullopt;
}

// Expects exactly three parts, as in \StringFileInfo\040904E4\FileVersion; the leading backslash
// yields no part. Keys are compared one by one because their case is ignored.
std::optional<std::string> VerQueryValue(const TVersionStrings& info, const std::string& subBlock) {
  std::vector<std::string> parts;
  detail::ForEachPart(subBlock, "\\", [&](std::string_view part) { parts.emplace_back(part); });
  if (parts.size() != 3 || !rtl::SameText(parts[0], "StringFileInfo") ||
      !rtl::SameText(parts[1], kTranslation))
    return std::nullopt;
  for (const auto& [key, value] : info)
    if (rtl::SameText(key, parts[2])) return value;
  return std::nullopt;
}

}  // namespace win
