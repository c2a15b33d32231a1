/*
 * Keeps window placement and per-form values in one subkey for each form class. The public methods
 * first select the form's subkey on the shared registry object, then read or write there, so no
 * call depends on which form was used before. Two forms of the same class share their values.
 */
#include "addin/settings/TRegWindow.h"

#include "addin/settings/TQRVRegistry.h"
#include "rtl/Exception.h"

namespace qrv {

RTL_DEFINE_CLASS(TRegWindow, TReg)

namespace {

constexpr const char* kState = "State";
constexpr const char* kWidth = "Width";
constexpr const char* kHeight = "Height";
constexpr const char* kTop = "Top";
constexpr const char* kLeft = "Left";

// A value stored already is left alone: every write rewrites and flushes the hive file, and most
// windows close where they opened.
void WriteIfChanged(TQRVRegistry& registry, const char* name, int value) {
  // The default ~value differs from value for any integer, so a missing entry never passes for an
  // unchanged one: for 0 the default is -1, and the 0 gets written.
  try {
    if (registry.ReadInteger(name, ~value) == value) return;
  } catch (const rtl::Exception&) {
    // Stored as another type: the integer replaces it.
  }
  registry.WriteInteger(name, value);
}

}  // namespace

void TRegWindow::SelectForm(const vcl::TCustomForm& form) {
  Registry().SetSubKey(form.ClassName());
}

void TRegWindow::LoadPlacement(vcl::TCustomForm& form) {
  SelectForm(form);
  // The form's present state is the default, so a form without saved values keeps what it has.
  const int state = Registry().ReadInteger(kState, form.WindowState());
  // A state that no window has leaves the form as it is.
  if (state >= vcl::wsNormal && state <= vcl::wsMaximized)
    form.SetWindowState(static_cast<vcl::TWindowState>(state));
  // Tested after the state is restored: a form just maximized skips the bounds.
  if (form.WindowState() == vcl::wsNormal) {
    form.SetWidth(Registry().ReadInteger(kWidth, form.Width()));
    form.SetHeight(Registry().ReadInteger(kHeight, form.Height()));
    form.SetTop(Registry().ReadInteger(kTop, form.Top()));
    form.SetLeft(Registry().ReadInteger(kLeft, form.Left()));
  }
  // Applies in any state, also to a position that was not read from the registry.
  if (form.Top() < 0) form.SetTop(0);
  if (form.Left() < 0) form.SetLeft(0);
}

void TRegWindow::SavePlacement(vcl::TCustomForm& form) {
  SelectForm(form);
  WriteIfChanged(Registry(), kState, form.WindowState());
  // The bounds of a minimized or maximized window are not its normal ones; leaving here keeps
  // those saved earlier.
  if (form.WindowState() != vcl::wsNormal) return;
  WriteIfChanged(Registry(), kWidth, form.Width());
  WriteIfChanged(Registry(), kHeight, form.Height());
  WriteIfChanged(Registry(), kTop, form.Top());
  WriteIfChanged(Registry(), kLeft, form.Left());
}

int TRegWindow::ReadFormInteger(vcl::TCustomForm& form, const std::string& name, int defaultValue) {
  SelectForm(form);
  return Registry().ReadInteger(name, defaultValue);
}

void TRegWindow::WriteFormInteger(vcl::TCustomForm& form, const std::string& name, int value) {
  SelectForm(form);
  Registry().WriteInteger(name, value);
}

std::string TRegWindow::ReadFormString(vcl::TCustomForm& form, const std::string& name,
                                       const std::string& defaultValue) {
  SelectForm(form);
  return Registry().ReadString(name, defaultValue);
}

void TRegWindow::WriteFormString(vcl::TCustomForm& form, const std::string& name,
                                 const std::string& value) {
  SelectForm(form);
  Registry().WriteString(name, value);
}

}  // namespace qrv
