// The text form of a streamed component tree: writing it, and parsing it back.

#include <locale.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <type_traits>

#include "StreamTree.h"
#include "vcl/ObjectStreams.h"

namespace vcl::streams {

namespace {

// Writes a component tree as text with CRLF line ends and reads such text back into a tree.
// Writing is one recursive walk that appends to a single string: objects hold properties,
// properties hold values, and lists and collections recurse again. Parsing is recursive descent
// over a tokenizer with one token of lookahead. Each parsing method expects its first token to be
// current already and leaves the token after its construct current. Errors are raised as
// EParserError with the line of the current token, and no partial tree is returned.
constexpr int kHexBytesPerLine = 32;
// Identifiers longer than this are refused by the parser, and a narrow string longer than this is
// typed LString instead of String.
constexpr size_t kMaxShortString = 255;

// ---- writing

// The shortest text that reads back as the same value, always with a "." or an exponent so that
// it does not read as an integer.
template <class T>
std::string FloatText(T value) {
  // With no precision given, to_chars yields the shortest digits that restore a value of type T,
  // so the type passed in decides how many digits appear.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == 'e') {
      result += 'E';
      // Drops the plus sign of the exponent: 1e+20 becomes 1E20. A minus sign is kept.
      if (i + 1 < text.size() && text[i + 1] == '+') ++i;
    } else {
      result += text[i];
    }
  }
  // 100 comes out of to_chars as "100" and would be parsed as an integer; this turns it into
  // "100.0".
  if (result.find_first_of(".E") == std::string::npos) result += ".0";
  return result;
}

// Splits the ten-thousandths into whole and fraction: 12345 gives 1.2345c, 10000 gives 1.0c and
// -5000 gives -0.5c.
std::string CurrencyText(std::int64_t value) {
  // The sign is written separately, because the whole part of -5000 is zero and would lose it.
  std::string text = value < 0 ? "-" : "";
  // Negating in unsigned arithmetic also works for the smallest int64, whose positive counterpart
  // does not fit a signed value.
  const std::uint64_t magnitude =
      value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  text += std::to_string(magnitude / 10000);
  // Adding 10000 and cutting off the first digit keeps leading zeros: 50 becomes 10050, then
  // "0050", and after trimming "005". At least one decimal remains.
  std::string fraction = std::to_string(magnitude % 10000 + 10000).substr(1);
  while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
  text += '.';
  text += fraction;
  text += 'c';
  return text;
}

// Printable characters inside quotes, the others as #n. A wide string writes every character
// beyond 127 as #n, so that it reads back wide.
template <class Char>
std::string QuotedText(const std::basic_string<Char>& text, bool wide) {
  // The loop below would write nothing for an empty string, and the property would be left without
  // a value.
  if (text.empty()) return "''";
  std::string out;
  bool quoted = false;
  for (Char ch : text) {
    // Going through the unsigned type keeps a char above 127 from being sign-extended into a huge
    // code.
    const auto code = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(ch));
    const bool plain = code >= 32 && code != 127 && (!wide || code < 128);
    // A quote is written only where the text changes between plain and coded characters, so a, CR,
    // LF, b becomes 'a'#13#10'b'. No blanks come between the parts, which lets ReadString take
    // them as one string.
    if (plain != quoted) {
      out += '\'';
      quoted = plain;
    }
    if (plain) {
      // A quote inside the text is doubled; ReadString turns the pair back into one.
      if (ch == '\'') out += '\'';
      out += static_cast<char>(code);
    } else {
      out += '#';
      out += std::to_string(code);
    }
  }
  if (quoted) out += '\'';
  return out;
}

// Builds the text in out_. A writer serves for one Write call, since the result is moved out of
// it.
class TTextWriter {
 public:
  std::string Write(const TStreamObject& root) {
    WriteObject(root, 0);
    return std::move(out_);
  }

