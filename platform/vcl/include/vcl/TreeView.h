#pragma once
// The tree view: nodes with text, pictures (one for the normal and one for the selected look) and
// a data pointer. A node can show an expand button before it has children (HasChildren), so its
// children can be made when it first expands (OnExpanding, which may also refuse).
//
// As on the original platform the events report changes whoever made them: OnChanging/OnChange
// fire when the selection moves by the user or by code, OnExpanding/OnExpanded (OnCollapsing/
// OnCollapsed) when a node opens or closes by the user or by Expand/Collapse.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Controls.h"

namespace vcl {

class TCustomTreeView;
class TTreeNodes;
class TImageList;
class TTreeViewWidget;  // private: the Qt side

class TTreeNode : public TPersistent {
  RTL_DECLARE_CLASS(TTreeNode)
 public:
  explicit TTreeNode(TTreeNodes* Owner);
  // Deletes the children; the node leaves its parent (use Delete to remove a node).
  ~TTreeNode() override;
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  TTreeNodes* Owner() const { return owner_; }
  TCustomTreeView* TreeView() const;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& Value);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int Value);
  // The picture while the node is selected.
  int SelectedIndex() const { return selectedIndex_; }
  void SetSelectedIndex(int Value);
  void* Data() const { return data_; }
  void SetData(void* Value) { data_ = Value; }

  // ---- Structure ----
  TTreeNode* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(children_.size()); }
  TTreeNode* Item(int Index) const;  // raises rtl::Exception for a wrong index
  TTreeNode* operator[](int Index) const { return Item(Index); }
  int Index() const;  // among its siblings
  int Level() const;  // 0 for a top node
  // The position in the whole tree, depth first (as TTreeNodes::Item counts).
  int AbsoluteIndex() const;
  TTreeNode* GetFirstChild() const;
  TTreeNode* GetLastChild() const;
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next node depth first (children first), nullptr after the last.
  TTreeNode* GetNext() const;
  TTreeNode* GetPrev() const;
  bool HasAsParent(const TTreeNode* Value) const;
  int IndexOf(const TTreeNode* Value) const;

  // Whether the node shows an expand button: it has children or is marked as having some.
  bool HasChildren() const { return hasChildren_ || !children_.empty(); }
  void SetHasChildren(bool Value);

  // ---- State ----
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool Value);
  void Expand(bool Recurse);    // asks OnExpanding first
  void Collapse(bool Recurse);  // asks OnCollapsing first
  bool Selected() const;
  void SetSelected(bool Value);
  bool Focused() const { return Selected(); }
  // True when every parent is expanded.
  bool IsVisible() const;
  void MakeVisible();
  // The node's rectangle in client coordinates (the text's only when TextOnly); empty when the
  // node is not shown or the tree has no window.
  TRect DisplayRect(bool TextOnly) const;

  void Delete();  // deletes the node and its children
  void DeleteChildren();

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  friend class TTreeViewWidget;
  void Changed();
  void DetachFromParent();

  TTreeNodes* owner_;
  TTreeNode* parent_ = nullptr;
  std::vector<TTreeNode*> children_;  // owned
  std::string text_;
  int imageIndex_ = -1;
  int selectedIndex_ = -1;
  void* data_ = nullptr;
  bool hasChildren_ = false;
  bool expanded_ = false;
  bool deleting_ = false;
};

// Where TTreeNodes' Add functions put a node relative to another.
enum TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };

class TTreeNodes : public TPersistent {
  RTL_DECLARE_CLASS(TTreeNodes)
 public:
  explicit TTreeNodes(TCustomTreeView* Owner);
  ~TTreeNodes() override;
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;

  TCustomTreeView* Owner() const { return owner_; }
  // All nodes of the tree, depth first.
  int Count() const;
  TTreeNode* Item(int Index) const;  // raises rtl::Exception for a wrong index
  TTreeNode* operator[](int Index) const { return Item(Index); }
  TTreeNode* GetFirstNode() const;

