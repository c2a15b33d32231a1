/*
 * Keeps one source module of the IDE: its file name, its text buffer, an optional form and the
 * listeners to be told of events. The form is owned by the module, while notifiers are plain
 * pointers that must be removed before they are destroyed. The ancestor of a form is not stored
 * but read from the source text on each request.
 */
#include "hostide/Module.h"

#include <algorithm>
#include <cctype>

#include "rtl/Strings.h"

namespace hostide {

TModule::TModule(std::string fileName, bool projectModule)
    : fileName_(std::move(fileName)), projectModule_(projectModule) {}

void TModule::SetForm(std::string formFileName, std::unique_ptr<TFormObject> form) {
  formFileName_ = std::move(formFileName);
  form_ = std::move(form);
  formModified_ = false;
}

std::string TModule::AncestorFormClass() const {
  if (!form_) return {};
  // "TForm2 = class(TForm1)" in Pascal, "class TForm2 : public TForm1" in C++.
  std::string source = buffer_.Text();
  // Matching runs on the upper-case copy and the parent is cut from source at the same offsets, so
  // both must have equal length.
  std::string upper = rtl::AnsiUpperCase(source);
  std::string cls = rtl::AnsiUpperCase(form_->ClassName);
  size_t at = 0;
  while ((at = upper.find(cls, at)) != std::string::npos) {
    size_t i = at + cls.size();
    // Moves the search on before any continue, so a mere mention or a forward declaration leads to
    // the next match.
    at = i;
    auto skip = [&] {
      while (i < upper.size() && (upper[i] == ' ' || upper[i] == '\t')) ++i;
    };
    skip();
    std::string parent;
    if (upper.compare(i, 1, "=") == 0) {
      ++i;
      skip();
      if (upper.compare(i, 6, "CLASS(") != 0) continue;
      i += 6;
    } else if (upper.compare(i, 1, ":") == 0) {
      ++i;
      skip();
      if (upper.compare(i, 7, "PUBLIC ") != 0) continue;
      i += 7;
      skip();
    } else {
      continue;
    }
    size_t start = i;
    while (i < source.size() &&
           (std::isalnum(static_cast<unsigned char>(source[i])) || source[i] == '_'))
      ++i;
    parent = source.substr(start, i - start);
    // The class library's own form classes are no ancestor modules.
    if (rtl::SameText(parent, "TForm") || rtl::SameText(parent, "TDataModule") ||
        rtl::SameText(parent, "TFrame"))
      return {};
    return parent;
  }
  return {};
}

bool TModule::AddNotifier(ota::TIModuleNotifier* notifier) {
  // Refusing duplicates lets RemoveNotifier erase a single entry and be done.
  if (!notifier || std::find(notifiers_.begin(), notifiers_.end(), notifier) != notifiers_.end())
    return false;
  notifiers_.push_back(notifier);
  return true;
}

bool TModule::RemoveNotifier(ota::TIModuleNotifier* notifier) {
  auto it = std::find(notifiers_.begin(), notifiers_.end(), notifier);
  if (it == notifiers_.end()) return false;
  notifiers_.erase(it);
  return true;
}

void TModule::Notify(ota::TNotifyCode code) {
  // A callback may add or remove notifiers, so the loop runs over a copy. The lookup in the live
  // list skips one removed earlier in the same round; one added meanwhile waits for the next.
  auto copy = notifiers_;
  for (auto* n : copy)
    if (std::find(notifiers_.begin(), notifiers_.end(), n) != notifiers_.end()) n->Notify(code);
}

}  // namespace hostide
