/*
 * Runs the file functions on Windows paths and checks the outcome on the host folder behind drive
 * C:. MakeFile, ReadHostFile and std::filesystem work on the host side through driveC_, so a
 * result is not judged by the functions under test alone. Failures come back as false, an empty
 * value or -1, with the reason in the last error, which has to be read before the next call
 * replaces it. Many tests spell a path in other letter case than the disk does, because names must
 * match without case while the spelling on disk is kept.
 */
#include "win/Files.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <set>

#include "WinSysTestSupport.h"
#include "win/Drives.h"
#include "win/EnvironmentVariables.h"

namespace win::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::MatchesRegex;

using FilesTest = WinSysTest;

// A TDateTime counts days, so one second is 1/86400. The date checks allow half of this, which
// absorbs rounding in the double but still catches a date that is a full second off.
constexpr double kOneSecond = 1.0 / 86400;

// Looks at the mode bit on the host instead of asking FileIsReadOnly, so the round trip has an
// independent witness. Testing the bit also works for root, who could write in spite of it. A
// failing stat counts as not writable.
bool OwnerMayWrite(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR);
}

TEST_F(FilesTest, ExistenceAndAttributes) {
  MakeFile("Work/Main.PAS");
  MakeFile("Work/.hidden");
  EXPECT_TRUE(FileExists("c:\\work\\main.pas"));
  EXPECT_FALSE(FileExists("C:\\Work"));
  EXPECT_TRUE(DirectoryExists("C:\\WORK"));
  EXPECT_FALSE(DirectoryExists("C:\\Work\\Main.pas"));
  EXPECT_FALSE(FileExists("C:\\Work\\Other.pas"));
  // A missing name in an existing folder gives the file code; a missing folder or drive gives the
  // path code.
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(FileExists("C:\\Missing\\Other.pas"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(FileExists("Q:\\Other.pas"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  EXPECT_EQ(GetFileAttributes("C:\\Work\\Main.pas"), FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(GetFileAttributes("C:\\Work"), FILE_ATTRIBUTE_DIRECTORY);
  // The leading dot of the host name is what makes the file hidden; nothing set that attribute.
  EXPECT_EQ(GetFileAttributes("C:\\Work\\.hidden"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(GetFileAttributes("C:\\Work\\none"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilesTest, ReadOnlyRoundTripIsTheOwnersWritePermission) {
  const fs::path host = MakeFile("Work/Main.pas");
  EXPECT_FALSE(FileIsReadOnly("C:\\Work\\Main.pas"));
  ASSERT_TRUE(FileSetReadOnly("c:\\work\\main.pas", true));
  EXPECT_TRUE(FileIsReadOnly("C:\\Work\\Main.pas"));
  EXPECT_FALSE(OwnerMayWrite(host));
  EXPECT_EQ(GetFileAttributes("C:\\Work\\Main.pas") & FILE_ATTRIBUTE_READONLY,
            FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(FileSetReadOnly("C:\\Work\\Main.pas", false));
  EXPECT_FALSE(FileIsReadOnly("C:\\Work\\Main.pas"));
  EXPECT_TRUE(OwnerMayWrite(host));

  // A read-only file is refused by delete and write, as on Windows, and kept intact.
  ASSERT_TRUE(FileSetReadOnly("C:\\Work\\Main.pas", true));
  // A POSIX unlink depends on the permissions of the folder, not of the file, so this refusal has
  // to come from DeleteFile itself.
  EXPECT_FALSE(DeleteFile("C:\\Work\\Main.pas"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(WriteFileText("C:\\Work\\Main.pas", "new"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(ReadHostFile(host), "x");
}

TEST_F(FilesTest, OtherAttributeBitsAreKeptWhereTheFileSystemAllows) {
  MakeFile("a.txt");
  ASSERT_TRUE(SetFileAttributes("C:\\a.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  const DWORD attributes = GetFileAttributes("C:\\a.txt");
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
  char probe[4];
  // The full set of bits needs an extended attribute, which some host file systems do not support.
  // The probe yields a positive length only if the value was stored; otherwise the test asks just
  // for the read-only bit. It has to run before the next SetFileAttributes call, which may change
  // what is stored.
  const bool xattrs = ::getxattr((driveC_ / "a.txt").c_str(), "user.qrv.attributes", probe, 4) > 0;
  if (xattrs) {
    EXPECT_EQ(attributes, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  }
  ASSERT_TRUE(SetFileAttributes("C:\\a.txt", FILE_ATTRIBUTE_NORMAL));
  // With stored attributes NORMAL is read back as set; without them a plain file reports ARCHIVE,
  // as in the first test.
  EXPECT_EQ(GetFileAttributes("C:\\a.txt"),
            xattrs ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_ARCHIVE);
}

TEST_F(FilesTest, CopyWithAndWithoutOverwrite) {
  const fs::path source = MakeFile("src/Unit1.pas", "new text");
  const fs::path target = MakeFile("dst/UNIT1.PAS", "old text");
  const rtl::TDateTime date = rtl::EncodeDate(2001, 9, 9) + rtl::EncodeTime(1, 46, 40, 0);
  ASSERT_TRUE(FileSetDate("C:\\src\\Unit1.pas", date));

  // A true last argument refuses an existing target, and unit1.pas counts as existing because
  // UNIT1.PAS is there.
  EXPECT_FALSE(CopyFile("C:\\src\\unit1.pas", "C:\\dst\\unit1.pas", true));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(ReadHostFile(target), "old text");

  ASSERT_TRUE(CopyFile("C:\\src\\unit1.pas", "C:\\dst\\unit1.pas", false));
  EXPECT_EQ(ReadHostFile(target), "new text");  // the existing name is kept
  rtl::TDateTime copied = 0;
  ASSERT_TRUE(FileAge("C:\\dst\\Unit1.pas", copied));
  // The copy carries the date of its source, not the time of copying.
  EXPECT_NEAR(copied, date, kOneSecond / 2);

  ASSERT_TRUE(CopyFile("C:\\src\\Unit1.pas", "C:\\dst\\Fresh.pas", true));
  EXPECT_EQ(ReadHostFile(driveC_ / "dst/Fresh.pas"), "new text");

  // A read-only target stays; a read-only source gives a read-only copy.
  ASSERT_TRUE(FileSetReadOnly("C:\\dst\\Unit1.pas", true));
  // Allowing the overwrite does not override the read-only state of the target.
  EXPECT_FALSE(CopyFile("C:\\dst\\Fresh.pas", "C:\\dst\\Unit1.pas", false));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ASSERT_TRUE(CopyFile("C:\\dst\\Unit1.pas", "C:\\dst\\Copy.pas", false));
  EXPECT_TRUE(FileIsReadOnly("C:\\dst\\Copy.pas"));

  struct Failure {
    const char* source;
    const char* target;
    DWORD error;
  };
  // The third row names the source itself in other letters: it must be recognised as the same file
  // and refused. The last row shows that a folder cannot be copied as a file.
  const Failure failures[] = {
      {"C:\\src\\none.pas", "C:\\dst\\x.pas", ERROR_FILE_NOT_FOUND},
      {"C:\\src\\Unit1.pas", "C:\\nowhere\\x.pas", ERROR_PATH_NOT_FOUND},
      {"C:\\src\\Unit1.pas", "C:\\SRC\\UNIT1.PAS", ERROR_SHARING_VIOLATION},
      {"C:\\src", "C:\\dst\\x", ERROR_ACCESS_DENIED},
  };
  for (const Failure& f : failures) {
    EXPECT_FALSE(CopyFile(f.source, f.target, false)) << f.source << " -> " << f.target;
    EXPECT_EQ(GetLastError(), f.error) << f.source << " -> " << f.target;
  }
  // Opening the target for writing in the self-copy row would have emptied the source, so its
  // content is checked after all rows.
  EXPECT_EQ(ReadHostFile(source), "new text");
}

TEST_F(FilesTest, MoveRenameAndDelete) {
  MakeFile("a/one.txt", "1");
  MakeFile("a/two.txt", "2");
  // MoveFile has no overwrite option, so another file under the target name stops it, even when
  // only the case differs from the name given.
  EXPECT_FALSE(MoveFile("C:\\a\\one.txt", "C:\\a\\TWO.txt"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(MoveFile("C:\\a\\one.txt", "C:\\a\\ONE.TXT"));  // a change of case only
  EXPECT_TRUE(fs::exists(driveC_ / "a/ONE.TXT"));
  EXPECT_FALSE(fs::exists(driveC_ / "a/one.txt"));
  // Moves a whole folder; from here on both files live under b.
  ASSERT_TRUE(MoveFile("C:\\A", "C:\\b"));
  EXPECT_EQ(ReadHostFile(driveC_ / "b/ONE.TXT"), "1");

  EXPECT_FALSE(DeleteFile("C:\\b"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ASSERT_TRUE(DeleteFile("C:\\b\\one.txt"));
  EXPECT_FALSE(DeleteFile("C:\\b\\one.txt"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, FoldersCreatedWithAllParentsAndRemovedWhenEmpty) {
  // CreateDir makes one level only, so the missing parent x is an error; ForceDirectories makes
  // the whole chain and accepts a trailing backslash.
  EXPECT_FALSE(CreateDir("C:\\x\\y"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  ASSERT_TRUE(ForceDirectories("C:\\x\\y\\z\\"));
  EXPECT_TRUE(fs::is_directory(driveC_ / "x/y/z"));
  EXPECT_TRUE(ForceDirectories("c:\\X\\Y"));  // exists already
  EXPECT_FALSE(CreateDir("C:\\X"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  MakeFile("file");
  // A plain file of that name is in the way, so the path cannot become a folder.
  EXPECT_FALSE(ForceDirectories("C:\\file"));

  // The folder y still holds z, and RemoveDir does not delete contents.
  EXPECT_FALSE(RemoveDir("C:\\x\\y"));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  ASSERT_TRUE(RemoveDir("C:\\x\\y\\z"));
  EXPECT_FALSE(fs::exists(driveC_ / "x/y/z"));
}

TEST_F(FilesTest, FindFilesWithWildcards) {
  for (const char* name : {"Main.pas", "main.dfm", "Unit1.PAS", "Unit10.pas", "README", "a.b.c"})
    MakeFile(std::string("p/") + name, "12345");
  fs::create_directories(driveC_ / "p/Sub.pas");
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  // Expected names are in order without regard to case, hence main.dfm before Main.pas. A question
  // mark stands for one character here, so unit?.pas takes Unit1.PAS but not Unit10.pas. The
  // pattern *.* also finds README, which has no dot, while *. finds only names without an
  // extension. Sub.pas is a folder and is listed like the files.
  const Case cases[] = {
      {"C:\\p\\*.pas", {"Main.pas", "Sub.pas", "Unit1.PAS", "Unit10.pas"}},
      {"C:\\P\\unit?.pas", {"Unit1.PAS"}},
      {"C:\\p\\Unit*", {"Unit1.PAS", "Unit10.pas"}},
      {"C:\\p\\*.*",
       {"a.b.c", "main.dfm", "Main.pas", "README", "Sub.pas", "Unit1.PAS", "Unit10.pas"}},
      {"C:\\p\\*.", {"README"}},
      {"C:\\p\\MAIN.DFM", {"main.dfm"}},
      {"C:\\p\\*.b.*", {"a.b.c"}},
      {"C:\\p\\*.cpp", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const TSearchRec& rec : FindFiles(c.pattern)) names.push_back(rec.Name);
    EXPECT_THAT(names, ElementsAreArray(c.names)) << c.pattern;
  }
  // This relies on the order of the table: the row without matches has to stay last.
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);  // the last pattern found nothing

  const auto found = FindFiles("C:\\p\\?ain.*");
  ASSERT_EQ(found.size(), 2u);
  // The first record is main.dfm, and its size is the five characters of "12345" written above.
  EXPECT_EQ(found[0].Size, 5);
  EXPECT_EQ(found[0].Attr, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_GT(found[0].Time, 0);
  const auto folder = FindFiles("C:\\p\\sub.*");
  ASSERT_EQ(folder.size(), 1u);
  EXPECT_EQ(folder[0].Attr, FILE_ATTRIBUTE_DIRECTORY);

  EXPECT_TRUE(FindFiles("C:\\nowhere\\*").empty());
  // No match and no folder both give an empty list; only the last error tells them apart.
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  // A relative pattern searches the current folder.
  ASSERT_TRUE(SetCurrentDir("C:\\P"));
  std::vector<std::string> names;
  for (const TSearchRec& rec : FindFiles(".\\Unit1*")) names.push_back(rec.Name);
  EXPECT_THAT(names, ElementsAre("Unit1.PAS", "Unit10.pas"));
}

TEST_F(FilesTest, SizeAgeAndDates) {
  MakeFile("f.bin", std::string(1234, 'a'));
  EXPECT_EQ(FileSize("C:\\F.BIN"), 1234);
  // The size -1 marks failure, since 0 is a valid size of an empty file.
  EXPECT_EQ(FileSize("C:\\none"), -1);
  const rtl::TDateTime date = rtl::EncodeDate(1999, 12, 31) + rtl::EncodeTime(23, 59, 58, 0);
  ASSERT_TRUE(FileSetDate("C:\\f.bin", date));
  rtl::TDateTime age = 0;
  ASSERT_TRUE(FileAge("C:\\f.bin", age));
  EXPECT_NEAR(age, date, kOneSecond / 2);
  // The text is stricter than the comparison above: a value slightly under the second must still
  // format as 58 and not as 57.
  EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", age), "1999-12-31 23:59:58");
  const auto found = FindFiles("C:\\f.bin");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NEAR(found[0].Time, date, kOneSecond / 2);
  EXPECT_FALSE(FileAge("C:\\none", age));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(FileSetDate("C:\\none", date));
}

TEST_F(FilesTest, CurrentFolderResolvesRelativePaths) {
  MakeFile("Work/App/Main.pas", "main");
  EXPECT_EQ(GetCurrentDir(), "C:\\");
  EXPECT_FALSE(SetCurrentDir("C:\\NoSuchFolder"));
  EXPECT_EQ(GetCurrentDir(), "C:\\");
  ASSERT_TRUE(SetCurrentDir("work\\app\\"));
  // The trailing backslash is dropped, and the folder keeps the letters the caller used, although
  // the disk has Work/App.
  EXPECT_EQ(GetCurrentDir(), "C:\\work\\app");
  EXPECT_TRUE(FileExists("main.pas"));
  // From C:\work\app the two dots lead to C:\work, and App\MAIN.pas is then matched without case.
  EXPECT_EQ(ReadFileText("..\\App\\MAIN.pas").value_or(""), "main");
}

TEST_F(FilesTest, TempFolderAndUniqueTempNames) {
  SetEnvironmentVariable("TMP", std::nullopt);
  SetEnvironmentVariable("TEMP", "/tmp");  // a host path: not for Windows programs
  // With TMP unset and TEMP holding a host path, the folder falls back to the one under WINDOWS,
  // with a closing backslash.
  EXPECT_EQ(GetTempPath(), "C:\\WINDOWS\\TEMP\\");
  EXPECT_TRUE(fs::is_directory(driveC_ / "windows/temp"));

  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    const std::string name = GetTempFileName(GetTempPath(), "qrvDiff");
    // Only the first three letters of the prefix are used, so "qrvDiff" becomes "qrv", followed by
    // four hexadecimal digits.
    ASSERT_THAT(name, MatchesRegex(R"(C:\\WINDOWS\\TEMP\\qrv[0-9A-F]{4}\.TMP)"));
    EXPECT_TRUE(FileExists(name));
    // The call creates the file empty, which reserves the name; that is why twenty calls must give
    // twenty different names.
    EXPECT_EQ(FileSize(name), 0);
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 20u);
  EXPECT_EQ(GetTempFileName("C:\\missing", "x"), "");
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);

  ForceDirectories("C:\\Users\\Temp");
  SetEnvironmentVariable("TEMP", "C:\\Users\\Temp");
  EXPECT_EQ(GetTempPath(), "C:\\Users\\Temp\\");
  SetEnvironmentVariable("TMP", "c:\\tmp2\\");
  // TMP goes before TEMP. The drive letter comes back in upper case, and the backslash already
  // present is not doubled.
  EXPECT_EQ(GetTempPath(), "C:\\tmp2\\");
  // The environment belongs to the whole process, so both variables are removed again for the
  // tests that follow.
  SetEnvironmentVariable("TMP", std::nullopt);
  SetEnvironmentVariable("TEMP", std::nullopt);
}

TEST_F(FilesTest, WriteFileTextReplacesAtomicallyAndKeepsThePermissions) {
  EXPECT_FALSE(WriteFileText("C:\\missing\\f.txt", "x"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  ASSERT_TRUE(WriteFileText("C:\\f.txt", "first"));
  const fs::path host = driveC_ / "f.txt";
  // Execute permission is not what a newly written text file would normally get, so finding it
  // after the rewrite shows that the old permissions were carried over.
  fs::permissions(host, fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
  // The explicit length 11 (6 + 1 + 4) keeps the NUL and what follows; without it the string would
  // end after "second".
  ASSERT_TRUE(WriteFileText("c:\\F.TXT", std::string("second\0line", 11)));
  EXPECT_EQ(ReadHostFile(host), std::string("second\0line", 11));
  EXPECT_EQ(fs::status(host).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
  // Nothing but the file is left in its folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(driveC_), fs::directory_iterator()), 1);
  EXPECT_FALSE(ReadFileText("C:\\none.txt"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, LargeFileTextIsTheWholeFileAndFailsAsReadFileText) {
  // Below and above the large-block size, across a large page, with NUL bytes.
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{5}, kLargeBlock - 1, (std::size_t{2} << 20) * 2 + 7}) {
    std::string text(size, '\0');
    // The pattern repeats every 251 bytes: 0, 138, 25 and so on. As 251 is prime, it does not line
    // up with pages or blocks, so a block read twice or put in the wrong place shows up. The
    // largest size is 4194311 bytes, seven past two 2 MiB pages.
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 7919) % 251);
    ASSERT_TRUE(WriteFileText("C:\\big.txt", text));
    const std::optional<TLargeText> read = ReadLargeFileText("C:\\BIG.TXT");
    ASSERT_TRUE(read) << size;
    // Compared inside EXPECT_TRUE so that a mismatch prints the size and not megabytes of text.
    EXPECT_TRUE(std::string_view(*read) == text) << size;
  }
  EXPECT_FALSE(ReadLargeFileText("C:\\none.txt"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  ForceDirectories("C:\\Folder");
  EXPECT_FALSE(ReadLargeFileText("C:\\Folder"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // A vector growing through the large-block size keeps its values.
  std::vector<std::uint64_t, TLargeAllocator<std::uint64_t>> values;
  for (std::uint64_t i = 0; i < 1000000; ++i) values.push_back(i * 3);
  EXPECT_EQ(values[0], 0u);
  // Element 131072 starts exactly 1 MiB into the vector, as 131072 * 8 = 1048576, and holds 131072
  // * 3 = 393216.
  EXPECT_EQ(values[131072], 393216u);
  EXPECT_EQ(values.back(), 2999997u);
}

TEST_F(FilesTest, AppendCreatesThenExtendsAndRefusesReadOnlyFiles) {
  ASSERT_TRUE(AppendFileText("C:\\log.txt", "one\r\n"));
  ASSERT_TRUE(AppendFileText("c:\\LOG.TXT", "two\r\n"));
  // Both spellings must reach one file, and the line ends are written as given, without
  // translation.
  EXPECT_EQ(ReadHostFile(driveC_ / "log.txt"), "one\r\ntwo\r\n");
  ASSERT_TRUE(FileSetReadOnly("C:\\log.txt", true));
  EXPECT_FALSE(AppendFileText("C:\\log.txt", "three"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(AppendFileText("C:\\missing\\log.txt", "x"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// The open file reads from its start each time, and keeps the file it opened even when the name
// is given to another file afterwards.
TEST_F(FilesTest, ReadOnlyFileStaysTheFileItOpened) {
  EXPECT_FALSE(TReadOnlyFile::Open("C:\\none.map"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  ASSERT_TRUE(WriteFileText("C:\\a.map", "first"));
  std::unique_ptr<TReadOnlyFile> file = TReadOnlyFile::Open("c:\\A.MAP");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->ReadAll(), "first");
  ASSERT_TRUE(WriteFileText("C:\\a.map", "replaced"));  // a new file under the old name
  // Works because WriteFileText puts a new file under the name instead of changing the old one,
  // which the open handle still refers to.
  EXPECT_EQ(file->ReadAll(), "first");
}

}  // namespace
}  // namespace win::testing