  // A new node as the last (Add) or first (AddFirst) sibling of Sibling, at the top level when
  // Sibling is nullptr; as the last or first child of Parent; or before Sibling (Insert).
  TTreeNode* Add(TTreeNode* Sibling, const std::string& Text);
  TTreeNode* AddObject(TTreeNode* Sibling, const std::string& Text, void* Data);
  TTreeNode* AddFirst(TTreeNode* Sibling, const std::string& Text);
  TTreeNode* AddChild(TTreeNode* Parent, const std::string& Text);
  TTreeNode* AddChildObject(TTreeNode* Parent, const std::string& Text, void* Data);
  TTreeNode* AddChildFirst(TTreeNode* Parent, const std::string& Text);
  TTreeNode* Insert(TTreeNode* Sibling, const std::string& Text);
  void Delete(TTreeNode* Node);
  void Clear();
  void BeginUpdate();
  void EndUpdate();

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  friend class TTreeViewWidget;
  TTreeNode* AddNode(TTreeNode* Relative, const std::string& Text, void* Data,
                     TNodeAttachMode Mode);
  // Links Node (without a parent) under Parent (nullptr: the top level) at Index.
  void Link(TTreeNode* Node, TTreeNode* Parent, int Index);
  std::vector<TTreeNode*>& SiblingsOf(TTreeNode* Parent);

  TCustomTreeView* owner_;
  std::vector<TTreeNode*> roots_;  // owned
  int updateCount_ = 0;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent =
    std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent =
    std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

class TCustomTreeView : public TWinControl {
  RTL_DECLARE_CLASS(TCustomTreeView)
 public:
  explicit TCustomTreeView(TComponent* AOwner = nullptr);
  ~TCustomTreeView() override;

  TTreeNodes* Items() const { return items_.get(); }
  // The selected node (nullptr when none); setting it fires OnChanging and OnChange.
  TTreeNode* Selected() const { return selected_; }
  void SetSelected(TTreeNode* Value);
  // The node being dragged over (highlighted as a drop target), or nullptr.
  TTreeNode* DropTarget() const { return dropTarget_; }
  void SetDropTarget(TTreeNode* Value);
  TImageList* Images() const { return images_; }  // not owned
  void SetImages(TImageList* Value);

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }
  bool RightClickSelect() const { return rightClickSelect_; }
  void SetRightClickSelect(bool Value) { rightClickSelect_ = Value; }
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool Value);
  bool ShowButtons() const { return showButtons_; }
  void SetShowButtons(bool Value);
  bool ShowRoot() const { return showRoot_; }
  void SetShowRoot(bool Value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);

  // The node at a client position (nullptr when none).
  TTreeNode* GetNodeAt(int X, int Y) const;
  void FullExpand();
  void FullCollapse();
  TTreeNode* TopItem() const;
  // While a drag is over the tree, the node under the mouse shows as DropTarget when accepted.
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;

  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnCollapsed;
  TTVExpandedEvent OnDeletion;

 protected:
  virtual bool CanChange(TTreeNode* Node);    // fires OnChanging
  virtual void Change(TTreeNode* Node);       // fires OnChange
  virtual bool CanExpand(TTreeNode* Node);    // fires OnExpanding
  virtual void Expand(TTreeNode* Node);       // fires OnExpanded
  virtual bool CanCollapse(TTreeNode* Node);  // fires OnCollapsing
  virtual void Collapse(TTreeNode* Node);     // fires OnCollapsed
  virtual void Delete(TTreeNode* Node);       // fires OnDeletion

  void DefaultHandler(TMessage& Message) override;
  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;
  void ColorChanged() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  friend class TTreeViewWidget;
  TTreeViewWidget* View() const;
  // Selection and expansion with their events; User: the change came from the widget.
  bool SelectNode(TTreeNode* Node);
  bool ExpandNode(TTreeNode* Node, bool Expand);
  void NodeRemoved(TTreeNode* Node);

  std::unique_ptr<TTreeNodes> items_;
  TTreeNode* selected_ = nullptr;
  TTreeNode* dropTarget_ = nullptr;
  TImageList* images_ = nullptr;
  bool readOnly_ = false;
  bool rightClickSelect_ = false;
  bool hideSelection_ = true;
  bool showButtons_ = true;
  bool showRoot_ = true;
  TBorderStyle borderStyle_ = bsSingle;
};

class TTreeView : public TCustomTreeView {
  RTL_DECLARE_CLASS(TTreeView)
 public:
  explicit TTreeView(TComponent* AOwner = nullptr);
};

}  // namespace vcl
