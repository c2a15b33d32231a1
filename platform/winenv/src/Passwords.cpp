#include "Passwords.h"

#include <random>
#include <string_view>

namespace winenv {

std::string NewPassword() {
  static constexpr std::string_view kAlphabet =
      "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  // std::random_device reads the kernel's random source on this platform.
  std::random_device source;
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string password;
  for (int i = 0; i < 12; ++i) password += kAlphabet[pick(source)];
  return password;
}

}  // namespace winenv
