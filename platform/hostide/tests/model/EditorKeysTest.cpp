// The code editor's keys: typing, moving, the two-key commands, and read-only buffers.

#include <gtest/gtest.h>

#include "hostide/EditorKeys.h"

namespace hostide {
namespace {

using vcl::ssCtrl;
using vcl::ssShift;

// Types a key as the window system delivers it: key down, then its character unless used.
void Press(TEditorKeys& keys, vcl::WORD key, vcl::TShiftState shift = {}, char32_t ch = 0) {
  keys.KeyDown(key, shift);
  if (ch) keys.Char(ch);
}

void Type(TEditorKeys& keys, const std::string& text) {
  for (char c : text) {
    vcl::WORD key = static_cast<vcl::WORD>(std::toupper(static_cast<unsigned char>(c)));
    Press(keys, c == ' ' ? vcl::VK_SPACE : key, {}, static_cast<unsigned char>(c));
  }
}

TEST(EditorKeys, TypingMovingAndDeleting) {
  TEditBuffer buffer;
  buffer.Load("end.\r\n");
  TEditorKeys keys(buffer);
  Type(keys, "begin");
  Press(keys, vcl::VK_RETURN, {}, U'\r');
  EXPECT_EQ(buffer.Text(), "begin\r\nend.\r\n");
  Press(keys, vcl::VK_END);
  Press(keys, vcl::VK_BACK, {}, 8);
  Press(keys, vcl::VK_HOME, {ssCtrl});
  Press(keys, vcl::VK_DELETE);
  EXPECT_EQ(buffer.Text(), "egin\r\nend\r\n");
  Press(keys, vcl::VK_DOWN);
  Press(keys, vcl::VK_RIGHT);
  Type(keys, "x");
  EXPECT_EQ(buffer.Line(2), "exnd");
}

TEST(EditorKeys, KeyDownAloneTypesLettersAndCharactersTypeTheRest) {
  TEditBuffer buffer;
  TEditorKeys keys(buffer);
  keys.KeyDown('Q', {});  // a key-down message sent again by code, without its character
  keys.KeyDown('Q', {ssShift});
  keys.KeyDown('7', {});
  keys.KeyDown(vcl::VK_OEM_PERIOD, {});  // punctuation types through its character only
  keys.Char(U'!');
  keys.Char(U'\u00e4');  // a character without a key of its own
  EXPECT_EQ(buffer.Text(), "qQ7!\xc3\xa4");
  Press(keys, 'X', {}, U'x');  // a typed key types once
  EXPECT_EQ(buffer.Text(), "qQ7!\xc3\xa4x");
}

TEST(EditorKeys, TwoKeyCommandsMarkBlocksAndTypeNothing) {
  TEditBuffer buffer;
  buffer.Load("alpha beta gamma");
  TEditorKeys keys(buffer);
  buffer.SetCursor({6, 1});
  Press(keys, 'K', {ssCtrl}, 11);  // Ctrl+K gives a control character
  EXPECT_EQ(keys.Prefix(), 'K');
  Press(keys, 'B', {}, U'b');
  buffer.SetCursor({10, 1});
  Press(keys, 'K', {ssCtrl}, 11);
  Press(keys, 'K', {ssCtrl}, 11);  // the second key may carry Ctrl too
  EXPECT_EQ(buffer.Text(), "alpha beta gamma");
  EXPECT_TRUE(buffer.BlockVisible());
  EXPECT_EQ(buffer.BlockText(), "beta");
  Press(keys, 'Q', {ssCtrl}, 17);
  Press(keys, 'B', {}, U'b');
  EXPECT_EQ(buffer.Cursor(), (ota::TCharPos{6, 1}));
  Press(keys, 'K', {ssCtrl}, 11);
  Press(keys, 'H', {}, U'h');
  EXPECT_FALSE(buffer.BlockVisible());
  Press(keys, 'K', {ssCtrl}, 11);
  Press(keys, 'H', {}, U'h');
  Press(keys, 'K', {ssCtrl}, 11);
  Press(keys, 'Y', {}, U'y');
  EXPECT_EQ(buffer.Text(), "alpha  gamma");
  EXPECT_EQ(keys.Prefix(), 0);
}

TEST(EditorKeys, AReadOnlyBufferStaysAsItIs) {
  TEditBuffer buffer;
  buffer.Load("const A = 1;\r\n");
  buffer.SetReadOnly(true);
  TEditorKeys keys(buffer);
  Type(keys, "abc");
  Press(keys, vcl::VK_RETURN, {}, U'\r');
  Press(keys, vcl::VK_BACK, {}, 8);
  Press(keys, vcl::VK_DELETE);
  Press(keys, vcl::VK_TAB, {}, U'\t');
  EXPECT_EQ(buffer.Text(), "const A = 1;\r\n");
  EXPECT_FALSE(buffer.Modified());
  Press(keys, vcl::VK_RIGHT);  // moving still works
  EXPECT_EQ(buffer.Cursor(), (ota::TCharPos{1, 1}));
}

}  // namespace
}  // namespace hostide
