/*
 * Reads and writes the values of one registry key, opening it for the length of a single
 * operation. FullPath puts the key together from keyPath_ and subKey_ at that moment, so a changed
 * path or sub-key counts from the next call on. TOpenKey opens in its constructor and closes in
 * its destructor, also when the operation throws. The operations share the single registry_
 * object, so two TOpenKey objects of one TQRVRegistry must not be alive together: the second would
 * take over the first one's open key.
 */
#include "addin/settings/TQRVRegistry.h"

#include <cstdint>
#include <vector>

#include "addin/core/Globals.h"
#include "win/DataProtection.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVRegistry, rtl::TObject)

// Keeps the key open for one operation and closes it on every way out.
class TQRVRegistry::TOpenKey {
 public:
  enum TPurpose { ForRead, ForWrite };

  // The purpose decides what a failed open means. A read tries again read-only and, if that fails
  // too, carries on with Opened() false, which the readers must test before using the key. A write
  // throws here, so the write methods need no such test; valueName serves just for that message.
  TOpenKey(TQRVRegistry& owner, TPurpose purpose, const std::string& valueName)
      : registry_(*owner.registry_) {
    registry_.SetRootKey(owner.rootKey_);
    registry_.SetAccess(win::KEY_ALL_ACCESS);
    const std::string path = owner.FullPath();
    opened_ = registry_.OpenKey(path, true);
    // A hive the user may not change (SourceSafe's keys under HKEY_LOCAL_MACHINE, typically) can
    // still be read.
    if (!opened_ && purpose == ForRead) opened_ = registry_.OpenKeyReadOnly(path);
    registry_.SetAccess(win::KEY_ALL_ACCESS);
    if (!opened_ && purpose == ForWrite)
      throw win::ERegistryException("Failed to set data for '" + valueName + "'");
  }
  ~TOpenKey() { registry_.CloseKey(); }
  TOpenKey(const TOpenKey&) = delete;
  TOpenKey& operator=(const TOpenKey&) = delete;

  // False when a key to read from neither exists nor could be made: every value is missing.
  bool Opened() const { return opened_; }
  win::TRegistry* operator->() { return &registry_; }

 private:
  win::TRegistry& registry_;
  bool opened_ = false;
};

// RegRoot is taken over at construction, so a later change to it does not move an existing object.
TQRVRegistry::TQRVRegistry(const std::string& name)
    : keyPath_(QRVGlobals()->RegRoot + "\\" + name),
      registry_(std::make_unique<win::TRegistry>()) {}

TQRVRegistry::~TQRVRegistry() = default;

// The leading backslash makes the path absolute from the root key. SetSubKey with an empty name
// leaves "\" as the suffix, so trailing backslashes are cut: "\Software\X\" becomes "\Software\X".
// A lone "\" is kept.
std::string TQRVRegistry::FullPath() const {
  std::string path = "\\" + keyPath_ + subKey_;
  while (path.size() > 1 && path.back() == '\\') path.pop_back();
  return path;
}

std::string TQRVRegistry::ReadString(const std::string& name, const std::string& defaultValue) {
  TOpenKey key(*this, TOpenKey::ForRead, name);
  // Testing for existence keeps a stored empty string apart from a missing value: the first comes
  // back empty, the second as the default.
  if (!key.Opened() || !key->ValueExists(name)) return defaultValue;
  return key->ReadString(name);
}

std::string TQRVRegistry::ReadSecret(const std::string& name, const std::string& defaultValue) {
  TOpenKey key(*this, TOpenKey::ForRead, name);
  // A size of zero or less covers both a missing value and the empty data WriteSecret stores for
  // an empty value. An empty text value may still hold its terminator, so it is told apart by type
  // below.
  if (!key.Opened() || key->GetDataSize(name) <= 0) return defaultValue;
  switch (key->GetDataType(name)) {
    case win::rdBinary: {
      const auto clear = win::CryptUnprotectData(key->ReadBinaryData(name));
      if (!clear) return {};
      return std::string(clear->begin(), clear->end());
    }
    case win::rdString:
    case win::rdExpandString:
      // An empty string counts as no password; any other text was never sealed and is not
      // handed out as a password.
      return key->ReadString(name).empty() ? defaultValue : std::string();
    default:
      return {};
  }
}

int TQRVRegistry::ReadInteger(const std::string& name, int defaultValue) {
  TOpenKey key(*this, TOpenKey::ForRead, name);
  if (!key.Opened() || !key->ValueExists(name)) return defaultValue;
  return key->ReadInteger(name);
}

bool TQRVRegistry::ReadBool(const std::string& name, bool defaultValue) {
  TOpenKey key(*this, TOpenKey::ForRead, name);
  if (!key.Opened() || !key->ValueExists(name)) return defaultValue;
  return key->ReadBool(name);
}

void TQRVRegistry::WriteString(const std::string& name, const std::string& value) {
  TOpenKey key(*this, TOpenKey::ForWrite, name);
  key->WriteString(name, value);
}

void TQRVRegistry::WriteSecret(const std::string& name, const std::string& value) {
  std::vector<std::uint8_t> sealed;
  // An empty value is not sealed but written as zero bytes, which ReadSecret answers with its
  // default. Sealing it would give data of some length, and the default would no longer apply.
  if (!value.empty()) sealed = win::CryptProtectData({value.begin(), value.end()});
  TOpenKey key(*this, TOpenKey::ForWrite, name);
  key->WriteBinaryData(name, sealed);
}

void TQRVRegistry::WriteInteger(const std::string& name, int value) {
  TOpenKey key(*this, TOpenKey::ForWrite, name);
  key->WriteInteger(name, value);
}

void TQRVRegistry::WriteBool(const std::string& name, bool value) {
  TOpenKey key(*this, TOpenKey::ForWrite, name);
  key->WriteBool(name, value);
}

void TQRVRegistry::GetValueNames(rtl::TStrings& list) {
  // Cleared before the open, so a key that cannot be opened gives an empty list and not the
  // caller's old entries.
  list.Clear();
  TOpenKey key(*this, TOpenKey::ForRead, {});
  if (!key.Opened()) return;
  for (const std::string& name : key->GetValueNames()) list.Add(name);
}

void TQRVRegistry::GetKeyNames(rtl::TStrings& list) {
  list.Clear();
  TOpenKey key(*this, TOpenKey::ForRead, {});
  if (!key.Opened()) return;
  for (const std::string& name : key->GetKeyNames()) list.Add(name);
}

bool TQRVRegistry::ValueExists(const std::string& name) {
  TOpenKey key(*this, TOpenKey::ForRead, name);
  return key.Opened() && key->ValueExists(name);
}

// Works without TOpenKey, which would create a missing key first, and so sets root and access
// itself. A failed delete raises an error just when the key is still there; deleting a missing key
// counts as done.
void TQRVRegistry::DeleteKey() {
  registry_->SetRootKey(rootKey_);
  registry_->SetAccess(win::KEY_ALL_ACCESS);
  const std::string path = "\\" + keyPath_;
  if (!registry_->DeleteKey(path) && registry_->KeyExists(path))
    throw win::ERegistryException("Failed to delete key " + keyPath_);
}

}  // namespace qrv
