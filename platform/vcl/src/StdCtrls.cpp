/*
 * Implements the standard controls in two ways: the label and the group box paint themselves on a
 * canvas, while the others each drive a Qt widget through a peer. Properties are kept in the
 * control, so they can be set before a widget exists; CreateWidget makes the widget and
 * InitializeWidget copies the stored state into it. User input comes back through Qt signals or
 * overridden Qt hooks, and keyboard shortcuts arrive as messages in WndProc. Writes that Qt would
 * echo as a signal are made under a TWidgetUpdate guard, and the signal handlers return early
 * while the peer is updating.
 */
#include "vcl/StdCtrls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "WidgetPeer.h"
#include "rtl/Strings.h"
#include "vcl/Clipbrd.h"

namespace vcl {

RTL_DEFINE_CLASS(TLabel, TGraphicControl)
RTL_DEFINE_CLASS(TButton, TWinControl)
RTL_DEFINE_ABSTRACT_CLASS(TCustomEdit, TWinControl)
RTL_DEFINE_CLASS(TEdit, TCustomEdit)
RTL_DEFINE_CLASS(TMemo, TCustomEdit)
RTL_DEFINE_CLASS(TCheckBox, TWinControl)
RTL_DEFINE_CLASS(TRadioButton, TWinControl)
RTL_DEFINE_CLASS(TGroupBox, TCustomControl)

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The text of a multi-line widget in the original's form (lines end with CR LF) and back.
std::string ToWindowsText(const QString& s) {
  // Puts a CR before each LF, so "a\nb" becomes "a\r\nb". The input must hold bare LFs, as
  // toPlainText delivers them; an existing CR would be doubled.
  std::string out;
  for (char c : s.toStdString()) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

QString FromWindowsText(const std::string& s) {
  // The loop ends every line with LF, so the last one is taken off again unless the source ended
  // with a break. Thus "a\r\nb" gives "a\nb", while "a\r\nb\r\n" keeps its final LF.
  bool endsWithBreak = false;
  std::string out;
  for (const auto& line : rtl::SplitLines(s, &endsWithBreak)) out += line + '\n';
  if (!endsWithBreak && !out.empty()) out.pop_back();
  return Q(out);
}

}  // namespace

// ---- TLabel ------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
  SetControlStyle(ControlStyle() + csReplicatable);
}

void TLabel::SetAlignment(TAlignment Value) {
  alignment_ = Value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout Value) {
  layout_ = Value;
  Invalidate();
}

void TLabel::SetAutoSize(bool Value) {
  autoSize_ = Value;
  // Switching the option on fits the label at once; switching it off leaves the present size, as
  // AdjustBounds then returns immediately.
  AdjustBounds();
}

void TLabel::SetWordWrap(bool Value) {
  wordWrap_ = Value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetTransparent(bool Value) {
  transparent_ = Value;
  Invalidate();
}

void TLabel::SetShowAccelChar(bool Value) {
  showAccelChar_ = Value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetFocusControl(TWinControl* Value) {
  // Keeps the notification in step with the pointer: the old control is released before the new
  // one is registered. Notification relies on this to clear focusControl_ when that control is
  // destroyed, so WndProc never follows a dangling pointer.
  if (focusControl_) focusControl_->RemoveFreeNotification(this);
  focusControl_ = Value;
  if (Value) Value->FreeNotification(this);
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

// AdjustBounds and Paint both build on these flags, so text is measured under the same rules by
// which it is drawn.
UINT TLabel::TextFlags() const {
  UINT f = wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE;
  if (!showAccelChar_) f |= DT_NOPREFIX;
  if (alignment_ == taCenter) f |= DT_CENTER;
  if (alignment_ == taRightJustify) f |= DT_RIGHT;
  return f;
}

void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  // An empty caption is measured as a space, which keeps the label one line high instead of
  // letting it shrink to nothing.
  std::string text = Caption().empty() ? " " : Caption();
  // Wrapped text is measured within the present width and only the height changes. Unwrapped text
  // gets ample room, so the width comes from the text itself.
  TRect r{0, 0, wordWrap_ ? Width() : 100000, 0};
  c->DrawText(text, r, TextFlags() | DT_CALCRECT);
  int left = Left();
  int width = wordWrap_ ? Width() : r.Width();
  // A right-aligned label keeps its right edge: at Left 10 and Width 65, a new width of 40 moves
  // Left to 35, and the edge stays at 75.
  if (!wordWrap_ && alignment_ == taRightJustify) left = Left() + Width() - width;
  SetBounds(left, Top(), width, r.Height());
}

void TLabel::TextChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustBounds();
  Invalidate();
}

void TLabel::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  if (!transparent_) {
    c->Brush()->SetColor(Color());
    c->FillRect(r);
  }
  c->Brush()->SetStyle(bsClear);
  c->Font()->Assign(Font());
  UINT flags = TextFlags();
  // DT_VCENTER and DT_BOTTOM work only together with DT_SINGLELINE, so wrapped text is placed by
  // hand below.
  if (layout_ != tlTop && !wordWrap_) flags |= layout_ == tlCenter ? DT_VCENTER : DT_BOTTOM;
  if (layout_ != tlTop && wordWrap_) {
    // Measures a copy, because DT_CALCRECT overwrites the rectangle. In a label 60 high, text 20
    // high is moved down by 20 when centred and by 40 at the bottom.
    TRect calc = r;
    c->DrawText(Caption(), calc, flags | DT_CALCRECT);
    int offset =
        layout_ == tlCenter ? (r.Height() - calc.Height()) / 2 : r.Height() - calc.Height();
    r.Top += offset;
  }
  // The grey goes to the canvas font only; the label's own font is untouched and is assigned again
  // at the next paint.
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  c->DrawText(Caption(), r, flags);
}

