/*
 * Gives settings classes their lazily made registry access and list storage, along with two scopes
 * that redirect that access for a while and put it back on destruction. Scopes on one registry
 * must end in reverse order of creation, as local variables do.
 */
#include "addin/settings/TReg.h"

#include "addin/settings/TQRVRegFactory.h"
#include "rtl/Strings.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TReg, rtl::TObject)

TReg::TReg() = default;
TReg::~TReg() = default;

// TRegUser gives "User"; the prefix is matched without regard to case, and a name without it stays
// whole.
std::string TReg::GetKeyName() const {
  std::string name = ClassName();
  if (rtl::CompareText(rtl::Copy(name, 1, 4), "TReg") == 0) name.erase(0, 4);
  return name;
}

TQRVRegistry& TReg::Registry() {
  if (!registry_) {
    registry_ = QRVRegFactory()->CreateRegistry(GetKeyName());
    PrepareRegistry(*registry_);
  }
  return *registry_;
}

void TReg::PrepareRegistry(TQRVRegistry&) {}

// A missing value reads as empty text, which leaves the list empty.
void TReg::ReadList(const std::string& name, rtl::TStrings& list) {
  list.SetText(Registry().ReadString(name, {}));
}

void TReg::WriteList(const std::string& name, const rtl::TStrings& list) {
  Registry().WriteString(name, list.Text());
}

TKeyPathScope::TKeyPathScope(TQRVRegistry& registry, const std::string& keyPath)
    : registry_(registry), savedPath_(registry.GetKeyPath()), savedSubKey_(registry.GetSubKey()) {
  registry_.SetKeyPath(keyPath);
  registry_.SetSubKey({});
}

TKeyPathScope::~TKeyPathScope() {
  registry_.SetKeyPath(savedPath_);
  // GetSubKey includes the backslash that SetSubKey adds, so it is cut off first; otherwise "\A"
  // would come back as "\\A".
  registry_.SetSubKey(savedSubKey_.empty() ? std::string() : savedSubKey_.substr(1));
}

TSubKeyScope::TSubKeyScope(TQRVRegistry& registry, const std::string& subKey)
    : registry_(registry), savedSubKey_(registry.GetSubKey()) {
  registry_.SetSubKey(subKey);
}

TSubKeyScope::~TSubKeyScope() {
  registry_.SetSubKey(savedSubKey_.empty() ? std::string() : savedSubKey_.substr(1));
}

}  // namespace qrv
