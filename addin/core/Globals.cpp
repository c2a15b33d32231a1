/*
 * Fills the product profile with its fixed values and hands out one cached instance. Each variant
 * runs the base Initialize first and then replaces what differs for its IDE, so RegRoot has to be
 * computed again after IDEKey changes. The singleton registry owns the profile; the cache here is
 * only a borrowed pointer.
 */
#include "addin/core/Globals.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVGlobals, TSingleton)
RTL_DEFINE_CLASS(TQRVD4Globals, TQRVGlobals)
RTL_DEFINE_CLASS(TQRVB4Globals, TQRVGlobals)

namespace {
// The profile once asked for; cleared when the profile goes, so that a new registry (a library
// loaded again, or the next test) never sees a freed one.
TQRVGlobals* cachedGlobals = nullptr;
}  // namespace

TQRVGlobals* TQRVGlobals::Instance() { return _Instance(); }

TQRVGlobals* QRVGlobals() {
  // The first call resolves the registered variant, so variants must be registered before it; a
  // later registration goes unnoticed while the cache is set.
  if (!cachedGlobals) cachedGlobals = TQRVGlobals::Instance();
  return cachedGlobals;
}

void TQRVGlobals::Initialize() {
  ProductName = "Quorvane";
  Version = "1.4";
  MenuCaption = "S&ourceSafe";
  VCSName = "SourceSafe";
  ExplorerExe = "SSEXP.EXE";
  ExplorerCaption = "Visual SourceSafe Explorer";
  IDEKey = "Delphi\\3.0";
  ComputeRegRoot();
  TempNameRange = 10000;
  InputIdleTimeout = 5000;
  ProcessTimeout = 8000;
  FileFilter = "Delphi Files|*.pas;*.dfm;*.dpr|Units|*.pas|Forms|*.dfm|All Files|*.*";
  ProjectExtensions = ".dpr,.dpk";
  UserValueName = "Name";
  PasswordValueName = "Pass";
  SSKey = "Software\\Microsoft\\SourceSafe";
  SSDatabasesKey = SSKey + "\\Databases";
  APICurrentDatabaseValueName = "API Current Database";
  CurrentDatabaseValueName = "Current Database";
  SCCServerPathValueName = "SCCServerPath";
  DisableAssocValueName = "DisableAssoc";
  SyncOnOpenValueName = "SyncOnOpen";
  SyncOnCloseValueName = "SynOnClose";
  AsciiViewerValueName = "AsciiViewer";
  DifferenceViewerValueName = "DifferenceViewer";
  ProjectFileName = "vss.qrv";
  SCPathVariable = "SCPATH";
  SCDBVariable = "SCDB";
  LoginUser.clear();
  LoginPassword.clear();
  Database.reset();
  WebSite = "http://www.brantmoor.com/quorvane/";
  Email = "quorvane@brantmoor.com";
  ToolServices = nullptr;
}

void TQRVGlobals::Finalize() {
  Database.reset();
  // Another instance being finalized, such as one whose Initialize failed, leaves the cache alone.
  if (cachedGlobals == this) cachedGlobals = nullptr;
}

void TQRVGlobals::ComputeRegRoot() { RegRoot = "Software\\Brantmoor\\Quorvane\\" + IDEKey; }

void TQRVD4Globals::Initialize() {
  TQRVGlobals::Initialize();
  IDEKey = "Delphi\\4.0";
  // The base call left RegRoot ending in "Delphi\3.0"; this makes it end in "Delphi\4.0".
  ComputeRegRoot();
}

void TQRVB4Globals::Initialize() {
  TQRVGlobals::Initialize();
  IDEKey = "C++Builder\\4.0";
  ComputeRegRoot();
  FileFilter =
      "C++Builder Files|*.CPP;*.C;*.H;*.HPP;*.DFM|C++Builder Units|*.CPP|C++Builder "
      "Forms|*.DFM|Any file (*.*)|*.*";
  ProjectExtensions = ".bpr,.bpg";
}

}  // namespace qrv
