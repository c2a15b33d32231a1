/*
 * Builds the SourceSafe side's objects behind virtual methods, so one registered factory decides
 * the concrete classes for all callers of QRVFactory(). The base factory makes plain TQRVItem
 * objects. The D4 factory replaces the four item-making methods so that every creation route
 * yields a TQRVD4Item, and the B4 factory inherits those overrides unchanged. Code that creates or
 * copies items has to go through QRVFactory(), as the item list and the item's own folder lookup
 * do, or the variant's classes are bypassed.
 */
#include "addin/sourcesafe/TQRVFactory.h"

#include "addin/core/Globals.h"
#include "addin/sourcesafe/TQRVActiveFiles.h"
#include "addin/sourcesafe/TQRVActiveProjects.h"
#include "addin/sourcesafe/TQRVAssoc.h"
#include "addin/sourcesafe/TQRVD4Item.h"
#include "addin/sourcesafe/TQRVDontCheckIn.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/sourcesafe/TQRVProjects.h"

namespace qrv {

// The second argument names the parent class and has to agree with the base in the header:
// TQRVB4Factory descends from TQRVD4Factory, not directly from TQRVFactory.
RTL_DEFINE_CLASS(TQRVFactory, TSingleton)
RTL_DEFINE_CLASS(TQRVD4Factory, TQRVFactory)
RTL_DEFINE_CLASS(TQRVB4Factory, TQRVD4Factory)

TQRVFactory* QRVFactory() { return TQRVFactory::_Instance(); }

std::unique_ptr<TQRVLogin> TQRVFactory::CreateLogin() { return std::make_unique<TQRVLogin>(); }

std::unique_ptr<TQRVActiveProjects> TQRVFactory::CreateActiveProjects() {
  // ToolServices is read from the profile at the moment of the call, so it has to be set before
  // the tracker is made.
  return std::make_unique<TQRVActiveProjects>(QRVGlobals()->ToolServices);
}

std::unique_ptr<TQRVProjects> TQRVFactory::CreateProjects() {
  return std::make_unique<TQRVProjects>();
}

std::unique_ptr<TQRVProject> TQRVFactory::CreateProject(const std::string& projectPath) {
  return std::make_unique<TQRVProject>(projectPath);
}

std::unique_ptr<TQRVProject> TQRVFactory::CreateProjectFromVCS(
    ssapi::ComPtr<ssapi::IVSSItem> vssProject, ssapi::ComPtr<ssapi::IVSSDatabase> database) {
  return std::make_unique<TQRVProject>(std::move(vssProject), std::move(database));
}

std::unique_ptr<TQRVItems> TQRVFactory::CreateItems() { return std::make_unique<TQRVItems>(); }

std::unique_ptr<TQRVItem> TQRVFactory::CreateItemFromVCS(
    ssapi::ComPtr<ssapi::IVSSItem> vssItem, ssapi::ComPtr<ssapi::IVSSDatabase> database) {
  // The tag argument picks the constructor. It keeps the two path-taking forms apart from each
  // other and from this one.
  return std::make_unique<TQRVItem>(CreateFromVCS, std::move(vssItem), std::move(database));
}

std::unique_ptr<TQRVItem> TQRVFactory::CreateItemCopy(const TQRVItem& item) {
  return std::make_unique<TQRVItem>(item);
}

std::unique_ptr<TQRVItem> TQRVFactory::CreateItemFromFile(const std::string& localPath,
                                                          TQRVProject* project) {
  // No database is passed: the constructor takes it from the project association it ends up with.
  return std::make_unique<TQRVItem>(CreateFromFile, localPath, project);
}

std::unique_ptr<TQRVItem> TQRVFactory::CreateItemFromVCSPath(
    const std::string& path, ssapi::ComPtr<ssapi::IVSSDatabase> database) {
  return std::make_unique<TQRVItem>(CreateFromVCSPath, path, std::move(database));
}

std::unique_ptr<TQRVActiveFiles> TQRVFactory::CreateActiveFiles(
    TQRVActiveProjects* activeProjects) {
  return std::make_unique<TQRVActiveFiles>(QRVGlobals()->ToolServices, activeProjects);
}

std::unique_ptr<TQRVAssoc> TQRVFactory::CreateAssoc() { return std::make_unique<TQRVAssoc>(); }

std::unique_ptr<TQRVDontCheckIn> TQRVFactory::CreateDontCheckIn() {
  return std::make_unique<TQRVDontCheckIn>();
}

std::unique_ptr<TQRVItem> TQRVD4Factory::CreateItemFromVCS(
    ssapi::ComPtr<ssapi::IVSSItem> vssItem, ssapi::ComPtr<ssapi::IVSSDatabase> database) {
  return std::make_unique<TQRVD4Item>(CreateFromVCS, std::move(vssItem), std::move(database));
}

std::unique_ptr<TQRVItem> TQRVD4Factory::CreateItemCopy(const TQRVItem& item) {
  // Takes any TQRVItem, whatever its own class, and yields a TQRVD4Item. Without this override,
  // copies put into a file list would fall back to the plain class.
  return std::make_unique<TQRVD4Item>(item);
}

std::unique_ptr<TQRVItem> TQRVD4Factory::CreateItemFromFile(const std::string& localPath,
                                                            TQRVProject* project) {
  return std::make_unique<TQRVD4Item>(CreateFromFile, localPath, project);
}

std::unique_ptr<TQRVItem> TQRVD4Factory::CreateItemFromVCSPath(
    const std::string& path, ssapi::ComPtr<ssapi::IVSSDatabase> database) {
  return std::make_unique<TQRVD4Item>(CreateFromVCSPath, path, std::move(database));
}

}  // namespace qrv
