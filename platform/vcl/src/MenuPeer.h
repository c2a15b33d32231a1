#pragma once
// The Qt side of a menu item (private): its action and, when it has sub-items, its sub-menu.
// Peers are made when a menu is first shown (a pop-up) or put into a form's menu bar; from then on
// every change of an item is mirrored to its action at once.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>

#include <memory>

#include "vcl/Menus.h"

namespace vcl {

class TMenuItemPeer : public QObject {
  Q_OBJECT
 public:
  explicit TMenuItemPeer(TMenuItem* Item);
  ~TMenuItemPeer() override;

  QAction* Action() const { return action_.get(); }
  // The sub-menu with the actions of the sub-items (made on first use).
  QMenu* SubMenu();
  bool HasSubMenu() const { return menu_ != nullptr; }
  // The menu bar with the sub-items' actions (a main menu's root item; made on first use).
  QMenuBar* MenuBar();

  // Replays the item's caption, short-cut text and states into the action.
  void Sync();
  // Puts the sub-items' actions into the sub-menu in item order (making their peers).
  void SyncChildren();

  // Makes the peers of an item and all its sub-items.
  static void Build(TMenuItem* Item);

  // Shows the item's sub-menu (empty when it has no sub-items) from its place in the parent's
  // menu bar (InBar) or open menu, without clicking the item again. True when it shows.
  bool DropDown(bool InBar);
  // Whether this item's own menu (its bar, or its sub-menu) is showing, so a sub-item can open.
  bool OpenParentOf(bool InBar) const {
    return InBar ? bar_ && bar_->isVisible() : menu_ && menu_->isVisible();
  }

 private:
  // The showing bar or menu the item sits in; nullptr when it is not showing.
  QWidget* OpenParent(bool InBar) const;
  void Triggered();
  void AboutToShow();

  TMenuItem* item_;
  std::unique_ptr<QAction> action_;
  std::unique_ptr<QMenu> menu_;
  QPointer<QMenuBar> bar_;  // parented to the form's window while it shows there
  int updating_ = 0;
  int dropping_ = 0;  // DropDown clicked the item already
};

}  // namespace vcl
