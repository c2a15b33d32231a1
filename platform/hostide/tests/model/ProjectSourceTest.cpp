// The units a project file names, and adding and removing them.

#include <gtest/gtest.h>

#include "hostide/ProjectSource.h"

namespace hostide {
namespace {

// Feeds project sources as plain strings to the parser and to the functions that add and remove a
// unit, then parses the result again to see what changed. Nothing is read from disk: the project's
// path serves to turn the relative paths in the source into full ones and back. The edits return a
// new string, and text outside the unit list, such as resource directives, must survive them.
const char* kProject = "C:\\Work\\App\\App.dpr";

// Each entry tests one rule of the parser: a unit without a path, a form name in braces, an entry
// inside a comment, a path that climbs a folder, and a form name followed by its class.
const char* kDelphiSource =
    "program App;\r\n"
    "\r\n"
    "uses\r\n"
    "  Forms, // the class library\r\n"
    "  Main in 'Main.pas' {MainForm},\r\n"
    "  (* a comment, Ignored in 'x.pas' *)\r\n"
    "  Tools in '..\\Lib\\Tools.pas',\r\n"
    "  Data in 'Data\\Data.pas' {DataModule1: TDataModule};\r\n"
    "\r\n"
    "{$R *.RES}\r\n"
    "\r\n"
    "begin\r\n"
    "end.\r\n";

TEST(ProjectSource, DelphiUsesClauseGivesUnitsWithFullPathsAndForms) {
  auto units = ParseProjectUnits(kDelphiSource, TProjectSyntax::Delphi, kProject);
  ASSERT_EQ(units.size(), 3u);  // Forms has no "in" path: not a unit of the project
  EXPECT_EQ(units[0].UnitName, "Main");
  EXPECT_EQ(units[0].FileName, "C:\\Work\\App\\Main.pas");
  EXPECT_EQ(units[0].FormName, "MainForm");
  EXPECT_EQ(units[0].FormFile(".dfm"), "C:\\Work\\App\\Main.dfm");
  // "..\Lib\Tools.pas" starts from the project's folder C:\Work\App, so ".." leads to C:\Work.
  EXPECT_EQ(units[1].FileName, "C:\\Work\\Lib\\Tools.pas");
  EXPECT_EQ(units[1].FormName, "");
  // Without a form name there is no form file, whatever extension is asked for.
  EXPECT_EQ(units[1].FormFile(".dfm"), "");
  EXPECT_EQ(units[2].FileName, "C:\\Work\\App\\Data\\Data.pas");
  // The name ends at the colon; the class TDataModule is not part of it.
  EXPECT_EQ(units[2].FormName, "DataModule1");
}

TEST(ProjectSource, SourcesWithoutUnits) {
  EXPECT_TRUE(
      ParseProjectUnits("program App;\r\nbegin\r\nend.\r\n", TProjectSyntax::Delphi, kProject)
          .empty());
  EXPECT_TRUE(ParseProjectUnits("", TProjectSyntax::Delphi, kProject).empty());
  // A uses clause that never ends is no uses clause.
  EXPECT_TRUE(ParseProjectUnits("program App;\r\nuses\r\n  Main in 'Main.pas'",
                                TProjectSyntax::Delphi, kProject)
                  .empty());
}

TEST(ProjectSource, AddAndRemoveKeepTheRestOfTheSource) {
  std::string added = AddProjectUnit(kDelphiSource, TProjectSyntax::Delphi, kProject,
                                     "C:\\Work\\Shared\\Util.pas", "UtilForm");
  auto units = ParseProjectUnits(added, TProjectSyntax::Delphi, kProject);
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ(units[3].FileName, "C:\\Work\\Shared\\Util.pas");
  EXPECT_EQ(units[3].FormName, "UtilForm");
  // The full path is written relative to the project's folder, and the new last entry takes over
  // the semicolon that ended the clause.
  EXPECT_NE(added.find("Util in '..\\Shared\\Util.pas' {UtilForm};"), std::string::npos);

  // Removing the first, a middle and the last unit (names compared without regard to case).
  for (const char* file :
       {"c:\\work\\app\\main.pas", "C:\\Work\\Lib\\Tools.pas", "C:\\Work\\Shared\\Util.pas"}) {
    // Each round starts from the source with four units, so three must remain whichever place the
    // removed one had.
    std::string removed = RemoveProjectUnit(added, TProjectSyntax::Delphi, kProject, file);
    auto left = ParseProjectUnits(removed, TProjectSyntax::Delphi, kProject);
    ASSERT_EQ(left.size(), 3u) << file;
    for (const auto& u : left) EXPECT_NE(u.FileName, file);
    EXPECT_NE(removed.find("{$R *.RES}"), std::string::npos);
  }
  // A unit the project does not name leaves the source as it was.
  EXPECT_EQ(RemoveProjectUnit(added, TProjectSyntax::Delphi, kProject, "C:\\Other.pas"), added);
}

TEST(ProjectSource, AddToAProjectWithoutUsesClauseAndRemoveTheOnlyUnit) {
  std::string source = "program App;\r\n\r\nbegin\r\nend.\r\n";
  std::string added =
      AddProjectUnit(source, TProjectSyntax::Delphi, kProject, "C:\\Work\\App\\Main.pas", "");
  auto units = ParseProjectUnits(added, TProjectSyntax::Delphi, kProject);
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0].FileName, "C:\\Work\\App\\Main.pas");
  std::string removed =
      RemoveProjectUnit(added, TProjectSyntax::Delphi, kProject, "C:\\Work\\App\\Main.pas");
  EXPECT_TRUE(ParseProjectUnits(removed, TProjectSyntax::Delphi, kProject).empty());
  // Removing the only unit takes the keyword along, since an empty uses clause would not be valid
  // Pascal.
  EXPECT_EQ(removed.find("uses"), std::string::npos);
}

