// The content checksum against a bit-by-bit CRC-32: every length and alignment that takes the
// folding path, the table path, or both (the folded bulk and a table tail).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Checksum.h"

namespace {

std::uint32_t BitwiseCrc32(std::string_view data) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    c ^= byte;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

TEST(ChecksumTest, EqualsTheBitwiseCrcForEveryLengthAndAlignment) {
  EXPECT_EQ(sourcesafe::Crc32(""), 0u);
  EXPECT_EQ(sourcesafe::Crc32("123456789"), 0xCBF43926u);  // the polynomial's check value
  std::mt19937 random(5);
  std::string buffer(10240 + 64, '\0');
  for (char& c : buffer) c = static_cast<char>(random());
  for (std::size_t offset = 0; offset < 16; ++offset)
    for (std::size_t length = 0; length <= 300; ++length) {
      const std::string_view data(buffer.data() + offset, length);
      ASSERT_EQ(sourcesafe::Crc32(data), BitwiseCrc32(data)) << offset << " " << length;
    }
  for (std::size_t length : {1023u, 4096u, 10240u, 10240u + 63u}) {
    const std::string_view data(buffer.data() + 1, length);
    EXPECT_EQ(sourcesafe::Crc32(data), BitwiseCrc32(data)) << length;
  }
  // All ones and all zeros: the register's start and end inversions show.
  EXPECT_EQ(sourcesafe::Crc32(std::string(200, '\xFF')), BitwiseCrc32(std::string(200, '\xFF')));
  EXPECT_EQ(sourcesafe::Crc32(std::string(200, '\0')), BitwiseCrc32(std::string(200, '\0')));
}

}  // namespace
