/*
 * Keeps a combo box's entries, selection and text in its own fields and mirrors them to a Qt combo
 * box when there is one. The strings object is a view of those same entries, not a second list.
 * Program changes go to the fields first and then to the widget under a TWidgetUpdate guard. User
 * actions come back through Qt signals to the User... methods, which return early while the peer
 * is updating, so mirrored changes are not taken for input. InitializeWidget pushes the stored
 * state into a new widget.
 */
#include "vcl/ComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

#include "WidgetPeer.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"

namespace vcl {

RTL_DEFINE_CLASS(TCustomComboBox, TWinControl)
RTL_DEFINE_CLASS(TComboBox, TCustomComboBox)

namespace {
QString ToQ(const std::string& S) { return QString::fromStdString(S); }
}  // namespace

class TComboBoxStrings : public rtl::TStrings {
 public:
  explicit TComboBoxStrings(TCustomComboBox* Owner) : owner_(Owner) {}
  int Count() const override { return static_cast<int>(owner_->entries_.size()); }
  std::string Get(int Index) const override {
    owner_->CheckIndex(Index);
    return owner_->entries_[static_cast<std::size_t>(Index)].Text;
  }
  TObject* GetObject(int Index) const override {
    owner_->CheckIndex(Index);
    return owner_->entries_[static_cast<std::size_t>(Index)].Object;
  }
  void PutObject(int Index, TObject* Object) override {
    owner_->CheckIndex(Index);
    owner_->entries_[static_cast<std::size_t>(Index)].Object = Object;
  }
  // An explicit index is obeyed even in a sorted list; only Add lets InsertEntry choose the place.
  // An Index equal to Count appends.
  void Insert(int Index, const std::string& S) override {
    if (Index < 0 || Index > Count()) Error("List index out of bounds (%d)", Index);
    owner_->InsertEntry(Index, S);
  }
  int Add(const std::string& S) override { return owner_->InsertEntry(-1, S); }
  void Delete(int Index) override {
    owner_->CheckIndex(Index);
    owner_->RemoveEntry(Index);
  }
  void Clear() override { owner_->RemoveAllEntries(); }

 private:
  TCustomComboBox* owner_;
};

class TComboBoxWidget : public QComboBox {
 public:
  TComboBoxWidget(TCustomComboBox* Control, QWidget* Parent)
      : QComboBox(Parent), control_(Control) {}

  // The handler runs before the base call, so entries it adds are already there when the list
  // opens.
  void showPopup() override {
    TCustomComboBox* c = control_;
    // The handler may fill the entries, which the strings mirror at once.
    GuardedCall(c, [c] { c->DropDown(); });
    QComboBox::showPopup();
  }

 private:
  TCustomComboBox* control_;
};

namespace {
// Gives null while there is no widget; callers then change the stored fields alone.
TComboBoxWidget* WidgetOf(const TCustomComboBox* Control) {
  return Control->Peer() ? dynamic_cast<TComboBoxWidget*>(Control->Peer()->Widget()) : nullptr;
}
}  // namespace

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TComboBoxStrings>(this)) {
  SetBounds(0, 0, 145, 21);
  SetColor(clWindow);
  SetTabStop(true);
  TControlStyle style = ControlStyle();
  // A mouse press must not raise Click by itself here; UserPicked calls Click once an entry is
  // chosen.
  style.Exclude(csClickEvents);
  SetControlStyle(style);
}

TCustomComboBox::~TCustomComboBox() = default;

void TCustomComboBox::SetItems(const rtl::TStrings* Value) {
  if (Value) items_->Assign(*Value);
}

void TCustomComboBox::Clear() { RemoveAllEntries(); }

void TCustomComboBox::CheckIndex(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(entries_.size()))
    throw rtl::Exception("List index out of bounds (" + rtl::IntToStr(Index) + ")");
}

// A negative Index means "choose the place": the end, or the sorted position. upper_bound puts a
// text after its equals, so adding "b" to "a", "b", "c" gives index 2.
int TCustomComboBox::InsertEntry(int Index, const std::string& Text) {
  if (Index < 0) {
    Index = static_cast<int>(entries_.size());
    if (sorted_) {
      auto it = std::upper_bound(entries_.begin(), entries_.end(), Text,
                                 [](const std::string& s, const TEntry& e) {
                                   return rtl::AnsiCompareText(s, e.Text) < 0;
                                 });
      Index = static_cast<int>(it - entries_.begin());
    }
  }
  entries_.insert(entries_.begin() + Index, TEntry{Text, nullptr});
  // Keeps the same entry selected: with entry 1 selected, an insert at 1 moves the selection to 2.
  // No selection (-1) stays as it is.
  if (itemIndex_ >= Index) ++itemIndex_;
  if (auto* w = WidgetOf(this)) {
    // Qt may select the first entry added to an empty box by itself. The guard keeps that from
    // reaching UserPicked as a choice, and MirrorSelection puts the stored index back.
    TWidgetUpdate guard(Peer());
    w->insertItem(Index, ToQ(Text));
    MirrorSelection();
  }
  return Index;
}

