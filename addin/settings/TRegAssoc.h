#pragma once
// Associated files (key Assoc): one list value per main extension (".pas") naming the patterns of
// its companion files ("*.dfm"), and the switch that turns associations off.

#include <string>

#include "addin/settings/TReg.h"
#include "rtl/StringList.h"

namespace qrv {

class TRegAssoc : public TReg {
  RTL_DECLARE_CLASS(TRegAssoc)
 public:
  // "DisableAssoc" of the add-in's root key.
  virtual void SetDisableAssoc(bool value);
  // Deletes every association.
  virtual void ClearAssociations();
  // The main extensions that have an association.
  virtual void GetExtensions(rtl::TStrings& list);
  virtual void ReadAssociations(const std::string& extension, rtl::TStrings& list);
  virtual void WriteAssociations(const std::string& extension, const rtl::TStrings& list);

  bool GetDisableAssoc();
};

}  // namespace qrv
