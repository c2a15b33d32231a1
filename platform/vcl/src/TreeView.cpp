#include "vcl/TreeView.h"

#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "ImageIcons.h"
#include "WidgetPeer.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"

namespace vcl {

RTL_DEFINE_ABSTRACT_CLASS(TTreeNode, TPersistent)
RTL_DEFINE_ABSTRACT_CLASS(TTreeNodes, TPersistent)
RTL_DEFINE_CLASS(TCustomTreeView, TWinControl)
RTL_DEFINE_CLASS(TTreeView, TCustomTreeView)

namespace {
[[noreturn]] void IndexError(int Index) {
  throw rtl::Exception("List index out of bounds (" + rtl::IntToStr(Index) + ")");
}
}  // namespace

// The widget: a tree widget whose rows mirror the nodes. Expansion and selection made by the user
// are reported after Qt made them, and undone when an event handler refuses them.
class TTreeViewWidget : public QTreeWidget {
 public:
  TTreeViewWidget(TCustomTreeView* Control, QWidget* Parent)
      : QTreeWidget(Parent), control_(Control) {
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* Row) { UserExpanded(Row, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* Row) { UserExpanded(Row, false); });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* Current, QTreeWidgetItem* Previous) {
              UserSelected(Current, Previous);
            });
  }

  bool Updating() const { return control_->Peer() && control_->Peer()->Updating(); }

  QTreeWidgetItem* RowOf(const TTreeNode* Node) const {
    auto it = rows_.find(Node);
    return it == rows_.end() ? nullptr : it->second;
  }

  TTreeNode* NodeOf(QTreeWidgetItem* Row) const {
    if (!Row) return nullptr;
    return reinterpret_cast<TTreeNode*>(Row->data(0, Qt::UserRole).value<quintptr>());
  }

  // Makes the rows of a node and its children under the parent's row.
  void InsertRow(TTreeNode* Node) {
    TWidgetUpdate guard(control_->Peer());
    auto* row = new QTreeWidgetItem();
    row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(Node)));
    rows_[Node] = row;
    int index = Node->Index();
    if (QTreeWidgetItem* parent = Node->parent_ ? RowOf(Node->parent_) : nullptr)
      parent->insertChild(index, row);
    else
      insertTopLevelItem(index, row);
    SyncRow(Node);
    for (TTreeNode* child : Node->children_) InsertRow(child);
    row->setExpanded(Node->expanded_);
    if (Node->parent_) SyncRow(Node->parent_);
  }

  void RemoveRow(TTreeNode* Node) {
    TWidgetUpdate guard(control_->Peer());
    QTreeWidgetItem* row = RowOf(Node);
    if (!row) return;
    Forget(Node);
    delete row;  // with the rows of the children
  }

  void RemoveAllRows() {
    TWidgetUpdate guard(control_->Peer());
    rows_.clear();
    clear();
  }

  void SyncRow(TTreeNode* Node) {
    QTreeWidgetItem* row = RowOf(Node);
    if (!row) return;
    TWidgetUpdate guard(control_->Peer());
    row->setText(0, QString::fromStdString(Node->text_));
    bool selected = control_->selected_ == Node;
    row->setIcon(
        0, ImageListIcon(control_->images_, selected ? Node->selectedIndex_ : Node->imageIndex_));
    QTreeWidgetItem::ChildIndicatorPolicy policy =
        !control_->showButtons_ ? QTreeWidgetItem::DontShowIndicator
        : Node->hasChildren_    ? QTreeWidgetItem::ShowIndicator
                                : QTreeWidgetItem::DontShowIndicatorWhenChildless;
    row->setChildIndicatorPolicy(policy);
    bool drop = control_->dropTarget_ == Node;
    row->setData(0, Qt::BackgroundRole,
                 drop ? QVariant(palette().brush(QPalette::Highlight)) : QVariant());
    row->setData(0, Qt::ForegroundRole,
                 drop ? QVariant(palette().brush(QPalette::HighlightedText)) : QVariant());
  }

  void SyncExpanded(TTreeNode* Node) {
    if (QTreeWidgetItem* row = RowOf(Node)) {
      TWidgetUpdate guard(control_->Peer());
      row->setExpanded(Node->expanded_);
    }
  }

  void SyncSelected() {
    TWidgetUpdate guard(control_->Peer());
    QTreeWidgetItem* row = control_->selected_ ? RowOf(control_->selected_) : nullptr;
    setCurrentItem(row);
    if (!row) clearSelection();
  }

  void SyncSelectionLook() {
    TWidgetUpdate guard(control_->Peer());
    QPalette pal = palette();
    QPalette::ColorGroup from = control_->hideSelection_ ? QPalette::Inactive : QPalette::Active;
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 control_->hideSelection_ ? pal.color(from, QPalette::Base)
                                          : pal.color(from, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 control_->hideSelection_ ? pal.color(from, QPalette::Text)
                                          : pal.color(from, QPalette::HighlightedText));
    setPalette(pal);
  }

 private:
  void Forget(TTreeNode* Node) {
    rows_.erase(Node);
    for (TTreeNode* child : Node->children_) Forget(child);
  }

  void UserExpanded(QTreeWidgetItem* Row, bool Expanded) {
    if (Updating()) return;
    TTreeNode* node = NodeOf(Row);
    if (!node || node->expanded_ == Expanded) return;
    TCustomTreeView* c = control_;
    bool done = false;
    GuardedCall(c, [&] { done = c->ExpandNode(node, Expanded); });
    // The handler refused (or failed): the row goes back as it was.
    if (!done && rows_.count(node)) SyncExpanded(node);
  }

  void UserSelected(QTreeWidgetItem* Current, QTreeWidgetItem*) {
    if (Updating()) return;
    TTreeNode* node = NodeOf(Current);
    if (node == control_->selected_) return;
    TCustomTreeView* c = control_;
    bool done = false;
    GuardedCall(c, [&] { done = c->SelectNode(node); });
    if (!done) SyncSelected();
  }

  TCustomTreeView* control_;
  std::unordered_map<const TTreeNode*, QTreeWidgetItem*> rows_;
};

