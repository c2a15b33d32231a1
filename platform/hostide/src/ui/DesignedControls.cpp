/*
 * Turns the parsed objects of a form file into live controls under a parent window, and the form's
 * main menu into a menu object. BuildDesignedControls walks the object tree: MakeControl picks an
 * icon, a registered class or a framed box, the result gets its name and parent, and
 * ApplyDesignedProperties then copies the form's values onto it. That last step also runs alone on
 * controls that already exist, so lists are emptied before they are filled. Values arrive as raw
 * text, which the helpers at the top parse.
 */
#include "DesignedControls.h"

#include <algorithm>

#include "ComponentGlyphs.h"
#include "rtl/Strings.h"
#include "vcl/ComboBox.h"
#include "vcl/Forms.h"
#include "vcl/ListBox.h"
#include "vcl/ListView.h"
#include "vcl/Menus.h"
#include "vcl/StatusBar.h"
#include "vcl/StdCtrls.h"

namespace hostide {

RTL_DEFINE_CLASS(TComponentIcon, vcl::TGraphicControl)

namespace {

// The quoted strings of a string list value: ('one' 'two').
std::vector<std::string> StringList(const std::string* value) {
  std::vector<std::string> lines;
  if (!value) return lines;
  std::string_view rest = *value;
  // AnsiExtractQuotedStr needs a quote at the front and takes the string off rest, so the next
  // search starts behind it. For ('one' 'two') the first pass cuts the bracket and yields one, the
  // second yields two, and then no quote is left.
  for (size_t quote = rest.find('\''); quote != std::string_view::npos; quote = rest.find('\'')) {
    rest.remove_prefix(quote);
    lines.push_back(rtl::AnsiExtractQuotedStr(rest, '\''));
  }
  return lines;
}

// The items of a collection value: < item Caption = 'Name' Width = 120 end item ... end>.
std::vector<TFormObject> Collection(const std::string* value) {
  std::vector<TFormObject> items;
  if (!value) return items;
  size_t start = 0;
  while (start < value->size()) {
    size_t end = value->find('\n', start);
    // Trimming removes the indentation, without which the comparison with "item" would fail.
    std::string line =
        rtl::Trim(value->substr(start, end == std::string::npos ? end : end - start));
    start = end == std::string::npos ? value->size() : end + 1;
    // An opening line starts a new object. Property lines before the first item are dropped, as
    // there is no object to hold them, and "end" lines fall through because they contain no " = ".
    if (line == "item" || line == "<item" || line.starts_with("< item")) {
      items.emplace_back();
    } else if (size_t eq = line.find(" = "); eq != std::string::npos && !items.empty()) {
      // For "Width = 120" eq is 5: the name is the first 5 characters and the value starts at 5 +
      // 3 = 8, which gives "120".
      items.back().Properties.emplace_back(line.substr(0, eq), line.substr(eq + 3));
    }
  }
  return items;
}

// Looks the property's text up in the given pairs, ignoring case. A text that is not in the list
// gives nullopt just as a missing property does, so the caller's default covers both.
template <typename E>
std::optional<E> Enum(const TFormObject& object, std::string_view name,
                      std::initializer_list<std::pair<const char*, E>> values) {
  const std::string* v = object.FindValue(name);
  if (!v) return std::nullopt;
  for (const auto& [text, value] : values)
    if (rtl::SameText(*v, text)) return value;
  return std::nullopt;
}

// The default counts only when the property is missing: a value that is present but not "True"
// gives false, even where otherwise is true.
bool Bool(const TFormObject& object, std::string_view name, bool otherwise) {
  const std::string* v = object.FindValue(name);
  return v ? rtl::SameText(*v, "True") : otherwise;
}

// A class the class library has no control for: a framed box with the component's name.
class TPlaceholder : public vcl::TGraphicControl {
 public:
  explicit TPlaceholder(vcl::TComponent* AOwner) : vcl::TGraphicControl(AOwner) {}
  std::string label;

