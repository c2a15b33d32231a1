/*
 * Hashes and verifies passwords with libsodium and counts each run. A hash string carries its own
 * salt and limits, so verifying needs no THashLimits. The functions that call libsodium go through
 * InitSodium first.
 */
#include "Passwords.h"

#include <sodium.h>

#include <atomic>
#include <mutex>

#include "Store.h"

namespace sourcesafe {

namespace {

std::atomic<std::uint64_t> hashRuns{0};

void InitSodium() {
  // If Raise throws, the once flag stays unset and the next call tries again.
  static std::once_flag once;
  std::call_once(once, [] {
    if (sodium_init() < 0) Raise(kUnexpected, "The password library cannot start");
  });
}

THashLimits Effective(THashLimits limits) {
  if (limits.ops == 0) limits.ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
  if (limits.mem == 0) limits.mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
  // Raises a limit that is too small to the library's minimum, below which hashing would fail.
  limits.ops = std::max<unsigned long long>(limits.ops, crypto_pwhash_OPSLIMIT_MIN);
  limits.mem = std::max<std::size_t>(limits.mem, crypto_pwhash_MEMLIMIT_MIN);
  return limits;
}

}  // namespace

std::string HashPassword(const std::string& password, THashLimits limits) {
  InitSodium();
  limits = Effective(limits);
  char hash[crypto_pwhash_STRBYTES];
  ++hashRuns;
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(), limits.ops, limits.mem,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    Raise(kUnexpected, "Out of memory while hashing a password");
  return hash;
}

bool VerifyPassword(const std::string& hash, const std::string& password) {
  InitSodium();
  ++hashRuns;
  // False covers a wrong password as well as a malformed hash.
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string DummyHash(THashLimits limits) {
  // Needed before randombytes_buf; HashPassword's own call would come too late for it.
  InitSodium();
  unsigned char secret[32];
  randombytes_buf(secret, sizeof secret);
  return HashPassword(std::string(reinterpret_cast<const char*>(secret), sizeof secret), limits);
}

std::uint64_t PasswordHashRuns() { return hashRuns; }

}  // namespace sourcesafe