 private:
  void Indent(int level) { out_.append(static_cast<size_t>(level) * 2, ' '); }
  // Used inside values that span lines. WriteValue itself never ends with a line break;
  // WriteProperties adds it after the value.
  void NewLine(int level) {
    out_ += "\r\n";
    Indent(level);
  }

  // Appends the value at the current position. The level is that of the property the value belongs
  // to, and nested lines are indented relative to it.
  void WriteValue(const TStreamValue& v, int level) {
    switch (v.Type) {
      case TValueType::Int8:
      case TValueType::Int16:
      case TValueType::Int32:
      case TValueType::Int64:
        // The four widths look the same in text. The parser reads them all back as Int32 and
        // leaves the width to the binary writer.
        out_ += std::to_string(v.Int);
        break;
      case TValueType::Extended:
        out_ += FloatText(v.Float);
        break;
      case TValueType::Single:
        // Narrowing to float first gives the short form: 0.1 held as a single is written 0.1s, not
        // with the extra digits its long double value would show. The suffix tells the parser
        // which type to restore.
        out_ += FloatText(static_cast<float>(v.Float)) + "s";
        break;
      case TValueType::Date:
        out_ += FloatText(static_cast<double>(v.Float)) + "d";
        break;
      case TValueType::Currency:
        out_ += CurrencyText(v.Int);
        break;
      case TValueType::String:
      case TValueType::LString:
        out_ += QuotedText(v.Text, false);
        break;
      case TValueType::WString:
        out_ += QuotedText(v.Wide, true);
        break;
      case TValueType::Ident:
        out_ += v.Text;
        break;
      case TValueType::False:
        out_ += "False";
        break;
      case TValueType::True:
        out_ += "True";
        break;
      case TValueType::Nil:
        out_ += "nil";
        break;
      case TValueType::Null:
        break;
      case TValueType::Set:
        out_ += '[';
        for (size_t i = 0; i < v.Names.size(); ++i) {
          if (i > 0) out_ += ", ";
          out_ += v.Names[i];
        }
        out_ += ']';
        break;
      case TValueType::List:
        out_ += '(';
        // Each item stands on its own line and no comma separates them; the closing parenthesis
        // follows the last item directly. An empty list is "()".
        for (const TStreamValue& item : v.Items) {
          NewLine(level + 1);
          WriteValue(item, level + 1);
        }
        out_ += ')';
        break;
      case TValueType::Binary: {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out_ += '{';
        for (size_t i = 0; i < v.Text.size(); ++i) {
          // Starts a new line before bytes 0, 32, 64 and so on, so 33 bytes take two lines and
          // empty data gives "{}".
          if (i % kHexBytesPerLine == 0) NewLine(level + 1);
          const auto byte = static_cast<unsigned char>(v.Text[i]);
          out_ += kHex[byte >> 4];
          out_ += kHex[byte & 15];
        }
        out_ += '}';
        break;
      }
      case TValueType::Collection:
        out_ += '<';
        for (const TCollectionItem& item : v.Collection) {
          NewLine(level + 1);
          out_ += "item";
          // The index is written only when the item has one, so that absent and zero stay distinct
          // when read back.
          if (item.Index) out_ += " [" + std::to_string(*item.Index) + "]";
          out_ += "\r\n";
          WriteProperties(item.Properties, level + 2);
          // WriteProperties has already ended its last line, so only the indent is needed here,
          // not NewLine.
          Indent(level + 1);
          out_ += "end";
        }
        out_ += '>';
        break;
    }
  }

  // Writes whole lines: each property starts with its own indent and ends with CRLF, whatever the
  // shape of its value.
  void WriteProperties(const std::vector<TStreamProperty>& properties, int level) {
    for (const TStreamProperty& p : properties) {
      Indent(level);
      out_ += p.Name;
      out_ += " = ";
      WriteValue(p.Value, level);
      out_ += "\r\n";
    }
  }

