// Editor buffers: editing, read-only buffers, blocks and reading the bytes.

#include <gtest/gtest.h>

#include "hostide/EditBuffer.h"

namespace hostide {
namespace {

// A read shorter than chunk marks the end. When the length is an exact multiple, one more read
// returns 0: 14 bytes by 7 give 7, 7, 0. chunk must be above 0, or the loop would not end.
std::string ReadAll(const TEditBuffer& buffer, int chunk) {
  std::string all, part(chunk, '\0');
  int pos = 0;
  for (;;) {
    int n = buffer.GetText(pos, part.data(), chunk);
    all.append(part.data(), n);
    pos += n;
    if (n < chunk) return all;
  }
}

TEST(EditBuffer, LoadsAnyLineEndingAndHandsOutCrLf) {
  TEditBuffer b;
  b.Load("one\ntwo\r\nthree\rfour");
  EXPECT_EQ(b.LineCount(), 4);
  EXPECT_EQ(b.Text(), "one\r\ntwo\r\nthree\r\nfour");
  // A closing line break ends the last line and does not start an empty one, hence a count of 1.
  b.Load("last\r\n");
  EXPECT_EQ(b.LineCount(), 1);
  EXPECT_EQ(b.Text(), "last\r\n");
  EXPECT_FALSE(b.Modified());
}

TEST(EditBuffer, TypingAndDeleting) {
  TEditBuffer b;
  b.Load("begin\r\nend.\r\n");
  // Positions are {column, line}, columns counted from 0 and lines from 1: {5, 1} is just after
  // "begin". The inserted second line has 9 characters, which puts the cursor at {9, 2}.
  b.SetCursor({5, 1});
  ASSERT_TRUE(b.InsertText("\r\n  x := 1;"));
  EXPECT_EQ(b.Text(), "begin\r\n  x := 1;\r\nend.\r\n");
  EXPECT_EQ(b.Cursor(), (ota::TCharPos{9, 2}));
  EXPECT_TRUE(b.Modified());
  ASSERT_TRUE(b.Backspace());
  EXPECT_EQ(b.Line(2), "  x := 1");
  b.SetCursor({0, 2});
  ASSERT_TRUE(b.Backspace());  // joins the line with the one above
  EXPECT_EQ(b.Line(1), "begin  x := 1");
  EXPECT_EQ(b.Cursor(), (ota::TCharPos{5, 1}));
  ASSERT_TRUE(b.DeleteForward());
  EXPECT_EQ(b.Line(1), "begin x := 1");
  // The line has 12 characters, so column 100 becomes 12; deleting there removes the line break
  // and pulls "end." up.
  b.SetCursor({100, 1});  // clamped to the line's end
  ASSERT_TRUE(b.DeleteForward());
  EXPECT_EQ(b.Line(1), "begin x := 1end.");
}

TEST(EditBuffer, ReadOnlyBufferRefusesEveryEdit) {
  TEditBuffer b;
  b.Load("const A = 1;\r\n");
  b.SetReadOnly(true);
  // With a visible block in place, DeleteBlock has something to delete, so its false comes from
  // the read-only state.
  b.SetBlockStart({0, 1});
  b.SetBlockAfter({5, 1});
  b.SetBlockVisible(true);
  EXPECT_FALSE(b.InsertText("x"));
  EXPECT_FALSE(b.Backspace());
  EXPECT_FALSE(b.DeleteForward());
  EXPECT_FALSE(b.DeleteBlock());
  EXPECT_FALSE(b.ReplaceText("other"));
  EXPECT_EQ(b.Text(), "const A = 1;\r\n");
  EXPECT_FALSE(b.Modified());
}

TEST(EditBuffer, BlocksAcrossLinesInEitherOrder) {
  TEditBuffer b;
  b.Load("alpha\r\nbeta\r\ngamma");
  b.SetBlockStart({3, 3});  // set backwards: after before start
  b.SetBlockAfter({2, 1});
  b.SetBlockType(ota::btInclusive);
  EXPECT_EQ(b.BlockText(), "");  // hidden
  b.SetBlockVisible(true);
  // The character at the end column stays out even with btInclusive: "gam" is columns 0 to 2 of
  // the line, and the end is column 3. Deleting leaves "al" and "ma".
  EXPECT_EQ(b.BlockText(), "pha\r\nbeta\r\ngam");
  EXPECT_EQ(b.BlockType(), ota::btInclusive);
  ASSERT_TRUE(b.DeleteBlock());
  EXPECT_EQ(b.Text(), "alma");
  EXPECT_FALSE(b.BlockVisible());
}

TEST(EditBuffer, ReaderChunksGiveTheWholeText) {
  TEditBuffer b;
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\r\n";
  b.Load(text);
  ASSERT_GT(text.size(), 16385u);
  EXPECT_EQ(ReadAll(b, 16385), text);
  EXPECT_EQ(ReadAll(b, 7), text);
  char c;
  EXPECT_EQ(b.GetText(static_cast<int>(text.size()), &c, 1), 0);
  EXPECT_EQ(b.GetText(-1, &c, 1), 0);
}

TEST(EditBuffer, ListenersHearChangesAndMayLeave) {
  TEditBuffer b;
  int calls = 0;
  int id = 0;
  // The listener captures id by reference because its value is known only after AddListener
  // returns. It removes itself during its first call, so two changes still count as one call.
  id = b.AddListener([&] {
    ++calls;
    b.RemoveListener(id);
  });
  b.Load("x");
  b.InsertText("y");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hostide
