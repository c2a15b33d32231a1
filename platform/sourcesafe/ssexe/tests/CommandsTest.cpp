// The everyday commands end to end: SS.EXE runs against a database in a temp folder, and the tests
// look at what it prints and at the files it leaves on disk.

#include "SsExeFixture.h"

namespace sstest {
namespace {

// Runs SS.EXE as a user would and compares its messages word for word. The helpers report failures
// with EXPECT, so a test goes on after one, and later failures may only follow from the first.
class SsCommandsTest : public SsExeTest {
 protected:
  void SetUp() override {
    SsExeTest::SetUp();
    CreateDatabase();
  }

  // Runs a command that must succeed and returns what it printed.
  std::string Ok(const std::vector<std::string>& args,
                 const std::map<std::string, std::optional<std::string>>& env = {}) {
    const TRun run = SS(args, env);
    EXPECT_EQ(run.exitCode, 0) << args[0] << ": " << run.err;
    // Success also means silence on the error stream: a warning beside exit code 0 fails the test.
    EXPECT_EQ(run.err, "") << args[0];
    return run.out;
  }
  // Expects exit code 100 together with a message. A refused login ends with 50 instead, so the
  // tests for that call SS directly.
  TRun Fails(const std::vector<std::string>& args,
             const std::map<std::string, std::optional<std::string>>& env = {}) {
    const TRun run = SS(args, env);
    EXPECT_EQ(run.exitCode, 100) << args[0] << ": " << run.out;
    EXPECT_NE(run.err, "") << args[0];
    return run;
  }

  // One helper per command, each checking what the command reports.
  void Create(const std::string& spec) {
    EXPECT_EQ(Ok({"Create", spec}), "Created " + spec + "\n");
  }
  void CP(const std::string& spec) {
    EXPECT_EQ(Ok({"CP", spec}), "Current project is " + spec + "\n");
  }
  void Workfold(const std::string& spec, const std::string& folder) {
    EXPECT_EQ(Ok({"Workfold", spec, folder}), "Working folder of " + spec + ": " + folder + "\n");
  }
  // The command gets only the local file; spec is the place it is expected to land. The current
  // project must therefore be the parent of spec before this is called.
  void Add(const std::string& localFile, const std::string& spec, const std::string& comment) {
    EXPECT_EQ(Ok({"Add", localFile, "-C" + comment}), "Added " + spec + "\n");
  }
  // The command gets only spec; local is where the working folder should put the file.
  void Checkout(const std::string& spec, const std::string& local) {
    EXPECT_EQ(Ok({"Checkout", spec}), "Checked out " + spec + " to " + local + "\n");
  }
  // The version is not passed to SS.EXE but is the number it should report, one above the file's
  // newest version.
  void Checkin(const std::string& spec, int version, const std::string& comment) {
    EXPECT_EQ(Ok({"Checkin", spec, "-C" + comment}),
              "Checked in " + spec + " as version " + std::to_string(version) + "\n");
  }
  void UndoCheckout(const std::string& spec) {
    EXPECT_EQ(Ok({"Undocheckout", spec}), "Undid the check-out of " + spec + "\n");
  }
  // Compares the whole output, so for several files the order of the lines counts too.
  void Get(const std::vector<std::string>& args, const std::string& expected) {
    std::vector<std::string> full{"Get"};
    full.insert(full.end(), args.begin(), args.end());
    EXPECT_EQ(Ok(full), expected);
  }
  void Label(const std::string& spec, const std::string& label) {
    EXPECT_EQ(Ok({"Label", spec, "-L" + label, "-Cfor the release"}),
              "Labeled " + spec + " \"" + label + "\"\n");
  }
  // Here link is the expected result: the target project followed by the file's name, as in
  // $/Lib/Main.pas.
  void Share(const std::string& spec, const std::string& project, const std::string& link) {
    EXPECT_EQ(Ok({"Share", spec, project}), "Shared " + spec + " as " + link + "\n");
  }
  void Pin(const std::string& spec, int version) {
    EXPECT_EQ(Ok({"Pin", spec, "-V" + std::to_string(version)}),
              "Pinned " + spec + " at version " + std::to_string(version) + "\n");
  }
  void Unpin(const std::string& spec) { EXPECT_EQ(Ok({"Unpin", spec}), "Unpinned " + spec + "\n"); }
  void Branch(const std::string& spec) {
    EXPECT_EQ(Ok({"Branch", spec}), "Branched " + spec + "\n");
  }
  void Delete(const std::string& spec) {
    EXPECT_EQ(Ok({"Delete", spec}), "Deleted " + spec + "\n");
  }
  void Recover(const std::string& spec) {
    EXPECT_EQ(Ok({"Recover", spec}), "Recovered " + spec + "\n");
  }
  void Destroy(const std::string& spec) {
    EXPECT_EQ(Ok({"Destroy", spec}), "Destroyed " + spec + "\n");
  }
  // Without arguments this lists the current project, so the result depends on the last CP.
  std::string Dir(const std::vector<std::string>& args = {}) {
    std::vector<std::string> full{"Dir"};
    full.insert(full.end(), args.begin(), args.end());
    return Ok(full);
  }
  // "PIN <file> -G-" as check-out runs it: true for exit code 0, false for 100.
  bool IsPinned(const std::string& spec) {
    // Exit code 100 is an answer here and not a failure, so neither Ok nor Fails fits.
    const TRun run = SS({"PIN", spec, "-G-"});
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 100) << run.err;
    return run.exitCode == 0;
  }

