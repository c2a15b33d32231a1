/*
 * Keeps the application's list of forms, its active form and its override cursor. Screen() makes
 * the shared instance on first use; AddForm appends a form, FormActivated moves it to the front,
 * and RemoveForm must be called before a form dies, because the list and activeForm hold plain
 * pointers. OnActiveFormChange fires after the active form has changed, so a handler already sees
 * the new state.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "WidgetPeer.h"
#include "vcl/Forms.h"

namespace vcl {

RTL_DEFINE_CLASS(TScreen, TComponent)

namespace {
TScreen* theScreen = nullptr;
TCustomForm* activeForm = nullptr;
}  // namespace

TScreen* Screen() {
  if (!theScreen) {
    Application();
    theScreen = new TScreen;  // lives as long as the process
  }
  return theScreen;
}

TScreen::TScreen(TComponent* AOwner)
    : TComponent(AOwner),
      hintFont_(std::make_unique<TFont>()),
      menuFont_(std::make_unique<TFont>()),
      iconFont_(std::make_unique<TFont>()) {
  hintFont_->SetColor(clInfoText);
}

TScreen::~TScreen() = default;

int TScreen::FormCount() const { return static_cast<int>(forms_.size()); }

TCustomForm* TScreen::Forms(int Index) const {
  if (Index < 0 || Index >= FormCount())
    throw rtl::Exception("List index out of bounds (" + std::to_string(Index) + ")");
  return forms_[static_cast<std::size_t>(Index)];
}

void TScreen::AddForm(TCustomForm* Form) { forms_.push_back(Form); }

void TScreen::RemoveForm(TCustomForm* Form) {
  // Removing a form that is not listed is harmless.
  forms_.erase(std::remove(forms_.begin(), forms_.end(), Form), forms_.end());
  if (activeForm == Form) {
    activeForm = nullptr;
    if (OnActiveFormChange) OnActiveFormChange(this);
  }
}

void TScreen::FormActivated(TCustomForm* Form) {
  // Null means that no form is active any more, and the order of the list then stays. A form not
  // yet listed is put in at the front.
  if (Form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), Form), forms_.end());
    forms_.insert(forms_.begin(), Form);
  }
  if (activeForm == Form) return;
  activeForm = Form;
  if (OnActiveFormChange) OnActiveFormChange(this);
}

TCustomForm* TScreen::ActiveForm() const { return activeForm; }

TWinControl* TScreen::ActiveControl() const {
  return activeForm ? activeForm->ActiveControl() : nullptr;
}

// Qt stacks override cursors, so one entry at most is kept here: leaving crDefault pushes it,
// going from one cursor to another replaces it, and returning to crDefault pops it. Pushing on
// each change would leave old cursors behind after the single restore.
void TScreen::SetCursor(TCursor Value) {
  if (cursor_ == Value) return;
  bool had = cursor_ != crDefault;
  cursor_ = Value;
  if (Value == crDefault) {
    if (had) QApplication::restoreOverrideCursor();
  } else if (had) {
    QApplication::changeOverrideCursor(QCursor(ToQtCursor(Value)));
  } else {
    QApplication::setOverrideCursor(QCursor(ToQtCursor(Value)));
  }
}

int TScreen::Width() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 0;
}

int TScreen::Height() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 0;
}

}  // namespace vcl
