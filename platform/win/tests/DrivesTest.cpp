#include "win/Drives.h"

#include <gmock/gmock.h>

#include "WinSysTestSupport.h"
#include "win/Errors.h"

namespace win::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using DrivesTest = WinSysTest;

TEST_F(DrivesTest, DefaultMappingAndBothDirections) {
  const auto drives = DriveMappings();
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives.at('C'), driveC_);
  EXPECT_EQ(drives.at('Z'), fs::path("/"));

  MakeFile("Work/App/Main.pas");
  struct Case {
    const char* windows;
    fs::path host;
  };
  const Case cases[] = {
      {"C:\\", driveC_},
      {"C:\\Work\\App\\Main.pas", driveC_ / "Work/App/Main.pas"},
      {"Z:\\usr\\include", "/usr/include"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToHostPath(c.windows), c.host) << c.windows;
    // The longest drive folder wins: drive_c lies inside Z: as well.
    EXPECT_EQ(ToWindowsPath(c.host), c.windows) << c.host;
  }
}

TEST_F(DrivesTest, ResolvesEveryComponentWithoutRegardToCase) {
  MakeFile("Work/Main.PAS", "unit Main;");
  struct Case {
    const char* windows;
    const char* host;  // relative to drive_c
    bool missing;      // reported found missing: a new name in a folder that exists as written
  };
  const Case cases[] = {
      {"c:\\work\\main.pas", "Work/Main.PAS", false},
      {"C:/WORK/MAIN.pas", "Work/Main.PAS", false},                // forward slashes
      {"C:\\Work\\.\\Sub\\..\\main.pas", "Work/Main.PAS", false},  // "." and ".." go
      {"C:\\..\\..\\work\\main.pas", "Work/Main.PAS", false},      // ".." stops at the root
      {"C:\\work\\New\\File.txt", "Work/New/File.txt", false},     // missing parts kept as given
      {"C:\\work\\\\main.pas", "Work/Main.PAS", false},            // doubled separators
      {"C:\\work\\main.pas. ", "Work/Main.PAS", false},  // Win32 drops trailing dots and blanks
      {"C:\\Work\\New.pas", "Work/New.pas", true},
      {"C:\\work\\New.pas", "Work/New.pas", false},  // folder not as written: not claimed
      {"C:\\Work", "Work", false},
  };
  for (const Case& c : cases) {
    bool missing = !c.missing;
    EXPECT_EQ(ToHostPath(c.windows, &missing), driveC_ / c.host) << c.windows;
    EXPECT_EQ(missing, c.missing) << c.windows;
  }
}

TEST_F(DrivesTest, AmbiguousNamesPreferTheExactOneThenSortedOrder) {
  MakeFile("dir/readme.TXT");
  MakeFile("dir/README.txt");
  MakeFile("dir/ReadMe.txt");
  EXPECT_EQ(ToHostPath("C:\\dir\\ReadMe.txt"), driveC_ / "dir/ReadMe.txt");
  EXPECT_EQ(ToHostPath("C:\\dir\\readme.txt"), driveC_ / "dir/README.txt");  // byte order first
}

