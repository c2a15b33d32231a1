// The tree view: structure, lazy children behind expand buttons, selection events that may be
// refused, right-click selection, and dragging a node onto another.

#include <QKeyEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListsTestSupport.h"
#include "vcl/TreeView.h"

using namespace vcl;
using namespace vcl::testing;

namespace {

// Drives a tree view both through its node API and through key and mouse events sent to the
// underlying Qt widget, then checks that the two sides agree. Each test gets a fresh form and an
// empty tree, adds its nodes, installs handlers that record or refuse events, and compares the
// recorded calls with the node state and the widget rows. The handlers capture test locals by
// reference, so a test can change an answer between two actions.
class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree = new TTreeView(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(0, 0, 250, 200);
  }
  QTreeWidget* Widget() const { return dynamic_cast<QTreeWidget*>(WidgetOf(tree)); }
  // A negative Child, the default, asks for the top-level row itself. Row(0, 2) is the third child
  // of the first top-level row.
  QTreeWidgetItem* Row(int Top, int Child = -1) const {
    QTreeWidgetItem* row = Widget()->topLevelItem(Top);
    return Child < 0 ? row : row->child(Child);
  }
  // Mouse events go to the viewport, whose origin can differ from the widget's, so the centre of
  // the node's rectangle is mapped from widget to viewport coordinates.
  QPoint RowPoint(TTreeNode* Node) const {
    TPoint p = Center(Node->DisplayRect(true));
    return Widget()->viewport()->mapFrom(Widget(), QPoint(p.X, p.Y));
  }
  void PressKey(int Key) {
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
    QCoreApplication::sendEvent(Widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Qt::NoModifier);
    QCoreApplication::sendEvent(Widget(), &release);
  }
  // GetNext steps into children before siblings, so the result shows nesting order as one flat
  // list, and an empty tree gives an empty list.
  std::vector<std::string> DepthFirst() const {
    std::vector<std::string> out;
    for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
      out.push_back(n->Text());
    return out;
  }

  std::unique_ptr<TForm> form = MakeForm();
  // A plain pointer: the form passed to the constructor is the owner, so the fixture doesn't
  // delete the tree itself.
  TTreeView* tree = nullptr;
};

TEST_F(TreeViewTest, NodesKeepTheirPlaceInTheTreeAndInTheWidget) {
  TTreeNodes* nodes = tree->Items();
  TTreeNode* root = nodes->Add(nullptr, "/");
  TTreeNode* b = nodes->AddChild(root, "b");
  nodes->AddChildFirst(root, "a");
  // Insert places the new node before b as its sibling, giving a, a2, b under the root.
  nodes->Insert(b, "a2");
  TTreeNode* c = nodes->AddChild(b, "c");
  nodes->Add(nullptr, "other");
  EXPECT_EQ(DepthFirst(), (std::vector<std::string>{"/", "a", "a2", "b", "c", "other"}));
  EXPECT_EQ(nodes->Count(), 6);
  // Indexes are zero-based and depth-first over the whole tree: "/" 0, "a" 1, "a2" 2, "b" 3, "c"
  // 4, "other" 5. Index 6 below is therefore the first one out of range.
  EXPECT_EQ(nodes->Item(4), c);
  EXPECT_EQ(c->AbsoluteIndex(), 4);
  EXPECT_EQ(c->Level(), 2);
  EXPECT_TRUE(c->HasAsParent(root));
  EXPECT_EQ(Row(0, 2)->child(0)->text(0).toStdString(), "c");
  EXPECT_THROW(nodes->Item(6), rtl::Exception);

  std::vector<std::string> deleted;
  tree->OnDeletion = [&](TObject*, TTreeNode* N) { deleted.push_back(N->Text()); };
  // Selecting c, a child of the node about to be deleted, checks that removing an ancestor also
  // clears the selection.
  tree->SetSelected(c);
  b->Delete();  // children are reported first
  EXPECT_EQ(deleted, (std::vector<std::string>{"c", "b"}));
  EXPECT_EQ(tree->Selected(), nullptr);
  EXPECT_EQ(Row(0)->childCount(), 2);
  EXPECT_EQ(DepthFirst(), (std::vector<std::string>{"/", "a", "a2", "other"}));
}

