#pragma once
// Format in the style of the original platform:
//   Format("%-6d|%8.8X|%s", {42, 0xBEEF, "text"})
// A specifier is "%" [index ":"] ["-"] [width] ["." precision] type, where width and precision
// may be "*" (taken from the arguments). Types: d (decimal; precision = minimum digits),
// u (unsigned), x/X (upper-case hexadecimal; precision = minimum digits), s (string; precision =
// maximum characters), f/e/g/n (floating point; n adds thousands separators), p (pointer), and
// "%%" for a percent sign. Widths count characters, not bytes. An argument of the wrong kind, or
// a bad specifier, raises EConvertError ("Format '%d' invalid or incompatible with argument");
// too few arguments raise EConvertError ("No argument for format '%d'").

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rtl {

// One argument: an integer, a floating-point number, a string, a character or a pointer.
class TVarRec {
 public:
  enum class Kind { Integer, Int64, Float, String, Char, Pointer };

  // 32-bit integers keep their width, so "%x" of -1 gives "FFFFFFFF" as on the platform.
  template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
      TVarRec(T value)  // NOLINT(google-explicit-constructor): the point is implicit conversion
      : kind_(sizeof(T) <= 4 ? Kind::Integer : Kind::Int64),
        integer_(static_cast<std::int64_t>(value)),
        unsigned_(std::is_unsigned_v<T>) {}
  TVarRec(bool) = delete;  // neither a number nor a string
  TVarRec(char value) : kind_(Kind::Char), string_(1, value) {}
  TVarRec(double value) : kind_(Kind::Float), float_(value) {}
  TVarRec(const char* value) : kind_(Kind::String), string_(value ? value : "") {}
  TVarRec(std::string value) : kind_(Kind::String), string_(std::move(value)) {}
  TVarRec(std::string_view value) : kind_(Kind::String), string_(value) {}
  TVarRec(const void* value) : kind_(Kind::Pointer), pointer_(value) {}

  Kind kind() const { return kind_; }
  std::int64_t AsInteger() const { return integer_; }
  bool IsUnsigned() const { return unsigned_; }
  double AsFloat() const { return float_; }
  const std::string& AsString() const { return string_; }
  const void* AsPointer() const { return pointer_; }

 private:
  Kind kind_;
  std::int64_t integer_ = 0;
  bool unsigned_ = false;
  double float_ = 0;
  std::string string_;
  const void* pointer_ = nullptr;
};

std::string Format(std::string_view format, std::initializer_list<TVarRec> args);
std::string Format(std::string_view format, const std::vector<TVarRec>& args);

// Shortest text that reads back as the same value, with "." as the decimal separator
// ("1.5", "100", "1E20").
std::string FloatToStr(double value);

}  // namespace rtl
