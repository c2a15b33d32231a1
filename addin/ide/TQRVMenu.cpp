/*
 * Gives a menu its own command sets from the commands factory and stores the trackers it reads,
 * leaving the building of items to derived classes.
 */
#include "addin/ide/TQRVMenu.h"

#include "addin/operations/TQRVCommands.h"
#include "addin/operations/TQRVCommandsFactory.h"
#include "addin/operations/TQRVFileListBuilderFactory.h"
#include "addin/operations/TQRVFilesCommands.h"
#include "addin/operations/TQRVProjectCommands.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVMenu, rtl::TObject)

TQRVMenu::TQRVMenu(TQRVActiveProjects* activeProjects, TQRVActiveFiles* activeFiles)
    : ActiveProjects(activeProjects),
      ActiveFiles(activeFiles),
      BuilderFactory(QRVFileListBuilderFactory()) {
  TQRVCommandsFactory* factory = QRVCommandsFactory();
  FilesCommands = factory->CreateFilesCommands();
  ProjectCommands = factory->CreateProjectCommands();
  Commands = factory->CreateCommands();
}

// Defined here because the unique_ptr members need the complete command types, which the header
// only declares.
TQRVMenu::~TQRVMenu() = default;

}  // namespace qrv
