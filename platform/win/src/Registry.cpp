/*
 * Gives registry-style access to keys and values kept in hive files, through an object that holds
 * one root key and at most one open key. Paths first go through Resolve, which turns them into a
 * hive file plus a path inside it; reads then look the key up in a shared parsed hive, and changes
 * run as callbacks on the latest hive through TryModify. Value calls need a key opened beforehand,
 * and changing the root key closes it. Reads without an open key mostly return empty results,
 * while failed writes of a value throw.
 */
#include "win/Registry.h"

#include <algorithm>

#include "HiveFile.h"
#include "win/RegistryHive.h"

namespace win {

RTL_DEFINE_ABSTRACT_CLASS(ERegistryException, rtl::Exception)
RTL_DEFINE_ABSTRACT_CLASS(EHiveFormatError, ERegistryException)

EHiveFormatError::EHiveFormatError(std::string fileName, int line, const std::string& reason)
    : ERegistryException("Registry file " + fileName + " is damaged at line " +
                         std::to_string(line) + ": " + reason),
      fileName_(std::move(fileName)),
      line_(line) {}

namespace {

constexpr std::string_view kClassesRootPath = "Software\\Classes";

// Writes need one of these rights on the key (or, for keys themselves, on the registry object).
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// Being noreturn, this lets callers use a value right after the check that calls it, with no
// further null test.
[[noreturn]] void InvalidDataType(const std::string& name) {
  throw ERegistryException("Invalid data type for '" + name + "'");
}

[[noreturn]] void SetDataFailed(const std::string& name) {
  throw ERegistryException("Failed to set data for '" + name + "'");
}

// Types without a case here, such as REG_MULTI_SZ, become rdUnknown, which ReadBinaryData accepts
// as raw bytes.
TRegDataType DataTypeOf(std::uint32_t type) {
  switch (type) {
    case REG_SZ:
      return rdString;
    case REG_EXPAND_SZ:
      return rdExpandString;
    case REG_DWORD:
      return rdInteger;
    case REG_BINARY:
      return rdBinary;
    default:
      return rdUnknown;
  }
}

// Drops empty segments, so leading, trailing and doubled backslashes vanish: "\A\\B\" becomes
// "A\B".
std::string JoinKeyPath(std::string_view path) {
  std::string joined;
  for (std::string_view segment : SplitKeyPath(path)) {
    if (!joined.empty()) joined += '\\';
    joined += segment;
  }
  return joined;
}

// Runs a write; a hive that does not parse is reported as such, any other failure as `failed`.
template <typename Change>
bool TryModify(HiveFile& file, Change&& change) {
  try {
    file.Modify(std::forward<Change>(change));
    // True means only that Modify did not throw. It is also the result when the callback returned
    // false, so callers that need to know whether something changed set a flag of their own.
    return true;
  } catch (const EHiveFormatError&) {
    // This handler must come before the next one, because EHiveFormatError derives from
    // ERegistryException and would otherwise be turned into false.
    throw;
  } catch (const ERegistryException&) {
    return false;
  }
}

}  // namespace

// Where a key lives: its hive file and its path there, and its path as the root key shows it.
struct TRegistry::Location {
  HiveFile* file = nullptr;
  std::string hivePath;
  std::string viewPath;
  bool valid = true;  // every name in the path can exist
  bool IsViewRoot() const { return viewPath.empty(); }
};

TRegistry::TRegistry(REGSAM access) : access_(access) {}

TRegistry::~TRegistry() = default;

// Reads viewPath through IsViewRoot, so callers must not move viewPath out of the location until
// this has returned.
void TRegistry::Opened(const Location& location, std::shared_ptr<const RegistryHive> hive,
                       const RegKey* key) {
  keyOpen_ = true;
  openedFile_ = location.file;
  openedHivePath_ = location.hivePath;
  openedViewRoot_ = location.IsViewRoot();
  openedHive_ = std::move(hive);
  openedKey_ = key;
}

void TRegistry::SetRootKey(HKEY root) {
  // The open key's path is relative to the old root, so it cannot outlive the change.
  CloseKey();
  rootKey_ = root;
}

// A leading backslash makes the path start at the root key; otherwise it is relative to the open
// key, if there is one. With "Software\A" open, "B" gives "Software\A\B", "\B" gives "B", and an
// empty string gives the open key itself.
TRegistry::Location TRegistry::Resolve(const std::string& key) const {
  const bool absolute = !key.empty() && key.front() == '\\';
  Location location;
  location.viewPath = JoinKeyPath(absolute || !keyOpen_ ? key : currentPath_ + '\\' + key);
  for (std::string_view segment : SplitKeyPath(location.viewPath))
    location.valid = location.valid && IsValidKeyName(segment);
  location.file = &HiveFile::For(rootKey_);
  if (rootKey_ == HKEY_CLASSES_ROOT) {
    // HKEY_CLASSES_ROOT is a view of a subtree: ".txt" keeps the viewPath ".txt" but gets the
    // hivePath "Software\Classes\.txt".
    location.hivePath = kClassesRootPath;
    if (!location.viewPath.empty()) location.hivePath += '\\' + location.viewPath;
  } else {
    location.hivePath = location.viewPath;
  }
  return location;
}

namespace {

// The key at a location in a hive read for it; the root of a root key always exists.
const RegKey* FindKey(const RegistryHive& hive, const std::string& hivePath, bool viewRoot) {
  // Stands in for a view root that the hive does not hold yet, such as a missing Software\Classes.
  // It is static because callers keep the returned pointer.
  static const RegKey empty{""};
  const RegKey* key = hive.FindKey(hivePath);
  return key ? key : viewRoot ? &empty : nullptr;
}

}  // namespace

// Each failure returns before Opened, so a key that was open before stays open with its path and
// rights unchanged.
bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  Location location = Resolve(key);
  if (!location.valid) return false;
  auto hive = location.file->Read();
  // As on the original platform, asking for write rights on a hive the user cannot change fails.
  if ((access_ & kWriteRights) && !location.file->CanWrite()) return false;
  const RegKey* found = FindKey(*hive, location.hivePath, location.IsViewRoot());
  if (!found) {
    if (!canCreate || !(access_ & KEY_CREATE_SUB_KEY)) return false;
    const bool created = TryModify(*location.file, [&](RegistryHive& latest) {
      // The lookup is repeated on the latest hive, since the key may have appeared after the read
      // above. Finding it there still counts as success.
      if (latest.FindKey(location.hivePath)) return false;
      latest.CreateKey(location.hivePath);
      return true;
    });
    if (!created) return false;
    hive = nullptr;  // the key is in the new file
  }
  Opened(location, std::move(hive), found);
  keyAccess_ = access_;
  // Moved only now: Opened needs viewPath, and Resolve needed the old currentPath_ for a relative
  // key.
  currentPath_ = std::move(location.viewPath);
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  Location location = Resolve(key);
  if (!location.valid) return false;
  auto hive = location.file->Read();
  const RegKey* found = FindKey(*hive, location.hivePath, location.IsViewRoot());
  if (!found) return false;
  // Lowers the rights of the whole object, not just of this key: later calls to CreateKey for a
  // missing key, or to DeleteKey, fail. A failed open leaves access_ as it was.
  access_ = KEY_READ;
  Opened(location, std::move(hive), found);
  keyAccess_ = KEY_READ;
  currentPath_ = std::move(location.viewPath);
  return true;
}