// A label cannot take the focus, so its accelerator hands it to focusControl_. Result is set to 1
// only if that happened, which leaves the key to other controls otherwise.
void TLabel::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR) {
    char32_t key = static_cast<char32_t>(Message.WParam);
    if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(key, Caption()) &&
        focusControl_->CanFocus()) {
      focusControl_->SetFocus();
      Message.Result = 1;
    }
    return;
  }
  TGraphicControl::WndProc(Message);
}

// ---- TButton -----------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
}

void TButton::CreateWidget(TWidgetPeer& Peer) {
  auto* b = new QPushButton(Peer.ParentWidget());
  // Qt would otherwise let a button in a dialog become the default one merely by gaining the
  // focus; here only SetDefault decides.
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::StrongFocus);
  Peer.Attach(b);
  // As on the original, the click reaches the parent as WM_COMMAND (BN_CLICKED), which hands it
  // back to the button (CN_COMMAND): hooks and subclassed parents see it.
  QObject::connect(b, &QPushButton::clicked, b, [this] {
    if (!this->Peer() || this->Peer()->Updating()) return;
    GuardedCall(this, [this] {
      // Without a parent there is nobody to send the command back, so the button clicks itself.
      if (Parent() || ParentWindow())
        NotifyParentCommand(BN_CLICKED);
      else
        Click();
    });
  });
}

void TButton::InitializeWidget() {
  TWinControl::InitializeWidget();
  if (auto* b = Peer()->As<QPushButton>()) {
    // The default flag may have been set before the widget existed, so it is replayed here.
    TWidgetUpdate guard(Peer());
    b->setDefault(default_);
  }
}

void TButton::TextChanged() {
  if (auto* b = Peer() ? Peer()->As<QPushButton>() : nullptr) {
    TWidgetUpdate guard(Peer());
    b->setText(Q(Caption()));
  }
}

void TButton::SetDefault(bool Value) {
  default_ = Value;
  if (auto* b = Peer() ? Peer()->As<QPushButton>() : nullptr) b->setDefault(Value);
}

