#pragma once
// A user's ss.ini in the database folder (users/<name>/ss.ini): "Key = Value" lines, where SS.EXE
// keeps the user's current project as "Project = $/...".

#include <string>
#include <string_view>
#include <vector>

namespace ssexe {

// The values of the Project keys, in the order of the text. Keys match without regard to case;
// blanks and control characters around keys and before values do not count, nor line ends; the
// blanks that end a value are kept.
std::vector<std::string> ProjectsInUserIni(std::string_view text);

// The text that records `project` as the current project.
std::string UserIniText(const std::string& project);

}  // namespace ssexe
