#pragma once
// Per-project settings. The project's tie to SourceSafe lives in the settings file "vss.qrv" in the
// project's folder, one section per project file of the folder (named by the file's name with
// extension; a folder association uses "Default"). Under the add-in's key Project the registry
// remembers the "Yes to All" answers of the conversion of older per-project files (the project
// file's name with ".vss", section "VssProj").

#include <memory>
#include <string>

#include "addin/settings/TReg.h"
#include "rtl/IniFile.h"
#include "rtl/StringList.h"

namespace qrv {

class TRegProject : public TReg {
  RTL_DECLARE_CLASS(TRegProject)
 public:
  ~TRegProject() override;

  // "SCPATH" of the project's section; when empty, of "Default"; when still empty, of the file's
  // first section. As SourceSafe wrote it (with "$"), or without "$" when it was converted.
  virtual std::string GetVSSPath();
  virtual void SetVSSPath(const std::string& path);
  // "SCDB" of the project's section only: the full path of the database's srcsafe.ini; empty means
  // SourceSafe's current database.
  virtual std::string GetDatabaseIni();
  virtual void SetDatabaseIni(const std::string& path);
  // Chooses the project (the factory calls it right after construction): the project file, or a
  // folder with a trailing backslash. Converts an old per-project file when "vss.qrv" does not
  // exist yet, asking the user unless "AutoConvert" says so.
  virtual void Open(const std::string& projectPath);
  // Key names of the section "<project's section>-Files", in file order: SourceSafe paths of files
  // that belong to the project without being among its units.
  virtual void GetOtherFiles(rtl::TStrings& list);
  virtual void AddOtherFile(const std::string& path);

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
  void ConvertOldFile(const std::string& oldFile);
  rtl::TIniFile& Ini();

  std::string section_;
  std::string fileName_;
  std::unique_ptr<rtl::TIniFile> ini_;
};

}  // namespace qrv
