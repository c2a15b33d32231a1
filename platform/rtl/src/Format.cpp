/*
 * Expands format strings against a list of typed arguments and turns floating-point numbers into
 * text. Run copies literal text and passes each percent sign to Specifier, which reads index,
 * width and precision, takes an argument, lets Convert produce the text and pads it. The cursor
 * next_ is shared by values, "*" numbers and explicit indexes, so the order of reading matters. A
 * missing argument or one of the wrong kind raises EConvertError.
 */
#include "rtl/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "rtl/Exception.h"
#include "rtl/Strings.h"

namespace rtl {

namespace {

// Counts characters, not bytes; an invalid byte counts as one.
std::size_t CharCount(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < s.size(); pos += DecodeUtf8(s, pos).length) ++count;
  return count;
}

// The first `count` characters of s.
std::string_view FirstChars(std::string_view s, std::size_t count) {
  std::size_t pos = 0;
  for (; pos < s.size() && count > 0; --count) pos += DecodeUtf8(s, pos).length;
  return s.substr(0, pos);
}

// The format must take a ".*" precision followed by one double, in that order.
std::string Printf(const char* format, int precision, double value) {
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, format, precision, value);
  // snprintf returns the full length needed even when the buffer was too small, so longer results
  // are printed again into a string of exactly that size plus the terminator.
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer, n);
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, precision, value);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

// "1.5E+3" -> exponent written with at least `digits` digits and an explicit sign.
std::string FixExponent(std::string text, int digits, bool keepPlus) {
  // With digits 1 and no plus, "1.5E+03" becomes "1.5E3"; with digits 3 and the plus kept, it
  // becomes "1.5E+003".
  const auto e = text.find('E');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  char sign = text[e + 1];
  std::string exponent = text.substr(e + 2);
  while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
  if (static_cast<int>(exponent.size()) < digits) {
    exponent.insert(0, static_cast<std::size_t>(digits) - exponent.size(), '0');
  }
  std::string out = mantissa + "E";
  if (sign == '-' || keepPlus) out += sign;
  return out + exponent;
}

// Gives at most `precision` significant digits, with an exponent when %G chooses one: 1500000 at
// precision 3 gives "1.5E6".
std::string General(double value, int precision) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  std::string text = Printf("%.*G", precision, value);
  // Trailing zeros of the mantissa go, as in the platform's general format.
  const auto e = text.find('E');
  std::string mantissa = text.substr(0, e);
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  return FixExponent(mantissa + (e == std::string::npos ? "" : text.substr(e)), 1, false);
}

std::string WithThousands(std::string fixed) {
  const bool negative = !fixed.empty() && fixed[0] == '-';
  const std::size_t start = negative ? 1 : 0;
  std::size_t end = fixed.find('.');
  if (end == std::string::npos) end = fixed.size();
  // Works leftwards from the decimal point, so an insertion never shifts the positions still to
  // come: "-1234567.80" becomes "-1,234,567.80". Starting after the sign avoids "-,123".
  for (std::size_t i = end; i > start + 3; i -= 3) fixed.insert(i - 3, 1, ',');
  return fixed;
}

class Formatter {
 public:
  Formatter(std::string_view format, const TVarRec* args, std::size_t count)
      : format_(format), args_(args), count_(count) {}

  std::string Run() {
    std::string out;
    std::size_t i = 0;
    while (i < format_.size()) {
      const auto percent = format_.find('%', i);
      if (percent == std::string_view::npos) {
        out.append(format_.substr(i));
        break;
      }
      out.append(format_.substr(i, percent - i));
      i = percent + 1;
      if (i < format_.size() && format_[i] == '%') {
        out += '%';
        ++i;
        continue;
      }
      // Specifier advances i past everything it reads.
      out += Specifier(i);
    }
    return out;
  }

 private:
  [[noreturn]] void Invalid() const {
    throw EConvertError("Format '" + std::string(format_) +
                        "' invalid or incompatible with argument");
  }

  const TVarRec& Next() {
    if (next_ >= count_)
      throw EConvertError("No argument for format '" + std::string(format_) + "'");
    return args_[next_++];
  }

  // Digits, or "*" for a number taken from the arguments; -1 when neither is there.
  int Number(std::size_t& i) {
    if (i < format_.size() && format_[i] == '*') {
      ++i;
      // The "*" uses up an argument ahead of the value: "%*d" with 5 and 42 gives 42 padded to
      // five characters. The number is clamped to 0..100000, whereas a literal above that limit
      // raises an error.
      const TVarRec& arg = Next();
      if (arg.kind() != TVarRec::Kind::Integer && arg.kind() != TVarRec::Kind::Int64) Invalid();
      return static_cast<int>(
          std::max<std::int64_t>(0, std::min<std::int64_t>(arg.AsInteger(), 100000)));
    }
    int value = -1;
    while (i < format_.size() && format_[i] >= '0' && format_[i] <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (format_[i++] - '0');
      // Testing after each digit also keeps value from overflowing.
      if (value > 100000) Invalid();
    }
    return value;
  }

