/*
 * Makes registry accesses and settings objects, handing each out as a new unique_ptr.
 * QRVRegFactory returns the singleton, and because the Create methods are virtual, a derived
 * factory can replace one kind of object and inherit the rest. TQRVD4RegFactory does so for the
 * IDE settings, and TQRVB4RegFactory takes that choice over from it.
 */
#include "addin/settings/TQRVRegFactory.h"

#include "addin/settings/TQRVD4RegIDE.h"
#include "addin/settings/TRegAssoc.h"
#include "addin/settings/TRegDiffView.h"
#include "addin/settings/TRegIDE.h"
#include "addin/settings/TRegIntl.h"
#include "addin/settings/TRegOptions.h"
#include "addin/settings/TRegProject.h"
#include "addin/settings/TRegQRV.h"
#include "addin/settings/TRegTips.h"
#include "addin/settings/TRegUser.h"
#include "addin/settings/TRegVSS.h"
#include "addin/settings/TRegWindow.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVRegFactory, TSingleton)
RTL_DEFINE_CLASS(TQRVD4RegFactory, TQRVRegFactory)
RTL_DEFINE_CLASS(TQRVB4RegFactory, TQRVD4RegFactory)

TQRVRegFactory* QRVRegFactory() { return TQRVRegFactory::_Instance(); }

// TReg::Registry comes here with its GetKeyName result on first use, so an override changes the
// access beneath the settings objects too.
std::unique_ptr<TQRVRegistry> TQRVRegFactory::CreateRegistry(const std::string& name) {
  return std::make_unique<TQRVRegistry>(name);
}

std::unique_ptr<TRegUser> TQRVRegFactory::CreateRegUser() { return std::make_unique<TRegUser>(); }

std::unique_ptr<TRegWindow> TQRVRegFactory::CreateRegWindow() {
  return std::make_unique<TRegWindow>();
}

std::unique_ptr<TRegQRV> TQRVRegFactory::CreateRegQRV() { return std::make_unique<TRegQRV>(); }

std::unique_ptr<TRegIDE> TQRVRegFactory::CreateRegIDE() { return std::make_unique<TRegIDE>(); }

std::unique_ptr<TRegVSS> TQRVRegFactory::CreateRegVSS() { return std::make_unique<TRegVSS>(); }

std::unique_ptr<TRegAssoc> TQRVRegFactory::CreateRegAssoc() {
  return std::make_unique<TRegAssoc>();
}

// Open runs before the object is handed out, so the caller never gets an unopened one; if Open
// throws, the unique_ptr frees the object on the way out.
std::unique_ptr<TRegProject> TQRVRegFactory::CreateRegProject(const std::string& projectPath) {
  auto project = std::make_unique<TRegProject>();
  project->Open(projectPath);
  return project;
}

std::unique_ptr<TRegOptions> TQRVRegFactory::CreateRegOptions() {
  return std::make_unique<TRegOptions>();
}

std::unique_ptr<TRegDiffView> TQRVRegFactory::CreateRegDiffView() {
  return std::make_unique<TRegDiffView>();
}

std::unique_ptr<TRegIntl> TQRVRegFactory::CreateRegIntl() { return std::make_unique<TRegIntl>(); }

std::unique_ptr<TRegTips> TQRVRegFactory::CreateRegTips() { return std::make_unique<TRegTips>(); }

// Callers see just a TRegIDE; the Delphi 4 layout stays hidden behind its virtual methods.
std::unique_ptr<TRegIDE> TQRVD4RegFactory::CreateRegIDE() {
  return std::make_unique<TQRVD4RegIDE>();
}

}  // namespace qrv
