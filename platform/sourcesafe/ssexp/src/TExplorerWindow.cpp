/*
 * Fills a project tree once, when the window is built, and reads a project's files from the
 * session's database whenever the selected node changes. Tree nodes carry only item ids, so names,
 * check-outs and paths are looked up again by id. A selection, made by hand or through
 * SelectProject, reaches the file list through the tree's OnChange handler.
 */
#include "TExplorerWindow.h"

#include <cstdint>

#include "rtl/DateTime.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"

namespace ssexp {

namespace {

// The id itself is stored in the pointer's bits: nothing is allocated or freed, and the result
// must never be dereferenced, only turned back by NodeItem.
void* NodeData(sourcesafe::TItemId id) {
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
}

sourcesafe::TItemId NodeItem(const vcl::TTreeNode* node) {
  return static_cast<sourcesafe::TItemId>(reinterpret_cast<std::intptr_t>(node->Data()));
}

void AddColumn(vcl::TListView* list, const char* caption, int width) {
  vcl::TListColumn* column = list->Columns()->Add();
  column->SetCaption(caption);
  column->SetWidth(width);
}

}  // namespace

TExplorerWindow::TExplorerWindow(std::unique_ptr<ssexe::TSession> session,
                                 const std::string& databaseName)
    : vcl::TForm(nullptr), session_(std::move(session)) {
  SetName("VSSExplorer");
  SetCaption("Visual SourceSafe Explorer - " + databaseName);
  SetBounds(100, 80, 720, 420);

  // The form owns the controls created with it as owner, so these raw pointers are not deleted
  // here.
  status_ = new vcl::TStatusBar(this);
  status_->SetName("Status");
  status_->SetParent(this);
  status_->SetSimplePanel(true);
  sourcesafe::TDatabase& database = session_->Database();
  status_->SetSimpleText("User: " + database.UserName() +
                         "    Database: " + database.Folder().string());

  projects_ = new vcl::TTreeView(this);
  projects_->SetName("Projects");
  projects_->SetParent(this);
  projects_->SetAlign(vcl::alLeft);
  projects_->SetWidth(200);
  projects_->SetReadOnly(true);
  projects_->SetHideSelection(false);

  files_ = new vcl::TListView(this);
  files_->SetName("Files");
  files_->SetParent(this);
  files_->SetAlign(vcl::alClient);
  files_->SetViewStyle(vcl::vsReport);
  files_->SetReadOnly(true);
  files_->SetRowSelect(true);
  // ShowFiles fills these by position: the row's caption is the first column, and its sub-items
  // follow in this order.
  AddColumn(files_, "Name", 140);
  AddColumn(files_, "User", 80);
  AddColumn(files_, "Date-Time", 120);
  AddColumn(files_, "Check Out Folder", 170);

  const sourcesafe::TItemInfo root = database.Root();
  vcl::TTreeNode* top = projects_->Items()->AddObject(nullptr, "$/", NodeData(root.id));
  AddProjects(top, root.id);
  top->Expand(false);
  // Set after the tree is filled and before the root is selected, so that the first selection can
  // already fill the file list.
  projects_->OnChange = [this](vcl::TObject*, vcl::TTreeNode* node) { ShowFiles(node); };
  projects_->SetSelected(top);
}

TExplorerWindow::~TExplorerWindow() = default;

// Works depth first; node must be the tree node of project, as its sub-projects are hung below it.
void TExplorerWindow::AddProjects(vcl::TTreeNode* node, sourcesafe::TItemId project) {
  for (const sourcesafe::TItemInfo& child : session_->Database().Children(project)) {
    if (child.type != sourcesafe::TItemType::Project) continue;
    AddProjects(projects_->Items()->AddChildObject(node, child.name, NodeData(child.id)), child.id);
  }
}

void TExplorerWindow::ShowFiles(vcl::TTreeNode* node) {
  // A null node leaves the list empty and the status text unchanged.
  files_->Items()->BeginUpdate();
  files_->Items()->Clear();
  if (node) {
    sourcesafe::TDatabase& database = session_->Database();
    const sourcesafe::TItemId project = NodeItem(node);
    for (const sourcesafe::TItemInfo& child : database.Children(project)) {
      if (child.type != sourcesafe::TItemType::File) continue;
      vcl::TListItem* row = files_->Items()->Add();
      row->SetCaption(child.name);
      // A file checked out by several users shows the first and says there are more.
      const std::vector<sourcesafe::TCheckoutInfo> checkouts = database.Checkouts(child.id);
      // The row stays, with its name alone.
      if (checkouts.empty()) continue;
      const sourcesafe::TCheckoutInfo& first = checkouts.front();
      // With three check-outs, the first by Ann, this gives "Ann (+2)"; with one, just "Ann".
      row->SubItems()->Add(checkouts.size() > 1
                               ? first.user + " (+" + std::to_string(checkouts.size() - 1) + ")"
                               : first.user);
      // In this format nn stands for minutes, mm for the month.
      row->SubItems()->Add(rtl::FormatDateTime("dd.mm.yy hh:nn", first.date));
      row->SubItems()->Add(rtl::ExtractFileDir(first.localSpec));
    }
    status_->SetSimpleText("User: " + database.UserName() +
                           "    Project: " + database.Item(project).spec);
  }
  files_->Items()->EndUpdate();
}

// GetNext also visits nodes under collapsed parents, and letter case is ignored: "$/sample" finds
// "$/Sample".
bool TExplorerWindow::SelectProject(const std::string& spec) {
  for (vcl::TTreeNode* node = projects_->Items()->GetFirstNode(); node; node = node->GetNext()) {
    if (!rtl::SameText(session_->Database().Item(NodeItem(node)).spec, spec)) continue;
    node->MakeVisible();
    projects_->SetSelected(node);
    return true;
  }
  return false;
}

}  // namespace ssexp
