/*
 * Stores the chosen IDE and SourceSafe languages by name and turns them into key paths for the
 * classes that look up translated words. A language is on offer when a sub-key of that name
 * exists, so adding one needs no change here.
 */
#include "addin/settings/TRegIntl.h"

namespace qrv {

RTL_DEFINE_CLASS(TRegIntl, TReg)

namespace {

constexpr const char* kIDELanguage = "DelphiLang";
constexpr const char* kSSLanguage = "SSLang";
constexpr const char* kDefaultLanguage = "English";
constexpr const char* kIDEKey = "IDE";
constexpr const char* kSSKey = "SourceSafe";

}  // namespace

std::string TRegIntl::GetIDELanguage() {
  return Registry().ReadString(kIDELanguage, kDefaultLanguage);
}
void TRegIntl::SetIDELanguage(const std::string& name) {
  Registry().WriteString(kIDELanguage, name);
}

std::string TRegIntl::GetSSLanguage() {
  return Registry().ReadString(kSSLanguage, kDefaultLanguage);
}
void TRegIntl::SetSSLanguage(const std::string& name) { Registry().WriteString(kSSLanguage, name); }

void TRegIntl::GetIDELanguages(rtl::TStrings& list) {
  TSubKeyScope scope(Registry(), kIDEKey);
  Registry().GetKeyNames(list);
}

void TRegIntl::GetSSLanguages(rtl::TStrings& list) {
  TSubKeyScope scope(Registry(), kSSKey);
  Registry().GetKeyNames(list);
}

// With "German" chosen this is the registry's key path followed by "\IDE\German". Whether that key
// exists is not tested, so code that reads from it should pass a default.
std::string TRegIntl::GetIDELanguageKey() {
  return Registry().GetKeyPath() + "\\" + kIDEKey + "\\" + GetIDELanguage();
}

std::string TRegIntl::GetSSLanguageKey() {
  return Registry().GetKeyPath() + "\\" + kSSKey + "\\" + GetSSLanguage();
}

}  // namespace qrv
