// TRegistry over real hive files in a private prefix.

#include "win/Registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "RegistryTestPrefix.h"

namespace win {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Exercises TRegistry from opening a key through reads, writes, listing and deletion, down to the
// text of the hive file it leaves behind. Tests often write through one object and read through
// another, or compare the file before and after a refused call. Refusals come in two forms, a
// false result or an ERegistryException, and the helper here checks the exact message of the
// latter. The later tests take away write rights, damage the file or edit it from outside.
class RegistryTest : public testing::TempPrefixTest {
 protected:
  // Runs f expecting the registry error with exactly this message.
  static void ExpectRegistryError(const std::function<void()>& f, const std::string& message) {
    try {
      f();
      ADD_FAILURE() << "no ERegistryException, expected \"" << message << "\"";
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
};

TEST_F(RegistryTest, TypedValuesRoundTripThroughTheHiveFile) {
  // Covers a zero byte, bytes with the high bit set, and the quote, backslash and line feed that a
  // text format has to treat specially.
  const std::vector<std::uint8_t> bytes{0x00, 0x01, 0x7f, 0x80, 0xff, '"', '\\', '\n'};
  {
    // The writer lives only in this block, so nothing below can depend on its state.
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("Software\\Brantmoor\\Quorvane", true));
    writer.WriteString("Path", "C:\\Program Files\\Quorvane");
    writer.WriteExpandString("Temp", "%WINDIR%\\Temp");
    writer.WriteInteger("Count", -5);
    writer.WriteInteger("Big", 0x7fffffff);
    writer.WriteBool("Yes", true);
    writer.WriteBool("No", false);
    writer.WriteBinaryData("Blob", bytes);
    writer.WriteBinaryData("Empty", {});
    writer.WriteString("", "default value");
  }
  TRegistry reader;
  ASSERT_TRUE(reader.OpenKey("Software\\Brantmoor\\Quorvane", false));
  EXPECT_EQ(reader.ReadString("Path"), "C:\\Program Files\\Quorvane");
  EXPECT_EQ(reader.ReadString("Temp"), "%WINDIR%\\Temp");
  EXPECT_EQ(reader.ReadInteger("Count"), -5);
  EXPECT_EQ(reader.ReadInteger("Big"), 0x7fffffff);
  EXPECT_TRUE(reader.ReadBool("Yes"));
  EXPECT_FALSE(reader.ReadBool("No"));
  EXPECT_EQ(reader.ReadBinaryData("Blob"), bytes);
  EXPECT_TRUE(reader.ValueExists("Empty"));
  EXPECT_TRUE(reader.ReadBinaryData("Empty").empty());
  EXPECT_EQ(reader.ReadString(""), "default value");

  EXPECT_EQ(reader.GetDataType("Path"), rdString);
  EXPECT_EQ(reader.GetDataType("Temp"), rdExpandString);
  EXPECT_EQ(reader.GetDataType("Count"), rdInteger);
  EXPECT_EQ(reader.GetDataType("Blob"), rdBinary);
  // Asking for the type of a missing value does not raise, unlike reading it as a number.
  EXPECT_EQ(reader.GetDataType("Missing"), rdUnknown);
  // 25 characters of path plus one for the terminator.
  EXPECT_EQ(reader.GetDataSize("Path"), 26);  // the text and its terminator
  EXPECT_EQ(reader.GetDataSize("Count"), 4);
  EXPECT_EQ(reader.GetDataSize("Missing"), -1);

  // The file is a REGEDIT4 text a registry editor could import.
  const std::string hive = ReadFile(HivePath());
  // Searching backwards from position 0 can match only there, so this is a "starts with" check.
  EXPECT_EQ(hive.rfind("REGEDIT4\r\n", 0), 0u);
  EXPECT_THAT(hive, HasSubstr("[HKEY_CURRENT_USER\\Software\\Brantmoor\\Quorvane]\r\n"));
  EXPECT_THAT(hive, HasSubstr("\"Path\"=\"C:\\\\Program Files\\\\Quorvane\"\r\n"));
  // The number is stored as 32 bits in two's complement: 0x100000000 - 5 is fffffffb.
  EXPECT_THAT(hive, HasSubstr("\"Count\"=dword:fffffffb\r\n"));
  EXPECT_THAT(hive, HasSubstr("@=\"default value\"\r\n"));
}

TEST_F(RegistryTest, ReadsOfMissingOrMistypedValuesFollowTheClassLibrary) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Types", true));
  registry.WriteString("Text", "12");
  registry.WriteInteger("Number", 12);
  registry.WriteBinaryData("Bytes", {1, 2});

