#pragma once
// Three-way merge of text by lines, as check-in does it when the file changed in the database
// since the user's check-out. Changes made on one side only are taken; the same change on both
// sides is taken once; different changes to the same (or adjacent) lines are a conflict, written
// as:
//   <<<<<<< SourceSafe version
//   ...the database's lines...
//   =======        (seven "=" and one blank)
//   ...the user's lines...
//   >>>>>>> Local version
// Both sides are compared with the base by the difference engine behind SS.EXE Diff.

#include <string>
#include <string_view>

namespace sourcesafe {

constexpr const char* kConflictOpen = "<<<<<<< SourceSafe version";
constexpr const char* kConflictSeparator = "======= ";
constexpr const char* kConflictClose = ">>>>>>> Local version";

struct TMergeResult {
  std::string text;
  int conflicts = 0;
};

// Lines end with "\n" or "\r\n" (a lone CR is part of its line, so the merge never changes it);
// the result uses the user's (local) line ending style, and ends with a line break when the
// user's text does.
TMergeResult Merge3(std::string_view base, std::string_view database, std::string_view local);

}  // namespace sourcesafe
