#include "addin/core/TQRVMapFile.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace qrv {

namespace {

// How much text is indexed between two questions to KeepGoing.
constexpr std::size_t kChunk = 1 << 20;

// The value of an upper-case hexadecimal digit, -1 for every other character.
constexpr std::array<signed char, 256> kHexDigit = [] {
  std::array<signed char, 256> digits{};
  for (signed char& d : digits) d = -1;
  for (int c = '0'; c <= '9'; ++c) digits[c] = static_cast<signed char>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) digits[c] = static_cast<signed char>(c - 'A' + 10);
  return digits;
}();

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The file name that a "(" at Open names: the text between the first "(" and the first ")" of the
// 255 characters that start one before it; empty when there is none.
std::string_view FileNameAt(std::string_view section, std::size_t open) {
  std::string_view window = section.substr(open >= 1 ? open - 1 : 0, 255);
  const std::size_t left = window.find('('), right = window.find(')');
  if (left == std::string_view::npos || right == std::string_view::npos || right <= left + 1)
    return {};
  return window.substr(left + 1, right - left - 1);
}

}  // namespace

TQRVMapFile::TQRVMapFile(std::string Text) : Text_(std::move(Text)) {
  const std::size_t lines = Text_.find("Line numbers");
  const std::size_t publics = Text_.find("Publics by Value");
  HasLines_ = lines != std::string::npos;
  HasPublics_ = publics != std::string::npos;
  if (HasLines_) {
    Lines_.Begin = lines;
    Lines_.End = Text_.size();
  }
  if (HasPublics_) {
    // Up to the line numbers; a map without them has its publics up to its end.
    Publics_.Begin = publics;
    Publics_.End = !HasLines_ ? Text_.size() : std::max(lines, publics);
  }
}

bool TQRVMapFile::Build(TSectionIndex& Index, bool WithFileNames, const TKeepGoing& KeepGoing) {
  Index.Places.clear();
  Index.FileNames.clear();
  const std::string_view section(Text_.data() + Index.Begin, Index.End - Index.Begin);
  std::uint32_t value = 0;
  std::size_t run = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    if (i % kChunk == kChunk - 1 && KeepGoing && !KeepGoing()) {
      Index.Places.clear();
      Index.FileNames.clear();
      return false;
    }
    const signed char digit = kHexDigit[static_cast<unsigned char>(section[i])];
    if (digit < 0) {
      run = 0;
      if (WithFileNames && section[i] == '(') {
        std::string_view name = FileNameAt(section, i);
        if (!name.empty()) Index.FileNames.emplace_back(static_cast<std::uint32_t>(i), name);
      }
      continue;
    }
    value = (value << 4) | static_cast<std::uint32_t>(digit);
    if (++run >= 8)
      Index.Places.push_back(std::uint64_t{value} << 32 | static_cast<std::uint32_t>(i - 7));
  }
  // Sorted by value, then offset: the first entry of a value is its first place in the text.
  std::sort(Index.Places.begin(), Index.Places.end());
  Index.Places.erase(
      std::unique(Index.Places.begin(), Index.Places.end(),
                  [](std::uint64_t a, std::uint64_t b) { return a >> 32 == b >> 32; }),
      Index.Places.end());
  Index.Built = true;
  return true;
}

std::int64_t TQRVMapFile::Find(const TSectionIndex& Index, std::uint32_t Address) {
  // The highest value at or below the address: where the descending text search stops.
  auto after = std::upper_bound(Index.Places.begin(), Index.Places.end(),
                                std::uint64_t{Address} << 32 | 0xFFFFFFFFu);
  if (after == Index.Places.begin()) return -1;
  return static_cast<std::int64_t>(*std::prev(after) & 0xFFFFFFFFu);
}

TQRVMapFile::TLocation TQRVMapFile::Lookup(std::uint32_t Address, const TKeepGoing& KeepGoing) {
  TLocation result;
  auto cancelled = [&] { return KeepGoing && !KeepGoing(); };
  if (cancelled()) return result;

  if (HasLines_) {
    if (!Lines_.Built && !Build(Lines_, true, KeepGoing)) return result;
    const std::int64_t p = Find(Lines_, Address);
    if (p >= 0) {
      const std::string_view section(Text_.data() + Lines_.Begin, Lines_.End - Lines_.Begin);
      const std::size_t at = static_cast<std::size_t>(p);
      std::string_view line = TrimBlanks(section.substr(at >= 12 ? at - 12 : 0, 7));
      // The nearest file heading before the place.
      auto next = std::upper_bound(
          Lines_.FileNames.begin(), Lines_.FileNames.end(), at,
          [](std::size_t offset, const auto& entry) { return offset < entry.first; });
      std::string file = next == Lines_.FileNames.begin() ? std::string() : std::prev(next)->second;
      result.UnitAndLine.append("Unit: ").append(file).append(" Line: ").append(line);
    }
  }
  if (cancelled()) return result;

  if (HasPublics_) {
    if (!Publics_.Built && !Build(Publics_, false, KeepGoing)) return result;
    const std::int64_t p = Find(Publics_, Address);
    const std::string_view section(Text_.data() + Publics_.Begin, Publics_.End - Publics_.Begin);
    if (p >= 0 && static_cast<std::size_t>(p) + 9 < section.size()) {
      std::string_view name = section.substr(static_cast<std::size_t>(p) + 9);
      name = name.substr(0, name.find_first_of("\r\n"));
      while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
      result.FunctionName = name;
    }
  }
  return result;
}

}  // namespace qrv