  // A missing string or binary value reads as empty, whereas a missing integer or boolean raises,
  // with the same message as a wrong type.
  EXPECT_EQ(registry.ReadString("Missing"), "");
  EXPECT_TRUE(registry.ReadBinaryData("Missing").empty());
  // Pairs the value name expected in the message with the read that should fail. "Text" holds
  // "12", yet reading it as an integer must raise: nothing is converted between types.
  const std::vector<std::pair<std::string, std::function<void()>>> raising = {
      {"Missing", [&] { registry.ReadInteger("Missing"); }},
      {"Missing", [&] { registry.ReadBool("Missing"); }},
      {"Text", [&] { registry.ReadInteger("Text"); }},
      {"Text", [&] { registry.ReadBool("Text"); }},
      {"Bytes", [&] { registry.ReadInteger("Bytes"); }},
      {"Number", [&] { registry.ReadString("Number"); }},
      {"Bytes", [&] { registry.ReadString("Bytes"); }},
      {"Text", [&] { registry.ReadBinaryData("Text"); }},
      {"Number", [&] { registry.ReadBinaryData("Number"); }},
  };
  for (const auto& [name, read] : raising) {
    // Names the value in any failure, as all cases share the one check below.
    SCOPED_TRACE(name);
    ExpectRegistryError(read, "Invalid data type for '" + name + "'");
  }
  // A value changes its type when written with another one.
  registry.WriteString("Number", "now text");
  EXPECT_EQ(registry.ReadString("Number"), "now text");
}

TEST_F(RegistryTest, NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Brantmoor\\Änderung\\Ελληνικά", true));
  registry.WriteString("Path", "first");
  registry.WriteString("Größe", "big");
  registry.WriteString("PATH", "second");  // the same value, keeping its name "Path"
  registry.CloseKey();

  ASSERT_TRUE(registry.OpenKey("SOFTWARE\\brantmoor\\äNDERUNG\\ΕΛΛΗΝΙΚΆ", false));
  // The path comes back as it was passed to OpenKey, not in the spelling stored in the hive.
  EXPECT_EQ(registry.CurrentPath(), "SOFTWARE\\brantmoor\\äNDERUNG\\ΕΛΛΗΝΙΚΆ");
  EXPECT_EQ(registry.ReadString("path"), "second");
  EXPECT_EQ(registry.ReadString("GRÖßE"), "big");
  // Writing "PATH" replaced the data in place, so the value keeps its position ahead of "Größe" as
  // well as its name.
  EXPECT_THAT(registry.GetValueNames(), ElementsAre("Path", "Größe"));
  ASSERT_TRUE(registry.OpenKey("\\software\\BRANTMOOR", false));
  // Listing, unlike CurrentPath, gives the stored spelling.
  EXPECT_THAT(registry.GetKeyNames(), ElementsAre("Änderung"));
  EXPECT_THAT(ReadFile(HivePath()),
              HasSubstr("[HKEY_CURRENT_USER\\Software\\Brantmoor\\Änderung\\Ελληνικά]"));
}

TEST_F(RegistryTest, ListValuesKeepEveryLineEnding) {
  // Besides the line endings, some texts imitate the hive format itself, such as a section line
  // followed by a default value. They must come back as data and not be taken for structure.
  const std::vector<std::string> texts = {"vss.qrv\r\n*.scc",
                                          "vss.qrv\r*.scc",
                                          "vss.qrv\n*.scc",
                                          "\r\n",
                                          "ends with\r\n",
                                          "\r\n\r\n\n\r\r",
                                          "tab\there",
                                          "quote \" and back\\slash\\",
                                          "[not a key]\r\n@=x",
                                          "\"Name\"=\"value\"",
                                          ""};
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Lists", true));
  for (std::size_t i = 0; i < texts.size(); ++i)
    registry.WriteString("List" + std::to_string(i), texts[i]);

  TRegistry reader;
  ASSERT_TRUE(reader.OpenKey("Software\\Lists", false));
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(reader.ReadString("List" + std::to_string(i)), texts[i]) << "case " << i;
  // If a text had leaked into the structure, an extra value would show up here or an extra key in
  // the next check.
  EXPECT_EQ(reader.GetValueNames().size(), texts.size());
  EXPECT_THAT(reader.GetKeyNames(), ElementsAre());
}

TEST_F(RegistryTest, KeyPathsAreAbsoluteWithALeadingBackslashElseRelative) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Brantmoor", true));
  EXPECT_EQ(registry.CurrentPath(), "Software\\Brantmoor");
  // Without a leading backslash the path is appended to the open key. The dot in "3.0" is part of
  // the name and separates nothing.
  ASSERT_TRUE(registry.OpenKey("Quorvane\\Delphi\\3.0", true));
  EXPECT_EQ(registry.CurrentPath(), "Software\\Brantmoor\\Quorvane\\Delphi\\3.0");
  ASSERT_TRUE(registry.OpenKey("Options\\", true));  // a trailing backslash names the key itself
  EXPECT_EQ(registry.CurrentPath(), "Software\\Brantmoor\\Quorvane\\Delphi\\3.0\\Options");
  EXPECT_TRUE(registry.KeyExists("\\Software\\Brantmoor\\Quorvane"));
  EXPECT_FALSE(registry.KeyExists("Quorvane"));  // relative to ...\Options
  // The leading backslash drops the whole current path and starts again at the root.
  ASSERT_TRUE(registry.OpenKey("\\Software", false));
  EXPECT_EQ(registry.CurrentPath(), "Software");
  EXPECT_FALSE(registry.OpenKey("Missing", false));
  EXPECT_EQ(registry.CurrentPath(), "Software");  // a failed open keeps the open key

