#pragma once
// The explorer's main window: the database's projects as a tree on the left, the files of the
// selected project on the right with their check-out state, and the user and database below.

#include <memory>
#include <string>

#include "Session.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ListView.h"
#include "vcl/StatusBar.h"
#include "vcl/TreeView.h"

namespace ssexp {

class TExplorerWindow : public vcl::TForm {
 public:
  // databaseName is the name the title shows ("Demo").
  TExplorerWindow(std::unique_ptr<ssexe::TSession> session, const std::string& databaseName);
  ~TExplorerWindow() override;

  // Selects the project at a SourceSafe path ("$/Sample"); false when there is none.
  bool SelectProject(const std::string& spec);

 private:
  void AddProjects(vcl::TTreeNode* node, sourcesafe::TItemId project);
  void ShowFiles(vcl::TTreeNode* node);

  std::unique_ptr<ssexe::TSession> session_;
  vcl::TTreeView* projects_ = nullptr;
  vcl::TListView* files_ = nullptr;
  vcl::TStatusBar* status_ = nullptr;
};

}  // namespace ssexp