void TButton::Click() {
  // Click can also be called directly from code, where no widget filters out a disabled button.
  if (!Enabled()) return;
  // The modal result is set before the inherited Click, so code run by the click can still change
  // it, for instance back to mrNone to keep the form open.
  if (modalResult_ != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
  TWinControl::Click();
}

void TButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND:
      if (HiWord(Message.WParam) == BN_CLICKED) Click();
      return;
    case CM_DIALOGKEY: {
      WORD key = static_cast<WORD>(Message.WParam);
      // The default button answers Enter unless another button has the focus.
      bool active = Focused();
      if (!active && default_) {
        TCustomForm* form = GetParentForm(this);
        TWinControl* focused = form ? form->ActiveControl() : nullptr;
        // With an edit as the active control, or with none, the default button takes Enter. If
        // another button really holds the focus, that button gets it instead.
        active = !dynamic_cast<TButton*>(focused) || !focused->Focused();
      }
      // Escape needs only cancel_, wherever the focus is. Either key counts only without Shift,
      // Ctrl or Alt, and a button that cannot take the focus does not answer.
      if (((key == VK_RETURN && active) || (key == VK_ESCAPE && cancel_)) &&
          KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
        Click();
        Message.Result = 1;
      }
      return;
    }
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<char32_t>(Message.WParam), Caption()) && CanFocus()) {
        Click();
        Message.Result = 1;
      }
      return;
    default:
      TWinControl::WndProc(Message);
      return;
  }
}

// ---- TCustomEdit / TEdit -----------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetControlStyle(TControlStyle{csClickEvents, csSetCaption, csDoubleClicks});
}

void TCustomEdit::SetReadOnly(bool Value) {
  readOnly_ = Value;
  if (!Peer()) return;
  if (auto* e = Peer()->As<QLineEdit>()) e->setReadOnly(Value);
  if (auto* m = Peer()->As<QPlainTextEdit>()) m->setReadOnly(Value);
}

void TCustomEdit::SetMaxLength(int Value) {
  maxLength_ = Value;
  if (auto* e = Peer() ? Peer()->As<QLineEdit>() : nullptr)
    e->setMaxLength(Value > 0 ? Value : 32767);
}

// A live widget is asked first, since the user moves the caret without the control being told; the
// stored value serves only while there is no widget. QLineEdit reports -1 as selection start when
// nothing is selected, hence the cursor position.
int TCustomEdit::SelStart() const {
  if (Peer()) {
    if (auto* e = Peer()->As<QLineEdit>())
      return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    if (auto* m = Peer()->As<QPlainTextEdit>()) return m->textCursor().selectionStart();
  }
  return selStart_;
}

int TCustomEdit::SelLength() const {
  if (Peer()) {
    if (auto* e = Peer()->As<QLineEdit>()) return e->hasSelectedText() ? e->selectionLength() : 0;
    if (auto* m = Peer()->As<QPlainTextEdit>()) {
      QTextCursor c = m->textCursor();
      return c.selectionEnd() - c.selectionStart();
    }
  }
  return selLength_;
}

// Also drops the selection, so a caller who wants a range must set the start first and the length
// second.
void TCustomEdit::SetSelStart(int Value) {
  selStart_ = Value;
  selLength_ = 0;
  if (!Peer()) return;
  if (auto* e = Peer()->As<QLineEdit>()) e->setCursorPosition(Value);
  if (auto* m = Peer()->As<QPlainTextEdit>()) {
    QTextCursor c = m->textCursor();
    // QTextCursor refuses a position past the end, so the value is limited to the document's
    // length.
    c.setPosition(std::min(Value, static_cast<int>(m->toPlainText().size())));
    m->setTextCursor(c);
  }
}

void TCustomEdit::SetSelLength(int Value) {
  int start = SelStart();
  selStart_ = start;
  selLength_ = Value;
  if (!Peer()) return;
  if (auto* e = Peer()->As<QLineEdit>()) e->setSelection(start, Value);
  if (auto* m = Peer()->As<QPlainTextEdit>()) {
    QTextCursor c = m->textCursor();
    int len = static_cast<int>(m->toPlainText().size());
    // The first call places the anchor and the second drags the cursor away from it: start 2 and
    // length 3 select positions 2 to 5.
    c.setPosition(std::min(start, len));
    // The limit also covers SelectAll, which counts CR LF as two where the document has one
    // position: for "ab\r\ncd" it asks for 6 and gets 5.
    c.setPosition(std::min(start + Value, len), QTextCursor::KeepAnchor);
    m->setTextCursor(c);
  }
}

std::string TCustomEdit::SelText() const {
  // Qt positions count UTF-16 units, not the bytes of the UTF-8 string, so the text is converted
  // before it is cut: an "é" is two bytes but one position.
  QString text = QString::fromStdString(Text());
  return text.mid(SelStart(), SelLength()).toStdString();
}

void TCustomEdit::SelectAll() {
  SetSelStart(0);
  SetSelLength(static_cast<int>(QString::fromStdString(Text()).size()));
}