// ---- TTreeNode ------------------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes* Owner) : owner_(Owner) {}

TTreeNode::~TTreeNode() {
  deleting_ = true;
  while (!children_.empty()) {
    TTreeNode* child = children_.back();
    children_.pop_back();
    child->parent_ = nullptr;
    child->deleting_ = true;
    delete child;
  }
}

TCustomTreeView* TTreeNode::TreeView() const { return owner_->Owner(); }

void TTreeNode::Changed() {
  if (TTreeViewWidget* w = TreeView()->View()) w->SyncRow(this);
}

void TTreeNode::SetText(const std::string& Value) {
  if (text_ == Value) return;
  text_ = Value;
  Changed();
}

void TTreeNode::SetImageIndex(int Value) {
  if (imageIndex_ == Value) return;
  imageIndex_ = Value;
  Changed();
}

void TTreeNode::SetSelectedIndex(int Value) {
  if (selectedIndex_ == Value) return;
  selectedIndex_ = Value;
  Changed();
}

TTreeNode* TTreeNode::Item(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return children_[static_cast<std::size_t>(Index)];
}

int TTreeNode::Index() const {
  const auto& siblings = owner_->SiblingsOf(parent_);
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

int TTreeNode::Level() const {
  int level = 0;
  for (TTreeNode* p = parent_; p; p = p->parent_) ++level;
  return level;
}

int TTreeNode::AbsoluteIndex() const {
  int index = 0;
  for (TTreeNode* n = owner_->GetFirstNode(); n; n = n->GetNext(), ++index)
    if (n == this) return index;
  return -1;
}

TTreeNode* TTreeNode::GetFirstChild() const {
  return children_.empty() ? nullptr : children_.front();
}

TTreeNode* TTreeNode::GetLastChild() const {
  return children_.empty() ? nullptr : children_.back();
}

TTreeNode* TTreeNode::GetNextSibling() const {
  const auto& siblings = owner_->SiblingsOf(parent_);
  int index = Index();
  return index >= 0 && index + 1 < static_cast<int>(siblings.size())
             ? siblings[static_cast<std::size_t>(index + 1)]
             : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  const auto& siblings = owner_->SiblingsOf(parent_);
  int index = Index();
  return index > 0 ? siblings[static_cast<std::size_t>(index - 1)] : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
  if (!children_.empty()) return children_.front();
  for (const TTreeNode* n = this; n; n = n->parent_)
    if (TTreeNode* next = n->GetNextSibling()) return next;
  return nullptr;
}

TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* prev = GetPrevSibling();
  if (!prev) return parent_;
  while (!prev->children_.empty()) prev = prev->children_.back();
  return prev;
}

bool TTreeNode::HasAsParent(const TTreeNode* Value) const {
  for (TTreeNode* p = parent_; p; p = p->parent_)
    if (p == Value) return true;
  return false;
}

