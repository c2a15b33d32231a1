#pragma once
// The registry as programs on the original platform see it, in the style of the class library's
// TRegistry. HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE are hive files under the environment's
// prefix (see win/RegistryHive.h for the file format); HKEY_CLASSES_ROOT is a view of
// HKEY_LOCAL_MACHINE\Software\Classes. Several processes may use the hives at the same time: every
// write is a locked read-change-replace of the whole hive file, and every read sees every write
// that ended before it, in any process. A change made to a hive file by another program (an
// editor) is seen from the next key opened.
//
// Key paths use "\" as separator. A path with a leading "\" starts at the root key, any other path
// is relative to the open key (or to the root key when no key is open). Key and value names compare
// without regard to case and keep the case they were created with; the default value of a key has
// the empty name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rtl/Exception.h"

namespace win {

// The predefined root keys.
enum HKEY : std::uint32_t {
  HKEY_CLASSES_ROOT = 0x80000000u,
  HKEY_CURRENT_USER = 0x80000001u,
  HKEY_LOCAL_MACHINE = 0x80000002u,
};

// Access rights of an open key (the Windows bit values).
using REGSAM = std::uint32_t;
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Value types as the hive stores them (the Windows REG_* numbers).
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = rdUnknown;
  // Bytes as Windows reports them: strings count their terminating NUL, numbers are 4.
  int DataSize = 0;
};

// The registry error: a wrong value type ("Invalid data type for 'name'"), a refused write
// ("Failed to set data for 'name'"), a key that cannot be created ("Failed to create key name").
class ERegistryException : public rtl::Exception {
  RTL_DECLARE_CLASS(ERegistryException)
 public:
  using Exception::Exception;
};

// A hive file that does not parse. Reads and writes of that hive raise it; the file is left alone.
class EHiveFormatError : public ERegistryException {
  RTL_DECLARE_CLASS(EHiveFormatError)
 public:
  EHiveFormatError(std::string fileName, int line, const std::string& reason);
  const std::string& FileName() const { return fileName_; }
  int Line() const { return line_; }  // 1-based

 private:
  std::string fileName_;
  int line_ = 0;
};

class HiveFile;
class RegistryHive;
class RegKey;

class TRegistry {
 public:
  explicit TRegistry(REGSAM access = KEY_ALL_ACCESS);
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return rootKey_; }
  void SetRootKey(HKEY root);  // closes the open key
  // The rights OpenKey asks for; OpenKeyReadOnly sets it to KEY_READ.
  REGSAM Access() const { return access_; }
  void SetAccess(REGSAM access) { access_ = access; }
  // Path of the open key from the root key, without a leading "\"; empty when no key is open.
  const std::string& CurrentPath() const { return currentPath_; }
  bool HasCurrentKey() const { return keyOpen_; }

  // Opens the key, creating it (and its missing parents) when canCreate is set and the access
  // allows it. False when the key does not exist and was not created, or when Access asks for
  // write rights and the hive cannot be written (a read-only hive file or folder): open such keys
  // with OpenKeyReadOnly.
  bool OpenKey(const std::string& key, bool canCreate);
  bool OpenKeyReadOnly(const std::string& key);
  // Creates the key without opening it; true when it exists afterwards. Raises the registry error
  // when it cannot be created.
  bool CreateKey(const std::string& key);
  void CloseKey();
  bool KeyExists(const std::string& key);
  // Deletes the key with everything below it. False when it did not exist or cannot be deleted.
  bool DeleteKey(const std::string& key);
  bool HasSubKeys();
  // Sub-key names in the registry's order (alphabetical without regard to case).
  std::vector<std::string> GetKeyNames();
  // Value names in the order the values were created.
  std::vector<std::string> GetValueNames();

  bool ValueExists(const std::string& name);
  bool DeleteValue(const std::string& name);
  TRegDataType GetDataType(const std::string& name);  // rdUnknown for a missing value
  bool GetDataInfo(const std::string& name, TRegDataInfo& info);
  int GetDataSize(const std::string& name);  // -1 for a missing value

  // "" for a missing value; raises the registry error for a value that is not a string.
  std::string ReadString(const std::string& name);
  void WriteString(const std::string& name, const std::string& value);
  void WriteExpandString(const std::string& name, const std::string& value);
  // Raise the registry error for a missing value or one that is not a 32-bit number.
  int ReadInteger(const std::string& name);
  void WriteInteger(const std::string& name, int value);
  bool ReadBool(const std::string& name);  // any non-zero number is true
  void WriteBool(const std::string& name, bool value);
  // Empty for a missing value; raises the registry error for a string or number value.
  std::vector<std::uint8_t> ReadBinaryData(const std::string& name);
  void WriteBinaryData(const std::string& name, const std::vector<std::uint8_t>& data);

 private:
  struct Location;
  struct OpenedKey;
  Location Resolve(const std::string& key) const;
  OpenedKey ReadOpenedKey() const;
  void Opened(const Location& location, std::shared_ptr<const RegistryHive> hive,
              const RegKey* key);
  void WriteValue(const std::string& name, std::uint32_t type, std::string data);

  HKEY rootKey_ = HKEY_CURRENT_USER;
  REGSAM access_;
  bool keyOpen_ = false;
  REGSAM keyAccess_ = 0;  // the rights the open key was opened with
  std::string currentPath_;
  // The open key as last found: its hive file, its path there and, while no write has ended
  // since, the key itself.
  HiveFile* openedFile_ = nullptr;
  std::string openedHivePath_;
  bool openedViewRoot_ = false;
  mutable std::shared_ptr<const RegistryHive> openedHive_;
  mutable const RegKey* openedKey_ = nullptr;
};

}  // namespace win
