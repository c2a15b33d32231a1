// The binary stream: little-endian numbers, short strings with a length byte, values tagged with
// their type byte, lists ended by a zero byte.

#include <cmath>
#include <cstring>
#include <limits>

#include "StreamTree.h"
#include "vcl/ObjectStreams.h"

namespace vcl::streams {

// Extended values are copied byte for byte into and out of a long double, so a platform with
// another layout must fail to compile.
static_assert(std::numeric_limits<long double>::digits == 64,
              "extended values need the 80-bit long double");

namespace {

constexpr std::string_view kSignature = "TPF0";

bool SameWord(std::string_view text, std::string_view word);

// Reads by recursive descent with a single cursor, pos_, that moves forward only. Lengths are
// checked before bytes are taken, and errors carry the offset where the faulty item starts. The
// view is not a copy, so the caller's bytes must outlive the reader.
class TBinaryReader {
 public:
  explicit TBinaryReader(std::string_view bytes) : bytes_(bytes) {}

  TStreamObject ReadRoot() {
    // On input shorter than four bytes substr returns what there is, so an empty stream also ends
    // in this error.
    if (bytes_.substr(0, 4) != kSignature)
      throw EReadError("Invalid stream format: the signature TPF0 is missing");
    pos_ = 4;
    return ReadObject(0);
  }

 private:
  [[noreturn]] void Fail(const std::string& what, size_t at) const {
    throw EReadError("Invalid form stream at offset " + std::to_string(at) + ": " + what);
  }
  void Need(size_t count, const char* what) const {
    // Compares with what is left instead of adding to pos_, so a huge count cannot overflow; pos_
    // never exceeds the size.
    if (bytes_.size() - pos_ < count)
      Fail(std::string(what) + " needs " + std::to_string(count) + " bytes, " +
               std::to_string(bytes_.size() - pos_) + " left",
           pos_);
  }
  // Bounds the recursion, so deeply nested input ends in a read error instead of exhausting the
  // stack.
  void Nest(int depth) const {
    if (depth > kMaxNesting)
      Fail("nested deeper than " + std::to_string(kMaxNesting) + " levels", pos_);
  }

  std::uint8_t Byte(const char* what) {
    Need(1, what);
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }
  std::uint8_t Peek(const char* what) const {
    Need(1, what);
    return static_cast<std::uint8_t>(bytes_[pos_]);
  }
  std::uint64_t Unsigned(int size, const char* what) {
    Need(size, what);
    std::uint64_t value = 0;
    // Starts at the last byte, the most significant one: 34 12 gives 0x12 first, then 0x1200 |
    // 0x34 = 0x1234.
    for (int i = size - 1; i >= 0; --i)
      value = value << 8 | static_cast<std::uint8_t>(bytes_[pos_ + i]);
    pos_ += size;
    return value;
  }
  std::int64_t Signed(int size, const char* what) {
    std::uint64_t value = Unsigned(size, what);
    // Fills the upper bits when the sign bit is set: the single byte 0xFE becomes -2. Eight bytes
    // need no filling, and a shift by 64 would be undefined.
    if (size < 8 && (value >> (size * 8 - 1)) != 0) value |= ~std::uint64_t{0} << (size * 8);
    return static_cast<std::int64_t>(value);
  }
  std::string Bytes(size_t count, const char* what) {
    Need(count, what);
    std::string text(bytes_.substr(pos_, count));
    pos_ += count;
    return text;
  }
  std::string ShortString(const char* what) { return Bytes(Byte(what), what); }
  // A length before long strings and binary data: a signed 32-bit count.
  size_t Length(const char* what) {
    const size_t at = pos_;
    std::int64_t count = Signed(4, what);
    if (count < 0)
      Fail(std::string(what) + " has the negative length " + std::to_string(count), at);
    return static_cast<size_t>(count);
  }
  // The empty name is accepted only where the format gives it a meaning: an object without a name,
  // or the end of a set.
  std::string Identifier(const char* what, bool dotted, bool mayBeEmpty) {
    const size_t at = pos_;
    std::string name = ShortString(what);
    if (!(mayBeEmpty && name.empty()) && !IsIdentifier(name, dotted))
      Fail(std::string(what) + " '" + name + "' is no identifier", at);
    return name;
  }
  // Takes the byte only if it is the closing zero; otherwise it stays for the next read. This
  // works because a value type, the length of a nonempty name and an object prefix are all
  // nonzero.
  bool EndOfList(const char* what) {
    if (Peek(what) != 0) return false;
    ++pos_;
    return true;
  }

