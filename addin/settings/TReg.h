#pragma once
// Base of the settings classes. Each settings object reads and writes one group of values through
// its own TQRVRegistry, which the settings factory makes for the key named by GetKeyName. Settings
// objects are short-lived: whoever asks the factory for one frees it when done.

#include <memory>
#include <string>
#include <type_traits>

#include "addin/settings/TQRVRegistry.h"
#include "addin/settings/TSetting.h"
#include "rtl/ClassInfo.h"
#include "rtl/StringList.h"

namespace qrv {

class TReg : public rtl::TObject {
  RTL_DECLARE_CLASS(TReg)
 public:
  ~TReg() override;
  TReg(const TReg&) = delete;
  TReg& operator=(const TReg&) = delete;

  // The class's own key under RegRoot: its class name without a leading "TReg".
  virtual std::string GetKeyName() const;

  // The registry access, asked from the settings factory on first use (a constructor cannot yet
  // see the subclass's key name).
  TQRVRegistry& Registry();

 protected:
  TReg();
  // Points a freshly made registry access elsewhere, for classes that do not live under their own
  // key; nothing to do in the base.
  virtual void PrepareRegistry(TQRVRegistry& registry);

  // A described value. suffix completes the name of a numbered family ("ShortCut" + "0").
  template <class T>
  T Read(const TSetting<T>& setting, const std::string& suffix = {}) {
    const std::string name = setting.Name.Get() + suffix;
    if constexpr (std::is_same_v<T, bool>)
      return Registry().ReadBool(name, setting.Default);
    else if constexpr (std::is_same_v<T, int>)
      return Registry().ReadInteger(name, setting.Default);
    else
      return Registry().ReadString(name, setting.Default);
  }
  template <class T>
  void Write(const TSetting<T>& setting, const std::type_identity_t<T>& value,
             const std::string& suffix = {}) {
    const std::string name = setting.Name.Get() + suffix;
    if constexpr (std::is_same_v<T, bool>)
      Registry().WriteBool(name, value);
    else if constexpr (std::is_same_v<T, int>)
      Registry().WriteInteger(name, value);
    else
      Registry().WriteString(name, value);
  }

  // List values: one entry per line; lines may end in CR, LF or CR LF and are written with CR LF.
  void ReadList(const std::string& name, rtl::TStrings& list);
  void WriteList(const std::string& name, const rtl::TStrings& list);
  void ReadList(const TListSetting& setting, rtl::TStrings& list) {
    ReadList(setting.Name.Get(), list);
  }
  void WriteList(const TListSetting& setting, const rtl::TStrings& list) {
    WriteList(setting.Name.Get(), list);
  }

 private:
  std::unique_ptr<TQRVRegistry> registry_;
};

// Switches the registry access to another key path for one scope and back.
class TKeyPathScope {
 public:
  TKeyPathScope(TQRVRegistry& registry, const std::string& keyPath);
  ~TKeyPathScope();
  TKeyPathScope(const TKeyPathScope&) = delete;
  TKeyPathScope& operator=(const TKeyPathScope&) = delete;

 private:
  TQRVRegistry& registry_;
  std::string savedPath_;
  std::string savedSubKey_;
};

// Switches the registry access to a sub-key of its key for one scope and back.
class TSubKeyScope {
 public:
  TSubKeyScope(TQRVRegistry& registry, const std::string& subKey);
  ~TSubKeyScope();
  TSubKeyScope(const TSubKeyScope&) = delete;
  TSubKeyScope& operator=(const TSubKeyScope&) = delete;

 private:
  TQRVRegistry& registry_;
  std::string savedSubKey_;
};

}  // namespace qrv