// Does not open the key. An existing key succeeds even without KEY_CREATE_SUB_KEY; failures throw
// instead of returning false.
bool TRegistry::CreateKey(const std::string& key) {
  const Location location = Resolve(key);
  const auto fail = [&] { throw ERegistryException("Failed to create key " + key); };
  if (!location.valid) fail();
  if (FindKey(*location.file->Read(), location.hivePath, location.IsViewRoot())) return true;
  if (!(access_ & KEY_CREATE_SUB_KEY)) fail();
  const bool created = TryModify(*location.file, [&](RegistryHive& latest) {
    if (latest.FindKey(location.hivePath)) return false;
    latest.CreateKey(location.hivePath);
    return true;
  });
  if (!created) fail();
  return true;
}

// Keeps rootKey_ and access_, so another key can be opened straight away. openedHivePath_ keeps
// its old value, which is not read while keyOpen_ is false.
void TRegistry::CloseKey() {
  keyOpen_ = false;
  openedFile_ = nullptr;
  openedHive_ = nullptr;
  openedKey_ = nullptr;
  keyAccess_ = 0;
  currentPath_.clear();
}

bool TRegistry::KeyExists(const std::string& key) {
  const Location location = Resolve(key);
  if (!location.valid) return false;
  return FindKey(*location.file->Read(), location.hivePath, location.IsViewRoot()) != nullptr;
}

