#pragma once
// The base of the windows that show the SourceSafe project tree of one database: a tree of the
// projects filled as it is opened (each opened node's children are filled too, so their expand
// buttons show before they are opened), F5 to read a node again, a "&Database.." button (hidden
// unless a dialog shows it) that changes the database, and a status line.
//
// Made by the form factory for a database, which then calls ShowProject("/").

#include <memory>
#include <string>

#include "addin/forms/TQRVForm.h"
#include "addin/sourcesafe/QRVLocalFolder.h"
#include "ssapi/SourceSafe.h"
#include "ssapi/Unknown.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"
#include "vcl/StatusBar.h"
#include "vcl/StdCtrls.h"
#include "vcl/TreeView.h"

namespace qrv {

class TFrmTree : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmTree)
 public:
  explicit TFrmTree(vcl::TComponent* AOwner = nullptr,
                    ssapi::ComPtr<ssapi::IVSSDatabase> Database = {});
  ~TFrmTree() override;

  // Called after the window changed its size, with the change of width and height.
  virtual void Resized(int WidthChange, int HeightChange);
  // The project to select when the tree is shown: the database's current project without "$".
  virtual std::string GetStartProject();
  // Adds a node for each sub-project of the node's project (SourceSafe's order, deleted ones left
  // out), unless the node has children already. A SourceSafe failure shows in an error box.
  virtual void FillProjectNode(vcl::TTreeNode* Node);
  // Drops the node's children and fills it again, keeping it open when it was.
  virtual void RefreshProjectNode(vcl::TTreeNode* Node);
  // Shows the tree from the project at Path (its root node) and selects the start project, or the
  // nearest project above it that still exists.
  virtual void ShowProject(const std::string& Path);

  // The node's SourceSafe path with a trailing "/" ("/A/B/"); "/" for the root, empty for none.
  std::string NodePath(const vcl::TTreeNode* Node) const;
  // The node of the project at Path, filling the nodes on the way; the nearest node above it that
  // exists when the project has none; the first node for "/" or empty.
  vcl::TTreeNode* FindProjectNode(const std::string& Path);

  ssapi::ComPtr<ssapi::IVSSDatabase> Database() const { return database_; }
  // Another database for the tree; ShowProject shows it.
  void SetDatabase(ssapi::ComPtr<ssapi::IVSSDatabase> Database) { database_ = std::move(Database); }

  vcl::TPanel* pnlProjects = nullptr;
  vcl::TLabel* lblProjects = nullptr;
  vcl::TTreeView* tvProjects = nullptr;
  vcl::TPanel* pnlRight = nullptr;
  vcl::TButton* btnDataBase = nullptr;
  vcl::TStatusBar* sbarStatus = nullptr;
  vcl::TImageList* imglFolders = nullptr;

  static constexpr int ClosedFolderImage = 0;
  static constexpr int OpenFolderImage = 1;

 protected:
  void Resize() override;
  // The selected node changed (by the user or by code).
  virtual void SelectionChanged() {}
  // "&Database..": another database chosen with the login dialog, shown from its root.
  void DataBaseClick();
  // A button of the right-hand column, in its row (0 at the top).
  vcl::TButton* AddButton(const char* Name, const char* Caption, const char* Hint, int Row);

  // The local path of the project or file at the SourceSafe path, and the status line's warning
  // when it is the process's current folder but not the parent's working folder followed by the
  // name. A project without any working folder (its own or inherited) is offered the current one.
  std::string ShowLocalPath(const std::string& VSSPath);
  // Ties the SourceSafe project's working folder to it ("Default" of its "vss.qrv"), making the
  // folder with the answer given.
  void WriteFolderAssociation(ssapi::IVSSItem& Project, TForceFolderAnswer& Answer);
  // The same for every sub-project below Project, depth first in SourceSafe's order. With
  // IgnoreErrors a project whose association cannot be written is passed over.
  void WriteSubFolderAssociations(ssapi::IVSSItem& Project, TForceFolderAnswer& Answer,
                                  bool IgnoreErrors);

  int lastWidth_ = 0;
  int lastHeight_ = 0;

 private:
  void Expanding(vcl::TTreeNode* Node);
  void TreeKeyDown(vcl::WORD& Key);

  ssapi::ComPtr<ssapi::IVSSDatabase> database_;
};

// The status line's warning of a local path that may be wrong.
inline constexpr const char* LocalPathWarning = "Warning: 'Local Path' might be incorrect.";

}  // namespace qrv