int TTreeNode::IndexOf(const TTreeNode* Value) const {
  auto it = std::find(children_.begin(), children_.end(), Value);
  return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void TTreeNode::SetHasChildren(bool Value) {
  if (hasChildren_ == Value) return;
  hasChildren_ = Value;
  Changed();
}

void TTreeNode::SetExpanded(bool Value) {
  if (Value)
    Expand(false);
  else
    Collapse(false);
}

void TTreeNode::Expand(bool Recurse) {
  TreeView()->ExpandNode(this, true);
  if (Recurse)
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
  TreeView()->ExpandNode(this, false);
  if (Recurse)
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Collapse(true);
}

bool TTreeNode::Selected() const { return TreeView()->selected_ == this; }

void TTreeNode::SetSelected(bool Value) {
  if (Value)
    TreeView()->SetSelected(this);
  else if (Selected())
    TreeView()->SetSelected(nullptr);
}

bool TTreeNode::IsVisible() const {
  for (TTreeNode* p = parent_; p; p = p->parent_)
    if (!p->expanded_) return false;
  return true;
}

void TTreeNode::MakeVisible() {
  for (TTreeNode* p = parent_; p; p = p->parent_)
    if (!p->expanded_) p->Expand(false);
  TTreeViewWidget* w = TreeView()->View();
  if (QTreeWidgetItem* row = w ? w->RowOf(this) : nullptr) w->scrollToItem(row);
}

TRect TTreeNode::DisplayRect(bool TextOnly) const {
  TTreeViewWidget* w = TreeView()->View();
  QTreeWidgetItem* row = w ? w->RowOf(this) : nullptr;
  if (!row || !IsVisible()) return {};
  QRect r = w->visualItemRect(row);
  if (r.isEmpty()) return {};
  if (TextOnly) {
    int iconWidth = row->icon(0).isNull() ? 0 : w->iconSize().width() + 4;
    int textWidth = w->fontMetrics().horizontalAdvance(row->text(0)) + 6;
    r.setLeft(r.left() + iconWidth);
    r.setWidth(std::min(r.width(), textWidth));
  }
  r.translate(w->viewport()->mapTo(w, QPoint(0, 0)));
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void TTreeNode::Delete() { owner_->Delete(this); }

void TTreeNode::DeleteChildren() {
  while (!children_.empty()) owner_->Delete(children_.back());
}

void TTreeNode::DetachFromParent() {
  auto& siblings = owner_->SiblingsOf(parent_);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  TTreeNode* parent = parent_;
  parent_ = nullptr;
  if (parent) parent->Changed();
}

// ---- TTreeNodes -----------------------------------------------------------------------------

TTreeNodes::TTreeNodes(TCustomTreeView* Owner) : owner_(Owner) {}

TTreeNodes::~TTreeNodes() {
  for (TTreeNode* node : roots_) delete node;
}

std::vector<TTreeNode*>& TTreeNodes::SiblingsOf(TTreeNode* Parent) {
  return Parent ? Parent->children_ : roots_;
}

int TTreeNodes::Count() const {
  int count = 0;
  for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext()) ++count;
  return count;
}

TTreeNode* TTreeNodes::Item(int Index) const {
  int i = 0;
  for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext(), ++i)
    if (i == Index) return n;
  IndexError(Index);
}

TTreeNode* TTreeNodes::GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front(); }

void TTreeNodes::Link(TTreeNode* Node, TTreeNode* Parent, int Index) {
  auto& siblings = SiblingsOf(Parent);
  Index = std::clamp(Index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + Index, Node);
  Node->parent_ = Parent;
  if (TTreeViewWidget* w = owner_->View()) w->InsertRow(Node);
}

TTreeNode* TTreeNodes::AddNode(TTreeNode* Relative, const std::string& Text, void* Data,
                               TNodeAttachMode Mode) {
  if (Relative && Relative->owner_ != this)
    throw rtl::Exception("The node belongs to another tree");
  auto* node = new TTreeNode(this);
  node->text_ = Text;
  node->data_ = Data;
  TTreeNode* parent = nullptr;
  int index = 0;
  switch (Mode) {
    case naAdd:
      parent = Relative ? Relative->parent_ : nullptr;
      index = static_cast<int>(SiblingsOf(parent).size());
      break;
    case naAddFirst:
      parent = Relative ? Relative->parent_ : nullptr;
      index = 0;
      break;
    case naAddChild:
      parent = Relative;
      index = static_cast<int>(SiblingsOf(parent).size());
      break;
    case naAddChildFirst:
      parent = Relative;
      index = 0;
      break;
    case naInsert:
      parent = Relative ? Relative->parent_ : nullptr;
      index = Relative ? Relative->Index() : static_cast<int>(roots_.size());
      break;
  }
  Link(node, parent, index);
  return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const std::string& Text) {
  return AddNode(Sibling, Text, nullptr, naAdd);
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const std::string& Text, void* Data) {
  return AddNode(Sibling, Text, Data, naAdd);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const std::string& Text) {
  return AddNode(Sibling, Text, nullptr, naAddFirst);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const std::string& Text) {
  return AddNode(Parent, Text, nullptr, naAddChild);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const std::string& Text, void* Data) {
  return AddNode(Parent, Text, Data, naAddChild);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const std::string& Text) {
  return AddNode(Parent, Text, nullptr, naAddChildFirst);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const std::string& Text) {
  return AddNode(Sibling, Text, nullptr, naInsert);
}