bool TRegistry::DeleteKey(const std::string& key) {
  const Location location = Resolve(key);
  // The view root is refused, so deleting "\" under HKEY_CLASSES_ROOT cannot remove
  // Software\Classes. Either one of the write rights is enough.
  if (!location.valid || location.IsViewRoot() || !(access_ & kWriteRights)) return false;
  if (!FindKey(*location.file->Read(), location.hivePath, false)) return false;
  bool deleted = false;
  const bool written = TryModify(*location.file, [&](RegistryHive& latest) {
    // Takes the key's whole subtree with it, as each key owns its sub-keys. The flag catches a key
    // that disappeared after the check above.
    deleted = latest.DeleteKey(location.hivePath);
    return deleted;
  });
  return written && deleted;
}

// The open key with the hive read for it, which keeps the key alive.
struct TRegistry::OpenedKey {
  std::shared_ptr<const RegistryHive> hive;
  const RegKey* key = nullptr;
};

// Caches the key lookup per hive: the path is searched again only when Current returns a different
// hive object. The key is null if nothing is open or the key is no longer in the hive.
TRegistry::OpenedKey TRegistry::ReadOpenedKey() const {
  if (!keyOpen_ || !openedFile_) return {};
  OpenedKey opened{openedFile_->Current()};
  // Comparing pointers is enough because openedHive_ keeps the old hive alive, so a new one cannot
  // reuse its address. After OpenKey creates a key, openedHive_ is null, which forces the first
  // lookup.
  if (opened.hive != openedHive_) {
    openedHive_ = opened.hive;
    openedKey_ = FindKey(*opened.hive, openedHivePath_, openedViewRoot_);
  }
  opened.key = openedKey_;
  return opened;
}

bool TRegistry::HasSubKeys() {
  // The hive is bound although unused: it owns the memory that key points into, also in the
  // readers below.
  const auto [hive, key] = ReadOpenedKey();
  if (!key) return {};
  return key->HasSubKeys();
}

std::vector<std::string> TRegistry::GetKeyNames() {
  const auto [hive, key] = ReadOpenedKey();
  if (!key) return {};
  return key->SubKeyNames();
}

std::vector<std::string> TRegistry::GetValueNames() {
  const auto [hive, key] = ReadOpenedKey();
  if (!key) return {};
  std::vector<std::string> names;
  names.reserve(key->Values().size());
  // The default value appears as an empty name.
  for (const RegValue& value : key->Values()) names.push_back(value.name);
  return names;
}

bool TRegistry::ValueExists(const std::string& name) {
  const auto [hive, key] = ReadOpenedKey();
  if (!key) return {};
  return key->FindValue(name) != nullptr;
}

bool TRegistry::GetDataInfo(const std::string& name, TRegDataInfo& info) {
  // Reset first, so a caller never sees old contents when the key or value is missing.
  info = TRegDataInfo{};
  const auto [hive, key] = ReadOpenedKey();
  if (!key) return {};
  const RegValue* value = key->FindValue(name);
  if (!value) return false;
  info.RegData = DataTypeOf(value->type);
  const bool isText = value->type == REG_SZ || value->type == REG_EXPAND_SZ;
  // Text is stored without a terminator, but the reported size counts one: "abc" gives 4.
  info.DataSize = static_cast<int>(value->data.size() + (isText ? 1 : 0));
  return true;
}

TRegDataType TRegistry::GetDataType(const std::string& name) {
  TRegDataInfo info;
  GetDataInfo(name, info);
  return info.RegData;
}

int TRegistry::GetDataSize(const std::string& name) {
  TRegDataInfo info;
  // -1 marks a missing value, as 0 is the size of an empty binary value.
  return GetDataInfo(name, info) ? info.DataSize : -1;
}

