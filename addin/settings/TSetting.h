#pragma once
// A stored value of a settings key, described once: its name, its type and what a missing value
// reads as. A settings class keeps a table of these and its accessors read and write through
// them (TReg::Read, TReg::Write), so a new value is one row of its class's table.

#include <string>
#include <type_traits>

#include "addin/core/Globals.h"

namespace qrv {

// A value's name: fixed, or the field of the product profile that holds it (looked up at each use,
// so the registered profile decides).
class TValueName {
 public:
  // Implicit, so that a table row names its value as plainly as {"ShowHints", true}.
  constexpr TValueName(const char* name) : fixed_(name) {}
  constexpr TValueName(std::string TQRVGlobals::*profileField) : profileField_(profileField) {}

  std::string Get() const { return fixed_ ? std::string(fixed_) : QRVGlobals()->*profileField_; }

 private:
  const char* fixed_ = nullptr;
  std::string TQRVGlobals::*profileField_ = nullptr;
};

// A single value of type T: bool, int or std::string (whose default is written as a literal).
template <class T>
struct TSetting {
  static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::string>,
                "a setting is a bool, an int or a string");
  using TDefault = std::conditional_t<std::is_same_v<T, std::string>, const char*, T>;
  TValueName Name;
  TDefault Default;
};

// A list value: one entry per line; missing, it reads as an empty list.
struct TListSetting {
  TValueName Name;
};

}  // namespace qrv
