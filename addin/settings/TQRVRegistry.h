#pragma once
// Access to one registry key of the add-in's settings. Every read or write opens the key (creating
// it when it is missing), performs one operation and closes the key again, so nothing is cached:
// each call sees what any process wrote last.

#include <memory>
#include <string>

#include "rtl/ClassInfo.h"
#include "rtl/StringList.h"
#include "win/Registry.h"

namespace qrv {

class TQRVRegistry : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVRegistry)
 public:
  // The key RegRoot\name under HKEY_CURRENT_USER.
  explicit TQRVRegistry(const std::string& name);
  ~TQRVRegistry() override;
  TQRVRegistry(const TQRVRegistry&) = delete;
  TQRVRegistry& operator=(const TQRVRegistry&) = delete;

  // Reads give the default for a missing value and raise the registry error for a value of
  // another type; writes raise it when the system refuses them.
  virtual std::string ReadString(const std::string& name, const std::string& defaultValue);
  // A value written by WriteSecret, in clear. The default when the value is missing or empty;
  // empty when it cannot be read back (sealed for another user, damaged, not sealed at all).
  virtual std::string ReadSecret(const std::string& name, const std::string& defaultValue = {});
  virtual int ReadInteger(const std::string& name, int defaultValue);
  virtual bool ReadBool(const std::string& name, bool defaultValue);
  virtual void WriteString(const std::string& name, const std::string& value);
  // Seals the value for the current Windows user before storing it; an empty value stays empty.
  virtual void WriteSecret(const std::string& name, const std::string& value);
  virtual void WriteInteger(const std::string& name, int value);
  virtual void WriteBool(const std::string& name, bool value);
  virtual void GetValueNames(rtl::TStrings& list);
  virtual void GetKeyNames(rtl::TStrings& list);
  virtual bool ValueExists(const std::string& name);
  // Deletes the key at the key path (the sub-key suffix does not count) with all it holds.
  virtual void DeleteKey();

  void SetRootKey(win::HKEY root) { rootKey_ = root; }
  win::HKEY GetRootKey() const { return rootKey_; }
  void SetKeyPath(const std::string& path) { keyPath_ = path; }
  const std::string& GetKeyPath() const { return keyPath_; }
  // The suffix becomes "\name"; an empty name addresses the key itself again.
  void SetSubKey(const std::string& name) { subKey_ = "\\" + name; }
  const std::string& GetSubKey() const { return subKey_; }

 private:
  class TOpenKey;
  std::string FullPath() const;

  win::HKEY rootKey_ = win::HKEY_CURRENT_USER;
  std::string keyPath_;
  std::string subKey_;
  std::unique_ptr<win::TRegistry> registry_;
};

}  // namespace qrv
