/*
 * Reads the version strings embedded in a library through its Windows path, then repeats this on
 * damaged copies. Each test gets a fresh drive C: with the built library installed; the damaged
 * variants are edited in memory and written under other names, so the installed file stays intact
 * as their source.
 */
#include "win/VersionInfo.h"

#include <elf.h>
#include <gmock/gmock.h>

#include <cstring>

#include "WinSysTestSupport.h"

namespace win::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

class VersionInfoTest : public WinSysTest {
 protected:
  void SetUp() override {
    // The base must run first: it creates the drive folder that Install copies into.
    WinSysTest::SetUp();
    library_ = Install("QrvTest.dll", "Lib/QrvTest.dll");
  }

  std::string LibraryBytes() { return ReadHostFile(library_); }
  // Creates no folders, so the target folder must already exist. The temporary stream closes at
  // the end of the statement, so the bytes are on disk before the next read.
  void WriteBytes(const std::string& relative, const std::string& bytes) {
    std::ofstream(driveC_ / relative, std::ios::binary) << bytes;
  }

  fs::path library_;
};

TEST_F(VersionInfoTest, ReadsTheEmbeddedTableBackFromTheFile) {
  const auto info = GetFileVersionInfo("c:\\lib\\qrvtest.dll");
  ASSERT_TRUE(info);
  // The match is exact: an extra string would fail it, and the empty "Comments" must be kept as an
  // entry.
  EXPECT_THAT(*info,
              UnorderedElementsAre(
                  Pair("FileVersion", "1.4.2.7"), Pair("ProductVersion", "1.4"),
                  Pair("ProductName", "Quorvane"), Pair("CompanyName", "Quorvane \"Test\" Co."),
                  Pair("FileDescription", "Module test library"), Pair("Comments", "")));
  EXPECT_EQ(VerQueryValue(*info, "\\StringFileInfo\\040904E4\\FileVersion"), "1.4.2.7");
  EXPECT_EQ(VerQueryValue(*info, "\\stringfileinfo\\040904e4\\productname"), "Quorvane");
  // The string exists, but under another language block, so the block part of the path has to
  // match too.
  EXPECT_EQ(VerQueryValue(*info, "\\StringFileInfo\\040704E4\\FileVersion"), std::nullopt);
  EXPECT_EQ(VerQueryValue(*info, "\\StringFileInfo\\040904E4\\LegalCopyright"), std::nullopt);
}

TEST_F(VersionInfoTest, FilesWithoutATableOrWithABrokenOne) {
  Install("proc_child", "Tools/Child.exe");  // built without a table
  EXPECT_FALSE(GetFileVersionInfo("C:\\Tools\\Child.exe"));
  EXPECT_FALSE(GetFileVersionInfo("C:\\Missing.dll"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  WriteBytes("empty.dll", "");
  EXPECT_FALSE(GetFileVersionInfo("C:\\empty.dll"));

  // A changed byte in the table fails its check.
  std::string bytes = LibraryBytes();
  const auto table = bytes.find(std::string("QRVVERSINFO") + '\1');
  ASSERT_NE(table, std::string::npos);
  // Searching from the marker onwards skips any earlier copy of this text outside the table.
  const auto at = bytes.find("Module test library", table);
  ASSERT_NE(at, std::string::npos);
  // Swapping one letter's case keeps every length and offset the same, so only the content
  // differs.
  bytes[at] = 'm';
  WriteBytes("changed.dll", bytes);
  EXPECT_FALSE(GetFileVersionInfo("C:\\changed.dll"));

  // Cut short in the middle of the table.
  WriteBytes("cut.dll", LibraryBytes().substr(0, at));
  // The copy ends just before the description text, so the marker is still there but the table's
  // remainder is not.
  EXPECT_FALSE(GetFileVersionInfo("C:\\cut.dll"));
}

TEST_F(VersionInfoTest, FoundByItsMarkerWhenTheSectionHeadersAreGone) {
  std::string bytes = LibraryBytes();
  ASSERT_GE(bytes.size(), sizeof(Elf64_Ehdr));
  Elf64_Ehdr header;
  // Copied out and back because a string's buffer need not be aligned for the header struct.
  std::memcpy(&header, bytes.data(), sizeof header);
  // With these three fields zero the header names no section table, while the version data itself
  // stays in the file.
  header.e_shoff = 0;
  header.e_shnum = 0;
  header.e_shstrndx = 0;
  std::memcpy(bytes.data(), &header, sizeof header);
  WriteBytes("noheaders.dll", bytes);
  const auto info = GetFileVersionInfo("C:\\noheaders.dll");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->at("FileVersion"), "1.4.2.7");
}

}  // namespace
}  // namespace win::testing
