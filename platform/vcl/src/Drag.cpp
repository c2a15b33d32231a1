/*
 * Runs one drag and drop at a time between controls, from state held in a single static session.
 * BeginDrag claims the session, DragMoveTo starts the drag once the mouse has gone far enough and
 * asks the control under it whether it accepts, and DragDropAt delivers the drop. All endings go
 * through Finish, which clears the session and then tells the drag object and the source. The last
 * two functions find the control at a screen position.
 */
#include <QApplication>
#include <QCursor>

#include <cstdlib>
#include <memory>

#include "WidgetPeer.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace vcl {

RTL_DEFINE_CLASS(TDragObject, TObject)
RTL_DEFINE_CLASS(TDragControlObject, TDragObject)

TCursor TDragObject::GetDragCursor(bool Accepted, int, int) { return Accepted ? crDrag : crNoDrop; }

void TDragObject::Finished(TObject*, int, int, bool) {}

namespace {

// A non-null Source means a drag is claimed; Started tells whether it is really under way. Object
// may come from an OnStartDrag handler, and Owned is set when StartDrag had to make the object
// itself.
struct TDragSession {
  TControl* Source = nullptr;
  TDragObject* Object = nullptr;
  std::unique_ptr<TDragObject> Owned;
  bool Started = false;
  TPoint StartPos;
  int Threshold = 5;
  TControl* Target = nullptr;
  bool CursorSet = false;
};

TDragSession& Drag() {
  static TDragSession state;
  return state;
}

// What handlers see as the drag's source: the dragged control for control drags.
TObject* SourceObject() {
  TDragSession& d = Drag();
  if (auto* c = dynamic_cast<TDragControlObject*>(d.Object)) return c->Control();
  return d.Object;
}

void StartDrag() {
  TDragSession& d = Drag();
  d.Started = true;
  TDragObject* obj = nullptr;
  if (d.Source->OnStartDrag) d.Source->OnStartDrag(d.Source, obj);
  if (!obj) {
    d.Owned = std::make_unique<TDragControlObject>(d.Source);
    obj = d.Owned.get();
  }
  d.Object = obj;
}

bool Ask(TControl* Target, TPoint ScreenPos, TDragState State) {
  if (!Target) return false;
  TPoint local = Target->ScreenToClient(ScreenPos);
  bool accept = false;
  Target->DragOver(SourceObject(), local.X, local.Y, State, accept);
  return accept;
}

void SetDragCursor(bool Accepted, TPoint ScreenPos) {
  TDragSession& d = Drag();
  TCursor c = d.Object ? d.Object->GetDragCursor(Accepted, ScreenPos.X, ScreenPos.Y) : crDrag;
  // Qt stacks override cursors. Setting one once and changing it afterwards leaves a single entry,
  // which the one restore in Finish removes.
  if (d.CursorSet)
    QApplication::changeOverrideCursor(QCursor(ToQtCursor(c)));
  else
    QApplication::setOverrideCursor(QCursor(ToQtCursor(c)));
  d.CursorSet = true;
}

void Finish(TControl* Target, TPoint ScreenPos, bool Dropped) {
  TDragSession& d = Drag();
  TControl* source = d.Source;
  TDragObject* obj = d.Object;
  // The state is moved out and cleared before the handlers below run, so one of them can begin a
  // new drag; this local keeps the drag object alive until the function returns.
  std::unique_ptr<TDragObject> owned = std::move(d.Owned);
  bool started = d.Started;
  if (d.CursorSet) QApplication::restoreOverrideCursor();
  d.Source = nullptr;
  d.Object = nullptr;
  d.Started = false;
  d.Target = nullptr;
  d.CursorSet = false;
  // A drag that never passed its threshold, such as a plain click, ends without events.
  if (!started || !source) return;
  TPoint local = Target ? Target->ScreenToClient(ScreenPos) : TPoint{};
  if (obj) obj->Finished(Dropped ? Target : nullptr, local.X, local.Y, Dropped);
  if (source->OnEndDrag) source->OnEndDrag(source, Dropped ? Target : nullptr, local.X, local.Y);
}

}  // namespace