TEST(ProjectSource, BuilderLines) {
  const char* project = "C:\\Work\\Calc\\Calc.bpr";
  // USEFORM carries a form name and USEUNIT does not; the comment and the OTHER line must not be
  // taken for units.
  std::string source =
      "# Calc\r\n"
      "USEFORM(\"Main.cpp\", MainForm);\r\n"
      "USEUNIT(\"..\\Lib\\Tools.cpp\");\r\n"
      "OTHER = 1\r\n";
  auto units = ParseProjectUnits(source, TProjectSyntax::Builder, project);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0].UnitName, "Main");
  EXPECT_EQ(units[0].FileName, "C:\\Work\\Calc\\Main.cpp");
  EXPECT_EQ(units[0].FormName, "MainForm");
  EXPECT_EQ(units[1].FileName, "C:\\Work\\Lib\\Tools.cpp");
  EXPECT_EQ(units[1].FormName, "");

  // The same function writes the Builder form here, chosen by the syntax argument.
  std::string added = AddProjectUnit(source, TProjectSyntax::Builder, project,
                                     "C:\\Work\\Calc\\About.cpp", "AboutBox");
  units = ParseProjectUnits(added, TProjectSyntax::Builder, project);
  ASSERT_EQ(units.size(), 3u);
  // The new unit goes behind the existing ones, at index 2.
  EXPECT_EQ(units[2].FormName, "AboutBox");
  std::string removed =
      RemoveProjectUnit(added, TProjectSyntax::Builder, project, "C:\\Work\\Calc\\Main.cpp");
  units = ParseProjectUnits(removed, TProjectSyntax::Builder, project);
  ASSERT_EQ(units.size(), 2u);
  // With Main.cpp gone, Tools.cpp moves up to index 0.
  EXPECT_EQ(units[0].FileName, "C:\\Work\\Lib\\Tools.cpp");
  EXPECT_NE(removed.find("OTHER = 1"), std::string::npos);
}

}  // namespace
}  // namespace hostide
