// The SourceSafe path functions, case by case, and the display shortening against a real canvas's
// text widths.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addin/sourcesafe/QRVPaths.h"
#include "vcl/Graphics.h"

namespace qrv {
namespace {

// Two kinds of check cover the path functions: tables of input and expected text run through one
// string-to-string function by ExpectEach, and direct comparisons for the functions that take more
// arguments. RelativeVSSPath has a three-column table of its own, while ShortenVSSPathToWidth
// measures text on the canvas of an in-memory bitmap. The tests share no state, so they can run in
// any order.
struct TPathCase {
  const char* input;
  const char* expected;
};

void ExpectEach(const char* function, const std::function<std::string(const std::string&)>& f,
                const std::vector<TPathCase>& cases) {
  // A wrong row is recorded without ending the loop, so the later rows still run; the message
  // prints the failing call, such as StripDollar("$").
  for (const TPathCase& c : cases)
    EXPECT_EQ(f(c.input), c.expected) << function << "(\"" << c.input << "\")";
}

TEST(PathsTest, SplittingAtTheLastSeparatorCountsDollarAsOne) {
  ExpectEach(
      "StripDollar", StripDollar,
      {{"$/a/b.pas", "/a/b.pas"}, {"/a/b.pas", "/a/b.pas"}, {"$", ""}, {"", ""}, {"a$b", "a$b"}});
  ExpectEach("AddTrailingSlash", AddTrailingSlash,
             {{"/a", "/a/"}, {"/a/", "/a/"}, {"/", "/"}, {"", ""}, {"$", "$/"}});
  // The folder keeps its closing separator, so folder and name join back to the input: "/a/" and
  // "b.pas" give "/a/b.pas". A "$" with nothing after it is all folder and no name.
  ExpectEach("ExtractVSSFolder", ExtractVSSFolder,
             {{"/a/b.pas", "/a/"},
              {"$/a/b.pas", "$/a/"},
              {"/a", "/"},
              {"$", "$"},
              {"$/", "$/"},
              {"b.pas", ""},
              {"", ""}});
  // The parent loses the separator that the folder keeps. "/a" therefore has an empty parent,
  // while "$/a" still has "$".
  ExpectEach("ExtractVSSParent", ExtractVSSParent,
             {{"/a/b.pas", "/a"}, {"/a", ""}, {"$/a", "$"}, {"$", ""}, {"b.pas", ""}, {"", ""}});
  ExpectEach(
      "ExtractVSSName", ExtractVSSName,
      {{"/a/b.pas", "b.pas"}, {"$/a", "a"}, {"$", ""}, {"/a/", ""}, {"b.pas", "b.pas"}, {"", ""}});
  // The rows agree with taking the folder, adding the slash and stripping the dollar in turn: "$"
  // stays "$", becomes "$/", then "/". A bare name has an empty folder, and that gets no slash.
  ExpectEach("VSSFolderOf", VSSFolderOf,
             {{"$/Proj/", "/Proj/"},
              {"/Proj/sub/x.pas", "/Proj/sub/"},
              {"$//", "//"},
              {"$", "/"},
              {"$/x.pas", "/"},
              {"/", "/"},
              {"x.pas", ""},
              {"", ""}});
  // Only the separators and the leading "$" change here; ".." passes through for
  // CollapseParentRefs to resolve.
  ExpectEach("LocalToVSSPath", LocalToVSSPath,
             {{"$/App\\sub\\x.pas", "/App/sub/x.pas"}, {"\\a\\..\\b", "/a/../b"}, {"", ""}});
}

TEST(PathsTest, NonAsciiNamesSplitOnlyAtRealSeparators) {
  // "/" never occurs inside a multi-byte character, so the letters stay whole.
  EXPECT_EQ(ExtractVSSName("/Pröjekt/Übersicht.pas"), "Übersicht.pas");
  EXPECT_EQ(ExtractVSSFolder("/Pröjekt/Übersicht.pas"), "/Pröjekt/");
  // Folders match without regard to case beyond ASCII too (Ö and ö), and the result keeps the
  // spelling of the second path.
  EXPECT_EQ(RelativeVSSPath("/PRÖJEKT/", "/pröjekt/Ä/x.pas"), "Ä/x.pas");
}

// Working from the left matters when references follow each other: in "/a/b/../../c" the first
// ".." takes "b", leaving "/a/../c", and the next takes "a", leaving "/c".
TEST(PathsTest, CollapsingRemovesEachSegmentBeforeItsParentReference) {
  ExpectEach("CollapseParentRefs", CollapseParentRefs,
             {{"/a/b/../c", "/a/c"},
              {"/a/b/../../c", "/c"},
              {"/App/../Common/Util.pas", "/Common/Util.pas"},
              {"/a/b/..", "/a"},
              {"/a/../b/../c", "/c"},
              // Above the root: the ".." that is left stays.
              {"/../c", "/../c"},
              {"/a/../../c", "/../c"},
              // ".." inside a name is no parent reference.
              {"/a/..b/c", "/a/..b/c"},
              {"/a/b../c", "/a/b../c"},
              // No "/" before the segment: unchanged.
              {"a/../b", "a/../b"},
              {"/a/b", "/a/b"},
              {"", ""}});
}

TEST(PathsTest, RelativePathsClimbFromTheFolderOfFrom) {
  struct Case {
    const char* from;
    const char* to;
    const char* expected;
  };
  // One "../" is expected for each segment of the starting folder that the target does not share:
  // "/Proj/a/b/" shares none with "/Other/x.pas", so three are needed.
  const Case cases[] = {
      {"$/Proj/", "/Proj/sub/x.pas", "sub/x.pas"},
      {"/Proj/a/", "/Proj/b/x.pas", "../b/x.pas"},
      {"/", "/Proj/x.pas", "Proj/x.pas"},
      {"/Proj/", "/Proj/x.pas", "x.pas"},
      {"/proj/SUB/", "/Proj/sub/deep/x.pas", "deep/x.pas"},  // without regard to case
      {"/Proj/a/b/", "/Other/x.pas", "../../../Other/x.pas"},
      {"/Proj/a/main.dpr", "/Proj/x.pas", "../x.pas"},  // the folder of a file
      // The root project's files: its folder "//" has one empty segment, so the file lists show
      // full paths for them.
      {"$//", "/x.pas", "../x.pas"},
      {"$//", "/Proj/x.pas", "../Proj/x.pas"},
      {"", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RelativeVSSPath(c.from, c.to), c.expected) << c.from << " -> " << c.to;
}

// A segment that is already hidden merges with the next one, so "/.../sub/deep/" becomes
// "/.../deep/" and never holds two "...". Repeated steps end at the empty string, which maps to
// itself.
TEST(PathsTest, EachShorteningStepHidesTheFirstRemainingSegment) {
  ExpectEach("ShortenVSSPathStep", ShortenVSSPathStep,
             {{"/Proj/sub/deep/", "/.../sub/deep/"},
              {"/.../sub/deep/", "/.../deep/"},
              {"/.../deep/", "/.../"},
              {".../", ""},
              {"/", ""},
              {"Proj/sub/", ".../sub/"},
              {"/x", "/"},
              {"", ""},
              // A folder named with a leading "." is a segment like any other.
              {"/.a/b/c/", "/.../b/c/"}});
}

TEST(PathsTest, ShorteningToAWidthGoesStepByStepAndKeepsTheName) {
  vcl::TBitmap bitmap;
  bitmap.SetSize(400, 40);
  vcl::TCanvas& canvas = *bitmap.Canvas();
  // The font is set before anything is measured, because every width below depends on it.
  canvas.Font()->SetName("Arial");
  canvas.Font()->SetSize(10);
  // Each entry is the result expected at exactly its own width, from the full path down to the
  // bare name. The leading "/" goes in a step of its own, before the "...".
  const std::vector<std::string> steps = {
      "/Proj/sub/deep/file.pas", "/.../sub/deep/file.pas", "/.../deep/file.pas",
      "/.../file.pas",           ".../file.pas",           "file.pas"};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // A text exactly as wide as the limit still fits; one pixel less must move on to the next
    // step.
    const int fits = canvas.TextWidth(steps[i]);
    ASSERT_GT(fits, 0);
    EXPECT_EQ(ShortenVSSPathToWidth(steps.front(), canvas, fits), steps[i]) << "width " << fits;
    if (i + 1 < steps.size()) {
      // This also guarantees that the next text fits into fits - 1; otherwise the check below
      // could rightly skip a step.
      ASSERT_LT(canvas.TextWidth(steps[i + 1]), fits) << "each step must be narrower";
      EXPECT_EQ(ShortenVSSPathToWidth(steps.front(), canvas, fits - 1), steps[i + 1])
          << "width " << fits - 1;
    }
  }
  // The name is never cut, however narrow.
  EXPECT_EQ(ShortenVSSPathToWidth(steps.front(), canvas, 0), "file.pas");
  EXPECT_EQ(ShortenVSSPathToWidth("$/Proj/file.pas", canvas, 0), "file.pas");
  EXPECT_EQ(ShortenVSSPathToWidth("file.pas", canvas, 0), "file.pas");
  EXPECT_EQ(ShortenVSSPathToWidth("", canvas, 0), "");
}

}  // namespace
}  // namespace qrv
