/*
 * Fills a caller's list with a project's files, or runs a get over such a list. The caller owns
 * the list in both calls, and nothing is kept between them.
 */
#include "addin/operations/TQRVExecuteTreeFiles.h"

#include <memory>

#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/operations/TQRVFileListBuilder.h"
#include "addin/operations/TQRVFileListBuilderFactory.h"
#include "addin/settings/TFlags.h"
#include "ssapi/SourceSafe.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExecuteTreeFiles, TQRVTreeFiles)

void TQRVExecuteTreeFiles::BuildProjectFiles(TQRVProject& Project, bool SubProjects,
                                             TQRVItems& List) {
  TQRVFileListBuilderFactory* factory = QRVFileListBuilderFactory();
  std::unique_ptr<TQRVFileListBuilder> builder =
      SubProjects ? factory->CreateAllVCSFilesBuilder() : factory->CreateVCSProjectBuilder();
  builder->SetContext(&Project, nullptr);
  // With no filter the builder's own Accept decides alone; both builders chosen here accept only
  // items in source control.
  builder->SetFilter(nullptr);
  builder->SetWithAssociated(false);
  builder->Build(List);
}

void TQRVExecuteTreeFiles::GetFiles(TQRVItems& List) {
  TExecutePtr<TQRVExecute> get = QRVExecuteFactory()->CreateGet();
  get->SetItems(&List);
  // Set before Execute, so that the whole run uses the skip mode.
  get->GetFlags()->ReplaceFlag = ssapi::VSSFLAG_REPSKIP;
  get->Execute("");
}

}  // namespace qrv
