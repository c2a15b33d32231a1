#pragma once
// One hive file shared by several processes. Reads return the parsed content of the file as it is
// now, parsing it again only when the file changed; writes are locked read-change-replace cycles.
//
// Every write also counts itself in the hive's lock file, which every reader maps into memory: a
// read that finds the count where it was when the file was last checked knows, without a system
// call, that no write through this class (in any process) has ended since. Read() always checks
// the file itself as well and so also sees changes made by other programs; Current() trusts the
// count between Read() calls.

#include <sys/stat.h>

#include <cstdint>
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
  ~HiveFile();
  HiveFile(const HiveFile&) = delete;
  HiveFile& operator=(const HiveFile&) = delete;
  const std::filesystem::path& Path() const { return path_; }

  // The file's current content; a missing file is an empty hive. Raises EHiveFormatError for a file
  // that does not parse and ERegistryException for one that cannot be read.
  std::shared_ptr<const RegistryHive> Read();

  // What Read() returned last, while no write has ended since by the count (or by this process);
  // else Read(). A change made to the file by another program, not through this class, is seen
  // by the next Read().
  std::shared_ptr<const RegistryHive> Current();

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

  std::shared_ptr<const RegistryHive> ReadFile();  // under cacheMutex_
  std::uint64_t WriteCount() const;                // 0 when the lock file is not mapped
  void MapWriteCount();                            // under cacheMutex_
  static void CountWrite(int lockFd);              // under the write lock
  std::filesystem::path LockPath() const;

  std::filesystem::path path_;
  std::string rootName_;
  std::mutex cacheMutex_;
  const std::uint64_t* writeCount_ = nullptr;  // read-only mapping of the lock file's count
  bool mapTried_ = false;
  std::uint64_t cachedCount_ = 0;  // the count taken before cachedHive_ was last checked
  bool countKnown_ = false;        // cachedCount_ may be trusted for cachedHive_
  bool wroteHere_ = false;         // Modify ran in this process since the last Read()
  struct stat fileStat_ {};        // of the last Read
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
