#pragma once
// A streamed component tree in memory: what the binary reader and the text parser build, and what
// the binary and text writers write. Both directions of a conversion pass through it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl::streams {

// The value types of the binary format, by their byte.
enum class TValueType : std::uint8_t {
  Null = 0,
  List,
  Int8,
  Int16,
  Int32,
  Extended,
  String,
  Ident,
  False,
  True,
  Binary,
  Set,
  LString,
  Nil,
  Collection,
  Single,
  Currency,
  Date,
  WString,
  Int64,
};
constexpr std::uint8_t kLastValueType = static_cast<std::uint8_t>(TValueType::Int64);

struct TStreamProperty;
struct TStreamValue;

struct TCollectionItem {
  std::optional<std::int64_t> Index;  // the item's order value, when it has one
  std::vector<TStreamProperty> Properties;
};

struct TStreamValue {
  TValueType Type = TValueType::Null;
  std::int64_t Int = 0;                     // integers; currency in ten-thousandths
  long double Float = 0;                    // extended, single, date
  std::string Text;                         // string, long string, identifier, binary data
  std::u16string Wide;                      // wide string
  std::vector<std::string> Names;           // set
  std::vector<TStreamValue> Items;          // list
  std::vector<TCollectionItem> Collection;  // collection
};

struct TStreamProperty {
  std::string Name;  // dotted path: "Font.Style"
  TStreamValue Value;
};

enum TFilerFlag : std::uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

struct TStreamObject {
  std::uint8_t Flags = 0;
  std::int64_t ChildPos = 0;  // with ffChildPos
  std::string ClassName;
  std::string Name;
  std::vector<TStreamProperty> Properties;
  std::vector<TStreamObject> Children;
};

// Deeper nesting of objects, lists and collections is refused (the readers recurse).
constexpr int kMaxNesting = 100;

// Letters, digits and "_", not starting with a digit; with dots between such parts when dotted.
bool IsIdentifier(std::string_view text, bool dotted);

// Binary stream with signature <-> tree. ReadBinary raises EReadError.
TStreamObject ReadBinary(std::string_view bytes);
std::string WriteBinary(const TStreamObject& root);

// Text <-> tree. ParseText raises EParserError.
TStreamObject ParseText(std::string_view text);
std::string WriteText(const TStreamObject& root);

}  // namespace vcl::streams