// Folders large enough to be indexed (and watched) rather than read on every look-up: another
// process creating, renaming, deleting names and replacing the folder between look-ups.
TEST_F(DrivesTest, LargeFoldersStayCorrectWhileAnotherProcessChangesThem) {
  for (int i = 0; i < 200; ++i) MakeFile("Big/File" + std::to_string(i) + ".pas");
  const fs::path big = driveC_ / "Big";
  const auto shell = [&](const std::string& command) {
    ASSERT_EQ(std::system(("cd '" + big.string() + "/..' && " + command).c_str()), 0) << command;
  };
  // Twice: the first look-up reads and indexes the folder, the second answers from the index.
  for (int round = 0; round < 2; ++round)
    EXPECT_EQ(ToHostPath("C:\\big\\NEW.txt"), big / "NEW.txt");

  struct Step {
    const char* command;  // run by another process
    const char* windows;
    const char* host;  // relative to drive C's folder
  };
  const Step steps[] = {
      {"touch Big/New.Txt", "C:\\big\\NEW.txt", "Big/New.Txt"},
      {"touch Big/NEW.TXT", "C:\\big\\new.txt", "Big/NEW.TXT"},  // sorted order: upper case first
      {"touch Big/new.txt", "C:\\big\\new.txt", "Big/new.txt"},  // but the name as written first
      {"rm Big/new.txt", "C:\\big\\new.txt", "Big/NEW.TXT"},
      {"rm Big/NEW.TXT", "C:\\big\\new.txt", "Big/New.Txt"},
      {"mv Big/New.Txt Big/Moved.txt", "C:\\big\\new.txt", "Big/new.txt"},
      {"true", "C:\\big\\MOVED.TXT", "Big/Moved.txt"},
      {"mv Big Old && mkdir Big && touch Big/moved.TXT", "C:\\big\\MOVED.TXT", "Big/moved.TXT"},
      {"rm -r Big && mkdir Big", "C:\\big\\MOVED.TXT", "Big/MOVED.TXT"},
  };
  for (const Step& step : steps) {
    shell(step.command);
    EXPECT_EQ(ToHostPath(step.windows), driveC_ / step.host) << step.command;
  }
}

TEST_F(DrivesTest, RefusesUnmappedDrivesAndRelativePathsNamingThePath) {
  for (const char* path : {"Q:\\Work\\Main.pas", "Work\\Main.pas", "\\Work", "C:Work", ""}) {
    try {
      ToHostPath(path);
      ADD_FAILURE() << "no error for " << path;
    } catch (const EOSError& error) {
      EXPECT_EQ(error.ErrorCode(), ERROR_PATH_NOT_FOUND) << path;
      EXPECT_THAT(error.Message(), HasSubstr("'" + std::string(path) + "'"));
    }
  }
  try {
    ToHostPath("C:\\Work\\a|b");
    ADD_FAILURE() << "no error for a name with '|'";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode(), ERROR_INVALID_NAME);
  }
}

TEST_F(DrivesTest, DrivesIniMapsRelativeAndAbsoluteFolders) {
  fs::create_directories(prefix_ / "d_data");
  std::ofstream(prefix_ / "drives.ini") << "; drives\n[drives]\nc = drive_c\r\nd:=d_data\nE=/tmp\n"
                                        << "[Other]\nF=/nowhere\n";
  const auto drives = DriveMappings();
  EXPECT_EQ(drives.size(), 3u);
  EXPECT_EQ(ToHostPath("D:\\x"), prefix_ / "d_data/x");
  EXPECT_EQ(ToHostPath("e:\\"), fs::path("/tmp"));
  EXPECT_THROW(ToHostPath("Z:\\usr"), EOSError);  // the file replaces the defaults
  EXPECT_THROW(ToHostPath("F:\\x"), EOSError);
  EXPECT_THROW(ToWindowsPath("/usr/include"), EOSError);  // no drive holds it now
}

// drives.ini is followed through a watch on the prefix folder, not looked at on every call: each
// look-up still sees what another process did to the file before it.
TEST_F(DrivesTest, DrivesIniChangedByAnotherProcessIsSeenByTheNextLookUp) {
  for (const char* folder : {"d1", "d2", "d3", "d4"}) fs::create_directories(prefix_ / folder);
  const std::string name = prefix_.filename().string();
  const auto shell = [&](const std::string& command) {
    ASSERT_EQ(std::system(("cd '" + prefix_.string() + "' && " + command).c_str()), 0) << command;
  };
  EXPECT_EQ(ToHostPath("C:\\x"), driveC_ / "x");
  EXPECT_THROW(ToHostPath("D:\\x"), EOSError);
  struct Step {
    const char* command;  // run by another process in the prefix folder
    const char* folder;   // that D: maps to afterwards
  };
  const Step steps[] = {
      {"printf '[Drives]\\nD=d1\\n' > drives.ini", "d1"},
      {"printf '[Drives]\\nD=d2\\n' > drives.ini", "d2"},  // rewritten in place, same size
      {"printf '[Drives]\\nD=d3\\n' > new.ini && mv new.ini drives.ini", "d3"},  // replaced
      {"mv d4 ../d4 && cd .. && mv NAME NAME.old && mkdir NAME && mv d4 NAME/d4 && "
       "printf '[Drives]\\nD=d4\\n' > NAME/drives.ini",
       "d4"},  // the prefix folder itself replaced: the watch stays with the old one
  };
  for (const Step& step : steps) {
    std::string command = step.command;
    for (std::size_t at; (at = command.find("NAME")) != std::string::npos;)
      command.replace(at, 4, name);
    shell(command);
    EXPECT_EQ(ToHostPath("D:\\x"), prefix_ / step.folder / "x") << step.command;
  }
  shell("rm drives.ini && rm -r ../" + name + ".old");
  EXPECT_EQ(ToHostPath("C:\\x"), prefix_ / "drive_c" / "x");
  EXPECT_THROW(ToHostPath("D:\\x"), EOSError);
}

