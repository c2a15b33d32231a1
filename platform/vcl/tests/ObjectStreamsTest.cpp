// Component streaming: the bytes each value type becomes, text -> binary -> text round trips,
// and binary streams that end early or lie about their lengths.

#include <gtest/gtest.h>

#include <string>

#include "vcl/ObjectStreams.h"

using namespace vcl;

namespace {

// Values are given as ints so that bytes such as 0x80 or 0xFF need no cast in the tables, and each
// is cut down to one char here. Appending one by one keeps zero bytes, which a string built from a
// plain literal would stop at.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// A form with every value type, nested components, a collection with and without order values,
// and a child that carries its position.
const std::string kEveryValueType =
    "object Form1: TForm1\r\n"
    "  Tiny = -128\r\n"
    "  Small = 300\r\n"
    "  Medium = -70000\r\n"
    "  Large = 9223372036854775807\r\n"
    "  Ratio = 0.1\r\n"
    "  Huge = 1.2345E300\r\n"
    "  Tiny2 = 2.0039696354342E-4938\r\n"
    "  TinySingle = 1E-45s\r\n"
    "  Whole = 100.0\r\n"
    "  Opacity = 0.75s\r\n"
    "  Price = -12.3456c\r\n"
    "  Round = 5.0c\r\n"
    "  Created = 36526.5d\r\n"
    "  Caption = 'It''s'#13#10'two lines'\r\n"
    "  Empty = ''\r\n"
    "  Hint = '" +
    std::string(300, 'x') +
    "'\r\n"
    "  Title = 'Gr'#252'n '#8364\r\n"
    "  Raw = 'caf\xC3\xA9'\r\n"
    "  Color = clWindowText\r\n"
    "  Menu = OtherForm.MainMenu\r\n"
    "  Visible = True\r\n"
    "  Enabled = False\r\n"
    "  Link = nil\r\n"
    "  Font.Style = [fsBold, fsItalic]\r\n"
    "  Anchors = []\r\n"
    "  Items.Strings = (\r\n"
    "    'one'\r\n"
    "    2\r\n"
    "    (\r\n"
    "      'nested'\r\n"
    "      ())\r\n"
    "    [a])\r\n"
    "  Nothing = ()\r\n"
    "  Columns = <\r\n"
    "    item\r\n"
    "      Caption = 'Name'\r\n"
    "      Width = 220\r\n"
    "    end\r\n"
    "    item [7]\r\n"
    "      Sub = <\r\n"
    "        item\r\n"
    "        end>\r\n"
    "    end>\r\n"
    "  NoItems = <>\r\n"
    "  Picture.Data = {\r\n"
    "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\r\n"
    "    FF7F}\r\n"
    "  NoData = {}\r\n"
    "  object Panel1: TPanel\r\n"
    "    Left = 8\r\n"
    "    object Button1: TButton [2]\r\n"
    "      OnClick = Button1Click\r\n"
    "    end\r\n"
    "    object TTimer\r\n"
    "    end\r\n"
    "  end\r\n"
    "  inline Frame1: TFrame1\r\n"
    "  end\r\n"
    "end\r\n";

// Derived forms: the inherited prefix on the root and on a child, beside a child that is new in
// this form.
const std::string kInherited =
    "inherited Form2: TForm2\r\n"
    "  Caption = 'Two'\r\n"
    "  inherited Button1: TButton\r\n"
    "    Left = 16\r\n"
    "  end\r\n"
    "  object Button2: TButton\r\n"
    "  end\r\n"
    "end\r\n";

TEST(ObjectStreams, TextToBinaryToTextIsIdentical) {
  for (const std::string& text : {kEveryValueType, kInherited}) {
    const std::string binary = ObjectTextToBinary(text);
    EXPECT_EQ(binary.substr(0, 4), "TPF0");
    // The result can equal the input only because both constants are spelled as the writer spells
    // them: CRLF line ends, two-space indents, 32 bytes to a hex line. Looser input also parses,
    // but the binary keeps no trace of its spelling: true becomes the single byte 9 and would come
    // back as True.
    EXPECT_EQ(ObjectBinaryToText(binary), text);
    const std::string resource = ObjectTextToResource(text);
    EXPECT_EQ(ObjectResourceToText(resource), text);
    // A bare stream is read as a form file too.
    EXPECT_EQ(ObjectResourceToText(binary), text);
    EXPECT_EQ(TestStreamFormat(binary), sofBinary);
    EXPECT_EQ(TestStreamFormat(resource), sofBinary);
    EXPECT_EQ(TestStreamFormat(text), sofText);
  }
  // Leading blanks and the case of the keyword do not matter to the detection, but the keyword
  // must be a whole word: "objects" merely begins like one and stays unknown.
  EXPECT_EQ(TestStreamFormat("  \r\nINHERITED X: TX"), sofText);
  EXPECT_EQ(TestStreamFormat("objects"), sofUnknown);
  EXPECT_EQ(TestStreamFormat(""), sofUnknown);
}

// Each value as the binary format holds it (after the property name).
TEST(ObjectStreams, ValuesTakeTheirBinaryForm) {
  // The text stands after "P = " in a one-property object; the bytes are the type byte and what
  // follows it.
  struct Case {
    std::string text;
    std::string bytes;
  };
  // The first byte is the value's type, and numbers are little-endian. An integer takes the
  // smallest signed width that holds it: -128 fits one byte (type 2), 128 needs two (3), -32769
  // four (4), 4294967296 eight (19). Currency is stored times 10000, so 1.5c is 15000 or 0x3A98,
  // and 0.00005c, half a unit, rounds up to 1. A string of 256 characters no longer fits a
  // one-byte length and moves from type 6 to type 12 with four length bytes. One character code
  // beyond a byte makes the whole string wide: #1234 is stored as D2 04.
  const Case cases[] = {
      {"0", Bytes({2, 0})},
      {"-128", Bytes({2, 0x80})},
      {"128", Bytes({3, 0x80, 0})},
      {"-32769", Bytes({4, 0xFF, 0x7F, 0xFF, 0xFF})},
      {"4294967296", Bytes({19, 0, 0, 0, 0, 1, 0, 0, 0})},
      {"$FF", Bytes({3, 0xFF, 0})},
      {"1.5", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F})},
      {"1.5s", Bytes({15, 0, 0, 0xC0, 0x3F})},
      {"1.5c", Bytes({16, 0x98, 0x3A, 0, 0, 0, 0, 0, 0})},
      {"0.00005c", Bytes({16, 1, 0, 0, 0, 0, 0, 0, 0})},
      {"1.5d", Bytes({17, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F})},
      {"'ab'", Bytes({6, 2, 'a', 'b'})},
      {"'a'"
       " +\r\n    'b'",
       Bytes({6, 2, 'a', 'b'})},
      {"'" + std::string(256, 'z') + "'", Bytes({12, 0, 1, 0, 0}) + std::string(256, 'z')},
      {"'x'#1234", Bytes({18, 2, 0, 0, 0, 'x', 0, 0xD2, 0x04})},
      {"clRed", Bytes({7, 5, 'c', 'l', 'R', 'e', 'd'})},
      {"False", Bytes({8})},
      {"true", Bytes({9})},
      {"nil", Bytes({13})},
      {"[a, bc]", Bytes({11, 1, 'a', 2, 'b', 'c', 0})},
      {"(1 'a')", Bytes({1, 2, 1, 6, 1, 'a', 0})},
      {"{0A0b}", Bytes({10, 2, 0, 0, 0, 0x0A, 0x0B})},
      {"<item a = 1 end item [3] end>", Bytes({14, 1, 1, 'a', 2, 1, 0, 2, 3, 1, 0, 0})},
  };
  // Names carry a length byte: the class TX, the object A, then the property P. In the tail the
  // first zero ends the property list and the second ends the list of children.
  const std::string head = "TPF0" + Bytes({2, 'T', 'X', 1, 'A', 1, 'P'});
  const std::string tail = Bytes({0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ObjectTextToBinary("object A: TX\n P = " + c.text + "\nend"), head + c.bytes + tail);
  }
}