  registry.CloseKey();
  EXPECT_FALSE(registry.HasCurrentKey());
  EXPECT_TRUE(registry.KeyExists("Software\\Brantmoor"));  // from the root when nothing is open
  // Creates the missing parent "Other" on the way to "Deep".
  EXPECT_TRUE(registry.CreateKey("Software\\Other\\Deep"));
  EXPECT_TRUE(registry.KeyExists("Software\\Other\\Deep"));
  EXPECT_FALSE(registry.HasCurrentKey());  // CreateKey does not open the key
}

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTree) {
  TRegistry registry;
  // The paths need their leading backslash, because from the second round on a key is already open
  // and a relative path would be created beneath it.
  for (const char* key :
       {"\\Software\\Tree\\A\\B\\C", "\\Software\\Tree\\A\\B2", "\\Software\\Keep"}) {
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteString("Value", key);
  }
  ASSERT_TRUE(registry.OpenKey("\\Software", false));
  // Relative to the open key \Software and matched without regard to case, so this removes
  // Software\Tree\A with B, C and B2 below it.
  EXPECT_TRUE(registry.DeleteKey("TREE\\a"));
  for (const char* key : {"Software\\Tree\\A", "Software\\Tree\\A\\B", "Software\\Tree\\A\\B\\C"})
    EXPECT_FALSE(registry.KeyExists(std::string("\\") + key)) << key;
  // Only the named key and what lies below it go; the parent stays even when it is left without
  // subkeys.
  EXPECT_TRUE(registry.KeyExists("\\Software\\Tree"));
  EXPECT_FALSE(registry.DeleteKey("Tree\\A"));  // gone already
  EXPECT_FALSE(registry.DeleteKey("\\"));       // the root stays
  EXPECT_THAT(registry.GetKeyNames(), ElementsAre("Keep", "Tree"));

  // Like a handle to a deleted key: reads find nothing, writes fail.
  ASSERT_TRUE(registry.OpenKey("\\Software\\Keep", false));
  // Deletes the very key this object has open, by its absolute path.
  EXPECT_TRUE(registry.DeleteKey("\\Software\\Keep"));
  EXPECT_EQ(registry.ReadString("Value"), "");
  ExpectRegistryError([&] { registry.WriteString("Value", "x"); },
                      "Failed to set data for 'Value'");
  // The refused write must not have brought the key back.
  EXPECT_FALSE(registry.KeyExists("\\Software\\Keep"));
}

