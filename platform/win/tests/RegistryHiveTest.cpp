// The hive text format on its own: what the parser accepts, what it refuses and where.

#include "win/RegistryHive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "win/Registry.h"

namespace win {
namespace {

using ::testing::ElementsAre;

// Checks the hive text format without touching any file: text goes through this helper, always as
// the HKEY_CURRENT_USER hive and under the file name test.reg. One group of tests looks up keys
// and values in the parsed hive, another feeds it one broken text at a time and compares the file
// name and line carried by EHiveFormatError. A last test covers the case folding of names
// directly.
RegistryHive Parse(const std::string& text) {
  return RegistryHive::Parse(text, "HKEY_CURRENT_USER", "test.reg");
}

TEST(RegistryHiveTest, SerializedHivesParseBackToTheSameContent) {
  RegistryHive hive("HKEY_CURRENT_USER");
  // Brackets, quotes and a semicolon all mean something in the format, so a section line must not
  // end at the first "]" nor be cut at ";".
  RegKey& key = hive.CreateKey("Software\\Odd [name]]\\\"Quoted\" ;x\\Ünïcödé");
  key.SetValue("", REG_SZ, "default");
  key.SetValue("with \"quotes\" and \\", REG_SZ, "\\\"\\");
  // The length is passed explicitly because a plain literal would end at the NUL.
  key.SetValue("nul inside", REG_SZ, std::string("a\0b", 3));
  key.SetValue("nul at end", REG_SZ, std::string("ab\0", 3));
  key.SetValue("lines", REG_SZ, "a\r\nb\rc\n");
  key.SetValue("expand", REG_EXPAND_SZ, "%PATH%");
  key.SetValue("tab\tname", REG_DWORD, std::string("\x01\x02\x03\x04", 4));
  key.SetValue("long", REG_BINARY, std::string(1000, '\xAB'));
  key.SetValue("qword", 0xb, std::string(8, '\x7F'));
  // One byte under a type that normally has four. The form dword:7 parses to four bytes, so the
  // hive must be written in a way that keeps this value at one.
  key.SetValue("short dword", REG_DWORD, "\x01");
  hive.CreateKey("Software\\Empty");

  const RegistryHive copy = Parse(hive.Serialize());
  EXPECT_EQ(copy.Serialize(), hive.Serialize());
  const RegKey* parsed = copy.FindKey("software\\ODD [NAME]]\\\"quoted\" ;X\\üNÏCÖDÉ");
  ASSERT_NE(parsed, nullptr);
  // Stops the test on a mismatch, since the loop below indexes both lists by the same position.
  // Comparing by position also makes the order of values part of the check.
  ASSERT_EQ(parsed->Values().size(), key.Values().size());
  for (std::size_t i = 0; i < key.Values().size(); ++i) {
    EXPECT_EQ(parsed->Values()[i].name, key.Values()[i].name);
    EXPECT_EQ(parsed->Values()[i].type, key.Values()[i].type) << key.Values()[i].name;
    EXPECT_EQ(parsed->Values()[i].data, key.Values()[i].data) << key.Values()[i].name;
  }
  EXPECT_NE(copy.FindKey("Software\\Empty"), nullptr);
}

TEST(RegistryHiveTest, ReadsWhatRegistryEditorsWrite) {
  const RegistryHive hive = Parse(
      "\xEF\xBB\xBFREGEDIT4\n"
      "; exported by hand\n"
      "[HKEY_CURRENT_USER\\Software\\A]\n"
      "\"Number\"=dword:0000ABCD\n"
      "\"Short\"=dword:7\n"
      "\"Bytes\"=hex:01, 02,\\\n"
      "  03\n"
      "@=\"first\"\n"
      "[hkey_current_user\\software\\a\\B]\n"
      "[HKEY_CURRENT_USER\\Software\\A]\n"
      "@=\"second\"\n"
      "\"Text\"=\"x\"   \n"
      "\n"
      "; End of hive\n"
      "\n");
  const RegKey* a = hive.FindKey("Software\\A");
  ASSERT_NE(a, nullptr);
  // The digits are the number, the data its bytes with the lowest first: 0000ABCD becomes CD AB 00
  // 00.
  EXPECT_EQ(a->FindValue("Number")->data, std::string("\xCD\xAB\0\0", 4));
  EXPECT_EQ(a->FindValue("Short")->data, std::string("\x07\0\0\0", 4));
  EXPECT_EQ(a->FindValue("Bytes")->data, "\x01\x02\x03");
  EXPECT_EQ(a->FindValue("")->data, "second");  // a repeated section adds to the key
  EXPECT_EQ(a->FindValue("Text")->data, "x");
  // The section for B spells the root and its parent in lower case, yet it lands under the same A.
  EXPECT_THAT(a->SubKeyNames(), ElementsAre("B"));
}

struct BadHive {
  const char* what;
  std::string text;
  int line;
};
// GoogleTest finds this by argument lookup and prints the label in place of the raw bytes of the
// struct.
void PrintTo(const BadHive& bad, std::ostream* os) { *os << bad.what; }

class RegistryHiveErrorTest : public ::testing::TestWithParam<BadHive> {};

TEST_P(RegistryHiveErrorTest, NamesTheLine) {
  const BadHive& bad = GetParam();
  try {
    Parse(bad.text);
    // Reached only when the parser accepts the text. An exception of another type is not caught
    // here and fails the test too.
    ADD_FAILURE() << "parsed: " << bad.what;
  } catch (const EHiveFormatError& e) {
    EXPECT_EQ(e.FileName(), "test.reg");
    EXPECT_EQ(e.Line(), bad.line) << e.Message();
  }
}

const std::string kHead = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n";  // the key is line 3
const std::string kEnd = "\r\n; End of hive\r\n";

INSTANTIATE_TEST_SUITE_P(
    Hives, RegistryHiveErrorTest,
    ::testing::Values(
        BadHive{"empty file", "", 1}, BadHive{"other header", "REGEDIT5\r\n" + kEnd, 1},
        BadHive{"no trailer", kHead + "\"a\"=\"b\"\r\n", 4},
        BadHive{"text after the trailer", kHead + kEnd + "\"a\"=\"b\"\r\n", 6},
        BadHive{"value before a key", "REGEDIT4\r\n\"a\"=\"b\"\r\n" + kEnd, 2},
        BadHive{"other root", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n" + kEnd, 2},
        BadHive{"root prefix only", "REGEDIT4\r\n[HKEY_CURRENT_USERX]\r\n" + kEnd, 2},
        BadHive{"unclosed section", "REGEDIT4\r\n[HKEY_CURRENT_USER\\K\r\n" + kEnd, 2},
        BadHive{"empty key name", "REGEDIT4\r\n[HKEY_CURRENT_USER\\a\\\\b]\r\n" + kEnd, 2},
        BadHive{"key deletion", "REGEDIT4\r\n[-HKEY_CURRENT_USER\\K]\r\n" + kEnd, 2},
        BadHive{"unclosed string", kHead + "\"a\"=\"b\r\n" + kEnd, 4},
        BadHive{"unknown escape", kHead + "\"a\"=\"b\\n\"\r\n" + kEnd, 4},
        BadHive{"text after string", kHead + "\"a\"=\"b\" c\r\n" + kEnd, 4},
        BadHive{"value deletion", kHead + "\"a\"=-\r\n" + kEnd, 4},
        BadHive{"no equals", kHead + "\"a\" \"b\"\r\n" + kEnd, 4},
        BadHive{"no data", kHead + "\"a\"=\r\n" + kEnd, 4},
        BadHive{"empty name", kHead + "\"\"=\"b\"\r\n" + kEnd, 4},
        BadHive{"dword too long", kHead + "\"a\"=dword:123456789\r\n" + kEnd, 4},
        BadHive{"dword not hex", kHead + "\"a\"=dword:12g4\r\n" + kEnd, 4},
        BadHive{"dword empty", kHead + "\"a\"=dword:\r\n" + kEnd, 4},
        BadHive{"dword negative", kHead + "\"a\"=dword:-1\r\n" + kEnd, 4},
        BadHive{"bad hex byte", kHead + "\"a\"=hex:01,0x\r\n" + kEnd, 4},
        BadHive{"three digit byte", kHead + "\"a\"=hex:012\r\n" + kEnd, 4},
        BadHive{"trailing comma", kHead + "\"a\"=hex:01,\r\n" + kEnd, 4},
        BadHive{"bad hex type", kHead + "\"a\"=hex(z):01\r\n" + kEnd, 4},
        BadHive{"unclosed hex type", kHead + "\"a\"=hex(2:01\r\n" + kEnd, 4},
        BadHive{"continuation then bad byte", kHead + "\"a\"=hex:01,\\\r\n  zz\r\n" + kEnd, 5},
        BadHive{"continuation past the end", kHead + "\"a\"=hex:01,\\", 4},
        BadHive{"garbage line", kHead + "hello\r\n" + kEnd, 4},
        BadHive{"unknown data", kHead + "\"a\"=string:x\r\n" + kEnd, 4}),
    [](const ::testing::TestParamInfo<BadHive>& info) {
      // Test names may hold only letters, digits and underscores, so "three digit byte" becomes
      // "three_digit_byte". Labels must still differ after this.
      std::string name = info.param.what;
      // The cast matters because isalnum is undefined for negative char values.
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(RegistryHiveTest, NamesFoldToUpperCaseForNonAsciiLettersToo) {
  // The letter ß stays as it is and does not grow into "SS".
  EXPECT_EQ(FoldRegistryName("Software\\Änderung-ß-ελληνικά"), "SOFTWARE\\ÄNDERUNG-ß-ΕΛΛΗΝΙΚΆ");
  // Bytes that are not valid UTF-8 pass through unchanged, while the ASCII letters around them are
  // still folded.
  EXPECT_EQ(FoldRegistryName("bad \xC3 utf8 \xFF"), "BAD \xC3 UTF8 \xFF");
}

}  // namespace
}  // namespace win