  // Ten bytes: the 64-bit mantissa with its explicit integer bit, then sign and exponent. 1.0 is
  // mantissa 0x8000000000000000 with exponent 0x3FFF. Zero and true denormals have exponent 0 and
  // no integer bit, so they pass the check.
  long double Extended() {
    const size_t at = pos_;
    const std::uint64_t mantissa = Unsigned(8, "an extended value");
    const auto signExponent = static_cast<std::uint16_t>(Unsigned(2, "an extended value"));
    const unsigned exponent = signExponent & 0x7FFF;
    const bool integerBit = (mantissa >> 63) != 0;
    // Infinities, NaNs and the encodings the processor refuses (unnormals, pseudo-denormals) have
    // no text form.
    if (exponent == 0x7FFF || (exponent != 0 && !integerBit) || (exponent == 0 && integerBit))
      Fail("an invalid extended value", at);
    long double value = 0;
    // A long double usually takes more than ten bytes in memory; zeroing the array gives the
    // padding a defined value.
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &mantissa, 8);
    std::memcpy(raw + 8, &signExponent, 2);
    std::memcpy(&value, raw, sizeof value);
    return value;
  }
  template <class T>
  long double Finite(const char* what) {
    const size_t at = pos_;
    Need(sizeof(T), what);
    T value;
    // Copied instead of cast, because the offset need not be aligned for T.
    std::memcpy(&value, bytes_.data() + pos_, sizeof value);
    pos_ += sizeof value;
    if (!std::isfinite(value)) Fail(std::string("an invalid ") + what, at);
    return value;
  }

  TStreamValue ReadValue(int depth) {
    Nest(depth);
    const size_t at = pos_;
    const std::uint8_t type = Byte("a value type");
    // Zero ends lists and cannot start a value. The upper bound keeps the cast below within the
    // known types.
    if (type == 0 || type > kLastValueType) Fail("invalid value type " + std::to_string(type), at);
    TStreamValue v;
    v.Type = static_cast<TValueType>(type);
    switch (v.Type) {
      case TValueType::List:
        while (!EndOfList("a list")) v.Items.push_back(ReadValue(depth + 1));
        break;
      case TValueType::Int8:
        v.Int = Signed(1, "an integer");
        break;
      case TValueType::Int16:
        v.Int = Signed(2, "an integer");
        break;
      case TValueType::Int32:
        v.Int = Signed(4, "an integer");
        break;
      case TValueType::Int64:
        v.Int = Signed(8, "an integer");
        break;
      case TValueType::Currency:
        v.Int = Signed(8, "a currency value");
        break;
      case TValueType::Extended:
        v.Float = Extended();
        break;
      case TValueType::Single:
        v.Float = Finite<float>("single value");
        break;
      case TValueType::Date:
        v.Float = Finite<double>("date value");
        break;
      case TValueType::String:
        v.Text = ShortString("a string");
        break;
      case TValueType::LString:
        v.Text = Bytes(Length("a long string"), "a long string");
        break;
      case TValueType::Binary:
        v.Text = Bytes(Length("binary data"), "binary data");
        break;
      case TValueType::WString: {
        const size_t count = Length("a wide string");
        // The count is in 16-bit units, so three characters take six bytes. It is at most
        // 2147483647, so doubling it fits even a 32-bit size_t. Checking the whole length first
        // avoids growing the string for data that is not there.
        Need(count * 2, "a wide string");
        for (size_t i = 0; i < count; ++i)
          v.Wide.push_back(static_cast<char16_t>(Unsigned(2, "a wide string")));
        break;
      }
      case TValueType::Ident:
        v.Text = Identifier("an identifier", true, false);
        break;
      case TValueType::Set:
        // A set has no count; an empty name, which is a lone zero length byte, closes it.
        for (;;) {
          std::string name = Identifier("a set element", false, true);
          if (name.empty()) break;
          v.Names.push_back(std::move(name));
        }
        break;
      case TValueType::Collection:
        while (!EndOfList("a collection")) {
          Nest(depth + 1);
          TCollectionItem item;
          // An item is an optional index followed by a property list. Only the type byte is peeked
          // at, since ReadValue needs to read it again: Int8, 5, List, properties gives Index 5,
          // while a leading List byte leaves the index unset.
          const std::uint8_t next = Peek("a collection item");
          if (next == static_cast<std::uint8_t>(TValueType::Int8) ||
              next == static_cast<std::uint8_t>(TValueType::Int16) ||
              next == static_cast<std::uint8_t>(TValueType::Int32))
            item.Index = ReadValue(depth + 1).Int;
          const size_t listAt = pos_;
          // The list mark is consumed here and not by ReadValue, because named properties follow
          // it instead of plain values.
          if (Byte("a collection item") != static_cast<std::uint8_t>(TValueType::List))
            Fail("a collection item must be a list", listAt);
          item.Properties = ReadProperties(depth + 2);
          v.Collection.push_back(std::move(item));
        }
        break;
      // These types carry no data; the type byte says it all.
      case TValueType::Null:
      case TValueType::False:
      case TValueType::True:
      case TValueType::Nil:
        break;
    }
    return v;
  }