TEST_F(TreeViewTest, AnExpandButtonFetchesItsChildrenWhenFirstOpened) {
  TTreeNode* project = tree->Items()->Add(nullptr, "$/Project");
  // The node has no children yet; the flag alone makes the widget show an expand button.
  project->SetHasChildren(true);
  EXPECT_EQ(Row(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  int fetched = 0;
  tree->OnExpanding = [&](TObject*, TTreeNode* Node, bool& Allow) {
    EXPECT_TRUE(Allow);
    // The handler runs at every expansion, so this guard keeps a second opening from adding the
    // children again.
    if (Node->Count() == 0) {
      ++fetched;
      tree->Items()->AddChild(Node, "Sub1");
      tree->Items()->AddChild(Node, "Sub2");
    }
  };
  std::vector<std::string> expanded;
  tree->OnExpanded = [&](TObject*, TTreeNode* Node) { expanded.push_back(Node->Text()); };

  // The key acts on the widget's current item, so the node must be selected before the key is
  // pressed.
  tree->SetSelected(project);
  PressKey(Qt::Key_Right);  // the user opens the node
  EXPECT_EQ(fetched, 1);
  EXPECT_TRUE(project->Expanded());
  EXPECT_TRUE(Row(0)->isExpanded());
  ASSERT_EQ(Row(0)->childCount(), 2);
  EXPECT_EQ(Row(0, 1)->text(0).toStdString(), "Sub2");
  EXPECT_EQ(expanded, std::vector<std::string>{"$/Project"});

  project->Collapse(false);
  EXPECT_FALSE(Row(0)->isExpanded());
  project->Expand(false);  // children are there now: nothing to fetch
  EXPECT_EQ(fetched, 1);
  // OnExpanded fires again on reopening, although nothing was fetched.
  EXPECT_EQ(expanded.size(), 2u);
}

TEST_F(TreeViewTest, ARefusedExpansionLeavesTheNodeClosed) {
  TTreeNode* node = tree->Items()->Add(nullptr, "locked");
  tree->Items()->AddChild(node, "inside");
  tree->OnExpanding = [](TObject*, TTreeNode*, bool& Allow) { Allow = false; };
  tree->SetSelected(node);
  PressKey(Qt::Key_Right);
  EXPECT_FALSE(node->Expanded());
  EXPECT_FALSE(Row(0)->isExpanded());
  // Expanding by code asks OnExpanding too, so the refusal holds here as it does for the key.
  node->Expand(false);
  EXPECT_FALSE(Row(0)->isExpanded());
  TTreeNode* leaf = tree->Items()->Add(nullptr, "leaf");
  tree->OnExpanding = nullptr;
  leaf->Expand(false);  // nothing to open
  EXPECT_FALSE(leaf->Expanded());
}

TEST_F(TreeViewTest, SelectionMovesWithEventsThatCanRefuseIt) {
  TTreeNode* a = tree->Items()->Add(nullptr, "a");
  TTreeNode* b = tree->Items()->Add(nullptr, "b");
  TTreeNode* c = tree->Items()->Add(nullptr, "c");
  std::vector<std::string> changes;
  tree->OnChange = [&](TObject*, TTreeNode* N) { changes.push_back(N ? N->Text() : "-"); };
  bool allow = true;
  // Reads the outer allow at call time, so clearing it later refuses changes without installing a
  // new handler.
  tree->OnChanging = [&](TObject*, TTreeNode*, bool& Allow) { Allow = allow; };

  tree->SetSelected(a);  // by code: reported too
  Click(Widget()->viewport(), RowPoint(b));
  EXPECT_EQ(changes, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(tree->Selected(), b);

  allow = false;
  Click(Widget()->viewport(), RowPoint(c));
  EXPECT_EQ(tree->Selected(), b);
  // The widget's current row must stay on b as well, or the highlight and Selected() would
  // disagree after a refusal.
  EXPECT_EQ(Widget()->currentItem(), Row(1));
  c->SetSelected(true);
  EXPECT_EQ(tree->Selected(), b);
  // Still only "a" and "b": neither the refused click nor the refused selection by code reached
  // OnChange.
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(TreeViewTest, ARightClickSelectsOnlyWithRightClickSelect) {
  TTreeNode* a = tree->Items()->Add(nullptr, "a");
  TTreeNode* b = tree->Items()->Add(nullptr, "b");
  tree->SetSelected(a);
  SendMouse(Widget()->viewport(), QEvent::MouseButtonPress, RowPoint(b), Qt::RightButton);
  SendMouse(Widget()->viewport(), QEvent::MouseButtonRelease, RowPoint(b), Qt::RightButton);
  EXPECT_EQ(tree->Selected(), a);
  EXPECT_EQ(Widget()->currentItem(), Row(0));

  tree->SetRightClickSelect(true);
  SendMouse(Widget()->viewport(), QEvent::MouseButtonPress, RowPoint(b), Qt::RightButton);
  SendMouse(Widget()->viewport(), QEvent::MouseButtonRelease, RowPoint(b), Qt::RightButton);
  EXPECT_EQ(tree->Selected(), b);
  EXPECT_EQ(Widget()->currentItem(), Row(1));
}

TEST_F(TreeViewTest, ANodeDraggedOntoAnotherArrivesThroughDragOverAndDragDrop) {
  form->Show();
  TTreeNode* source = tree->Items()->Add(nullptr, "$/Shared");
  TTreeNode* target = tree->Items()->Add(nullptr, "$/Target");
  tree->SetDragMode(dmAutomatic);
  std::vector<TTreeNode*> over;
  tree->OnDragOver = [&](TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    TTreeNode* node = tree->GetNodeAt(X, Y);
    over.push_back(node);
    // Pressing the source selects it, so excluding the selected node refuses a drop onto itself;
    // empty space, where GetNodeAt gives null, is refused too.
    Accept = Source == tree && node && node != tree->Selected();
  };
  TTreeNode* dropped = nullptr;
  tree->OnDragDrop = [&](TObject* Source, TObject*, int X, int Y) {
    EXPECT_EQ(Source, tree);
    dropped = tree->GetNodeAt(X, Y);
  };

  // Only the press is sent: with dmAutomatic it starts the drag, and a release here would come
  // before the moves below.
  SendMouse(Widget()->viewport(), QEvent::MouseButtonPress, RowPoint(source));
  EXPECT_EQ(tree->Selected(), source);  // the drag starts from the pressed node
  ASSERT_TRUE(tree->Dragging());
  // The drag helpers take screen positions, unlike SendMouse, which takes viewport points.
  TPoint targetPos = tree->ClientToScreen(Center(target->DisplayRect(true)));
  DragMoveTo(targetPos);
  EXPECT_EQ(tree->DropTarget(), target);
  DragDropAt(targetPos);
  EXPECT_EQ(dropped, target);
  // The drop target lasts only as long as the drag and is cleared by the drop.
  EXPECT_EQ(tree->DropTarget(), nullptr);
  EXPECT_FALSE(over.empty());
  EXPECT_FALSE(tree->Dragging());
}

}  // namespace
