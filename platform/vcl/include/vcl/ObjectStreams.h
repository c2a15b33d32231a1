#pragma once
// Component streaming: the binary form of a streamed component tree (the bytes a form file holds)
// and its text form, converted both ways.
//
// The binary stream starts with the signature "TPF0" and holds one object: an optional flag byte
// (0xF0 | inherited 1, child position 2, inline 4; a child position follows as an integer value),
// the class name and the object name as short strings, the properties (name, typed value) up to a
// zero byte, the child objects up to a zero byte. A form file on disk wraps the stream in a 16-bit
// resource header: 0xFF and the type 10 (RCDATA), the upper-case class name, the memory flags
// 0x1030 and the size of the data.
//
// The text form:
//
//   inherited Form2: TForm2
//     Caption = 'It''s'#13#10'two lines'
//     Font.Style = [fsBold, fsItalic]
//     Items.Strings = (
//       'one'
//       'two')
//     Columns = <
//       item
//         Width = 50
//       end>
//     Picture.Data = {
//       0A0B0C}
//     Ratio = 1.5
//     object Button1: TButton [2]
//       OnClick = Button1Click
//     end
//   end
//
// Integers are stored in the smallest of 8, 16, 32 and 64 bits; floats carry a suffix for their
// binary type (none for extended, "s" single, "c" currency, "d" date); strings become short, long
// or wide strings by their length and by characters written as #n beyond 127.

#include <string>
#include <string_view>

#include "rtl/Exception.h"

namespace vcl {

// A binary stream that ends early, lies about a length or holds what the format does not know.
// The message names the offset.
class EReadError : public rtl::Exception {
  RTL_DECLARE_CLASS(EReadError)
 public:
  using Exception::Exception;
};

// Text that is no object description. The message names the line.
class EParserError : public rtl::Exception {
  RTL_DECLARE_CLASS(EParserError)
 public:
  using Exception::Exception;
};

enum TStreamOriginalFormat { sofUnknown, sofBinary, sofText };

// sofBinary for a bare stream and for a form resource, sofText for an object description (after
// blanks), sofUnknown otherwise. Looks at the start only.
TStreamOriginalFormat TestStreamFormat(std::string_view bytes);

// A bare binary stream ("TPF0...") to its text (CR LF line breaks). Raises EReadError.
std::string ObjectBinaryToText(std::string_view binary);
// Text to a bare binary stream. Raises EParserError.
std::string ObjectTextToBinary(std::string_view text);
// A form file's binary content (a form resource, or a bare stream) to its text. Raises EReadError.
std::string ObjectResourceToText(std::string_view resource);
// Text to a form resource as form files hold it. Raises EParserError.
std::string ObjectTextToResource(std::string_view text);

}  // namespace vcl