void TCustomEdit::CopyToClipboard() {
  if (SelLength() > 0) Clipboard()->SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
  if (readOnly_ || SelLength() == 0) return;
  CopyToClipboard();
  QString text = QString::fromStdString(Text());
  // The start is read before SetText, because replacing the widget's text moves the caret and
  // loses the selection.
  int start = SelStart();
  text.remove(start, SelLength());
  SetText(text.toStdString());
  SetSelStart(start);
}

void TCustomEdit::PasteFromClipboard() {
  if (readOnly_) return;
  QString text = QString::fromStdString(Text());
  int start = SelStart();
  // Pasting replaces the selection. In a single-line "abcd" with "bc" selected, pasting "XYZ"
  // gives "aXYZd" with the caret at 4, just behind the new text.
  text.remove(start, SelLength());
  QString add = QString::fromStdString(Clipboard()->AsText());
  text.insert(start, add);
  SetText(text.toStdString());
  SetSelStart(start + static_cast<int>(add.size()));
}

void TCustomEdit::Change() {
  if (Quiet()) return;
  if (OnChange) OnChange(this);
}

// Entry point for typing, called by the widgets' signal handlers. It stores the text the widget
// already shows and sets modified_, which text assigned from code and arriving through TextChanged
// does not.
void TCustomEdit::UserChangedText(const std::string& NewText) {
  StoreText(NewText);
  modified_ = true;
  Change();
}

void TCustomEdit::TextChanged() {
  // Replaying the text into a new widget is no change.
  if (!ControlState().Contains(csCreating)) Change();
}

void TCustomEdit::ColorChanged() {
  TWinControl::ColorChanged();
  if (QWidget* w = Peer() ? Peer()->Widget() : nullptr) {
    QPalette pal = w->palette();
    // Text fields draw their background with the Base role, not with the Window role.
    pal.setColor(QPalette::Base, ToQColor(Color()));
    w->setPalette(pal);
  }
}

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TEdit::SetPasswordChar(char32_t Value) {
  passwordChar_ = Value;
  if (auto* e = Peer() ? Peer()->As<QLineEdit>() : nullptr)
    e->setEchoMode(Value ? QLineEdit::Password : QLineEdit::Normal);
}

void TEdit::SetCharCase(TEditCharCase Value) {
  charCase_ = Value;
  // Text already present is converted at once; later typing is converted in the textChanged
  // handler. Going back to normal case leaves the text as it is.
  if (Value == ecUpperCase) SetText(rtl::AnsiUpperCase(Text()));
  if (Value == ecLowerCase) SetText(rtl::AnsiLowerCase(Text()));
}

void TEdit::CreateWidget(TWidgetPeer& Peer) {
  auto* e = new QLineEdit(Peer.ParentWidget());
  e->setFocusPolicy(Qt::StrongFocus);
  e->setFrame(true);
  Peer.Attach(e);
  QObject::connect(e, &QLineEdit::textChanged, e, [this](const QString& text) {
    if (!this->Peer() || this->Peer()->Updating()) return;
    QString t = text;
    if (charCase_ == ecUpperCase) t = t.toUpper();
    if (charCase_ == ecLowerCase) t = t.toLower();
    // setText puts the caret at the end, so its position is saved and restored: typing "b" between
    // "A" and "C" leaves it at 2, not 3. The guard makes the nested textChanged signal return
    // early, and it ends before UserChangedText runs, so OnChange is raised once and outside the
    // update.
    if (t != text) {
      TWidgetUpdate guard(this->Peer());
      int pos = this->Peer()->As<QLineEdit>()->cursorPosition();
      this->Peer()->As<QLineEdit>()->setText(t);
      this->Peer()->As<QLineEdit>()->setCursorPosition(pos);
    }
    GuardedCall(this, [&] { UserChangedText(t.toStdString()); });
  });
}

void TEdit::InitializeWidget() {
  TCustomEdit::InitializeWidget();
  auto* e = Peer()->As<QLineEdit>();
  TWidgetUpdate guard(Peer());
  e->setReadOnly(readOnly_);
  // The limit is set before the text, because QLineEdit cuts text to the limit in force.
  e->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
  e->setEchoMode(passwordChar_ ? QLineEdit::Password : QLineEdit::Normal);
  e->setText(Q(Text()));
  ColorChanged();
}

