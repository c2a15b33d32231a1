#pragma once
// One hive file shared by several processes. Reads return the parsed content of the file as it is
// now, parsing it again only when the file changed; writes are locked read-change-replace cycles.

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "win/Registry.h"
#include "win/RegistryHive.h"

namespace win {

// The hive file could not be written (no right to write its folder, disk full, ...).
class EHiveWriteError : public ERegistryException {
  RTL_DECLARE_CLASS(EHiveWriteError)
 public:
  using ERegistryException::ERegistryException;
};

class HiveFile {
 public:
  // The file of a root key under the current environment prefix. HKEY_CLASSES_ROOT has none of its
  // own: it lives in HKEY_LOCAL_MACHINE's file.
  static HiveFile& For(HKEY root);

  HiveFile(std::filesystem::path path, std::string rootName);
  const std::filesystem::path& Path() const { return path_; }

  // The file's current content; a missing file is an empty hive. Raises EHiveFormatError for a file
  // that does not parse and ERegistryException for one that cannot be read.
  std::shared_ptr<const RegistryHive> Read();

  // Under an exclusive lock: reads the latest content, calls change on it and, when change returns
  // true, replaces the file with the result. Raises EHiveFormatError (and leaves the file alone)
  // for a file that does not parse, EHiveWriteError when the file cannot be replaced.
  void Modify(const std::function<bool(RegistryHive&)>& change);

  // Whether Modify may replace the file as the last Read saw it: its folder can be written and the
  // file, when it exists, is neither read-only (no owner write bit, which holds for root too) nor
  // denied to this process. A read-only hive is how a machine hive looks to a user without rights.
  bool CanWrite();

 private:
  struct Identity {
    unsigned long long device = 0, inode = 0, size = 0;
    long long mtimeSeconds = 0, mtimeNanoseconds = 0;
    bool operator==(const Identity&) const = default;
  };

  std::filesystem::path path_;
  std::string rootName_;
  std::mutex cacheMutex_;
  struct stat fileStat_ {};  // of the last Read
  bool fileExisted_ = false;
  bool cached_ = false;
  // The file (by identity, mode and change time) for which CanWrite last found the hive and its
  // folder writable: a chmod or a replacement of the file asks again.
  struct stat writableStat_ {};
  bool writableKnown_ = false;
  Identity cachedIdentity_;
  std::shared_ptr<const RegistryHive> cachedHive_;
};

}  // namespace win