// A missing value gives an empty string, whereas a value of a non-text type throws.
std::string TRegistry::ReadString(const std::string& name) {
  const auto [hive, key] = ReadOpenedKey();
  if (!key) return {};
  const RegValue* value = key->FindValue(name);
  if (!value) return {};
  if (value->type != REG_SZ && value->type != REG_EXPAND_SZ) InvalidDataType(name);
  return value->data;
}

int TRegistry::ReadInteger(const std::string& name) {
  const auto [hive, key] = ReadOpenedKey();
  const RegValue* value = key ? key->FindValue(name) : nullptr;
  // Unlike the other readers, this one throws for a missing key or value too, since no integer
  // could signal it.
  if (!value || value->type != REG_DWORD || value->data.size() != 4) InvalidDataType(name);
  std::uint32_t number = 0;
  // Bytes are stored lowest first, so the loop starts at the highest: 0a 01 00 00 gives 0x10a, or
  // 266. The cast to unsigned char stops bytes from 0x80 up from being sign-extended.
  for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(value->data[i]);
  return static_cast<int>(number);
}

bool TRegistry::ReadBool(const std::string& name) { return ReadInteger(name) != 0; }

std::vector<std::uint8_t> TRegistry::ReadBinaryData(const std::string& name) {
  const auto [hive, key] = ReadOpenedKey();
  if (!key) return {};
  const RegValue* value = key->FindValue(name);
  if (!value) return {};
  if (DataTypeOf(value->type) != rdBinary && DataTypeOf(value->type) != rdUnknown)
    InvalidDataType(name);
  return std::vector<std::uint8_t>(value->data.begin(), value->data.end());
}

bool TRegistry::DeleteValue(const std::string& name) {
  // Checks the rights the key was opened with, not access_.
  if (!keyOpen_ || !(keyAccess_ & KEY_SET_VALUE)) return false;
  // The leading backslash makes the path absolute; without it, an open key "A" would resolve to
  // "A\A".
  const Location location = Resolve("\\" + currentPath_);
  bool deleted = false;
  const bool written = TryModify(*location.file, [&](RegistryHive& latest) {
    RegKey* key = latest.FindKey(location.hivePath);
    deleted = key && key->DeleteValue(name);
    return deleted;
  });
  return written && deleted;
}

void TRegistry::WriteValue(const std::string& name, std::uint32_t type, std::string data) {
  if (!keyOpen_ || !(keyAccess_ & KEY_SET_VALUE) || !IsValidValueName(name)) SetDataFailed(name);
  const Location location = Resolve("\\" + currentPath_);
  bool keyFound = true;
  const bool written = TryModify(*location.file, [&](RegistryHive& latest) {
    // A key deleted since it was opened takes no more values, as on the original platform.
    RegKey* key = location.IsViewRoot() ? &latest.CreateKey(location.hivePath)
                                        : latest.FindKey(location.hivePath);
    keyFound = key != nullptr;
    if (!key) return false;
    // Writing the same type and data again changes nothing and still succeeds, because keyFound
    // stays true.
    if (const RegValue* old = key->FindValue(name); old && old->type == type && old->data == data)
      return false;
    key->SetValue(name, type, std::move(data));
    return true;
  });
  if (!written || !keyFound) SetDataFailed(name);
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  WriteValue(name, REG_SZ, value);
}

void TRegistry::WriteExpandString(const std::string& name, const std::string& value) {
  WriteValue(name, REG_EXPAND_SZ, value);
}

void TRegistry::WriteInteger(const std::string& name, int value) {
  const auto number = static_cast<std::uint32_t>(value);
  std::string data(4, '\0');
  // Lowest byte first, whatever the machine's byte order: 10 becomes 0a 00 00 00 and -1 becomes ff
  // ff ff ff. ReadInteger reverses this.
  for (int i = 0; i < 4; ++i) data[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
  WriteValue(name, REG_DWORD, std::move(data));
}

void TRegistry::WriteBool(const std::string& name, bool value) {
  WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteBinaryData(const std::string& name, const std::vector<std::uint8_t>& data) {
  // The string serves as a byte buffer; zero bytes are kept because its length comes from the
  // range.
  WriteValue(name, REG_BINARY, std::string(data.begin(), data.end()));
}

}  // namespace win
