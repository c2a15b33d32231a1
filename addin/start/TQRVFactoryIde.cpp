// The main factory's operations that make objects of the IDE integration, which lies above the
// main factory's own folder.

#include "addin/ide/TQRVMenuD3.h"
#include "addin/sourcesafe/TQRVFactory.h"

namespace qrv {

std::unique_ptr<TQRVMenu> TQRVFactory::CreateMenu(TQRVActiveProjects* activeProjects,
                                                  TQRVActiveFiles* activeFiles) {
  return std::make_unique<TQRVMenuD3>(activeProjects, activeFiles);
}

}  // namespace qrv
