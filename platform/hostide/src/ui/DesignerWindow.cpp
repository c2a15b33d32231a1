#include "DesignerWindow.h"

#include "DesignedControls.h"
#include "rtl/Strings.h"
#include "vcl/Controls.h"
#include "vcl/Menus.h"
#include "vcl/Messages.h"

namespace hostide {

// The client area of the designed form: the form's controls made with the class library, as the
// running form will have them, in design mode: the mouse goes to the designer, which selects and
// drags components (unless the controls are locked), and keys go nowhere. The background shows the
// designer's grid.
class TDesignSurface : public vcl::TCustomControl {
  RTL_DECLARE_CLASS(TDesignSurface)
 public:
  explicit TDesignSurface(vcl::TComponent* AOwner = nullptr) : vcl::TCustomControl(AOwner) {}
  std::weak_ptr<TModule> module;
  TIde* ide = nullptr;

  // Makes the controls anew when components came or went; else gives them their properties again.
  void SyncControls() {
    auto m = module.lock();
    std::string shape = m && m->Form() ? Shape(*m->Form()) : "";
    if (shape != shape_) {
      shape_ = shape;
      while (ControlCount() > 0) {
        vcl::TControl* control = Controls(ControlCount() - 1);
        control->BeforeDestruction();
        delete control;
      }
      if (m && m->Form())
        BuildDesignedControls(*m->Form(), this, [this](vcl::TControl* c) { DesignMode(c); });
    } else if (m && m->Form()) {
      for (TFormObject* object : m->Form()->All())
        if (vcl::TControl* control = Find(this, object->Name))
          ApplyDesignedProperties(*object, control);
    }
    Invalidate();
  }

 protected:
  void Paint() override {
    vcl::TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(vcl::clBtnFace);
    canvas->FillRect(ClientRect());
    for (int y = 0; y < Height(); y += kGrid)
      for (int x = 0; x < Width(); x += kGrid) canvas->SetPixel(x, y, vcl::clBlack);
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
  static constexpr int kGrid = 8;

  // The names and classes of the form's components, in order.
  static std::string Shape(const TFormObject& object) {
    std::string shape = object.Name + ":" + object.ClassName + "(";
    for (const auto& child : object.Children) shape += Shape(*child);
    return shape + ")";
  }

  static vcl::TControl* Find(vcl::TWinControl* parent, const std::string& name) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      vcl::TControl* control = parent->Controls(i);
      if (rtl::SameText(control->Name(), name)) return control;
      if (auto* inner = dynamic_cast<vcl::TWinControl*>(control))
        if (vcl::TControl* found = Find(inner, name)) return found;
    }
    return nullptr;
  }

  // The designer sees the control's mouse messages (at its own coordinates) and no key reaches
  // the control, so a button does not press and an edit takes no text while it is designed.
  void DesignMode(vcl::TControl* control) {
    vcl::TWndMethod own = control->WindowProc;
    control->WindowProc = [this, control, own](vcl::TMessage& message) {
      vcl::UINT msg = message.Msg;
      if (msg >= vcl::WM_MOUSEMOVE && msg <= vcl::WM_MBUTTONDBLCLK) {
        int x = vcl::GetXLParam(message.LParam), y = vcl::GetYLParam(message.LParam);
        for (vcl::TControl* c = control; c && c != this; c = c->Parent())
          x += c->Left(), y += c->Top();
        message.Result = Perform(msg, message.WParam, vcl::MakeLParam(x, y));
        return;
      }
      if (msg == vcl::WM_KEYDOWN || msg == vcl::WM_KEYUP || msg == vcl::WM_CHAR ||
          msg == vcl::WM_SYSKEYDOWN || msg == vcl::WM_SYSKEYUP || msg == vcl::CN_KEYDOWN ||
          msg == vcl::CN_KEYUP) {
        message.Result = msg == vcl::CN_KEYDOWN ? 1 : 0;  // handled: the key goes no further
        return;
      }
      own(message);
    };
  }

  static vcl::TRect BoxOf(const TFormObject& obj, int dx, int dy) {
    int left = dx + obj.GetInt("Left").value_or(0);
    int top = dy + obj.GetInt("Top").value_or(0);
    if (IsNonVisual(obj)) return vcl::Bounds(left, top, kComponentIconSize, kComponentIconSize);
    return vcl::Bounds(left, top, obj.GetInt("Width").value_or(75),
                       obj.GetInt("Height").value_or(25));
  }

  void HitTest(const TFormObject& obj, int dx, int dy, int x, int y) {
    if (rtl::SameText(obj.ClassName, "TMenuItem")) return;  // in the menu bar
    vcl::TRect box = BoxOf(obj, dx, dy);
    if (!box.Contains({x, y})) return;
    dragged_ = obj.Name;
    for (const auto& child : obj.Children) HitTest(*child, box.Left, box.Top, x, y);
  }

  std::string dragged_;
  vcl::TPoint dragFrom_;
  std::string shape_;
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
  // The menu bar of the form's main menu, made anew when the components changed.
  std::string menuShape = form.FindValue("Menu") ? *form.FindValue("Menu") : "";
  if (const std::string* name = form.FindValue("Menu"))
    if (TFormObject* menu = m->Form()->Find(*name)) menuShape = menu->Write();
  if (menuShape != menuShape_) {
    menuShape_ = menuShape;
    vcl::TMainMenu* old = menu_;
    menu_ = BuildDesignedMenu(form, this);
    SetMenu(menu_);
    vcl::FreeAndNil(old);
  }
  SetBorderStyle(form.FindValue("BorderStyle") && *form.FindValue("BorderStyle") == "bsDialog"
                     ? vcl::bsDialog
                     : vcl::bsSizeable);
  int left = form.GetInt("Left").value_or(0), top = form.GetInt("Top").value_or(0);
  if (auto width = form.GetInt("Width"))
    SetBounds(left, top, *width, form.GetInt("Height").value_or(300));
  else  // a client size: the window's area is that, with the menu bar above it
    SetBounds(left, top, form.GetInt("ClientWidth").value_or(400),
              form.GetInt("ClientHeight").value_or(300) + (Height() - ClientHeight()));
  SetCaption(form.GetString("Caption").value_or(form.Name));
  syncing_ = false;
  surface_->SyncControls();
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
