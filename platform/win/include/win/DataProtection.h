#pragma once
// Per-user data protection, as the Windows CryptProtectData pair offers it: data sealed here can be
// read back only with the same Windows user's key. Each user's key is a random secret in
// <prefix>/users/<user name>/protect.key (mode 0600), created on first use; the sealed form is
// authenticated encryption (libsodium secretbox) with a fresh random nonce per call.
//
// The Windows user is QRV_USERNAME when that environment variable is set, else the host login name.

#include <cstdint>
#include <optional>
#include <vector>

#include "rtl/Exception.h"

namespace win {

// The user's key could not be created or read, or the user name is not a valid Windows name.
class EDataProtectionError : public rtl::Exception {
  RTL_DECLARE_CLASS(EDataProtectionError)
 public:
  using Exception::Exception;
};

// Seals the bytes for the current user (creating the user's key on first use). Raises
// EDataProtectionError when the key cannot be made or read.
std::vector<std::uint8_t> CryptProtectData(const std::vector<std::uint8_t>& data);

// The original bytes, or nothing when the input is empty, damaged, not sealed by this module, or
// sealed with another user's key (or when this user has no key yet).
std::optional<std::vector<std::uint8_t>> CryptUnprotectData(
    const std::vector<std::uint8_t>& sealed);

}  // namespace win