void TEdit::TextChanged() {
  if (auto* e = Peer() ? Peer()->As<QLineEdit>() : nullptr) {
    // Equal text is not written again, since setText would move the caret to the end and drop the
    // selection.
    if (e->text() != Q(Text())) {
      TWidgetUpdate guard(Peer());
      e->setText(Q(Text()));
    }
  }
  TCustomEdit::TextChanged();
}

void TEdit::DoEnter() {
  if (autoSelect_) SelectAll();
  TCustomEdit::DoEnter();
}

// ---- TMemo -------------------------------------------------------------------------------------

// The memo's lines as a string list over its text.
class TMemo::TMemoLines : public rtl::TStrings {
 public:
  // The list keeps no lines of its own. Each call splits the memo's text afresh, and each edit
  // writes the whole text back, so a loop over many lines costs one split per access.
  explicit TMemoLines(TMemo* Memo) : memo_(Memo) {}
  int Count() const override { return static_cast<int>(Split().size()); }
  std::string Get(int Index) const override {
    auto lines = Split();
    Check(Index, static_cast<int>(lines.size()));
    return lines[static_cast<std::size_t>(Index)];
  }
  void Put(int Index, const std::string& S) override {
    auto lines = Split();
    Check(Index, static_cast<int>(lines.size()));
    lines[static_cast<std::size_t>(Index)] = S;
    Join(lines);
  }
  void Insert(int Index, const std::string& S) override {
    auto lines = Split();
    // One more than the line count is allowed, so that an index equal to Count appends: with 3
    // lines, index 3 passes and 4 throws.
    Check(Index, static_cast<int>(lines.size()) + 1);
    lines.insert(lines.begin() + Index, S);
    Join(lines);
  }
  void Delete(int Index) override {
    auto lines = Split();
    Check(Index, static_cast<int>(lines.size()));
    lines.erase(lines.begin() + Index);
    Join(lines);
  }
  void Clear() override { memo_->SetText(""); }

