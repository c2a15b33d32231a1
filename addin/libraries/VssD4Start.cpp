// Start code of VssD4.dll: registers this host IDE's classes when the library is loaded and
// destroys the singletons when it is unloaded (before the library's own static objects go).

#include "addin/start/LibraryStart.h"

namespace {

struct TLibraryStart {
  TLibraryStart() { qrv::StartLibrary(qrv::RegisterD4Classes); }
} libraryStart;

__attribute__((destructor)) void StopLibrary() { qrv::StopLibrary(); }

}  // namespace
