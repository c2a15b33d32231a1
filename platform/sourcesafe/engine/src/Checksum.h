#pragma once
#include <cstdint>
#include <string_view>

namespace sourcesafe {

// CRC-32 (the zip polynomial) of a content.
std::uint32_t Crc32(std::string_view data);

}  // namespace sourcesafe