 private:
  static void Check(int Index, int Count) {
    if (Index < 0 || Index >= Count)
      throw rtl::EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
  }
  std::vector<std::string> Split() const { return rtl::SplitLines(memo_->Text()); }
  void Join(const std::vector<std::string>& Lines) {
    std::string t;
    // Every line gets a break, the last included: "a" and "b" become "a\r\nb\r\n".
    for (const auto& l : Lines) t += l + "\r\n";
    memo_->SetText(t);
  }
  // Not owned; the memo owns this list, so the pointer stays valid as long as the list does.
  TMemo* memo_;
};

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), lines_(std::make_unique<TMemoLines>(this)) {
  SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() = default;

rtl::TStrings* TMemo::Lines() const { return lines_.get(); }

LRESULT TMemo::DialogCode() const {
  // Tells the dialog key handling which keys the memo wants itself. Arrows always belong to it,
  // while Enter and Tab depend on wantReturns_ and wantTabs_.
  LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (wantReturns_) code |= DLGC_WANTALLKEYS;
  if (wantTabs_) code |= DLGC_WANTTAB;
  return code;
}

void TMemo::SetScrollBars(TScrollStyle Value) {
  scrollBars_ = Value;
  if (auto* m = Peer() ? Peer()->As<QPlainTextEdit>() : nullptr) {
    bool v = Value == ssVertical || Value == ssBoth, h = Value == ssHorizontal || Value == ssBoth;
    m->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }
}

void TMemo::SetWordWrap(bool Value) {
  wordWrap_ = Value;
  if (auto* m = Peer() ? Peer()->As<QPlainTextEdit>() : nullptr)
    m->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetAlignment(TAlignment Value) { alignment_ = Value; }

void TMemo::CreateWidget(TWidgetPeer& Peer) {
  auto* m = new QPlainTextEdit(Peer.ParentWidget());
  m->setFocusPolicy(Qt::StrongFocus);
  m->setTabChangesFocus(true);
  Peer.Attach(m);
  // In a Qt scroll area the mouse events go to the viewport, not to the outer widget, so it has to
  // be watched as well.
  Peer.Watch(m->viewport());
  Peer.TranslateScrollBars(m);
  QObject::connect(m, &QPlainTextEdit::textChanged, m, [this] {
    if (!this->Peer() || this->Peer()->Updating()) return;
    std::string text = ToWindowsText(this->Peer()->As<QPlainTextEdit>()->toPlainText());
    GuardedCall(this, [&] { UserChangedText(text); });
  });
}

void TMemo::InitializeWidget() {
  TCustomEdit::InitializeWidget();
  auto* m = Peer()->As<QPlainTextEdit>();
  TWidgetUpdate guard(Peer());
  m->setReadOnly(readOnly_);
  m->setPlainText(FromWindowsText(Text()));
  // The setters are called with the stored values simply to push them into the new widget.
  SetScrollBars(scrollBars_);
  SetWordWrap(wordWrap_);
  ColorChanged();
}

void TMemo::TextChanged() {
  if (auto* m = Peer() ? Peer()->As<QPlainTextEdit>() : nullptr) {
    // Compared in the widget's LF form, as Text() holds CR LF and would differ from the widget's
    // text at every line break.
    QString want = FromWindowsText(Text());
    if (m->toPlainText() != want) {
      TWidgetUpdate guard(Peer());
      m->setPlainText(want);
    }
  }
  TCustomEdit::TextChanged();
}

// ---- TCheckBox ---------------------------------------------------------------------------------

namespace {

// Check boxes whose next state the class library decides.
class TVclCheckBox : public QCheckBox {
 public:
  TVclCheckBox(QWidget* Parent, std::function<void()> OnToggle)
      : QCheckBox(Parent), onToggle_(std::move(OnToggle)) {}

 protected:
  // Qt calls this on a click to advance the state. Leaving the inherited version out keeps the
  // widget unchanged until Toggle has chosen the state and MirrorState copies it back.
  void nextCheckState() override { onToggle_(); }

 private:
  std::function<void()> onToggle_;
};

class TVclRadioButton : public QRadioButton {
 public:
  TVclRadioButton(QWidget* Parent, std::function<void()> OnCheck)
      : QRadioButton(Parent), onCheck_(std::move(OnCheck)) {
    // Qt would otherwise uncheck the neighbours on its own; TRadioButton::SetChecked does that, so
    // that their checked_ fields follow.
    setAutoExclusive(false);
  }

 protected:
  void nextCheckState() override { onCheck_(); }

 private:
  std::function<void()> onCheck_;
};

}  // namespace

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
  SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
}

void TCheckBox::SetAllowGrayed(bool Value) {
  allowGrayed_ = Value;
  if (auto* b = Peer() ? Peer()->As<QCheckBox>() : nullptr) {
    TWidgetUpdate guard(Peer());
    b->setTristate(Value);
  }
}

void TCheckBox::MirrorState() {
  auto* b = Peer() ? Peer()->As<QCheckBox>() : nullptr;
  if (!b) return;
  TWidgetUpdate guard(Peer());
  b->setCheckState(state_ == cbChecked  ? Qt::Checked
                   : state_ == cbGrayed ? Qt::PartiallyChecked
                                        : Qt::Unchecked);
}

void TCheckBox::SetState(TCheckBoxState Value) {
  // Grey is turned into unchecked when it is not allowed, and before the comparison, so on an
  // unchecked box the request does nothing and raises no click.
  if (Value == cbGrayed && !allowGrayed_) Value = cbUnchecked;
  if (state_ == Value) return;
  state_ = Value;
  MirrorState();
  // The state is stored and mirrored first, so code run by Click already sees the new value.
  // Assigning the state from code clicks too, unless the control is quiet.
  if (!Quiet()) Click();
}

// Steps through unchecked, checked, grey and back to unchecked, leaving out grey when it is not
// allowed.
void TCheckBox::Toggle() {
  switch (state_) {
    case cbUnchecked:
      SetState(cbChecked);
      break;
    case cbChecked:
      SetState(allowGrayed_ ? cbGrayed : cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbUnchecked);
      break;
  }
}

void TCheckBox::CreateWidget(TWidgetPeer& Peer) {
  auto* b =
      new TVclCheckBox(Peer.ParentWidget(), [this] { GuardedCall(this, [this] { Toggle(); }); });
  b->setFocusPolicy(Qt::StrongFocus);
  Peer.Attach(b);
}

void TCheckBox::InitializeWidget() {
  TWinControl::InitializeWidget();
  auto* b = Peer()->As<QCheckBox>();
  {
    TWidgetUpdate guard(Peer());
    b->setTristate(allowGrayed_);
  }
  MirrorState();
}

void TCheckBox::TextChanged() {
  if (auto* b = Peer() ? Peer()->As<QCheckBox>() : nullptr) {
    TWidgetUpdate guard(Peer());
    b->setText(Q(Caption()));
  }
}

void TCheckBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND:
      if (HiWord(Message.WParam) == BN_CLICKED) Toggle();
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<char32_t>(Message.WParam), Caption()) && CanFocus()) {
        // A shortcut moves the focus as a mouse click would, and then changes the state.
        SetFocus();
        Toggle();
        Message.Result = 1;
      }
      return;
    default:
      TWinControl::WndProc(Message);
      return;
  }
}