  // Properties come before child objects, the order ParseObject insists on.
  void WriteObject(const TStreamObject& obj, int level) {
    Indent(level);
    // Only one keyword is written, and inherited is tested first, so it wins when both bits are
    // set.
    out_ += obj.Flags & ffInherited ? "inherited " : obj.Flags & ffInline ? "inline " : "object ";
    // Without a name the class stands alone, as in "object TPanel"; ParseObject recognises this by
    // the missing colon.
    if (!obj.Name.empty()) out_ += obj.Name + ": ";
    out_ += obj.ClassName;
    if (obj.Flags & ffChildPos) out_ += " [" + std::to_string(obj.ChildPos) + "]";
    out_ += "\r\n";
    WriteProperties(obj.Properties, level + 1);
    for (const TStreamObject& child : obj.Children) WriteObject(child, level + 1);
    Indent(level);
    out_ += "end\r\n";
  }

  std::string out_;
};

// ---- parsing

// A decimal number below the smallest normal extended value; result_out_of_range when it is not
// one (too large, or so small that it is zero).
std::errc DenormalExtended(std::string_view text, long double& value) {
  // Created once and kept for the life of the process. The explicit C locale makes the decimal
  // point a "." whatever locale the program has set.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  // strtold_l needs a terminating null, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  const long double parsed = strtold_l(copy.c_str(), &end, cLocale);
  // The whole text must be consumed and the result must be subnormal; otherwise value is left
  // untouched and the caller's range error stands.
  if (end != copy.c_str() + copy.size() || parsed == 0 || !std::isfinite(parsed) ||
      std::fpclassify(parsed) != FP_SUBNORMAL)
    return std::errc::result_out_of_range;
  value = parsed;
  return std::errc();
}

// Symbol is any single character that starts no other token, so an unexpected character is
// reported by the grammar, not by the tokenizer.
enum class TToken { End, Symbol, Ident, Number, String };

// Holds a view of the text, which must therefore outlive the parser. The state is the read
// position plus the one current token.
class TParser {
 public:
  explicit TParser(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a UTF-8 byte order mark
    // Loads the first token, which every parsing method relies on being present.
    Next();
  }

  TStreamObject ParseRoot() {
    TStreamObject root = ParseObject(0);
    // Anything but blanks after the closing "end" of the root is an error.
    if (token_ != TToken::End) Fail("end of text expected but " + Describe() + " found");
    return root;
  }

 private:
  // Reports the line where the current token started, not where reading has got to.
  [[noreturn]] void Fail(const std::string& what) const {
    throw EParserError("Line " + std::to_string(tokenLine_) + ": " + what);
  }
  std::string Describe() const {
    switch (token_) {
      case TToken::End:
        return "end of text";
      case TToken::String:
        return "a string";
      default:
        return "'" + tokenText_ + "'";
    }
  }
  // Called on entry to each object, value and collection item, before recursing further, so the
  // input cannot drive the recursion beyond kMaxNesting.
  void Nest(int depth) const {
    if (depth > kMaxNesting) Fail("nested deeper than " + std::to_string(kMaxNesting) + " levels");
  }

  // ---- tokens

