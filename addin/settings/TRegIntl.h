#pragma once
// Language settings (key Intl): which language the IDE and SourceSafe speak, and the words of each
// language kept under Intl\IDE\<language> and Intl\SourceSafe\<language>.

#include <string>

#include "addin/settings/TReg.h"
#include "rtl/StringList.h"

namespace qrv {

class TRegIntl : public TReg {
  RTL_DECLARE_CLASS(TRegIntl)
 public:
  virtual std::string GetIDELanguage();
  virtual void SetIDELanguage(const std::string& name);
  virtual std::string GetSSLanguage();
  virtual void SetSSLanguage(const std::string& name);
  // The languages on offer: the sub-keys of Intl\IDE and Intl\SourceSafe.
  virtual void GetIDELanguages(rtl::TStrings& list);
  virtual void GetSSLanguages(rtl::TStrings& list);
  // Full key paths of the chosen languages' words.
  virtual std::string GetIDELanguageKey();
  virtual std::string GetSSLanguageKey();
};

}  // namespace qrv