TEST_F(RegistryTest, EnumerationAndValueDeletion) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Enum", true));
  for (const char* name : {"gamma", "Alpha", "beta"}) ASSERT_TRUE(registry.CreateKey(name));
  // Each value holds its own name as data. The empty name is the default value and is listed like
  // the others.
  for (const char* name : {"Zulu", "alpha", "Mike", ""}) registry.WriteString(name, name);
  EXPECT_TRUE(registry.HasSubKeys());
  // Keys were created as gamma, Alpha, beta and are listed sorted, while values are listed in the
  // order they were written.
  EXPECT_THAT(registry.GetKeyNames(), ElementsAre("Alpha", "beta", "gamma"));
  EXPECT_THAT(registry.GetValueNames(), ElementsAre("Zulu", "alpha", "Mike", ""));

  EXPECT_TRUE(registry.DeleteValue("ALPHA"));
  // The first call already removed the value, and a missing one gives false, not an exception.
  EXPECT_FALSE(registry.DeleteValue("alpha"));
  registry.WriteString("Alpha", "again");  // a new value goes to the end, with its new spelling
  EXPECT_THAT(registry.GetValueNames(), ElementsAre("Zulu", "Mike", "", "Alpha"));
  EXPECT_EQ(registry.ReadString("zulu"), "Zulu");

  // The key "Alpha" is still there: keys and values have separate names, so deleting the value
  // "alpha" did not touch it.
  ASSERT_TRUE(registry.OpenKey("Alpha", false));
  EXPECT_FALSE(registry.HasSubKeys());
  EXPECT_TRUE(registry.GetValueNames().empty());
}

TEST_F(RegistryTest, ClassesRootIsTheClassesKeyOfTheLocalMachine) {
  TRegistry classes;
  classes.SetRootKey(HKEY_CLASSES_ROOT);
  // The leading backslash means the root of the view, which is Software\Classes in the local
  // machine hive, as the second object confirms below.
  ASSERT_TRUE(classes.OpenKey("\\SourceSafe\\CLSID", true));
  classes.WriteString("", "{783CD4E4-9D54-11CF-B8EE-00608CC9A71F}");
  EXPECT_EQ(classes.CurrentPath(), "SourceSafe\\CLSID");

  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(machine.OpenKey("Software\\Classes\\SourceSafe\\CLSID", false));
  EXPECT_EQ(machine.ReadString(""), "{783CD4E4-9D54-11CF-B8EE-00608CC9A71F}");
  // Seen from the machine hive this is an ordinary key, but through this view it counts as the
  // root and is refused.
  EXPECT_FALSE(classes.DeleteKey("\\"));  // the view's root cannot go

  TRegistry user;  // HKEY_CURRENT_USER by default, in a file of its own
  EXPECT_FALSE(user.KeyExists("Software\\Classes\\SourceSafe"));
  EXPECT_TRUE(std::filesystem::exists(HivePath("HKEY_LOCAL_MACHINE")));
  // Looking up a key in a hive that has no file answers false and must not create the file.
  EXPECT_FALSE(std::filesystem::exists(HivePath("HKEY_CURRENT_USER")));
}

TEST_F(RegistryTest, ReadOnlyKeysRefuseWrites) {
  {
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("Software\\Locked", true));
    writer.WriteInteger("Value", 1);
  }
  // Taken before the refused calls, so the comparison at the end proves that none of them changed
  // a byte.
  const std::string before = ReadFile(HivePath());
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\Locked"));
  // OpenKeyReadOnly changes the access of the object itself, so the later calls that name other
  // keys are refused too.
  EXPECT_EQ(registry.Access(), KEY_READ);
  EXPECT_EQ(registry.ReadInteger("Value"), 1);
  ExpectRegistryError([&] { registry.WriteInteger("Value", 2); }, "Failed to set data for 'Value'");
  ExpectRegistryError([&] { registry.WriteString("New", "x"); }, "Failed to set data for 'New'");
  // Deletions report a refusal by returning false, whereas writes raise.
  EXPECT_FALSE(registry.DeleteValue("Value"));
  EXPECT_FALSE(registry.DeleteKey("\\Software\\Locked"));
  EXPECT_FALSE(registry.OpenKey("\\Software\\NotThere", true));  // read access creates nothing

  // Fails for want of a key, not of rights, but gives the same message.
  TRegistry closed;  // no key open: nothing to write to
  ExpectRegistryError([&] { closed.WriteString("Value", "x"); }, "Failed to set data for 'Value'");
  EXPECT_EQ(ReadFile(HivePath()), before);
}

