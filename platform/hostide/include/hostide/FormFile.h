#pragma once
// A form file in its text form:
//
//   object MainForm: TMainForm
//     Left = 200
//     Caption = 'Main'
//     Items.Strings = (
//       'one')
//     object Button1: TButton
//       Left = 8
//     end
//   end
//
// An inherited form starts with "inherited" instead of "object". Property values are kept as
// written (multi-line values in parentheses, brackets or braces included), so a form that is read
// and written again keeps every property it had. A form file may also hold the binary form
// resource of that text (ReadFile, FileContent).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/Exception.h"

namespace hostide {

class EFormFileError : public rtl::Exception {
  RTL_DECLARE_CLASS(EFormFileError)
 public:
  using Exception::Exception;
};

class TFormObject {
 public:
  std::string Name;
  std::string ClassName;
  bool Inherited = false;
  std::vector<std::pair<std::string, std::string>> Properties;  // name, value as written
  std::vector<std::unique_ptr<TFormObject>> Children;

  // Raises EFormFileError naming the line of the first thing that does not parse.
  static std::unique_ptr<TFormObject> Parse(std::string_view text);
  std::string Write() const;
  // A form file's content, text or binary; *binary tells which it was. Raises EFormFileError for
  // a binary form that cannot be read, naming where it breaks.
  static std::unique_ptr<TFormObject> ReadFile(std::string_view content, bool* binary = nullptr);
  // The form file's content: the text, or its binary form resource. Raises EFormFileError when a
  // value cannot go into the binary form.
  std::string FileContent(bool binary) const;

  const std::string* FindValue(std::string_view name) const;  // nullptr when absent
  std::optional<int> GetInt(std::string_view name) const;
  void SetValue(std::string_view name, std::string value);  // replaces or appends
  void SetInt(std::string_view name, int value) { SetValue(name, std::to_string(value)); }
  // The text of a quoted string value ('It''s' gives It's); nullopt when the value is no string.
  std::optional<std::string> GetString(std::string_view name) const;
  void SetString(std::string_view name, std::string_view text);

  // This object or a descendant with that name (without regard to case); nullptr when none.
  TFormObject* Find(std::string_view name);
  // Every object of the tree in file order, this one first.
  std::vector<TFormObject*> All();

 private:
  void WriteTo(std::string& out, int depth) const;
};

// 'text' with inner quotes doubled.
std::string QuoteFormString(std::string_view text);

}  // namespace hostide