void TTreeNodes::Delete(TTreeNode* Node) {
  if (!Node || Node->owner_ != this) return;
  // Deletion events go children first, as the window reports them.
  std::function<void(TTreeNode*)> announce = [&](TTreeNode* n) {
    for (TTreeNode* child : n->children_) announce(child);
    owner_->Delete(n);
  };
  announce(Node);
  owner_->NodeRemoved(Node);
  if (TTreeViewWidget* w = owner_->View()) w->RemoveRow(Node);
  Node->DetachFromParent();
  delete Node;
}

void TTreeNodes::Clear() {
  BeginUpdate();
  while (!roots_.empty()) Delete(roots_.back());
  EndUpdate();
}

void TTreeNodes::BeginUpdate() {
  if (updateCount_++ == 0)
    if (TTreeViewWidget* w = owner_->View()) w->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate() {
  if (updateCount_ == 0 || --updateCount_ > 0) return;
  if (TTreeViewWidget* w = owner_->View()) w->setUpdatesEnabled(true);
}

// ---- TCustomTreeView ------------------------------------------------------------------------

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TTreeNodes>(this)) {
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  SetTabStop(true);
  TControlStyle style = ControlStyle();
  style.Exclude(csClickEvents);
  SetControlStyle(style);
}

TCustomTreeView::~TCustomTreeView() {
  selected_ = nullptr;
  dropTarget_ = nullptr;
  items_.reset();
  if (images_) images_->RemoveFreeNotification(this);
}

TTreeViewWidget* TCustomTreeView::View() const {
  return Peer() ? dynamic_cast<TTreeViewWidget*>(Peer()->Widget()) : nullptr;
}

void TCustomTreeView::SetSelected(TTreeNode* Value) { SelectNode(Value); }

bool TCustomTreeView::SelectNode(TTreeNode* Node) {
  if (Node == selected_) return true;
  if (!CanChange(Node)) return false;
  TTreeNode* previous = selected_;
  selected_ = Node;
  if (TTreeViewWidget* w = View()) {
    if (previous) w->SyncRow(previous);
    if (Node) w->SyncRow(Node);
    w->SyncSelected();
  }
  Change(Node);
  return true;
}

bool TCustomTreeView::ExpandNode(TTreeNode* Node, bool Expand) {
  if (!Node || Node->expanded_ == Expand) return true;
  if (Expand) {
    if (!Node->HasChildren()) return false;
    if (!CanExpand(Node)) return false;
  } else if (!CanCollapse(Node)) {
    return false;
  }
  Node->expanded_ = Expand;
  if (TTreeViewWidget* w = View()) w->SyncExpanded(Node);
  if (Expand)
    this->Expand(Node);
  else
    Collapse(Node);
  return true;
}

void TCustomTreeView::NodeRemoved(TTreeNode* Node) {
  if (selected_ && (selected_ == Node || selected_->HasAsParent(Node))) {
    selected_ = nullptr;
    if (TTreeViewWidget* w = View()) w->SyncSelected();
  }
  if (dropTarget_ && (dropTarget_ == Node || dropTarget_->HasAsParent(Node))) dropTarget_ = nullptr;
}

void TCustomTreeView::SetDropTarget(TTreeNode* Value) {
  if (dropTarget_ == Value) return;
  TTreeNode* previous = dropTarget_;
  dropTarget_ = Value;
  if (TTreeViewWidget* w = View()) {
    if (previous) w->SyncRow(previous);
    if (Value) w->SyncRow(Value);
  }
}

void TCustomTreeView::SetImages(TImageList* Value) {
  if (images_ == Value) return;
  if (images_) images_->RemoveFreeNotification(this);
  images_ = Value;
  if (images_) images_->FreeNotification(this);
  if (TTreeViewWidget* w = View())
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext()) w->SyncRow(n);
}

void TCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == images_) SetImages(nullptr);
}

