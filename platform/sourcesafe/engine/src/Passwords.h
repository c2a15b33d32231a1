#pragma once
// Argon2id password hashes (libsodium's crypto_pwhash_str).

#include <cstddef>
#include <cstdint>
#include <string>

namespace sourcesafe {

struct THashLimits {
  unsigned long long ops = 0;  // 0 = interactive
  std::size_t mem = 0;         // 0 = interactive
};

std::string HashPassword(const std::string& password, THashLimits limits);
bool VerifyPassword(const std::string& hash, const std::string& password);
// The hash of a random secret that nobody knows. A login verifies against it for an unknown
// user, so a wrong user name costs one verification, as a wrong password does.
std::string DummyHash(THashLimits limits);
// How many hashes and verifications this process has run (for tests).
std::uint64_t PasswordHashRuns();

}  // namespace sourcesafe