void TControl::BeginDrag(bool Immediate, int Threshold) {
  TDragSession& d = Drag();
  if (d.Source) return;
  d.Source = this;
  d.Threshold = Threshold < 0 ? 5 : Threshold;
  GetCursorPos(d.StartPos);
  if (Immediate) StartDrag();
}

void TControl::EndDrag(bool Drop) {
  if (Drag().Source != this) return;
  TPoint p;
  GetCursorPos(p);
  if (Drop)
    DragDropAt(p);
  else
    Finish(nullptr, p, false);
}

bool TControl::Dragging() const { return Drag().Source == this; }

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = false;
  if (OnDragOver) {
    // With a handler the answer defaults to yes and the handler must refuse; without one the
    // control refuses.
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
  }
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

TControl* DragControl() { return Drag().Source; }

void DragMoveTo(TPoint ScreenPos) {
  TDragSession& d = Drag();
  if (!d.Source) return;
  if (!d.Started) {
    // Both distances must stay below the threshold to wait: with 5, a move of (4, 4) does nothing
    // and (5, 0) starts the drag.
    if (std::abs(ScreenPos.X - d.StartPos.X) < d.Threshold &&
        std::abs(ScreenPos.Y - d.StartPos.Y) < d.Threshold)
      return;
    StartDrag();
  }
  TControl* target = FindDragTarget(ScreenPos, false);
  if (target != d.Target) {
    if (d.Target) Ask(d.Target, ScreenPos, dsDragLeave);
    d.Target = target;
    SetDragCursor(Ask(target, ScreenPos, dsDragEnter), ScreenPos);
  } else {
    SetDragCursor(Ask(target, ScreenPos, dsDragMove), ScreenPos);
  }
}

void DragDropAt(TPoint ScreenPos) {
  TDragSession& d = Drag();
  if (!d.Source) return;
  if (!d.Started) {
    Finish(nullptr, ScreenPos, false);
    return;
  }
  TControl* target = FindDragTarget(ScreenPos, false);
  if (d.Target && d.Target != target) Ask(d.Target, ScreenPos, dsDragLeave);
  // Asked again at the drop point, because acceptance may depend on the position.
  bool accepted = Ask(target, ScreenPos, dsDragMove);
  if (accepted) {
    TPoint local = target->ScreenToClient(ScreenPos);
    GuardedCall(target, [&] { target->DragDrop(SourceObject(), local.X, local.Y); });
  }
  // Must follow DragDrop, since it clears the session from which SourceObject reads.
  Finish(accepted ? target : nullptr, ScreenPos, accepted);
}

// ---- Finding controls on the screen -------------------------------------------------------------

TControl* FindDragTarget(TPoint ScreenPos, bool AllowDisabled) {
  for (int i = 0; i < Screen()->FormCount(); ++i) {
    TCustomForm* form = Screen()->Forms(i);
    // Forms inside another control are skipped here and can be reached through their parent
    // instead.
    if (!form->IsShowing() || form->Parent()) continue;
    TPoint local = form->ScreenToClient(ScreenPos);
    if (!form->ClientRect().Contains(local)) continue;
    TControl* c = form;
    // Goes down one level per turn and ends at a control that isn't windowed or has no child at
    // that point.
    while (auto* w = dynamic_cast<TWinControl*>(c)) {
      TControl* child = w->ControlAtPos(w->ScreenToClient(ScreenPos), AllowDisabled);
      if (!child) break;
      c = child;
    }
    return c;
  }
  return nullptr;
}

TWinControl* FindVCLWindow(TPoint ScreenPos) {
  TControl* c = FindDragTarget(ScreenPos, true);
  while (c && !dynamic_cast<TWinControl*>(c)) c = c->Parent();
  return dynamic_cast<TWinControl*>(c);
}

}  // namespace vcl
