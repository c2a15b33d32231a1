#pragma once
// Globally unique identifiers of classes and interfaces, written
// "{2A0DE0E2-2E9F-11D0-9236-00AA00A1EB95}".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ssapi {

struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0;
  std::uint16_t D3 = 0;
  std::array<std::uint8_t, 8> D4{};

  friend constexpr bool operator==(const TGUID& a, const TGUID& b) {
    return a.D1 == b.D1 && a.D2 == b.D2 && a.D3 == b.D3 && a.D4 == b.D4;
  }

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex digits.
  std::string ToString() const;
  // Accepts the braced form in either letter case; nullopt for anything else.
  static std::optional<TGUID> Parse(std::string_view text);
};

// An all-zero identifier.
inline constexpr TGUID GUID_NULL{};

}  // namespace ssapi