  // Reads name and value pairs until a zero stands where the next name's length would be. Stream
  // order is kept, and a repeated name becomes a further entry.
  std::vector<TStreamProperty> ReadProperties(int depth) {
    std::vector<TStreamProperty> properties;
    while (!EndOfList("a property list")) {
      TStreamProperty p;
      const size_t at = pos_;
      p.Name = Identifier("a property name", true, false);
      // The text form reads these words as the start or end of an object.
      for (const char* word : {"object", "inherited", "inline", "end"})
        if (SameWord(p.Name, word)) Fail("a property cannot be named " + p.Name, at);
      p.Value = ReadValue(depth);
      properties.push_back(std::move(p));
    }
    return properties;
  }

  TStreamObject ReadObject(int depth) {
    Nest(depth);
    TStreamObject obj;
    const size_t at = pos_;
    const std::uint8_t prefix = Peek("an object");
    // The prefix is optional. A first byte with 0xF in its upper half holds the flags in its lower
    // half; with any other, such as 0x06, the byte is already the length of the class name and
    // must stay unread.
    if ((prefix & 0xF0) == 0xF0) {
      ++pos_;
      obj.Flags = prefix & 0x0F;
      if (obj.Flags & ~(ffInherited | ffChildPos | ffInline)) Fail("invalid object flags", at);
      if (obj.Flags & ffChildPos) {
        // The position directly follows the prefix and is an ordinary tagged value, so its type
        // has to be checked after reading.
        const size_t posAt = pos_;
        TStreamValue index = ReadValue(depth + 1);
        if (index.Type != TValueType::Int8 && index.Type != TValueType::Int16 &&
            index.Type != TValueType::Int32)
          Fail("the child position must be an integer", posAt);
        obj.ChildPos = index.Int;
      }
    }
    obj.ClassName = Identifier("a class name", false, false);
    obj.Name = Identifier("an object name", false, true);
    // Properties and children are two lists, each with its own closing zero; an object with
    // neither ends in two zero bytes.
    obj.Properties = ReadProperties(depth + 1);
    while (!EndOfList("the child objects")) obj.Children.push_back(ReadObject(depth + 1));
    return obj;
  }

  std::string_view bytes_;
  size_t pos_ = 0;
};

// Walks the tree in the order the reader expects and appends to out_. It does not check names or
// nesting as the reader does, so the tree has to be valid already.
class TBinaryWriter {
 public:
  std::string Write(const TStreamObject& root) {
    out_ = kSignature;
    WriteObject(root);
    // A member is not moved on return by itself; without std::move the whole buffer would be
    // copied.
    return std::move(out_);
  }

