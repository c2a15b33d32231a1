#pragma once
// The units a project file names, and the edits that add and remove them.
//
// Delphi: the program's uses clause; an entry with an "in" path is a unit of the project, a form
// comment after it names the unit's form:
//   uses
//     Forms,
//     Main in 'Main.pas' {MainForm},
//     Tools in '..\Lib\Tools.pas';
// C++Builder: one line per unit anywhere in the project file:
//   USEFORM("Main.cpp", MainForm);
//   USEUNIT("..\Lib\Tools.cpp");
// Paths are relative to the project file's folder (or absolute).

#include <string>
#include <string_view>
#include <vector>

#include "hostide/HostVariant.h"

namespace hostide {

struct TProjectUnit {
  std::string UnitName;  // "Main"
  std::string FileName;  // full path, "C:\Work\App\Main.pas"
  std::string FormName;  // "MainForm"; empty for a unit without form
  std::string FormFile(std::string_view formExt) const;  // "C:\Work\App\Main.dfm" or empty
};

// The units named by a project source; projectFile is the project's full path.
std::vector<TProjectUnit> ParseProjectUnits(std::string_view source, TProjectSyntax syntax,
                                            std::string_view projectFile);

// The source with a unit added (after the last one) or removed. Removing a unit the source does
// not name leaves it unchanged; fileName is compared without regard to case.
std::string AddProjectUnit(std::string_view source, TProjectSyntax syntax,
                           std::string_view projectFile, std::string_view fileName,
                           std::string_view formName);
std::string RemoveProjectUnit(std::string_view source, TProjectSyntax syntax,
                              std::string_view projectFile, std::string_view fileName);

// A new, empty project source for the project's file name.
std::string NewProjectSource(TProjectSyntax syntax, std::string_view projectFile);

}  // namespace hostide
