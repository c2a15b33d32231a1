/*
 * Shows a row of headings in a Qt header view and keeps the section collection and the view in
 * step both ways. A change to the collection reaches SectionsChanged, which writes the sections to
 * the view again. A drag by the user comes from the view's signal to UserResized, which stores the
 * width and fires the track and resize events. The peer's Updating state keeps the first path from
 * setting off the second. Between the first width change of a drag and the release of the button,
 * tracking_ holds the section being dragged.
 */
#include "vcl/HeaderControl.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include <algorithm>

#include "WidgetPeer.h"

namespace vcl {

RTL_DEFINE_CLASS(THeaderSection, TCollectionItem)
RTL_DEFINE_ABSTRACT_CLASS(THeaderSections, TCollection)
RTL_DEFINE_CLASS(THeaderControl, TWinControl)

namespace {
Qt::Alignment ToQtAlignment(TAlignment A) {
  switch (A) {
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}
}  // namespace

// The widget: a horizontal header view over a model that only holds the section headings.
class THeaderControlWidget : public QHeaderView {
 public:
  THeaderControlWidget(THeaderControl* Control, QWidget* Parent)
      : QHeaderView(Qt::Horizontal, Parent), control_(Control), model_(this) {
    setModel(&model_);
    setSectionsClickable(true);
    // A stretched last section would take a width from the view that its THeaderSection does not
    // have.
    setStretchLastSection(false);
    // The view itself sets no lower limit, because each section has its own, which UserResized
    // applies.
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Interactive);
    connect(this, &QHeaderView::sectionResized, this, [this](int Index, int Old, int New) {
      // Qt sends this signal for resizeSection calls from code too, so the peer's state is what
      // tells a drag by the user from them.
      if (Updating()) return;
      control_->UserResized(Index, Old, New);
    });
    connect(this, &QHeaderView::sectionClicked, this, [this](int Index) {
      if (Updating() || Index < 0 || Index >= control_->sections_->Count()) return;
      THeaderControl* c = control_;
      THeaderSection* section = c->sections_->Items(Index);
      if (section->AllowClick()) GuardedCall(c, [c, section] { c->SectionClick(section); });
    });
  }

  bool Updating() const { return control_->Peer() && control_->Peer()->Updating(); }

  void SyncSections() {
    // Has to come before the resizing below, or those calls would arrive in UserResized as drags.
    TWidgetUpdate guard(control_->Peer());
    THeaderSections* sections = control_->sections_.get();
    // The columns must exist first, as the model refuses header data for a column it does not
    // have.
    model_.setColumnCount(sections->Count());
    for (int i = 0; i < sections->Count(); ++i) {
      THeaderSection* s = sections->Items(i);
      model_.setHeaderData(i, Qt::Horizontal, QString::fromStdString(s->Text()));
      model_.setHeaderData(i, Qt::Horizontal, QVariant::fromValue(ToQtAlignment(s->Alignment())),
                           Qt::TextAlignmentRole);
      resizeSection(i, s->Width());
    }
  }