 private:
  void Byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
  void Type(TValueType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Unsigned(std::uint64_t value, int size) {
    // Lowest byte first, whatever the byte order of the machine.
    for (int i = 0; i < size; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void ShortString(std::string_view text) {
    Byte(static_cast<std::uint8_t>(text.size()));
    out_ += text;
  }
  template <class T>
  void Raw(T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof raw);
    out_.append(raw, sizeof raw);
  }
  // The smallest integer type that holds the value.
  void Integer(std::int64_t value) {
    // The conversion keeps the two's complement bits, so the low bytes are enough for negative
    // numbers: -2 is the one byte FE. 200 is too big for Int8 and becomes Int16 with C8 00.
    const auto u = static_cast<std::uint64_t>(value);
    if (value >= INT8_MIN && value <= INT8_MAX)
      Type(TValueType::Int8), Unsigned(u, 1);
    else if (value >= INT16_MIN && value <= INT16_MAX)
      Type(TValueType::Int16), Unsigned(u, 2);
    else if (value >= INT32_MIN && value <= INT32_MAX)
      Type(TValueType::Int32), Unsigned(u, 4);
    else
      Type(TValueType::Int64), Unsigned(u, 8);
  }

  void WriteValue(const TStreamValue& v) {
    // Integers leave before the type byte is written, because Integer picks the type from the
    // value: an Int32 node holding 5 goes out as Int8.
    switch (v.Type) {
      case TValueType::Int8:
      case TValueType::Int16:
      case TValueType::Int32:
      case TValueType::Int64:
        Integer(v.Int);
        return;
      default:
        break;
    }
    Type(v.Type);
    switch (v.Type) {
      case TValueType::List:
        for (const TStreamValue& item : v.Items) WriteValue(item);
        Byte(0);
        break;
      case TValueType::Currency:
        Unsigned(static_cast<std::uint64_t>(v.Int), 8);
        break;
      case TValueType::Extended: {
        // The 80-bit value; the long double's padding bytes stay out.
        char raw[sizeof(long double)];
        std::memcpy(raw, &v.Float, sizeof raw);
        out_.append(raw, 10);
        break;
      }
      case TValueType::Single:
        Raw(static_cast<float>(v.Float));
        break;
      case TValueType::Date:
        Raw(static_cast<double>(v.Float));
        break;
      case TValueType::String:
      case TValueType::Ident:
        ShortString(v.Text);
        break;
      case TValueType::LString:
      case TValueType::Binary:
        Unsigned(v.Text.size(), 4);
        out_ += v.Text;
        break;
      case TValueType::WString:
        // Counts 16-bit units, not bytes, to match the reader.
        Unsigned(v.Wide.size(), 4);
        for (char16_t c : v.Wide) Unsigned(c, 2);
        break;
      case TValueType::Set:
        for (const std::string& name : v.Names) ShortString(name);
        Byte(0);
        break;
      case TValueType::Collection:
        for (const TCollectionItem& item : v.Collection) {
          // Items without an index start directly with the list mark, which is how the reader
          // tells the two apart.
          if (item.Index) Integer(*item.Index);
          Type(TValueType::List);
          WriteProperties(item.Properties);
        }
        // Closes the collection; the last item's property list has already written its own zero.
        Byte(0);
        break;
      default:
        break;
    }
  }

  void WriteProperties(const std::vector<TStreamProperty>& properties) {
    for (const TStreamProperty& p : properties) {
      ShortString(p.Name);
      WriteValue(p.Value);
    }
    Byte(0);
  }

  void WriteObject(const TStreamObject& obj) {
    // Without flags there is no prefix at all, and the class name comes first.
    if (obj.Flags != 0) {
      Byte(0xF0 | obj.Flags);
      if (obj.Flags & ffChildPos) Integer(obj.ChildPos);
    }
    ShortString(obj.ClassName);
    ShortString(obj.Name);
    WriteProperties(obj.Properties);
    for (const TStreamObject& child : obj.Children) WriteObject(child);
    Byte(0);
  }

  std::string out_;
};

bool SameWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  // Setting bit 0x20 turns 'E' (0x45) into 'e' (0x65), so word must be given in lower case.
  for (size_t i = 0; i < text.size(); ++i)
    if ((text[i] | 0x20) != word[i]) return false;
  return true;
}

bool IsIdentifierStart(char c) {
  // Spelled out for ASCII, so the answer does not depend on the locale.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

bool IsIdentifier(std::string_view text, bool dotted) {
  // True at the start and after each dot, where a digit or another dot is refused. "Font.Size" and
  // "A1" pass; "1A", ".A" and "A..B" fail in the loop, and "A." and the empty text fail at the end
  // because a part is still expected.
  bool partStart = true;
  for (char c : text) {
    if (dotted && c == '.' && !partStart) {
      partStart = true;
      continue;
    }
    if (!(IsIdentifierStart(c) || (!partStart && c >= '0' && c <= '9'))) return false;
    partStart = false;
  }
  return !partStart;
}

TStreamObject ReadBinary(std::string_view bytes) { return TBinaryReader(bytes).ReadRoot(); }

std::string WriteBinary(const TStreamObject& root) { return TBinaryWriter().Write(root); }

}  // namespace vcl::streams