// Index must be valid already; TComboBoxStrings::Delete checks it before calling.
void TCustomComboBox::RemoveEntry(int Index) {
  entries_.erase(entries_.begin() + Index);
  if (itemIndex_ == Index) {
    itemIndex_ = -1;
    // With an edit field the text outlives its entry; without one, only the text of an entry may
    // show.
    if (!HasEditField()) StoreText("");
  } else if (itemIndex_ > Index) {
    --itemIndex_;
  }
  if (auto* w = WidgetOf(this)) {
    TWidgetUpdate guard(Peer());
    w->removeItem(Index);
    MirrorSelection();
  }
}

void TCustomComboBox::RemoveAllEntries() {
  entries_.clear();
  itemIndex_ = -1;
  selStart_ = selLength_ = 0;
  // Emptying the list empties the edit field too, as on the original.
  StoreText("");
  MirrorEntries();
}

void TCustomComboBox::MirrorEntries() {
  auto* w = WidgetOf(this);
  if (!w) return;
  TWidgetUpdate guard(Peer());
  w->clear();
  for (const TEntry& e : entries_) w->addItem(ToQ(e.Text));
  MirrorSelection();
}

void TCustomComboBox::MirrorSelection() {
  auto* w = WidgetOf(this);
  if (!w) return;
  TWidgetUpdate guard(Peer());
  // The order matters: setting the index makes an editable Qt box show that entry's text, and
  // setting the text moves the cursor. So the index goes first, then the text, and the selection
  // last.
  if (w->currentIndex() != itemIndex_) w->setCurrentIndex(itemIndex_);
  if (QLineEdit* edit = w->lineEdit()) {
    if (edit->text() != ToQ(Text())) edit->setText(ToQ(Text()));
    if (selLength_ > 0)
      edit->setSelection(selStart_, selLength_);
    else
      edit->setCursorPosition(selStart_);
  }
}

// SetText leads back to TextChanged through CM_TEXTCHANGED. The flag makes TextChanged return at
// once, so the index and selection the caller has set stay untouched; it is cleared on an
// exception too.
void TCustomComboBox::StoreText(const std::string& Value) {
  storingText_ = true;
  try {
    SetText(Value);
  } catch (...) {
    storingText_ = false;
    throw;
  }
  storingText_ = false;
}

void TCustomComboBox::TextChanged() {
  if (storingText_) return;
  if (!HasEditField()) {
    // Only an entry's text can show: the text picks the entry (or none).
    bool same = itemIndex_ >= 0 && entries_[static_cast<std::size_t>(itemIndex_)].Text == Text();
    // The current entry is tried before the search, so among entries with equal text the selection
    // stays where it is.
    int found = same ? itemIndex_ : items_->IndexOf(Text());
    itemIndex_ = found;
    StoreText(found >= 0 ? entries_[static_cast<std::size_t>(found)].Text : std::string());
  } else if (itemIndex_ >= 0 && entries_[static_cast<std::size_t>(itemIndex_)].Text != Text()) {
    // Text that differs from the picked entry leaves no entry picked.
    itemIndex_ = -1;
  }
  // Positions count QString units, not the bytes of the UTF-8 std::string: "é" is two bytes but
  // one position. The cursor goes to the end with nothing selected.
  selStart_ = static_cast<int>(ToQ(Text()).size());
  selLength_ = 0;
  MirrorSelection();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (style_ == Value) return;
  style_ = Value;
  // Without an edit field free text cannot stay, so the text falls back to the picked entry or to
  // nothing.
  if (!HasEditField())
    StoreText(itemIndex_ >= 0 ? entries_[static_cast<std::size_t>(itemIndex_)].Text : "");
  MirrorStyle();
}

void TCustomComboBox::MirrorStyle() {
  auto* w = WidgetOf(this);
  if (!w) return;
  {
    TWidgetUpdate guard(Peer());
    bool editable = HasEditField();
    if (w->isEditable() != editable) {
      w->setEditable(editable);
      if (QLineEdit* edit = w->lineEdit()) {
        // A new edit field each time: its events and signals are connected afresh.
        Peer()->Watch(edit);
        // A maxLength_ of 0 means no limit was set; Qt then gets 32767, the default of QLineEdit.
        edit->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
        // Reports the start and length of the selection, or the cursor with length 0. With "ell"
        // selected in "hello" it passes 1 and 3.
        auto moved = [this, edit] {
          UserSelectionMoved(
              edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition(),
              static_cast<int>(edit->selectedText().size()));
        };
        // Qt emits textEdited for the user's edits but not for setText, so mirrored text does not
        // come back here.
        QObject::connect(edit, &QLineEdit::textEdited, w,
                         [this](const QString& T) { UserEdited(T.toStdString()); });
        QObject::connect(edit, &QLineEdit::selectionChanged, w, moved);
        QObject::connect(edit, &QLineEdit::cursorPositionChanged, w, moved);
      }
    }
  }
  MirrorSelection();
}

