// Seals its argument with the current user's key and prints the sealed bytes in hex: two of these
// started at once race to create the user's key file.

#include <cstdio>
#include <exception>
#include <string>

#include "win/DataProtection.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: reg_protect <text>\n", stderr);
    return 2;
  }
  try {
    const std::string text = argv[1];
    for (std::uint8_t byte : win::CryptProtectData({text.begin(), text.end()}))
      std::printf("%02x", byte);
    std::printf("\n");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "reg_protect: %s\n", e.what());
    return 1;
  }
}