// ---- TRadioButton ------------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 113, 17);
  SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
}

void TRadioButton::SetChecked(bool Value) {
  if (checked_ == Value) return;
  checked_ = Value;
  // Only the checked button is a tab stop, so Tab enters the group at the current choice.
  SetTabStop(Value);
  if (auto* b = Peer() ? Peer()->As<QRadioButton>() : nullptr) {
    TWidgetUpdate guard(Peer());
    b->setChecked(Value);
  }
  // The group is made of the radio buttons directly on the same parent. If A is checked and B is
  // set, B turns A off and then clicks once; A's own call has Value false, so it neither clicks
  // nor goes on to the others. Clicking last means that handlers find a single checked button.
  if (Value) {
    if (TWinControl* p = Parent())
      for (int i = 0; i < p->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TRadioButton*>(p->Controls(i)); other && other != this)
          other->SetChecked(false);
    if (!Quiet()) Click();
  }
}

void TRadioButton::CreateWidget(TWidgetPeer& Peer) {
  auto* b = new TVclRadioButton(Peer.ParentWidget(),
                                [this] { GuardedCall(this, [this] { SetChecked(true); }); });
  b->setFocusPolicy(Qt::StrongFocus);
  Peer.Attach(b);
}

void TRadioButton::InitializeWidget() {
  TWinControl::InitializeWidget();
  TWidgetUpdate guard(Peer());
  Peer()->As<QRadioButton>()->setChecked(checked_);
}

void TRadioButton::TextChanged() {
  if (auto* b = Peer() ? Peer()->As<QRadioButton>() : nullptr) {
    TWidgetUpdate guard(Peer());
    b->setText(Q(Caption()));
  }
}

void TRadioButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND:
      if (HiWord(Message.WParam) == BN_CLICKED) SetChecked(true);
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<char32_t>(Message.WParam), Caption()) && CanFocus()) {
        SetFocus();
        SetChecked(true);
        Message.Result = 1;
      }
      return;
    default:
      TWinControl::WndProc(Message);
      return;
  }
}

// ---- TGroupBox ---------------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 185, 105);
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                csDoubleClicks});
}

void TGroupBox::AdjustClientRect(TRect& Rect) const {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  // Children start below the caption. With a text height of 13, a rectangle of 0, 0, 185, 105
  // becomes 2, 15, 183, 103.
  Rect.Top += c->TextHeight("0");
  InflateRect(Rect, -2, -2);
}

void TGroupBox::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  int h = c->TextHeight("0");
  // The frame begins at half the text height, so its top line runs through the middle of the
  // caption.
  TRect r{0, h / 2, Width(), Height()};
  c->Brush()->SetColor(clBtnHighlight);
  TRect light = r;
  OffsetRect(light, 1, 1);
  c->FrameRect(light);
  c->Brush()->SetColor(clBtnShadow);
  c->FrameRect(TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1});
  if (!Caption().empty()) {
    std::string text = Caption();
    TRect tr{8, 0, 0, h};
    c->DrawText(text, tr, DT_CALCRECT | DT_SINGLELINE);
    c->Brush()->SetColor(Color());
    c->Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
    // Erases the frame line behind the caption with one spare pixel on each side: text 40 wide,
    // starting at 8, clears 7 to 49. This has to come after the frame and before the text.
    c->FillRect(TRect{tr.Left - 1, tr.Top, tr.Right + 1, tr.Bottom});
    c->DrawText(text, tr, DT_SINGLELINE);
  }
}

}  // namespace vcl