void TCustomComboBox::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  sorted_ = Value;
  // Switching sorting off leaves the entries in their present order.
  if (!sorted_) return;
  std::string current = itemIndex_ >= 0 ? entries_[static_cast<std::size_t>(itemIndex_)].Text : "";
  bool hadSelection = itemIndex_ >= 0;
  std::stable_sort(entries_.begin(), entries_.end(), [](const TEntry& a, const TEntry& b) {
    return rtl::AnsiCompareText(a.Text, b.Text) < 0;
  });
  // Sorting moves the entries, so the selected one is found again by its text.
  if (hadSelection) itemIndex_ = items_->IndexOf(current);
  MirrorEntries();
}

void TCustomComboBox::SetDropDownCount(int Value) {
  dropDownCount_ = std::max(1, Value);
  if (auto* w = WidgetOf(this)) w->setMaxVisibleItems(dropDownCount_);
}

void TCustomComboBox::SetMaxLength(int Value) {
  maxLength_ = std::max(0, Value);
  if (auto* w = WidgetOf(this))
    if (QLineEdit* edit = w->lineEdit()) edit->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

void TCustomComboBox::SetItemIndex(int Value) {
  // An index out of range clears the selection: with 5 entries, 5 becomes -1.
  if (Value < -1 || Value >= static_cast<int>(entries_.size())) Value = -1;
  itemIndex_ = Value;
  StoreText(Value >= 0 ? entries_[static_cast<std::size_t>(Value)].Text : "");
  selStart_ = 0;
  // Measured after StoreText, because the length is that of the new text; the whole text ends up
  // selected.
  selLength_ = static_cast<int>(ToQ(Text()).size());
  MirrorSelection();
}

void TCustomComboBox::SetSelStart(int Value) {
  selStart_ = std::clamp(Value, 0, static_cast<int>(ToQ(Text()).size()));
  // Moving the start drops the selected length, so set SelStart before SelLength.
  selLength_ = 0;
  MirrorSelection();
}

void TCustomComboBox::SetSelLength(int Value) {
  int length = static_cast<int>(ToQ(Text()).size());
  // The selection cannot run past the text: in "hello" with a start of 3, a length of 10 becomes
  // 2.
  selLength_ = std::clamp(Value, 0, length - selStart_);
  MirrorSelection();
}

std::string TCustomComboBox::SelText() const {
  return ToQ(Text()).mid(selStart_, selLength_).toStdString();
}

void TCustomComboBox::SelectAll() {
  selStart_ = 0;
  selLength_ = static_cast<int>(ToQ(Text()).size());
  MirrorSelection();
}

bool TCustomComboBox::DroppedDown() const {
  auto* w = WidgetOf(this);
  return w && w->view() && w->view()->isVisible();
}

void TCustomComboBox::SetDroppedDown(bool Value) {
  HandleNeeded();
  auto* w = WidgetOf(this);
  if (!w || Value == DroppedDown()) return;
  // showPopup is the override above, so opening the list from the program raises OnDropDown as
  // well.
  if (Value)
    w->showPopup();
  else
    w->hidePopup();
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::WndProc(TMessage& Message) {
  // A CBN_SELCHANGE sent to the control acts as if the user had picked the current entry, so Click
  // and Change run. The message goes no further, even when no entry is selected.
  if (Message.Msg == CN_COMMAND && HiWord(Message.WParam) == CBN_SELCHANGE) {
    if (itemIndex_ >= 0) UserPicked(itemIndex_);
    return;
  }
  TWinControl::WndProc(Message);
}

void TCustomComboBox::UserPicked(int Index) {
  if ((Peer() && Peer()->Updating()) || Quiet()) return;
  if (Index < 0 || Index >= static_cast<int>(entries_.size())) return;
  // Index and text are stored before the events, so handlers already see the new choice.
  itemIndex_ = Index;
  StoreText(entries_[static_cast<std::size_t>(Index)].Text);
  Click();
  Change();
}

void TCustomComboBox::UserEdited(const std::string& Text) {
  if ((Peer() && Peer()->Updating()) || Quiet()) return;
  // Typing drops the picked entry, even when the typed text equals that of an entry.
  itemIndex_ = -1;
  StoreText(Text);
  Change();
}

void TCustomComboBox::UserSelectionMoved(int Start, int Length) {
  if (Peer() && Peer()->Updating()) return;
  selStart_ = Start;
  selLength_ = Length;
}

void TCustomComboBox::CreateWidget(TWidgetPeer& Peer) {
  auto* w = new TComboBoxWidget(this, Peer.ParentWidget());
  // By default Qt adds typed text as an item on Enter. That would put items in the widget that
  // entries_ lacks, and the indexes would no longer match.
  w->setInsertPolicy(QComboBox::NoInsert);
  Peer.Attach(w);
  QObject::connect(w, &QComboBox::currentIndexChanged, w, [this](int Index) { UserPicked(Index); });
}

void TCustomComboBox::InitializeWidget() {
  TWinControl::InitializeWidget();
  auto* w = WidgetOf(this);
  if (!w) return;
  {
    TWidgetUpdate guard(Peer());
    w->setMaxVisibleItems(dropDownCount_);
  }
  // The entries go first; MirrorStyle then makes the edit field if the style has one and fills it
  // with the stored text.
  MirrorEntries();
  MirrorStyle();
}

TComboBox::TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}

}  // namespace vcl