  // $/App with its working folder C:\Work\App and Main.pas in version 1.
  void AddAppProject() {
    // The order matters: the project must exist before CP can enter it, and CP must come before
    // Add, which puts the file into the current project.
    Create("$/App");
    CP("$/App");
    Workfold("$/App", "C:\\Work\\App");
    WriteFile("C:\\Work\\App\\Main.pas", "program Main;\nbegin\nend.\n");
    Add("C:\\Work\\App\\Main.pas", "$/App/Main.pas", "first");
  }
  bool IsReadOnly(const std::string& windowsPath) {
    // Looks only at the owner's write permission of the host file that stands for the Windows
    // path.
    return (fs::status(Host(windowsPath)).permissions() & fs::perms::owner_write) ==
           fs::perms::none;
  }
};

TEST_F(SsCommandsTest, AddCheckOutCheckInAndUndo) {
  AddAppProject();
  const std::string main = "C:\\Work\\App\\Main.pas";
  // The local copy's write permission follows the check-out: read-only after Add, writable while
  // checked out, read-only again after the check-in.
  EXPECT_TRUE(IsReadOnly(main));
  EXPECT_EQ(Dir(), "$/App:\nMain.pas\n1 item(s)\n");

  Checkout("$/App/Main.pas", main);
  EXPECT_FALSE(IsReadOnly(main));
  const std::string status = Ok({"Status"});
  // Searching backwards from position 0 can match only at the start, so this checks that the line
  // begins with the item's name.
  EXPECT_EQ(status.rfind("$/App/Main.pas", 0), 0u) << status;
  EXPECT_NE(status.find("Admin"), std::string::npos);
  EXPECT_NE(status.find(main), std::string::npos);
  EXPECT_NE(Dir().find("Main.pas                        Admin"), std::string::npos);

  WriteFile(main, "program Main;\nbegin\n  Run;\nend.\n");
  Checkin("$/App/Main.pas", 2, "runs");
  EXPECT_TRUE(IsReadOnly(main));
  EXPECT_EQ(Ok({"Status"}), "No checked out files found.\n");

  const std::string history = Ok({"History", "$/App/Main.pas"});
  EXPECT_NE(history.find("Version 2"), std::string::npos) << history;
  EXPECT_NE(history.find("Comment: runs"), std::string::npos);
  // The newest version comes first in the history.
  EXPECT_LT(history.find("Version 2"), history.find("Version 1"));

  // An undone check-out puts the database's version back; names are relative to the current
  // project.
  EXPECT_EQ(Ok({"Checkout", "Main.pas"}), "Checked out $/App/Main.pas to " + main + "\n");
  WriteFile(main, "scribbles\n");
  UndoCheckout("$/App/Main.pas");
  // Undoing overwrites the edited local file with version 2, the newest in the database, and not
  // with the text first added.
  EXPECT_EQ(ReadFile(main), "program Main;\nbegin\n  Run;\nend.\n");
  EXPECT_EQ(Ok({"Status", "$/App"}), "No checked out files found.\n");

  // Checking in what is not checked out fails and makes no version.
  Fails({"Checkin", "Main.pas"});
  // With -#1 the history stops after the newest entry. That entry is still version 2, so the
  // refused check-in added nothing.
  const std::string newest = Ok({"History", "Main.pas", "-#1"});
  EXPECT_NE(newest.find("Version 2"), std::string::npos) << newest;
  EXPECT_EQ(newest.find("Version 1"), std::string::npos) << newest;
}

TEST_F(SsCommandsTest, GetLatestVersionsAndLabels) {
  AddAppProject();
  // The label is set while Main.pas is at version 1; the check-in that follows must not move it.
  Label("$/App", "Rel1");
  Checkout("$/App/Main.pas", "C:\\Work\\App\\Main.pas");
  WriteFile("C:\\Work\\App\\Main.pas", "version two\n");
  Checkin("$/App/Main.pas", 2, "two");

  // The folder given with -GL takes the place of the working folder, so the old version does not
  // overwrite the copy in C:\Work\App.
  Get({"$/App/Main.pas", "-V1", "-GLC:\\Old"},
      "Got $/App/Main.pas version 1 into C:\\Old\\Main.pas\n");
  EXPECT_EQ(ReadFile("C:\\Old\\Main.pas"), "program Main;\nbegin\nend.\n");

  // A project label names the versions the files had then.
  Get({"$/App", "-VLRel1", "-GLC:\\Rel1"},
      "Got $/App/Main.pas version 1 into C:\\Rel1\\Main.pas\n");
  EXPECT_EQ(ReadFile("C:\\Rel1\\Main.pas"), "program Main;\nbegin\nend.\n");

  // A whole tree into the working folders, sub-projects below their parent's folder.
  Create("$/App/Sub");
  // The file is added from outside the working folder, so its later arrival in C:\Work\App\Sub can
  // only come from the project tree.
  WriteFile("C:\\Work\\Unit.pas", "unit Unit;\n");
  CP("$/App/Sub");
  Add("C:\\Work\\Unit.pas", "$/App/Sub/Unit.pas", "unit");
  // Removes the local copies, so that the files read below must have been written by the recursive
  // Get.
  fs::remove_all(Host("C:\\Work\\App"));
  Get({"$/App", "-R"},
      "Got $/App/Main.pas version 2 into C:\\Work\\App\\Main.pas\n"
      "Got $/App/Sub/Unit.pas version 1 into C:\\Work\\App\\Sub\\Unit.pas\n");
  EXPECT_EQ(ReadFile("C:\\Work\\App\\Main.pas"), "version two\n");
  EXPECT_EQ(ReadFile("C:\\Work\\App\\Sub\\Unit.pas"), "unit Unit;\n");

  // The message has to name the missing label, so that a typing error can be seen.
  const TRun missing = Fails({"Get", "$/App/Main.pas", "-VLNoSuchLabel"});
  EXPECT_NE(missing.err.find("NoSuchLabel"), std::string::npos);
}

TEST_F(SsCommandsTest, SharePinUnpinAndBranch) {
  AddAppProject();
  Create("$/Lib");
  // Both projects now lead to the same file: the check-in made through $/App below becomes version
  // 2 for $/Lib as well.
  Share("$/App/Main.pas", "$/Lib", "$/Lib/Main.pas");
  EXPECT_EQ(Dir({"$/Lib"}), "$/Lib:\nMain.pas\n1 item(s)\n");

  Checkout("$/App/Main.pas", "C:\\Work\\App\\Main.pas");
  WriteFile("C:\\Work\\App\\Main.pas", "two\n");
  Checkin("$/App/Main.pas", 2, "two");

  EXPECT_FALSE(IsPinned("$/Lib/Main.pas"));
  Pin("$/Lib/Main.pas", 1);
  EXPECT_TRUE(IsPinned("$/Lib/Main.pas"));
  // A pin belongs to one project's link. The same file stays unpinned in $/App, although $/Lib is
  // held at version 1.
  EXPECT_FALSE(IsPinned("$/App/Main.pas"));
  EXPECT_NE(Dir({"$/Lib"}).find("pinned at version 1"), std::string::npos);
  // A pinned link cannot be checked out; it has to be unpinned first.
  Fails({"Checkout", "$/Lib/Main.pas"});
  Unpin("$/Lib/Main.pas");
  EXPECT_FALSE(IsPinned("$/Lib/Main.pas"));

  // After a branch the two projects' files go separate ways.
  Branch("$/Lib/Main.pas");
  Checkout("$/App/Main.pas", "C:\\Work\\App\\Main.pas");
  WriteFile("C:\\Work\\App\\Main.pas", "three\n");
  Checkin("$/App/Main.pas", 3, "three");
  // Only the start of the message is compared, which leaves open the version number a branched
  // file carries.
  const std::string got = Ok({"Get", "$/Lib/Main.pas", "-GLC:\\Lib"});
  EXPECT_EQ(got.rfind("Got $/Lib/Main.pas version ", 0), 0u) << got;
  // The branch was made when the shared file held "two", and version 3 in $/App no longer reaches
  // it.
  EXPECT_EQ(ReadFile("C:\\Lib\\Main.pas"), "two\n");
}

TEST_F(SsCommandsTest, DeleteRecoverAndDestroy) {
  AddAppProject();
  Delete("$/App/Main.pas");
  EXPECT_EQ(Dir(), "$/App:\n0 item(s)\n");
  // A deleted file is hidden from the plain listing but remains in the project, which is why
  // Recover can bring it back.
  EXPECT_EQ(Dir({"-D"}), "$/App:\nMain.pas                        deleted\n1 item(s)\n");
  Fails({"Get", "Main.pas"});
  Recover("$/App/Main.pas");
  EXPECT_EQ(Dir(), "$/App:\nMain.pas\n1 item(s)\n");
  Destroy("$/App/Main.pas");
  // Unlike Delete, Destroy leaves nothing for -D to show, so the Recover that follows must fail.
  EXPECT_EQ(Dir({"-D"}), "$/App:\n0 item(s)\n");
  Fails({"Recover", "Main.pas"});
}

TEST_F(SsCommandsTest, CurrentProjectAndWorkingFolder) {
  // The root is the current project of a user who has not chosen one.
  EXPECT_EQ(Ok({"Project"}), "Current project is $/\n");
  Create("$/App");
  CP("$/App");
  EXPECT_EQ(Ok({"Create", "Sub"}), "Created $/App/Sub\n");  // relative to the current project
  CP("$/App/Sub");
  EXPECT_EQ(Ok({"Project"}), "Current project is $/App/Sub\n");
  EXPECT_EQ(Ok({"Workfold"}), "$/App/Sub has no working folder\n");
  // A relative folder is completed from the current folder of the process, C:\Work, and stored as
  // a full path.
  EXPECT_EQ(Ok({"Workfold", "Folder"}), "Working folder of $/App/Sub: C:\\Work\\Folder\n");
  EXPECT_EQ(Ok({"Workfold", "$/App/Sub"}), "Working folder of $/App/Sub: C:\\Work\\Folder\n");
  // Each user has a current project of their own.
  Ok({"AddUser", "Bob", "pw"});
  // Admin is in $/App/Sub at this point, yet Bob still starts at the root.
  EXPECT_EQ(Ok({"Project"}, {{"SSUSER", "Bob"}, {"SSPWD", "pw"}}), "Current project is $/\n");
  Fails({"CP", "$/Nowhere"});
  // The refused CP must leave the earlier choice in place.
  EXPECT_EQ(Ok({"Project"}), "Current project is $/App/Sub\n");
}

TEST_F(SsCommandsTest, UsersAndPasswords) {
  EXPECT_EQ(Ok({"AddUser", "Bob", "bobpw"}), "Added the user Bob\n");
  EXPECT_EQ(Ok({"Users"}), "Admin\nBob\n");
  const std::map<std::string, std::optional<std::string>> bob{{"SSUSER", "Bob"},
                                                              {"SSPWD", "bobpw"}};
  EXPECT_EQ(Ok({"Whoami"}, bob), "Bob\n");
  // SSUSER is taken out of the environment here, so the name can come only from -Y.
  EXPECT_EQ(Ok({"Whoami", "-YBob,bobpw"}, {{"SSUSER", std::nullopt}}), "Bob\n");
  Fails({"AddUser", "Eve"}, bob);  // only Admin adds users
  EXPECT_EQ(Ok({"Password", "newpw"}, bob), "Changed the password of Bob\n");
  // The map still holds the old password, so the login itself is refused, with 50 and not the 100
  // of a failed command.
  EXPECT_EQ(SS({"Whoami"}, bob).exitCode, 50);
  EXPECT_EQ(Ok({"Whoami", "-YBob,newpw"}), "Bob\n");
  EXPECT_EQ(Ok({"DeleteUser", "Bob"}), "Deleted the user Bob\n");
  // A deleted user fails at the login, just as a wrong password does.
  EXPECT_EQ(SS({"Whoami", "-YBob,newpw"}).exitCode, 50);
  EXPECT_EQ(Ok({"Users"}), "Admin\n");
}

TEST_F(SsCommandsTest, MkSSCreatesADatabaseWithItsAdmin) {
  EXPECT_EQ(Ok({"MkSS", "C:\\NewDB", "secret"}),
            "Created the SourceSafe database C:\\NewDB with the user Admin\n");
  EXPECT_TRUE(FileExists("C:\\NewDB\\srcsafe.ini"));
  // The -SSDIR option points this one command at the new database instead of the fixture's C:\VSS.
  EXPECT_EQ(Ok({"Whoami", "-YAdmin,secret", "-SSDIR=C:\\NewDB"}), "Admin\n");
  EXPECT_EQ(SS({"Whoami", "-YAdmin,wrong", "-SSDIR=C:\\NewDB"}).exitCode, 50);
  Fails({"MkSS", "C:\\NewDB"});  // a database is there already
}

// The number before "Ins:" is the line in the local file: "  Run;" is the third line, after
// "program Main;" and "begin".
TEST_F(SsCommandsTest, DiffOfAnItemAgainstItsLocalCopy) {
  AddAppProject();
  Checkout("$/App/Main.pas", "C:\\Work\\App\\Main.pas");
  WriteFile("C:\\Work\\App\\Main.pas", "program Main;\nbegin\n  Run;\nend.\n");
  EXPECT_EQ(
      Ok({"Diff", "Main.pas"}),
      "Diffing: $/App/Main.pas\nAgainst: C:\\Work\\App\\Main.pas\n\n     3     Ins:   Run;\n");
  Checkin("$/App/Main.pas", 2, "runs");
  // After the check-in both sides are equal. Only the two heading lines are printed, and the exit
  // code is still 0.
  EXPECT_EQ(Ok({"Diff", "$/App/Main.pas", "C:\\Work\\App\\Main.pas"}),
            "Diffing: $/App/Main.pas\nAgainst: C:\\Work\\App\\Main.pas\n");
  EXPECT_EQ(
      Ok({"Diff", "$/App/Main.pas", "C:\\Work\\App\\Main.pas", "-V1"}),
      "Diffing: $/App/Main.pas;1\nAgainst: C:\\Work\\App\\Main.pas\n\n     3     Ins:   Run;\n");
}

TEST_F(SsCommandsTest, DiffOfALocalCopyAgainstItsItem) {
  AddAppProject();
  Create("$/App/Sub");
  WriteFile("C:\\Work\\App\\Sub\\Unit1.pas", "unit Unit1;\n");
  CP("$/App/Sub");
  Add("C:\\Work\\App\\Sub\\Unit1.pas", "$/App/Sub/Unit1.pas", "first");
  // The local file is changed without a check-out, since Diff does not need one. In the output the
  // item appears as the database spells it, and the local path as typed except for the capital
  // drive letter.
  WriteFile("C:\\Work\\App\\Main.pas", "program Main;\nbegin\n  Run;\nend.\n");
  // By the working folder of $/App, in any letter case, and below it in a sub-project's folder.
  EXPECT_EQ(
      Ok({"Diff", "c:\\work\\app\\main.PAS"}),
      "Diffing: $/App/Main.pas\nAgainst: C:\\work\\app\\main.PAS\n\n     3     Ins:   Run;\n");
  EXPECT_EQ(Ok({"Diff", "C:\\Work\\App\\Sub\\Unit1.pas"}),
            "Diffing: $/App/Sub/Unit1.pas\nAgainst: C:\\Work\\App\\Sub\\Unit1.pas\n");
  // Relative to the current folder (C:\Work).
  EXPECT_EQ(Ok({"Diff", "App\\Sub\\Unit1.pas"}),
            "Diffing: $/App/Sub/Unit1.pas\nAgainst: C:\\Work\\App\\Sub\\Unit1.pas\n");

  WriteFile("C:\\Elsewhere\\Main.pas", "x\n");
  // A path outside all working folders and an unknown file inside one get different messages,
  // because the first can be solved by naming the item and the second cannot.
  const TRun outside = Fails({"Diff", "C:\\Elsewhere\\Main.pas"});
  EXPECT_EQ(outside.err,
            "C:\\Elsewhere\\Main.pas is not in the working folder of any project, so it has no "
            "SourceSafe version to compare with; name the item ($/...) instead\n");
  WriteFile("C:\\Work\\App\\New.pas", "x\n");
  const TRun unknown = Fails({"Diff", "C:\\Work\\App\\New.pas"});
  EXPECT_EQ(unknown.err,
            "C:\\Work\\App\\New.pas is in the working folder of $/App, but $/App/New.pas is not a "
            "SourceSafe file\n");
  // The local path must not be taken for a name relative to the current project, which would give
  // an item such as $/C:.
  EXPECT_EQ(outside.err.find("$/C:"), std::string::npos);
}

TEST_F(SsCommandsTest, HelpDescribesTheCommands) {
  const std::string list = Ok({"Help"});
  for (const char* command :
       {"Add",          "Analyze",  "Branch", "Checkin", "Checkout", "CP",      "Create",
        "Delete",       "Destroy",  "Diff",   "Dir",     "Get",      "History", "Label",
        "MkSS",         "Password", "Pin",    "Project", "Recover",  "Share",   "Status",
        "Undocheckout", "Unpin",    "Users",  "Whoami",  "Workfold"}) {
    // The line break and two blanks before the name, and the blank after it, tie the match to the
    // start of an entry, so "Unpin" cannot stand in for "Pin".
    EXPECT_NE(list.find(std::string("\n  ") + command + " "), std::string::npos) << command;
  }
  // Without a database: the ways users ask for help all list the commands.
  for (const char* ask : {"/?", "-?", "--help"})
    EXPECT_EQ(Ok({ask}, {{"SSDIR", std::nullopt}}), list);
  // Running SS.EXE with no arguments at all prints the same list and counts as success.
  EXPECT_EQ(Ok({}), list);
  // Command names match in any letter case: "get" finds the help of Get.
  const std::string help = Ok({"Help", "get"});
  EXPECT_EQ(help.rfind("SS Get <item>", 0), 0u) << help;
  EXPECT_NE(help.find("-VL<label>"), std::string::npos);
  // The three option forms after a command must print the same text as Help with its name, and
  // must not run the command.
  EXPECT_EQ(Ok({"Get", "-?"}), help);
  EXPECT_EQ(Ok({"Get", "/?"}), help);
  EXPECT_EQ(Ok({"Get", "--help"}), help);
  Fails({"Help", "Nonsense"});
}

}  // namespace
}  // namespace sstest