TEST_F(DrivesTest, MapDriveWritesTheFileAndTakesEffect) {
  const fs::path data = prefix_ / "data";
  const fs::path outside = fs::temp_directory_path();
  fs::create_directories(data);
  MapDrive('d', data);
  MapDrive('X', outside);
  const std::string ini = ReadHostFile(prefix_ / "drives.ini");
  EXPECT_THAT(ini, HasSubstr("D=data\n"));  // inside the prefix: stored relative to it
  EXPECT_THAT(ini, HasSubstr("X=" + outside.lexically_normal().string()));
  EXPECT_THAT(ini, HasSubstr("C=drive_c\n"));
  EXPECT_EQ(ToWindowsPath(data / "sub" / "f.txt"), "D:\\sub\\f.txt");
  UnmapDrive('D');
  EXPECT_THROW(ToHostPath("D:\\f.txt"), EOSError);
}

// drives.ini trims its values and reads "." as the prefix's folder with a separator: folders that
// a relative entry cannot give back are stored in full, and a folder that no entry can give back
// (a name ending with a blank) is refused.
TEST_F(DrivesTest, MappedFoldersReadBackUnchanged) {
  const fs::path folders[] = {prefix_, prefix_ / " lead", prefix_ / "x" / " lead", prefix_ / "a b"};
  char letter = 'K';
  for (const fs::path& folder : folders) MapDrive(letter++, folder);
  EXPECT_THROW(MapDrive('T', prefix_ / "trail "), EOSError);
  const auto drives = DriveMappings();
  letter = 'K';
  for (const fs::path& folder : folders) {
    EXPECT_EQ(drives.at(letter++), folder.lexically_normal()) << folder;
  }
  EXPECT_EQ(drives.count('T'), 0u);
  EXPECT_THAT(ReadHostFile(prefix_ / "drives.ini"), HasSubstr("N=a b\n"));
}

TEST_F(DrivesTest, ExpandsPathsAgainstTheCurrentFolder) {
  MakeFile("Work/App/x");
  ASSERT_TRUE(SetCurrentDir("C:\\Work\\App"));
  struct Case {
    const char* path;
    const char* full;
  };
  const Case cases[] = {
      {"Main.pas", "C:\\Work\\App\\Main.pas"},
      {".\\Vss*.dll", "C:\\Work\\App\\Vss*.dll"},
      {"..\\Common\\Util.pas", "C:\\Work\\Common\\Util.pas"},
      {"\\Other", "C:\\Other"},
      {"c:Main.pas", "C:\\Work\\App\\Main.pas"},
      {"D:Main.pas", "D:\\Main.pas"},
      {"D:\\a\\..\\b\\", "D:\\b\\"},
      {"C:/x/./y", "C:\\x\\y"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandWindowsPath(c.path), c.full) << c.path;
  EXPECT_EQ(HostPathOf("main.PAS"), driveC_ / "Work/App/main.PAS");
}

TEST_F(DrivesTest, WindowsPathOfHostPathsReachedThroughLinks) {
  std::ofstream(prefix_ / "drives.ini") << "[Drives]\nC=drive_c\n";
  const fs::path link = prefix_ / "link";
  fs::create_directory_symlink(driveC_, link);
  MakeFile("Work/a.txt");
  EXPECT_EQ(ToWindowsPath(link / "Work" / "a.txt"), "C:\\Work\\a.txt");
}

}  // namespace
}  // namespace win::testing
