#pragma once
// Argon2id password hashes (libsodium's crypto_pwhash_str).

#include <cstddef>
#include <string>

namespace sourcesafe {

struct THashLimits {
  unsigned long long ops = 0;  // 0 = interactive
  std::size_t mem = 0;         // 0 = interactive
};

std::string HashPassword(const std::string& password, THashLimits limits);
bool VerifyPassword(const std::string& hash, const std::string& password);
// Spends the time of a verification without a user, so a wrong user name answers as slowly as
// a wrong password.
void VerifyDummy(THashLimits limits);

}  // namespace sourcesafe
