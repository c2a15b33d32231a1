/*
 * Passes clipboard text, format checks and clearing straight to Qt's clipboard through one shared
 * object that holds no text itself.
 */
#include "vcl/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>

#include "vcl/Forms.h"

namespace vcl {

RTL_DEFINE_CLASS(TClipboard, TPersistent)

TClipboard* Clipboard() {
  static TClipboard clipboard;
  Application();
  return &clipboard;
}

std::string TClipboard::AsText() const {
  return QGuiApplication::clipboard()->text().toStdString();
}

void TClipboard::SetAsText(const std::string& Value) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(Value));
}

bool TClipboard::HasFormat(UINT Format) const {
  // Formats other than CF_TEXT count as absent, and so does empty text.
  return Format == CF_TEXT && !QGuiApplication::clipboard()->text().isEmpty();
}

void TClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

}  // namespace vcl