 protected:
  void Paint() override {
    vcl::TCanvas* c = Canvas();
    c->Brush()->SetColor(vcl::clBtnFace);
    c->Pen()->SetColor(vcl::clGray);
    c->Rectangle(ClientRect());
    // The brush is clear just while the label is drawn, so that no filled background lies behind
    // the letters, and goes back to solid for the next user of the canvas.
    c->Brush()->SetStyle(vcl::bsClear);
    vcl::TRect r = ClientRect();
    c->TextRect(r, 4, 4, label);
    c->Brush()->SetStyle(vcl::bsSolid);
  }
};

// Never returns nullptr: what is neither non-visual nor a registered control class ends as a
// TPlaceholder. The control has no parent yet, and the caller must give it one.
vcl::TControl* MakeControl(const TFormObject& object) {
  if (IsNonVisual(object)) {
    auto* icon = new TComponentIcon();
    icon->SetComponent(object.Name, object.ClassName);
    return icon;
  }
  rtl::TClass cls = rtl::GetClass(object.ClassName);
  if (cls && cls->factory && cls->InheritsFrom(vcl::TControl::StaticClass())) {
    // The unique_ptr keeps hold of the object until the cast has succeeded; if it fails, the
    // object is deleted here and the placeholder takes its place.
    std::unique_ptr<rtl::TObject> made = cls->factory();
    if (auto* control = dynamic_cast<vcl::TControl*>(made.get())) {
      made.release();
      return control;
    }
  }
  auto* box = new TPlaceholder(nullptr);
  box->label = object.Name + ": " + object.ClassName;
  return box;
}

}  // namespace

// For a registered class its ancestry alone decides, whatever sizes the form file has. An
// unregistered one counts as non-visual when it has neither Width nor Height, so one with just
// Left and Top becomes an icon.
bool IsNonVisual(const TFormObject& object) {
  if (rtl::TClass cls = rtl::GetClass(object.ClassName))
    return !cls->InheritsFrom(vcl::TControl::StaticClass());
  // Unknown classes: a control has a size in the form file.
  return !object.FindValue("Width") && !object.FindValue("Height");
}

void TComponentIcon::SetComponent(const std::string& name, const std::string& className) {
  className_ = className;
  SetCaption(name);
  Invalidate();
}

void TComponentIcon::Paint() {
  vcl::TCanvas* c = Canvas();
  int iconLeft = (Width() - kComponentIconSize) / 2;
  vcl::TRect frame = vcl::Bounds(iconLeft, 0, kComponentIconSize, kComponentIconSize);
  c->Brush()->SetColor(vcl::clBtnFace);
  c->FillRect(frame);
  // A raised button with the component's picture, as the designer shows it.
  c->Pen()->SetColor(vcl::clWhite);
  // One path draws the whole edge: white up the left side and along the top, then gray down the
  // right side and back along the bottom. It relies on the pen position carrying over the colour
  // change.
  c->MoveTo(frame.Left, frame.Bottom - 1);
  c->LineTo(frame.Left, frame.Top);
  c->LineTo(frame.Right - 1, frame.Top);
  c->Pen()->SetColor(vcl::clGray);
  c->LineTo(frame.Right - 1, frame.Bottom - 1);
  c->LineTo(frame.Left, frame.Bottom - 1);
  auto glyph = ComponentGlyph(className_);
  // With a 28 pixel icon and a 24 pixel glyph the margin is (28 - 24) / 2 = 2 on each side.
  c->Draw(iconLeft + (kComponentIconSize - kGlyphSize) / 2, (kComponentIconSize - kGlyphSize) / 2,
          glyph.get());
  c->Font()->Assign(Font());
  c->Brush()->SetStyle(vcl::bsClear);
  int textWidth = c->TextWidth(Caption());
  c->TextOut((Width() - textWidth) / 2, kComponentIconSize + 1, Caption());
  c->Brush()->SetStyle(vcl::bsSolid);
}

// Runs on new controls and again on existing ones when the form's values change but its components
// do not. The control must be one made from object, since its type selects the properties that are
// read.
void ApplyDesignedProperties(const TFormObject& object, vcl::TControl* control) {
  int left = object.GetInt("Left").value_or(0), top = object.GetInt("Top").value_or(0);
  if (auto* icon = dynamic_cast<TComponentIcon*>(control)) {
    vcl::TBitmap measure(1, 1);
    int width = std::max(kComponentIconSize, measure.Canvas()->TextWidth(object.Name) + 2);
    // The icon stays where the form file puts it; the name is centred under it.
    icon->SetBounds(left - (width - kComponentIconSize) / 2, top, width,
                    kComponentIconSize + measure.Canvas()->TextHeight("Ag") + 2);
    return;
  }
  if (auto align = Enum<vcl::TAlign>(object, "Align",
                                     {{"alNone", vcl::alNone},
                                      {"alTop", vcl::alTop},
                                      {"alBottom", vcl::alBottom},
                                      {"alLeft", vcl::alLeft},
                                      {"alRight", vcl::alRight},
                                      {"alClient", vcl::alClient}}))
    control->SetAlign(*align);
  control->SetBounds(left, top, object.GetInt("Width").value_or(control->Width()),
                     object.GetInt("Height").value_or(control->Height()));
  // Caption wins over Text. With neither, the text is cleared, so nothing stays from an earlier
  // call; a placeholder is left out because it paints its own label.
  if (auto caption = object.GetString("Caption"))
    control->SetCaption(*caption);
  else if (auto text = object.GetString("Text"))
    control->SetText(*text);
  else if (!dynamic_cast<TPlaceholder*>(control))
    control->SetText("");
  control->SetEnabled(Bool(object, "Enabled", true));

  // The first matching type ends the chain, so a control gets the properties of one branch.
  if (auto* label = dynamic_cast<vcl::TLabel*>(control)) {
    label->SetWordWrap(Bool(object, "WordWrap", false));
    label->SetAutoSize(Bool(object, "AutoSize", true));
  } else if (auto* button = dynamic_cast<vcl::TButton*>(control)) {
    button->SetDefault(Bool(object, "Default", false));
  } else if (auto* box = dynamic_cast<vcl::TCheckBox*>(control)) {
    box->SetChecked(Bool(object, "Checked", false));
  } else if (auto* radio = dynamic_cast<vcl::TRadioButton*>(control)) {
    radio->SetChecked(Bool(object, "Checked", false));
  } else if (auto* memo = dynamic_cast<vcl::TMemo*>(control)) {
    std::vector<std::string> lines = StringList(object.FindValue("Lines.Strings"));
    // Cleared first because this can be a second call on the same memo, where adding alone would
    // double the lines. The list, combo, panel and column branches below do the same.
    memo->Lines()->Clear();
    for (const auto& line : lines) memo->Lines()->Add(line);
  } else if (auto* list = dynamic_cast<vcl::TCustomListBox*>(control)) {
    list->Items()->Clear();
    for (const auto& line : StringList(object.FindValue("Items.Strings"))) list->Items()->Add(line);
  } else if (auto* combo = dynamic_cast<vcl::TCustomComboBox*>(control)) {
    combo->Items()->Clear();
    for (const auto& line : StringList(object.FindValue("Items.Strings")))
      combo->Items()->Add(line);
  } else if (auto* panel = dynamic_cast<vcl::TPanel*>(control)) {
    std::initializer_list<std::pair<const char*, vcl::TPanelBevel>> bevels = {
        {"bvNone", vcl::bvNone},
        {"bvLowered", vcl::bvLowered},
        {"bvRaised", vcl::bvRaised},
        {"bvSpace", vcl::bvSpace}};
    panel->SetBevelOuter(Enum(object, "BevelOuter", bevels).value_or(vcl::bvRaised));
    panel->SetBevelInner(Enum(object, "BevelInner", bevels).value_or(vcl::bvNone));
  } else if (auto* bar = dynamic_cast<vcl::TStatusBar*>(control)) {
    // A status bar without an Align property goes to the bottom; an explicit one was already
    // applied above.
    if (!object.FindValue("Align")) bar->SetAlign(vcl::alBottom);
    bar->SetSimplePanel(Bool(object, "SimplePanel", false));
    bar->SetSimpleText(object.GetString("SimpleText").value_or(""));
    bar->Panels()->Clear();
    for (const auto& item : Collection(object.FindValue("Panels"))) {
      vcl::TStatusPanel* panel = bar->Panels()->Add();
      panel->SetText(item.GetString("Text").value_or(""));
      panel->SetWidth(item.GetInt("Width").value_or(50));
    }
  } else if (auto* view = dynamic_cast<vcl::TCustomListView*>(control)) {
    view->SetViewStyle(Enum<vcl::TViewStyle>(object, "ViewStyle",
                                             {{"vsIcon", vcl::vsIcon},
                                              {"vsSmallIcon", vcl::vsSmallIcon},
                                              {"vsList", vcl::vsList},
                                              {"vsReport", vcl::vsReport}})
                           .value_or(vcl::vsIcon));
    view->Columns()->Clear();
    for (const auto& item : Collection(object.FindValue("Columns"))) {
      vcl::TListColumn* column = view->Columns()->Add();
      column->SetCaption(item.GetString("Caption").value_or(""));
      column->SetWidth(item.GetInt("Width").value_or(50));
    }
  }
}

void BuildDesignedControls(const TFormObject& object, vcl::TWinControl* parent,
                           const std::function<void(vcl::TControl*)>& made) {
  // Non-visual components go last, so that their icons lie over the controls.
  std::vector<const TFormObject*> order;
  // Two passes keep the form file's order within each group.
  for (const auto& child : object.Children)
    if (!IsNonVisual(*child)) order.push_back(child.get());
  for (const auto& child : object.Children)
    if (IsNonVisual(*child)) order.push_back(child.get());
  for (const TFormObject* child : order) {
    vcl::TControl* control = MakeControl(*child);
    // The name is what the design surface later searches by to find the control again, so it must
    // match the form object's.
    control->SetName(child->Name);
    control->SetParent(parent);
    ApplyDesignedProperties(*child, control);
    // Called before the children are built, so a container reaches the callback ahead of its
    // contents. Icons and placeholders are no TWinControl, so the recursion below stops at them
    // and their children get no control.
    made(control);
    // Menus show their items in the menu bar, not as controls.
    if (auto* container = dynamic_cast<vcl::TWinControl*>(control))
      BuildDesignedControls(*child, container, made);
  }
}

namespace {

// Adds the items depth first, so submenus nest as in the form file. A child of another class is
// skipped along with everything below it.
void AddMenuItems(const TFormObject& object, vcl::TMenuItem* parent, vcl::TComponent* owner) {
  for (const auto& child : object.Children) {
    if (!rtl::SameText(child->ClassName, "TMenuItem")) continue;
    auto* item = new vcl::TMenuItem(owner);
    // An item without a caption shows its component name.
    item->SetCaption(child->GetString("Caption").value_or(child->Name));
    item->SetEnabled(Bool(*child, "Enabled", true));
    item->SetChecked(Bool(*child, "Checked", false));
    parent->Add(item);
    AddMenuItems(*child, item, owner);
  }
}

}  // namespace

// Searches the form's direct children for the named component, ignoring case. A name that matches
// none gives nullptr, like a form without the property.
vcl::TMainMenu* BuildDesignedMenu(const TFormObject& form, vcl::TComponent* owner) {
  const std::string* name = form.FindValue("Menu");
  if (!name) return nullptr;
  for (const auto& child : form.Children) {
    if (!rtl::SameText(child->Name, *name)) continue;
    auto* menu = new vcl::TMainMenu(owner);
    AddMenuItems(*child, menu->Items(), owner);
    return menu;
  }
  return nullptr;
}

}  // namespace hostide