  std::string Specifier(std::size_t& i) {
    // This number may be a width or an argument index; only a following ":" tells. In "%1:5d" it
    // is first 1, the index, and 5 is then read as the width.
    int width = Number(i);
    if (i < format_.size() && format_[i] == ':') {  // an argument index
      if (width < 0) Invalid();
      // Indexes start at 0 and move the cursor for later specifiers too: "%1:s %s" uses arguments
      // 1 and 2. Next checks the range.
      next_ = static_cast<std::size_t>(width);
      ++i;
      width = -1;
    }
    bool left = false;
    if (i < format_.size() && format_[i] == '-') {
      left = true;
      ++i;
    }
    if (width < 0) width = Number(i);
    int precision = -1;
    if (i < format_.size() && format_[i] == '.') {
      ++i;
      // A dot without digits means precision 0, unlike no dot at all, which leaves -1.
      precision = std::max(0, Number(i));
    }
    if (i >= format_.size()) Invalid();
    const char type = static_cast<char>(format_[i++] | 0x20);  // types ignore case
    const TVarRec& arg = Next();
    std::string text = Convert(type, arg, precision);
    // Width counts characters, so text with multi-byte letters still lines up.
    const std::size_t length = CharCount(text);
    if (width > 0 && length < static_cast<std::size_t>(width)) {
      const std::string padding(static_cast<std::size_t>(width) - length, ' ');
      text = left ? text + padding : padding + text;
    }
    return text;
  }

  std::string Convert(char type, const TVarRec& arg, int precision) {
    using Kind = TVarRec::Kind;
    const bool integer = arg.kind() == Kind::Integer || arg.kind() == Kind::Int64;
    switch (type) {
      case 'd':
      case 'u': {
        if (!integer) Invalid();
        std::int64_t value = arg.AsInteger();
        std::string digits;
        bool negative = false;
        // A negative 32-bit argument wraps at 32 bits, so -1 prints as 4294967295; a 64-bit one
        // takes the next branch and wraps at 64 bits.
        if (type == 'u' && value < 0 && arg.kind() == Kind::Integer) {
          digits = std::to_string(static_cast<std::uint32_t>(value));
        } else if (type == 'u' || arg.IsUnsigned()) {
          digits = std::to_string(static_cast<std::uint64_t>(value));
        } else {
          negative = value < 0;
          digits = std::to_string(value);
          // The sign comes off before zero-padding and goes back in front: "%.5d" of -42 gives
          // "-00042".
          if (negative) digits.erase(0, 1);
        }
        if (precision > 0 && digits.size() < static_cast<std::size_t>(precision)) {
          digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
        }
        return negative ? "-" + digits : digits;
      }
      case 'x': {
        if (!integer) Invalid();
        const std::int64_t value = arg.AsInteger();
        // Narrowing a signed 32-bit value first makes -1 print as FFFFFFFF instead of sixteen F's.
        const std::uint64_t bits = arg.kind() == Kind::Integer && !arg.IsUnsigned()
                                       ? static_cast<std::uint32_t>(value)
                                       : static_cast<std::uint64_t>(value);
        return IntToHexBits(bits, precision);
      }
      case 's': {
        if (arg.kind() != Kind::String && arg.kind() != Kind::Char) Invalid();
        const std::string& s = arg.AsString();
        // Precision limits the number of characters, so a multi-byte letter is never cut in half.
        return precision >= 0 ? std::string(FirstChars(s, static_cast<std::size_t>(precision))) : s;
      }
      case 'f':
      case 'n':
      case 'e':
      case 'g': {
        // Integer arguments are not converted; they raise an error here.
        if (arg.kind() != Kind::Float) Invalid();
        const double value = arg.AsFloat();
        if (std::isnan(value)) return "NAN";
        if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
        if (type == 'f') return Printf("%.*f", precision < 0 ? 2 : precision, value);
        if (type == 'n') return WithThousands(Printf("%.*f", precision < 0 ? 2 : precision, value));
        if (type == 'e') {
          // Precision counts all significant digits, while %E counts those after the point, hence
          // the minus 1: "%.3e" of 1234 gives "1.23E+003".
          const int digits = precision < 0 ? 15 : std::max(1, precision);
          return FixExponent(Printf("%.*E", digits - 1, value), 3, true);
        }
        // A missing precision or one above 15 becomes 15, and 0 becomes 1.
        return General(value, precision < 0 || precision > 15 ? 15 : std::max(1, precision));
      }
      case 'p': {
        if (arg.kind() != Kind::Pointer) Invalid();
        return IntToHexBits(reinterpret_cast<std::uintptr_t>(arg.AsPointer()), 16);
      }
      default:
        Invalid();
    }
  }

  std::string_view format_;
  const TVarRec* args_;
  std::size_t count_;
  std::size_t next_ = 0;
};

}  // namespace

std::string Format(std::string_view format, std::initializer_list<TVarRec> args) {
  // The formatter only refers to the format and arguments, which need to live just until Run
  // returns.
  return Formatter(format, args.begin(), args.size()).Run();
}

std::string Format(std::string_view format, const std::vector<TVarRec>& args) {
  return Formatter(format, args.data(), args.size()).Run();
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3". The text may
// therefore not read back as exactly the same double.
std::string FloatToStr(double value) { return General(value, 15); }

}  // namespace rtl
