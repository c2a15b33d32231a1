#include "addin/settings/TRegProject.h"

#include "addin/core/Globals.h"
#include "rtl/Paths.h"

namespace qrv {

RTL_DEFINE_CLASS(TRegProject, TReg)

void TRegProject::Open(const std::string& projectPath) {
  section_ = rtl::ExtractFileName(projectPath);
  if (section_.empty()) section_ = "Default";
  fileName_ = rtl::ExtractFilePath(projectPath) + QRVGlobals()->ProjectFileName;
}

bool TRegProject::GetAutoConvert() { return Registry().ReadBool("AutoConvert", false); }
void TRegProject::SetAutoConvert(bool value) { Registry().WriteBool("AutoConvert", value); }

bool TRegProject::GetAutoDelete() { return Registry().ReadBool("AutoDelete", false); }
void TRegProject::SetAutoDelete(bool value) { Registry().WriteBool("AutoDelete", value); }

}  // namespace qrv