TEST_F(RegistryTest, AReadOnlyHiveIsReadButNotWritten) {
  TRegistry opened;  // opened for writing while the hive could still be written
  ASSERT_TRUE(opened.OpenKey("Software\\Machine", true));
  opened.WriteString("Kept", "yes");
  // Replaces the whole set of permissions, leaving nobody the right to write.
  std::filesystem::permissions(HivePath(), std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
  const std::string before = ReadFile(HivePath());

  // Having opened the key for writing earlier does not help: the file's permissions count at the
  // time of the write.
  ExpectRegistryError([&] { opened.WriteString("Kept", "no"); }, "Failed to set data for 'Kept'");
  EXPECT_FALSE(opened.DeleteValue("Kept"));
  EXPECT_FALSE(opened.DeleteKey("\\Software\\Machine"));
  TRegistry registry;
  EXPECT_FALSE(registry.OpenKey("Software\\Machine", false));  // asks for write rights
  EXPECT_FALSE(registry.OpenKey("Software\\New", true));
  // CreateKey raises where OpenKey with creation, just above, returns false. The message carries
  // the path as it was passed.
  ExpectRegistryError([&] { registry.CreateKey("Software\\New"); },
                      "Failed to create key Software\\New");
  ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\Machine"));
  EXPECT_EQ(registry.ReadString("Kept"), "yes");
  // An object constructed with KEY_READ asks for no write rights, so the plain OpenKey succeeds
  // here where the default object was refused.
  TRegistry reader(KEY_READ);
  EXPECT_TRUE(reader.OpenKey("Software\\Machine", false));
  EXPECT_EQ(ReadFile(HivePath()), before);
}

// Runs f in a child process without the right to write the registry folder (as "nobody" when the
// tests run as root, since root may write anywhere); returns f's result.
int RunWithoutWriteRights(const std::filesystem::path& prefix, const std::function<int()>& f) {
  using std::filesystem::perms;
  // Another user needs the execute right to pass through the prefix folder. It is added, so the
  // rights already there stay.
  std::filesystem::permissions(prefix, perms::group_exec | perms::others_exec,
                               std::filesystem::perm_options::add);
  // Without the add option this replaces the rights: the folder can be listed and entered, but no
  // file can be created, renamed or removed in it.
  std::filesystem::permissions(prefix / "registry", perms::owner_read | perms::owner_exec |
                                                        perms::group_read | perms::group_exec |
                                                        perms::others_read | perms::others_exec);
  // The child gets a copy of the test's objects, open keys included. It leaves through _exit, so
  // it never returns into the test runner or runs its exit handlers.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group has to change first, because after giving up the root user the process may no
    // longer change it. Code 90 marks a failure here, apart from the codes of f.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
    ::_exit(f());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // 99 stands for a child that did not exit normally, for example one ended by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(RegistryTest, AHiveInAFolderThatCannotBeWrittenRaisesTheRegistryError) {
  TRegistry opened;  // opened for writing while the folder could still be written
  ASSERT_TRUE(opened.OpenKey("Software\\Fixed", true));
  opened.WriteString("Kept", "yes");
  const std::string before = ReadFile(HivePath());
  // A failed assertion in the child would not reach this process, so each way to fail has its own
  // exit code: 3 when opening for writing succeeds, 4 when reading fails, 5 when the write goes
  // through, 6 for a wrong message. 0 means the expected refusal.
  const int result = RunWithoutWriteRights(prefix_, [&opened] {
    try {
      TRegistry registry;
      if (registry.OpenKey("Software\\Fixed", false)) return 3;  // no write rights to grant
      if (!registry.OpenKeyReadOnly("Software\\Fixed") || registry.ReadString("Kept") != "yes")
        return 4;
      // This key was opened before the fork, so it gets past OpenKey and the refusal has to come
      // from the write itself.
      opened.WriteString("Kept", "no");
      return 5;
    } catch (const ERegistryException& e) {
      return e.Message() == "Failed to set data for 'Kept'" ? 0 : 6;
    }
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFile(HivePath()), before);
}

// Adds a sample hive to spoil and one check for all kinds of damage. A test writes the sample,
// puts a changed text in its place and then names the line where reading must fail.
class DamagedHiveTest : public RegistryTest {
 protected:
  // A hive of a few keys and values; returns its text.
  std::string WriteSampleHive() {
    TRegistry registry;
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and does not compile
    // in a function that returns one.
    EXPECT_TRUE(registry.OpenKey("Software\\A", true));
    registry.WriteString("One", "1");
    registry.WriteInteger("Two", 2);
    EXPECT_TRUE(registry.OpenKey("\\Software\\B", true));
    // The line break makes the hive store this string as hex(1) bytes, which the truncation test
    // looks for.
    registry.WriteString("Three", "line\r\nbreak");
    return ReadFile(HivePath());
  }

  // Reading raises EHiveFormatError naming the file and the line; a write is refused and the file
  // stays as it was.
  void ExpectDamageAt(int line) {
    const std::string damaged = ReadFile(HivePath());
    TRegistry registry;
    try {
      // A damaged hive must raise even for a plain question; answering false would pass the damage
      // off as a missing key.
      registry.KeyExists("Software\\A");
      ADD_FAILURE() << "the damaged hive was read";
    } catch (const EHiveFormatError& e) {
      EXPECT_EQ(e.FileName(), HivePath().string());
      EXPECT_EQ(e.Line(), line) << e.Message();
      EXPECT_THAT(e.Message(), HasSubstr(HivePath().string()));
      EXPECT_THAT(e.Message(), HasSubstr("line " + std::to_string(line)));
    }
    // Each of these would have to rewrite the hive, and doing so from a partly read one would lose
    // the rest. They raise the format error, not a false result or ERegistryException.
    EXPECT_THROW(registry.OpenKey("\\Software\\C", true), EHiveFormatError);
    EXPECT_THROW(registry.CreateKey("\\Software\\C"), EHiveFormatError);
    EXPECT_THROW(registry.DeleteKey("\\Software\\A"), EHiveFormatError);
    EXPECT_EQ(ReadFile(HivePath()), damaged);
  }
};

TEST_F(DamagedHiveTest, AGarbledLineIsNamedAndTheFileIsLeftAlone) {
  std::string text = WriteSampleHive();
  // Line 9 is "Two"'s value line (after the header, a blank line and three keys).
  const std::size_t at = text.find("\"Two\"=dword:");
  ASSERT_NE(at, std::string::npos);
  // Both texts are 12 characters long, so only the type word changes and every line keeps its
  // number.
  text.replace(at, 12, "\"Two\"=dwrod:");
  WriteFile(HivePath(), text);
  ExpectDamageAt(9);
}

TEST_F(DamagedHiveTest, ATruncatedHiveIsNamedAndTheFileIsLeftAlone) {
  const std::string text = WriteSampleHive();
  // Cut inside the bytes of the value "Three" on line 12, where what is left still looks like a
  // shorter value, and then at the end of the whole line before it.
  const std::size_t three = text.find("\"Three\"=hex(1):");
  ASSERT_NE(three, std::string::npos);
  // The name and type take 15 characters, which leaves 5 of data: room for two bytes and the comma
  // between them. The line alone gives no sign of the cut; the missing trailer does.
  WriteFile(HivePath(), text.substr(0, three + 20));
  ExpectDamageAt(12);
  WriteFile(HivePath(), text.substr(0, three));
  ExpectDamageAt(11);
}

TEST_F(RegistryTest, ReadsSeeTheLatestFileAfterItChanges) {
  TRegistry writer, reader;
  ASSERT_TRUE(writer.OpenKey("Software\\Cache", true));
  ASSERT_TRUE(reader.OpenKey("Software\\Cache", false));
  // Same length each time: the identity of the file must still change.
  for (int i = 0; i < 20; ++i) {
    // One digit each time keeps the file at the same size, so a reader that judged by size alone
    // would return the previous value.
    writer.WriteString("Value", "v" + std::to_string(i % 10));
    EXPECT_EQ(reader.ReadString("Value"), "v" + std::to_string(i % 10));
  }
  // So is a change made in place by another program, from the next key opened: such a program
  // does not count its write where the registry's readers look.
  std::string text = ReadFile(HivePath());
  // The loop ended with i = 19, so the file holds "v9"; the four characters replaced include the
  // quotes.
  text.replace(text.find("\"v9\""), 4, "\"edited\"");
  WriteFile(HivePath(), text);
  ASSERT_TRUE(reader.OpenKey("\\Software\\Cache", false));
  EXPECT_EQ(reader.ReadString("Value"), "edited");
  writer.WriteString("Value", "after the edit");
  // The reader sees this without opening the key again, unlike the outside edit.
  EXPECT_EQ(reader.ReadString("Value"), "after the edit");
}

}  // namespace
}  // namespace win