TEST(ObjectStreams, ObjectFlagsAndTheResourceHeader) {
  // A prefix byte with the high half F appears only when there is something to flag: 1 for
  // inherited and 2 for a position give 0xF3. The position follows as an ordinary integer value,
  // type 2 and then the value 2, ahead of the class name.
  EXPECT_EQ(ObjectTextToBinary("inherited A: TX [2] end"),
            "TPF0" + Bytes({0xF3, 2, 2, 2, 'T', 'X', 1, 'A', 0, 0}));
  // Inline is flag 4. An object without a name keeps its class and writes a name of length zero,
  // so three zeros follow TX: the name, the properties and the children.
  EXPECT_EQ(ObjectTextToBinary("inline TX end"), "TPF0" + Bytes({0xF4, 2, 'T', 'X', 0, 0, 0}));
  // RCDATA named after the class in upper case, memory flags 0x1030, the data's size.
  EXPECT_EQ(ObjectTextToResource("object A: TMain end"),
            Bytes({0xFF, 10, 0, 'T', 'M', 'A', 'I', 'N', 0, 0x30, 0x10, 14, 0, 0, 0}) + "TPF0" +
                Bytes({5, 'T', 'M', 'a', 'i', 'n', 1, 'A', 0, 0}));
}

TEST(ObjectStreams, EveryCutOfABinaryFormIsAReadError) {
  for (const std::string& binary :
       {ObjectTextToBinary(kEveryValueType), ObjectTextToResource(kEveryValueType)}) {
    // Starts with the empty stream and stops one byte short of the full one, so even losing the
    // last closing zero must be noticed. The cuts of the resource also fall inside its header. The
    // size is printed to show which cut got through.
    for (size_t size = 0; size < binary.size(); ++size) {
      EXPECT_THROW(ObjectResourceToText(binary.substr(0, size)), EReadError) << size;
    }
  }
}

