#pragma once
// Per-project settings. Under the add-in's key Project: the remembered "Yes to All" answers of the
// conversion of old per-project files. The project's own tie to SourceSafe lives in the settings
// file "vss.qrv" in the project's folder, in the project's section.

#include <string>

#include "addin/settings/TReg.h"

namespace qrv {

class TRegProject : public TReg {
  RTL_DECLARE_CLASS(TRegProject)
 public:
  // Chooses the project: its section is the project file's name with extension ("Default" for a
  // folder), its settings file "vss.qrv" in the project's folder.
  virtual void Open(const std::string& projectPath);

  // Convert old per-project files without asking.
  bool GetAutoConvert();
  void SetAutoConvert(bool value);
  // Delete converted old per-project files without asking.
  bool GetAutoDelete();
  void SetAutoDelete(bool value);

  const std::string& GetSection() const { return section_; }
  // Full path of the project's "vss.qrv".
  const std::string& GetFileName() const { return fileName_; }

 private:
  std::string section_;
  std::string fileName_;
};

}  // namespace qrv
