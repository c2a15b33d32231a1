#include "win/DataProtection.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "win/Environment.h"
#include "win/System.h"

namespace win {

RTL_DEFINE_ABSTRACT_CLASS(EDataProtectionError, rtl::Exception)

namespace {

// Sealed form: magic, nonce, then the secretbox (authentication tag and cipher text).
constexpr std::array<std::uint8_t, 4> kMagic = {'Q', 'R', 'P', '1'};
constexpr std::size_t kHeaderSize = kMagic.size() + crypto_secretbox_NONCEBYTES;

using Key = std::array<std::uint8_t, crypto_secretbox_KEYBYTES>;

// Wipes the key when it goes out of scope.
struct KeyHolder {
  Key key{};
  ~KeyHolder() { sodium_memzero(key.data(), key.size()); }
};

void InitSodium() {
  static const int result = sodium_init();
  if (result < 0) throw EDataProtectionError("The cryptography library cannot be initialised");
}

// The user name becomes a folder name: refuse what Windows refuses in user names, and so anything
// that would lead out of the users folder.
bool IsValidUserName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || std::strchr("\"/\\[]:;|=,+*?<>", c)) return false;
  }
  return true;
}

std::filesystem::path KeyFolder() {
  const std::string user = GetUserName();
  if (!IsValidUserName(user))
    throw EDataProtectionError("Invalid Windows user name \"" + user + "\"");
  return EnvironmentPrefix() / "users" / user;
}

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what, int error) {
  throw EDataProtectionError("Cannot " + what + " the key file " + path.string() + ": " +
                             std::strerror(error));
}

// Reads the key file; false when it does not exist.
bool ReadKey(const std::filesystem::path& path, Key& key) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    Fail(path, "open", errno);
  }
  std::array<std::uint8_t, crypto_secretbox_KEYBYTES + 1> buffer{};
  std::size_t size = 0;
  while (size < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + size, buffer.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  const bool whole = size == key.size();
  std::memcpy(key.data(), buffer.data(), key.size());
  sodium_memzero(buffer.data(), buffer.size());
  if (!whole) throw EDataProtectionError("The key file " + path.string() + " is damaged");
  return true;
}

// Writes a new key to a private temporary file and links it into place. link() fails when the key
// file exists, so of two processes creating it at once one wins and the other reads the winner's
// key; nobody ever sees a key file that is not complete.
void CreateKey(const std::filesystem::path& path, Key& key) {
  const std::filesystem::path folder = path.parent_path();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) Fail(path, "create the folder of", error.value());
  ::chmod(folder.c_str(), 0700);

  std::string temporary = (folder / ".protect.key.XXXXXX").string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // O_EXCL, mode 0600
  if (fd < 0) Fail(path, "create", errno);
  crypto_secretbox_keygen(key.data());
  const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
                       ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
  const int writeError = errno;
  ::close(fd);
  if (!written) {
    ::unlink(temporary.c_str());
    Fail(path, "write", writeError);
  }
  const int linked = ::link(temporary.c_str(), path.c_str());
  const int linkError = errno;
  ::unlink(temporary.c_str());
  if (linked == 0) return;
  if (linkError != EEXIST) Fail(path, "create", linkError);
  if (!ReadKey(path, key)) Fail(path, "read", ENOENT);
}

}  // namespace

std::vector<std::uint8_t> CryptProtectData(const std::vector<std::uint8_t>& data) {
  InitSodium();
  const std::filesystem::path path = KeyFolder() / "protect.key";
  KeyHolder holder;
  if (!ReadKey(path, holder.key)) CreateKey(path, holder.key);

  std::vector<std::uint8_t> sealed(kHeaderSize + crypto_secretbox_MACBYTES + data.size());
  std::copy(kMagic.begin(), kMagic.end(), sealed.begin());
  std::uint8_t* nonce = sealed.data() + kMagic.size();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(sealed.data() + kHeaderSize, data.data(), data.size(), nonce,
                        holder.key.data());
  return sealed;
}

std::optional<std::vector<std::uint8_t>> CryptUnprotectData(
    const std::vector<std::uint8_t>& sealed) {
  if (sealed.size() < kHeaderSize + crypto_secretbox_MACBYTES ||
      !std::equal(kMagic.begin(), kMagic.end(), sealed.begin()))
    return std::nullopt;
  KeyHolder holder;
  try {
    InitSodium();
    if (!ReadKey(KeyFolder() / "protect.key", holder.key)) return std::nullopt;
  } catch (const EDataProtectionError&) {
    return std::nullopt;
  }
  const std::uint8_t* nonce = sealed.data() + kMagic.size();
  std::vector<std::uint8_t> data(sealed.size() - kHeaderSize - crypto_secretbox_MACBYTES);
  if (crypto_secretbox_open_easy(data.data(), sealed.data() + kHeaderSize,
                                 sealed.size() - kHeaderSize, nonce, holder.key.data()) != 0)
    return std::nullopt;
  return data;
}

}  // namespace win
