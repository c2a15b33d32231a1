#include "DesignerWindow.h"

#include "vcl/Controls.h"

namespace hostide {

// Draws the designed form's components where they sit, each as a box with its name or caption;
// a component dragged with the mouse moves unless the controls are locked.
class TDesignSurface : public vcl::TCustomControl {
  RTL_DECLARE_CLASS(TDesignSurface)
 public:
  explicit TDesignSurface(vcl::TComponent* AOwner = nullptr) : vcl::TCustomControl(AOwner) {}
  std::weak_ptr<TModule> module;
  TIde* ide = nullptr;

 protected:
  void Paint() override {
    vcl::TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(vcl::clBtnFace);
    canvas->FillRect(ClientRect());
    auto m = module.lock();
    if (!m || !m->Form()) return;
    for (const auto& child : m->Form()->Children) Draw(canvas, *child, 0, 0);
  }

  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override {
    vcl::TCustomControl::MouseDown(Button, Shift, X, Y);
    dragged_.clear();
    auto m = module.lock();
    if (Button != vcl::mbLeft || !m || !m->Form()) return;
    // The topmost box under the mouse: the last one drawn there.
    for (const auto& child : m->Form()->Children) HitTest(*child, 0, 0, X, Y);
    dragFrom_ = {X, Y};
  }

  void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override {
    vcl::TCustomControl::MouseUp(Button, Shift, X, Y);
    auto m = module.lock();
    if (Button != vcl::mbLeft || dragged_.empty() || !m || !m->Form() || !ide) return;
    TFormObject* obj = m->Form()->Find(dragged_);
    dragged_.clear();
    if (!obj || (X == dragFrom_.X && Y == dragFrom_.Y)) return;
    ide->MoveComponent(*m, obj->Name, obj->GetInt("Top").value_or(0) + Y - dragFrom_.Y,
                       obj->GetInt("Left").value_or(0) + X - dragFrom_.X);
    Invalidate();
  }

 private:
  static vcl::TRect BoxOf(const TFormObject& obj, int dx, int dy) {
    int left = dx + obj.GetInt("Left").value_or(0);
    int top = dy + obj.GetInt("Top").value_or(0);
    return vcl::Bounds(left, top, obj.GetInt("Width").value_or(75),
                       obj.GetInt("Height").value_or(25));
  }

  void HitTest(const TFormObject& obj, int dx, int dy, int x, int y) {
    vcl::TRect box = BoxOf(obj, dx, dy);
    if (!box.Contains({x, y})) return;
    dragged_ = obj.Name;
    for (const auto& child : obj.Children) HitTest(*child, box.Left, box.Top, x, y);
  }

  void Draw(vcl::TCanvas* canvas, const TFormObject& obj, int dx, int dy) {
    vcl::TRect box = BoxOf(obj, dx, dy);
    canvas->Brush()->SetColor(vcl::clBtnFace);
    canvas->Pen()->SetColor(vcl::clBlack);
    canvas->Rectangle(box);
    std::string text = obj.GetString("Caption").value_or(obj.Name);
    canvas->Brush()->SetStyle(vcl::bsClear);
    canvas->TextOut(box.Left + 4, box.Top + 4, text);
    canvas->Brush()->SetStyle(vcl::bsSolid);
    for (const auto& child : obj.Children) Draw(canvas, *child, box.Left, box.Top);
  }

  std::string dragged_;
  vcl::TPoint dragFrom_;
};

RTL_DEFINE_CLASS(TDesignSurface, vcl::TCustomControl)
RTL_DEFINE_CLASS(TDesignerWindow, vcl::TForm)

TDesignerWindow::TDesignerWindow(vcl::TComponent* AOwner, TIde* ide,
                                 std::shared_ptr<TModule> module)
    : vcl::TForm(AOwner), ide_(ide), module_(module), surface_(new TDesignSurface(this)) {
  surface_->SetParent(this);
  surface_->SetAlign(vcl::alClient);
  surface_->module = module_;
  surface_->ide = ide_;
  SyncFromForm();
}

vcl::TCustomControl* TDesignerWindow::Surface() const { return surface_; }

void TDesignerWindow::SyncFromForm() {
  auto m = module_.lock();
  if (!m || !m->Form()) return;
  const TFormObject& form = *m->Form();
  syncing_ = true;
  int width = form.GetInt("Width").value_or(form.GetInt("ClientWidth").value_or(400) + 8);
  int height = form.GetInt("Height").value_or(form.GetInt("ClientHeight").value_or(300) + 27);
  SetBounds(form.GetInt("Left").value_or(0), form.GetInt("Top").value_or(0), width, height);
  SetCaption(form.GetString("Caption").value_or(form.Name));
  syncing_ = false;
  surface_->Invalidate();
}

void TDesignerWindow::BoundsChanged() {
  vcl::TForm::BoundsChanged();
  if (syncing_ || !ide_) return;
  auto m = module_.lock();
  if (!m || !m->Form()) return;
  // A move by the user is a move of the designed form.
  if (m->Form()->GetInt("Top").value_or(0) != Top() ||
      m->Form()->GetInt("Left").value_or(0) != Left())
    ide_->MoveForm(*m, Top(), Left());
}

void TDesignerWindow::Activate() {
  vcl::TForm::Activate();
  if (auto m = module_.lock(); m && ide_) ide_->SelectForm(*m);
}

void TDesignerWindow::DoClose(vcl::TCloseAction& Action) {
  vcl::TForm::DoClose(Action);
  Action = vcl::caHide;  // the designer stays with its module
}

}  // namespace hostide
