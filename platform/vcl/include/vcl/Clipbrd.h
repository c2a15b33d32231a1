#pragma once
// The clipboard (text).

#include <string>

#include "vcl/Classes.h"

namespace vcl {

constexpr UINT CF_TEXT = 1;

class TClipboard : public TPersistent {
  RTL_DECLARE_CLASS(TClipboard)
 public:
  std::string AsText() const;
  void SetAsText(const std::string& Value);
  bool HasFormat(UINT Format) const;
  void Clear();
};

// The process's clipboard object.
TClipboard* Clipboard();

}  // namespace vcl