TEST(ObjectStreams, StreamsThatLieGiveAClearError) {
  struct Case {
    std::string bytes;  // after the class and object name
    std::string message;
  };
  // These are 9 bytes, and the offsets in the messages count from the start of the stream. The
  // property name takes 9 and 10, the value type sits at 11, a length at 12 to 15 and the data
  // from 16 on.
  const std::string head = "TPF0" + Bytes({2, 'T', 'X', 1, 'A'});
  // The lengths are refused before data is taken on their word. The wide string claims 0x40000000
  // characters of two bytes, 2147483648 bytes, which no longer fits a signed 32-bit number. The
  // extended value has all exponent bits set and so is not a finite number. EnD is refused in any
  // case of letters because the text form would read it as the end of the object. Each of the 500
  // bytes of 1 opens a list inside the last one, so the depth limit has to act before the data
  // runs out.
  const Case cases[] = {
      {Bytes({1, 'P', 12, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'}),
       "offset 16: a long string needs 2147483647 bytes, 3 left"},
      {Bytes({1, 'P', 10, 0xFE, 0xFF, 0xFF, 0xFF}),
       "offset 12: binary data has the negative length -2"},
      {Bytes({1, 'P', 18, 0, 0, 0, 0x40, 'a', 0}), "a wide string needs 2147483648 bytes, 2 left"},
      {Bytes({1, 'P', 32}), "offset 11: invalid value type 32"},
      {Bytes({1, 'P', 5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F, 0, 0}),
       "an invalid extended value"},
      {Bytes({1, 'P', 7, 3, 'a', ' ', 'b', 0, 0}), "an identifier 'a b' is no identifier"},
      {Bytes({3, 'E', 'n', 'D', 2, 1, 0, 0}), "a property cannot be named EnD"},
      {Bytes({1, 'P', 14, 6, 1, 'a', 0, 0}), "a collection item must be a list"},
      {Bytes({1, 'P'}) + std::string(500, '\x01'), "nested deeper than 100 levels"},
  };
  for (const Case& c : cases) {
    try {
      ObjectBinaryToText(head + c.bytes);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EReadError& e) {
      // A search rather than a comparison, since some entries leave out the offset at the front of
      // the message.
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
    }
  }
  // The inner handler checks the exact message and then throws again; without that, the outer
  // check would see no exception and fail.
  EXPECT_THROW(
      {
        try {
          ObjectBinaryToText("TPF1");
        } catch (const EReadError& e) {
          EXPECT_EQ(e.Message(), "Invalid stream format: the signature TPF0 is missing");
          throw;
        }
      },
      EReadError);
  // With the class TX the size begins at index 8: three bytes of type, three for the name and its
  // zero, two of flags. A class name of another length would move it. The real data is 11 bytes
  // long: 4 + 3 + 2 + 2.
  std::string resource = ObjectTextToResource("object A: TX end");
  resource[8] = 100;  // the size
  try {
    ObjectResourceToText(resource);
    ADD_FAILURE() << "a resource claiming too much was read";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Invalid form resource: it claims 100 bytes of data, the file holds 11");
  }
}

TEST(ObjectStreams, TextThatIsNoObjectNamesTheLine) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"", "Line 1: 'object' expected but end of text found"},
      {"object A: TX\r\n  Left 5\r\nend", "Line 2: '=' expected but '5' found"},
      {"object A: TX\n  object B: TY\n  end\n  Top = 1\nend",
       "Line 4: 'end' expected but 'Top' found"},
      {"object A: TX\n  C = 'open\nend", "Line 2: unterminated string"},
      {"object A: TX\n  D = {0A1}\nend", "Line 2: binary data with an odd number of hex digits"},
      {"object A: TX\n  D = {0G}\nend", "Line 2: invalid binary data: 'G'"},
      {"object A: TX\n  N = 99999999999999999999\nend", "Line 2: integer out of range"},
      {"object A: TX\n  F = 1.5x\nend", "Line 2: invalid floating point number 1.5x"},
      {"object A: TX\n  F = 1E5000\nend", "Line 2: invalid floating point number 1E5000"},
      {"object A: TX\n  W = #70000\nend", "Line 2: character code beyond 65535"},
      {"object A: TX\n  L = <\n item\n X = 1\n>\nend", "Line 5: property name expected"},
      {"object A: TX\nend\nend", "Line 3: end of text expected but 'end' found"},
      {"object A: TX\n  P = " + std::string(300, '(') + "\nend", "nested deeper than 100 levels"},
  };
  for (const Case& c : cases) {
    try {
      ObjectTextToBinary(c.text);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EParserError& e) {
      // Only part of the message is compared; the entry for nested lists gives no line.
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