void TCustomTreeView::SetHideSelection(bool Value) {
  hideSelection_ = Value;
  if (TTreeViewWidget* w = View()) w->SyncSelectionLook();
}

void TCustomTreeView::SetShowButtons(bool Value) {
  if (showButtons_ == Value) return;
  showButtons_ = Value;
  if (TTreeViewWidget* w = View())
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext()) w->SyncRow(n);
}

void TCustomTreeView::SetShowRoot(bool Value) {
  showRoot_ = Value;
  if (TTreeViewWidget* w = View()) w->setRootIsDecorated(Value);
}

void TCustomTreeView::SetBorderStyle(TBorderStyle Value) {
  borderStyle_ = Value;
  if (TTreeViewWidget* w = View())
    w->setFrameStyle(Value == bsNone ? QFrame::NoFrame : QFrame::Panel | QFrame::Sunken);
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) const {
  TTreeViewWidget* w = View();
  if (!w) return nullptr;
  QPoint p = w->viewport()->mapFrom(w, QPoint(X, Y));
  if (!w->viewport()->rect().contains(p)) return nullptr;
  return w->NodeOf(w->itemAt(p));
}

TTreeNode* TCustomTreeView::TopItem() const {
  TTreeViewWidget* w = View();
  if (!w) return items_->GetFirstNode();
  return w->NodeOf(w->itemAt(QPoint(1, 1)));
}

void TCustomTreeView::FullExpand() {
  for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNextSibling()) n->Expand(true);
}

void TCustomTreeView::FullCollapse() {
  for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNextSibling()) n->Collapse(true);
}

bool TCustomTreeView::CanChange(TTreeNode* Node) {
  bool allow = true;
  if (OnChanging) OnChanging(this, Node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* Node) {
  if (OnChange) OnChange(this, Node);
}

bool TCustomTreeView::CanExpand(TTreeNode* Node) {
  bool allow = true;
  if (OnExpanding) OnExpanding(this, Node, allow);
  return allow;
}

void TCustomTreeView::Expand(TTreeNode* Node) {
  if (OnExpanded) OnExpanded(this, Node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* Node) {
  bool allow = true;
  if (OnCollapsing) OnCollapsing(this, Node, allow);
  return allow;
}

void TCustomTreeView::Collapse(TTreeNode* Node) {
  if (OnCollapsed) OnCollapsed(this, Node);
}

void TCustomTreeView::Delete(TTreeNode* Node) {
  if (OnDeletion) OnDeletion(this, Node);
}

void TCustomTreeView::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TWinControl::DragOver(Source, X, Y, State, Accept);
  // The node under the mouse shows as the drop target while the drag is welcome there.
  SetDropTarget(State != dsDragLeave && Accept ? GetNodeAt(X, Y) : nullptr);
}

void TCustomTreeView::DragDrop(TObject* Source, int X, int Y) {
  TWinControl::DragDrop(Source, X, Y);
  SetDropTarget(nullptr);
}

void TCustomTreeView::DefaultHandler(TMessage& Message) {
  if (Message.Msg == WM_RBUTTONDOWN) {
    // A right click leaves the selection alone unless RightClickSelect asks for it; the widget
    // does not see the button (it would select the row).
    if (rightClickSelect_)
      if (TTreeNode* node = GetNodeAt(GetXLParam(Message.LParam), GetYLParam(Message.LParam)))
        SetSelected(node);
    return;
  }
  TWinControl::DefaultHandler(Message);
}

void TCustomTreeView::CreateWidget(TWidgetPeer& Peer) {
  auto* w = new TTreeViewWidget(this, Peer.ParentWidget());
  Peer.Attach(w);
  Peer.Watch(w->viewport());
}

void TCustomTreeView::InitializeWidget() {
  TWinControl::InitializeWidget();
  TTreeViewWidget* w = View();
  if (!w) return;
  {
    TWidgetUpdate guard(Peer());
    w->setRootIsDecorated(showRoot_);
    w->setFrameStyle(borderStyle_ == bsNone ? QFrame::NoFrame : QFrame::Panel | QFrame::Sunken);
  }
  w->SyncSelectionLook();
  w->RemoveAllRows();
  for (TTreeNode* root : items_->roots_) w->InsertRow(root);
  w->SyncSelected();
}

void TCustomTreeView::ColorChanged() {
  TWinControl::ColorChanged();
  if (TTreeViewWidget* w = View()) {
    TWidgetUpdate guard(Peer());
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, ToQColor(Color()));
    w->setPalette(pal);
  }
}

TTreeView::TTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {}

}  // namespace vcl