 private:
  THeaderControl* control_;
  // Although it has the view as its QObject parent, this is a member: it is destroyed before the
  // base class deletes its children, and so is not deleted twice.
  QStandardItemModel model_;
};

namespace {
// Gives null while the control has no widget, so a caller that can run at that time must test for
// it. UserResized does not, since the widget itself calls it.
THeaderControlWidget* WidgetOf(const THeaderControl* Control) {
  return Control->Peer() ? dynamic_cast<THeaderControlWidget*>(Control->Peer()->Widget()) : nullptr;
}
}  // namespace

// ---- THeaderSection -------------------------------------------------------------------------

THeaderSection::THeaderSection(TCollection* Collection) : TCollectionItem(Collection) {}

void THeaderSection::SetText(const std::string& Value) {
  if (text_ == Value) return;
  text_ = Value;
  Changed(false);
}

void THeaderSection::SetWidth(int Value) {
  // The inner max keeps the upper limit from being below the lower one, which std::clamp requires.
  // With limits of 20 and 100, a Value of 150 becomes 100.
  Value = std::clamp(Value, minWidth_, std::max(minWidth_, maxWidth_));
  if (width_ == Value) return;
  width_ = Value;
  Changed(true);
}

// A minimum above the maximum pulls the maximum up with it. With limits of 0 and 50 and a width of
// 30, a new minimum of 80 makes the maximum and the width 80. SetWidth reports a change just when
// the width moves.
void THeaderSection::SetMinWidth(int Value) {
  minWidth_ = std::max(0, Value);
  if (maxWidth_ < minWidth_) maxWidth_ = minWidth_;
  SetWidth(width_);
}

void THeaderSection::SetMaxWidth(int Value) {
  // Here the minimum wins: a smaller maximum is raised to it.
  maxWidth_ = std::max(Value, minWidth_);
  SetWidth(width_);
}

void THeaderSection::SetAlignment(TAlignment Value) {
  if (alignment_ == Value) return;
  alignment_ = Value;
  Changed(false);
}

// Adds up the widths of the sections before this one on each call: with widths of 50, 30 and 40,
// the third section starts at 80. Without a collection the result is 0.
int THeaderSection::Left() const {
  int left = 0;
  if (!Collection()) return left;
  for (int i = 0; i < Index(); ++i)
    left += static_cast<THeaderSection*>(Collection()->Items(i))->width_;
  return left;
}

void THeaderSections::Update(TCollectionItem*) { header_->SectionsChanged(); }

// ---- THeaderControl -------------------------------------------------------------------------

THeaderControl::THeaderControl(TComponent* AOwner)
    : TWinControl(AOwner), sections_(std::make_unique<THeaderSections>(this)) {
  SetBounds(0, 0, 150, 17);
  SetAlign(alTop);
  TControlStyle style = ControlStyle();
  style.Exclude(csClickEvents);
  SetControlStyle(style);
}

THeaderControl::~THeaderControl() { tracking_ = nullptr; }

void THeaderControl::SectionsChanged() {
  bool trackedLives = false;
  // Compares pointers without following tracking_, because the section may have been deleted.
  // WndProc would otherwise use it when the button is released.
  for (int i = 0; i < sections_->Count(); ++i) trackedLives |= sections_->Items(i) == tracking_;
  if (!trackedLives) tracking_ = nullptr;
  if (auto* w = WidgetOf(this)) w->SyncSections();
}

void THeaderControl::UserResized(int Index, int OldWidth, int NewWidth) {
  if (Index < 0 || Index >= sections_->Count()) return;
  THeaderSection* section = sections_->Items(Index);
  // With limits of 20 and 100 and a stored width of 50, a drag to 120 gives 100: the edge is put
  // back to 100, then the events are a begin with the old width, a move with 100 and a resize.
  int width = std::clamp(NewWidth, section->minWidth_, section->maxWidth_);
  if (width != NewWidth) {
    // Past the section's limits: the edge stops at the limit.
    TWidgetUpdate guard(Peer());
    // The guard keeps the signal from this call from coming back into this method.
    WidgetOf(this)->resizeSection(Index, width);
  }
  // A drag held against a limit keeps arriving here with the width already stored, and fires
  // nothing.
  if (width == section->width_) return;
  if (tracking_ != section) {
    // Set before the event, so one drag has one begin.
    tracking_ = section;
    GuardedCall(this, [&] { SectionTrack(section, OldWidth, tsTrackBegin); });
  }
  // Written to the field directly, as SetWidth would report a change to the collection and the
  // view would be rewritten in the middle of the drag.
  section->width_ = width;
  GuardedCall(this, [&] {
    SectionTrack(section, width, tsTrackMove);
    SectionResize(section);
  });
}

void THeaderControl::WndProc(TMessage& Message) {
  TWinControl::WndProc(Message);
  if (Message.Msg == WM_LBUTTONUP && tracking_) {
    THeaderSection* section = tracking_;
    // Cleared before the handler runs, so the drag is already over if the handler causes more
    // messages. A click that resized nothing has no tracked section and sends no end.
    tracking_ = nullptr;
    SectionTrack(section, section->width_, tsTrackEnd);
  }
}

void THeaderControl::SectionClick(THeaderSection* Section) {
  if (OnSectionClick) OnSectionClick(this, Section);
}

void THeaderControl::SectionResize(THeaderSection* Section) {
  if (OnSectionResize) OnSectionResize(this, Section);
}

void THeaderControl::SectionTrack(THeaderSection* Section, int Width, TSectionTrackState State) {
  if (OnSectionTrack) OnSectionTrack(this, Section, Width, State);
}

void THeaderControl::CreateWidget(TWidgetPeer& Peer) {
  auto* w = new THeaderControlWidget(this, Peer.ParentWidget());
  Peer.Attach(w);
  // Mouse events of a Qt scroll area, which a header view is, go to its viewport, and WndProc
  // needs the button release from there.
  Peer.Watch(w->viewport());
}

void THeaderControl::InitializeWidget() {
  TWinControl::InitializeWidget();
  // Sections set before the widget existed had no view to go to, so they are written now.
  SectionsChanged();
}

}  // namespace vcl
