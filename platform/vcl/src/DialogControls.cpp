/*
 * Keeps a dialog's list or drop-down as a plain vector of texts plus a selected index, and mirrors
 * both into a Qt widget once there is one. Setters work before the widget exists; InitializeWidget
 * then copies the stored state into it. Changes of items or index made by the program run under a
 * TWidgetUpdate guard, and the Qt signal handlers return early while the peer is updating, so
 * OnChange reports the user's choices and not the program's.
 */
#include "DialogControls.h"

#include <QComboBox>
#include <QListWidget>

#include "WidgetPeer.h"

namespace vcl {

RTL_DEFINE_CLASS(TDialogList, TWinControl)
RTL_DEFINE_CLASS(TDialogChoice, TWinControl)

TDialogList::TDialogList(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 200, 150);
  SetTabStop(true);
  SetColor(clWindow);
}

void TDialogList::SetItems(std::vector<std::string> Items) {
  items_ = std::move(Items);
  // New items drop the selection here, while TDialogChoice selects its first item.
  itemIndex_ = -1;
  Mirror();
}

void TDialogList::SetItemIndex(int Index) {
  // Out-of-range values mean no selection: with 3 items, 0 to 2 are kept and 3 becomes -1.
  itemIndex_ = (Index >= 0 && Index < static_cast<int>(items_.size())) ? Index : -1;
  if (auto* l = Peer() ? Peer()->As<QListWidget>() : nullptr) {
    TWidgetUpdate guard(Peer());
    l->clearSelection();
    l->setCurrentRow(itemIndex_);
  }
}

void TDialogList::SetMultiSelect(bool Value) {
  multiSelect_ = Value;
  if (auto* l = Peer() ? Peer()->As<QListWidget>() : nullptr)
    l->setSelectionMode(Value ? QAbstractItemView::ExtendedSelection
                              : QAbstractItemView::SingleSelection);
}

std::vector<int> TDialogList::SelectedIndexes() const {
  std::vector<int> out;
  // The widget knows a multiple selection; without one, itemIndex_ can give one entry at most.
  if (auto* l = Peer() ? Peer()->As<QListWidget>() : nullptr) {
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->isSelected()) out.push_back(i);
  } else if (itemIndex_ >= 0) {
    out.push_back(itemIndex_);
  }
  return out;
}

void TDialogList::Mirror() {
  auto* l = Peer() ? Peer()->As<QListWidget>() : nullptr;
  if (!l) return;
  // Clearing and refilling can move Qt's current row; without the guard the handler would store
  // such passing rows in itemIndex_ before the last line reads it.
  TWidgetUpdate guard(Peer());
  l->clear();
  for (const auto& s : items_) l->addItem(QString::fromStdString(s));
  l->setCurrentRow(itemIndex_);
}

void TDialogList::CreateWidget(TWidgetPeer& Peer) {
  auto* l = new QListWidget(Peer.ParentWidget());
  l->setFocusPolicy(Qt::StrongFocus);
  Peer.Attach(l);
  // A Qt item view gets its mouse events on the viewport, so that is watched besides the list
  // itself.
  Peer.Watch(l->viewport());
  QObject::connect(l, &QListWidget::currentRowChanged, l, [this](int row) {
    if (!this->Peer() || this->Peer()->Updating()) return;
    itemIndex_ = row;
    if (OnChange && !Quiet()) GuardedCall(this, [this] { OnChange(this); });
  });
  QObject::connect(l, &QListWidget::itemActivated, l, [this](QListWidgetItem*) {
    if (!this->Peer() || this->Peer()->Updating()) return;
    if (OnActivate) GuardedCall(this, [this] { OnActivate(this); });
  });
}

void TDialogList::InitializeWidget() {
  TWinControl::InitializeWidget();
  SetMultiSelect(multiSelect_);
  Mirror();
}

TDialogChoice::TDialogChoice(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
}

void TDialogChoice::SetItems(std::vector<std::string> Items) {
  items_ = std::move(Items);
  itemIndex_ = items_.empty() ? -1 : 0;
  if (auto* c = Peer() ? Peer()->As<QComboBox>() : nullptr) {
    TWidgetUpdate guard(Peer());
    c->clear();
    for (const auto& s : items_) c->addItem(QString::fromStdString(s));
    c->setCurrentIndex(itemIndex_);
  }
}

void TDialogChoice::SetItemIndex(int Index) {
  itemIndex_ = (Index >= 0 && Index < static_cast<int>(items_.size())) ? Index : -1;
  if (auto* c = Peer() ? Peer()->As<QComboBox>() : nullptr) {
    TWidgetUpdate guard(Peer());
    c->setCurrentIndex(itemIndex_);
  }
}

void TDialogChoice::CreateWidget(TWidgetPeer& Peer) {
  auto* c = new QComboBox(Peer.ParentWidget());
  c->setFocusPolicy(Qt::StrongFocus);
  Peer.Attach(c);
  QObject::connect(c, &QComboBox::currentIndexChanged, c, [this](int index) {
    if (!this->Peer() || this->Peer()->Updating()) return;
    itemIndex_ = index;
    if (OnChange) GuardedCall(this, [this] { OnChange(this); });
  });
}

void TDialogChoice::InitializeWidget() {
  TWinControl::InitializeWidget();
  auto* c = Peer()->As<QComboBox>();
  // Qt selects row 0 when the first item enters an empty combo box. Unguarded, that signal would
  // set itemIndex_ to 0 and lose a stored index such as 2.
  TWidgetUpdate guard(Peer());
  for (const auto& s : items_) c->addItem(QString::fromStdString(s));
  c->setCurrentIndex(itemIndex_);
}

}  // namespace vcl