  char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  static bool IdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }
  static bool HexDigit(char c) {
    return Digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  }
  static int HexValue(char c) { return Digit(c) ? c - '0' : (c >= 'a' ? c - 'a' : c - 'A') + 10; }

  void SkipBlanks() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      // Lines are counted by LF alone, so CRLF counts once.
      if (c == '\n') ++line_;
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
      ++pos_;
    }
  }

  // Replaces the current token and clears its text and wide text. Anything needed from the old
  // token must be copied or converted before this call.
  void Next() {
    SkipBlanks();
    tokenLine_ = line_;
    tokenText_.clear();
    stringWide_ = false;
    wideText_.clear();
    if (pos_ >= text_.size()) {
      token_ = TToken::End;
      return;
    }
    const char c = text_[pos_];
    if (IdentStart(c)) {
      const size_t start = pos_;
      // A dot belongs to the identifier only when another part follows, so "Font.Style" is one
      // token.
      while (IdentStart(At(pos_)) || Digit(At(pos_)) ||
             (At(pos_) == '.' && IdentStart(At(pos_ + 1))))
        ++pos_;
      token_ = TToken::Ident;
      tokenText_ = std::string(text_.substr(start, pos_ - start));
    } else if (c == '\'' || c == '#') {
      ReadString();
    } else if (Digit(c) || c == '$' ||
               ((c == '-' || c == '+') && (Digit(At(pos_ + 1)) || At(pos_ + 1) == '$'))) {
      // Takes everything that may belong to a number, including suffix letters and hex digits, and
      // leaves the checking to Number. A sign is accepted inside only right after an e or E, as in
      // 1.5e-3.
      const size_t start = pos_++;
      while (Digit(At(pos_)) || IdentStart(At(pos_)) || At(pos_) == '.' ||
             ((At(pos_) == '-' || At(pos_) == '+') && (At(pos_ - 1) == 'e' || At(pos_ - 1) == 'E')))
        ++pos_;
      token_ = TToken::Number;
      tokenText_ = std::string(text_.substr(start, pos_ - start));
    } else {
      token_ = TToken::Symbol;
      tokenText_ = std::string(1, c);
      ++pos_;
    }
  }

  // Quoted parts and #n characters without blanks between them, and such runs joined by "+".
  void ReadString() {
    token_ = TToken::String;
    // Characters are collected first and stored at the end, because a later code can still turn
    // the whole string wide.
    std::u32string chars;
    for (;;) {
      for (;;) {
        if (At(pos_) == '\'') {
          ++pos_;
          for (;;) {
            if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r')
              Fail("unterminated string");
            if (text_[pos_] == '\'') {
              // Two quotes in a row stand for one: the first is skipped and the second stored, so
              // 'it''s' yields it's. A single quote ends the part.
              if (At(pos_ + 1) != '\'') break;
              ++pos_;
            }
            chars.push_back(static_cast<unsigned char>(text_[pos_++]));
          }
          ++pos_;
        } else if (At(pos_) == '#') {
          ++pos_;
          std::uint32_t code = 0;
          if (!Digit(At(pos_))) Fail("character code expected after '#'");
          while (Digit(At(pos_))) {
            code = code * 10 + static_cast<std::uint32_t>(text_[pos_++] - '0');
            // Checking after every digit keeps the code from overflowing: at most 65535 * 10 + 9
            // is ever computed.
            if (code > 0xFFFF) Fail("character code beyond 65535");
          }
          // One code beyond 127 makes the entire string wide, including its quoted parts and the
          // runs joined by "+".
          if (code > 127) stringWide_ = true;
          chars.push_back(code);
        } else {
          break;
        }
      }
      // A "+" after blanks continues the string with the next run.
      const size_t save = pos_;
      // The line is saved with the position. If no "+" follows, the blanks are skipped again by
      // Next, and their line breaks would otherwise be counted twice.
      const int saveLine = line_;
      SkipBlanks();
      if (At(pos_) == '+') {
        ++pos_;
        SkipBlanks();
        // Continues the outer loop, which appends the next run to the same characters.
        if (At(pos_) == '\'' || At(pos_) == '#') continue;
        Fail("string expected after '+'");
      }
      pos_ = save;
      line_ = saveLine;
      break;
    }
    for (char32_t ch : chars) {
      if (stringWide_)
        wideText_.push_back(static_cast<char16_t>(ch));
      else
        tokenText_.push_back(static_cast<char>(ch));
    }
  }

  bool IsSymbol(char c) const { return token_ == TToken::Symbol && tokenText_[0] == c; }
  void Expect(char c) {
    if (!IsSymbol(c)) Fail(std::string("'") + c + "' expected but " + Describe() + " found");
    Next();
  }
  std::string Identifier(const char* what, bool dotted) {
    // The tokenizer accepts dotted names everywhere; here they are refused where the grammar wants
    // a single part.
    if (token_ != TToken::Ident || !IsIdentifier(tokenText_, dotted))
      Fail(std::string(what) + " expected but " + Describe() + " found");
    if (tokenText_.size() > kMaxShortString)
      Fail(std::string(what) + " longer than 255 characters");
    // Copied before Next, which clears tokenText_.
    std::string name = tokenText_;
    Next();
    return name;
  }
  // Keywords match in any letter case, so "END" closes an object too. Only ASCII letters are
  // folded, independent of the locale.
  bool IsKeyword(const char* word) const {
    return token_ == TToken::Ident && EqualsNoCase(tokenText_, word);
  }
  static bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
      if (x != y) return false;
    }
    return true;
  }

  // ---- numbers

  std::int64_t Integer(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
      negative = text[0] == '-';
      text.remove_prefix(1);
    }
    const bool hex = !text.empty() && text[0] == '$';
    if (hex) text.remove_prefix(1);
    std::uint64_t magnitude = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, hex ? 16 : 10);
    if (ec == std::errc::result_out_of_range) Fail("integer out of range: " + tokenText_);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
      Fail("invalid integer " + tokenText_);
    // The negative side reaches one further than the positive: 9223372036854775808 is valid only
    // with a minus sign.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (magnitude > limit) Fail("integer out of range: " + tokenText_);
    // Negates in unsigned arithmetic, so that a magnitude of 2^63 becomes the smallest int64
    // without signed overflow.
    return negative ? static_cast<std::int64_t>(~magnitude + 1)
                    : static_cast<std::int64_t>(magnitude);
  }

  template <class T>
  T Float(std::string_view text) {
    // from_chars rejects a leading plus sign, so both signs are handled here. Negating the result
    // at the end also preserves a negative zero.
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
      negative = text[0] == '-';
      text.remove_prefix(1);
    }
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if constexpr (std::is_same_v<T, long double>) {
      // The library refuses denormal extended values as out of range; the C library reads them.
      if (ec == std::errc::result_out_of_range && end == text.data() + text.size())
        ec = DenormalExtended(text, value);
    }
    // Requiring a digit first keeps out the words "inf" and "nan", which from_chars would accept,
    // as well as a second sign.
    if (text.empty() || !Digit(text[0]) || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
      Fail("invalid floating point number " + tokenText_);
    return negative ? -value : value;
  }

  // Currency: exact in ten-thousandths; a fifth decimal rounds half away from zero.
  std::int64_t Currency(std::string_view text) {
    if (text.find_first_of("eE") != std::string_view::npos) {
      const long double value = Float<long double>(text) * 10000;
      // The bound lies just below 2^63, about 9.22e18, so llroundl cannot overflow. Written as a
      // negated comparison, the test would also catch a NaN.
      if (!(std::fabs(value) < 9.2e18L)) Fail("currency value out of range: " + tokenText_);
      return std::llroundl(value);
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
      negative = text[0] == '-';
      text.remove_prefix(1);
    }
    const size_t dot = text.find('.');
    std::string digits(text.substr(0, dot));
    std::string fraction(dot == std::string_view::npos ? "" : text.substr(dot + 1));
    if (digits.empty()) Fail("invalid currency value " + tokenText_);
    // The fifth decimal is looked at before the fraction is cut or padded to four: 1.23456 leaves
    // "2345" and rounds up.
    const bool roundUp = fraction.size() > 4 && fraction[4] >= '5';
    fraction.resize(4, '0');
    // Joining the digits avoids floating point: "1" and "2345" are read as 12345, which rounding
    // makes 12346. The sign is applied last, so -0.00005 becomes -1 ten-thousandth.
    std::int64_t value = Integer(digits + fraction);
    if (value < 0 || fraction.find_first_not_of("0123456789") != std::string::npos)
      Fail("invalid currency value " + tokenText_);
    if (roundUp) {
      if (value == INT64_MAX) Fail("currency value out of range: " + tokenText_);
      ++value;
    }
    return negative ? -value : value;
  }

  // Picks the type from the suffix, then from a dot or exponent. Hex is excluded first, because in
  // $1D or $1C the last letter is a digit and not a suffix.
  TStreamValue Number() {
    TStreamValue v;
    std::string_view text = tokenText_;
    const char last = text.back();
    const bool hex = text.find('$') != std::string_view::npos;
    if (!hex && (last == 's' || last == 'S')) {
      v.Type = TValueType::Single;
      v.Float = Float<float>(text.substr(0, text.size() - 1));
    } else if (!hex && (last == 'd' || last == 'D')) {
      v.Type = TValueType::Date;
      v.Float = Float<double>(text.substr(0, text.size() - 1));
    } else if (!hex && (last == 'c' || last == 'C')) {
      v.Type = TValueType::Currency;
      v.Int = Currency(text.substr(0, text.size() - 1));
    } else if (!hex && text.find_first_of(".eE") != std::string_view::npos) {
      v.Type = TValueType::Extended;
      v.Float = Float<long double>(text);
    } else {
      v.Type = TValueType::Int32;  // the binary writer picks the width
      v.Int = Integer(text);
    }
    // Must come after the conversions: text is a view into tokenText_, which Next overwrites, and
    // their error messages quote that token too.
    Next();
    return v;
  }

  // ---- values

  TStreamValue StringValue() {
    TStreamValue v;
    if (stringWide_) {
      v.Type = TValueType::WString;
      v.Wide = wideText_;
    } else {
      v.Type = tokenText_.size() > kMaxShortString ? TValueType::LString : TValueType::String;
      v.Text = tokenText_;
    }
    Next();
    return v;
  }

  // Hex digits up to "}", blanks and line breaks between them allowed.
  TStreamValue BinaryValue() {
    TStreamValue v;
    v.Type = TValueType::Binary;
    // Holds the first digit of a byte, or -1 when none is pending. For "4A" it becomes 4, then 4
    // << 4 | 10 gives 74.
    int high = -1;
    for (;;) {
      // Reads the raw text right behind the "{" instead of tokens, which would split hex data into
      // numbers and identifiers. The caller must therefore not call Next after seeing the brace.
      SkipBlanks();
      if (pos_ >= text_.size()) Fail("'}' expected but end of text found");
      const char c = text_[pos_++];
      if (c == '}') break;
      if (!HexDigit(c)) Fail(std::string("invalid binary data: '") + c + "'");
      if (high < 0) {
        high = HexValue(c);
      } else {
        v.Text.push_back(static_cast<char>(high << 4 | HexValue(c)));
        high = -1;
      }
    }
    if (high >= 0) Fail("binary data with an odd number of hex digits");
    Next();
    return v;
  }

  // Reads the bracketed number used for both child positions and collection items, and limits it
  // to the 32-bit range.
  std::int64_t Index() {
    Expect('[');
    if (token_ != TToken::Number) Fail("integer expected but " + Describe() + " found");
    const std::int64_t index = Integer(tokenText_);
    if (index < INT32_MIN || index > INT32_MAX) Fail("index out of range: " + tokenText_);
    Next();
    Expect(']');
    return index;
  }

  TStreamValue Value(int depth) {
    Nest(depth);
    TStreamValue v;
    switch (token_) {
      case TToken::Number:
        return Number();
      case TToken::String:
        return StringValue();
      case TToken::Ident:
        if (IsKeyword("True"))
          v.Type = TValueType::True;
        else if (IsKeyword("False"))
          v.Type = TValueType::False;
        else if (IsKeyword("nil"))
          v.Type = TValueType::Nil;
        else {
          // Any other identifier, dotted or not, is kept as text; nothing here checks that it
          // names something.
          v.Type = TValueType::Ident;
          v.Text = Identifier("identifier", true);
          return v;
        }
        Next();
        return v;
      case TToken::End:
        Fail("value expected but end of text found");
      case TToken::Symbol:
        break;
    }
    if (IsSymbol('[')) {
      v.Type = TValueType::Set;
      Next();
      if (!IsSymbol(']')) {
        for (;;) {
          // Runs after the bracket and after each comma, so a trailing comma is an error while
          // "[]" is an empty set.
          v.Names.push_back(Identifier("set element", false));
          if (!IsSymbol(',')) break;
          Next();
        }
      }
      Expect(']');
    } else if (IsSymbol('(')) {
      v.Type = TValueType::List;
      Next();
      while (!IsSymbol(')')) v.Items.push_back(Value(depth + 1));
      Next();
    } else if (IsSymbol('{')) {
      return BinaryValue();
    } else if (IsSymbol('<')) {
      v.Type = TValueType::Collection;
      Next();
      while (!IsSymbol('>')) {
        // An item counts as one level and its property values as the next, which matches the depth
        // + 2 passed below.
        Nest(depth + 1);
        // Also ends the loop at the end of the text, where this test fails and raises the error.
        if (!IsKeyword("item")) Fail("'item' expected but " + Describe() + " found");
        Next();
        TCollectionItem item;
        if (IsSymbol('[')) item.Index = Index();
        while (!IsKeyword("end")) item.Properties.push_back(Property(depth + 2));
        Next();
        v.Collection.push_back(std::move(item));
      }
      Next();
    } else {
      Fail("value expected but " + Describe() + " found");
    }
    return v;
  }

  // Passes the depth on to the value unchanged; the caller has already added the level.
  TStreamProperty Property(int depth) {
    TStreamProperty p;
    p.Name = Identifier("property name", true);
    Expect('=');
    p.Value = Value(depth);
    return p;
  }

  // Tells a child object from a property. These three words therefore cannot begin a property name
  // of their own.
  bool AtObject() const {
    return IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline");
  }

  TStreamObject ParseObject(int depth) {
    Nest(depth);
    TStreamObject obj;
    if (IsKeyword("inherited"))
      obj.Flags |= ffInherited;
    else if (IsKeyword("inline"))
      obj.Flags |= ffInline;
    else if (!IsKeyword("object"))
      Fail("'object' expected but " + Describe() + " found");
    Next();
    // Whether this is the object's name or its class is known only once the next token is seen:
    // "Button1: TButton" has both, "TButton" only the class.
    std::string first = Identifier("object name", false);
    if (IsSymbol(':')) {
      Next();
      obj.Name = std::move(first);
      obj.ClassName = Identifier("class name", false);
    } else {
      obj.ClassName = std::move(first);
    }
    if (IsSymbol('[')) {
      obj.Flags |= ffChildPos;
      obj.ChildPos = Index();
    }
    while (!AtObject() && !IsKeyword("end")) obj.Properties.push_back(Property(depth + 1));
    while (AtObject()) obj.Children.push_back(ParseObject(depth + 1));
    // Reached after the children, so a property written behind a child object ends up here as an
    // error.
    if (!IsKeyword("end")) Fail("'end' expected but " + Describe() + " found");
    Next();
    return obj;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  // The current token. tokenText_ holds its text, or the decoded characters of a narrow string;
  // wideText_ is filled instead when stringWide_ is set.
  TToken token_ = TToken::End;
  int tokenLine_ = 1;
  std::string tokenText_;
  bool stringWide_ = false;
  std::u16string wideText_;
};

}  // namespace

// The parser is a temporary that lives until the tree is returned, so its view of the text stays
// valid throughout.
TStreamObject ParseText(std::string_view text) { return TParser(text).ParseRoot(); }

std::string WriteText(const TStreamObject& root) { return TTextWriter().Write(root); }

}  // namespace vcl::streams
