/*
 * Pure text functions on SourceSafe paths; none asks a database. The Extract functions cut at the
 * last separator, and the folder and relative-path functions build on them. Shortening for display
 * repeats a single step until the text fits or no folder is left.
 */
#include "addin/sourcesafe/QRVPaths.h"

#include <vector>

#include "rtl/Strings.h"
#include "vcl/Graphics.h"

namespace qrv {

namespace {

constexpr std::string_view kEllipsis = ".../";

// Index of the last "/" or "$", npos when there is none.
std::size_t LastSeparator(std::string_view path) { return path.find_last_of("/$"); }

// The text between consecutive "/" (the part after the last one is not a segment).
std::vector<std::string> Segments(std::string_view folder) {
  std::vector<std::string> segments;
  // Text before the first "/" is no segment either: "/a/b/c.pas" gives "a" and "b".
  std::size_t start = folder.find('/');
  while (start != std::string_view::npos) {
    const std::size_t next = folder.find('/', start + 1);
    if (next == std::string_view::npos) break;
    segments.emplace_back(folder.substr(start + 1, next - start - 1));
    start = next;
  }
  return segments;
}

// The first "/.." that is a whole segment (followed by "/" or the end), npos when there is none.
std::size_t FindParentRef(std::string_view path) {
  for (std::size_t at = path.find("/.."); at != std::string_view::npos;
       at = path.find("/..", at + 1)) {
    // Rejects names that merely begin with two dots, such as "/..x", and goes on searching behind
    // them.
    if (at + 3 == path.size() || path[at + 3] == '/') return at;
  }
  return std::string_view::npos;
}

}  // namespace

std::string StripDollar(std::string_view path) {
  if (!path.empty() && path.front() == '$') path.remove_prefix(1);
  return std::string(path);
}

std::string AddTrailingSlash(std::string_view path) {
  std::string result(path);
  if (!result.empty() && result.back() != '/') result += '/';
  return result;
}

std::string ExtractVSSFolder(std::string_view path) {
  const std::size_t at = LastSeparator(path);
  // The separator stays with the folder, so folder and ExtractVSSName joined give the path again.
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string ExtractVSSParent(std::string_view path) {
  const std::size_t at = LastSeparator(path);
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at));
}

std::string ExtractVSSName(std::string_view path) {
  const std::size_t at = LastSeparator(path);
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string VSSFolderOf(std::string_view path) {
  // The slash is added before the "$" goes: "$" alone becomes "$/" and then "/", the root, and not
  // an empty text.
  std::string folder = AddTrailingSlash(ExtractVSSFolder(path));
  if (!path.empty() && path.front() == '$' && !folder.empty()) folder.erase(0, 1);
  return folder;
}

std::string LocalToVSSPath(std::string_view text) {
  std::string path(text);
  for (char& c : path)
    if (c == '\\') c = '/';
  return StripDollar(path);
}

std::string CollapseParentRefs(std::string_view path) {
  std::string result(path);
  // A match at 0 has no segment before it to remove, so the loop must stop there. Each round
  // searches from the start again, because the erase moves everything behind it.
  for (std::size_t at = FindParentRef(result); at != std::string::npos && at > 0;
       at = FindParentRef(result)) {
    const std::size_t segment = result.rfind('/', at - 1);
    if (segment == std::string::npos) break;
    // Removes the segment with its slash and the "/..": in "/a/b/../c", at is 4 and segment 2, so
    // five characters go and "/a/c" is left.
    result.erase(segment, at + 3 - segment);
  }
  return result;
}

std::string RelativeVSSPath(std::string_view from, std::string_view to) {
  const std::vector<std::string> fromSegments = Segments(VSSFolderOf(from));
  const std::vector<std::string> toSegments = Segments(VSSFolderOf(to));
  std::size_t common = 0;
  while (common < fromSegments.size() && common < toSegments.size() &&
         rtl::AnsiSameText(fromSegments[common], toSegments[common]))
    ++common;
  std::string result;
  // One "../" for each folder of `from` below the common part, then down into `to`. From
  // "/Proj/a/" to "/Proj/b/x.pas" one segment is common, giving "../", "b/" and "x.pas".
  for (std::size_t i = common; i < fromSegments.size(); ++i) result += "../";
  for (std::size_t i = common; i < toSegments.size(); ++i) result += toSegments[i] + "/";
  return result + ExtractVSSName(to);
}

std::string ShortenVSSPathStep(std::string_view folder) {
  if (folder == "/") return {};
  const bool rooted = !folder.empty() && folder.front() == '/';
  // The leading "/" is set aside so that the first segment starts at 0, and is put back at the
  // end.
  if (rooted) folder.remove_prefix(1);
  // Only the ".../" of an earlier step goes; a folder whose name begins with "." is a segment.
  if (folder.starts_with(kEllipsis)) folder.remove_prefix(kEllipsis.size());
  std::string result;
  // With no "/" left there is no segment to replace and the result stays empty, apart from the
  // leading "/".
  if (const std::size_t slash = folder.find('/'); slash != std::string_view::npos)
    result = std::string(kEllipsis) + std::string(folder.substr(slash + 1));
  if (rooted) result.insert(0, 1, '/');
  return result;
}

std::string ShortenVSSPathToWidth(std::string_view path, vcl::TCanvas& canvas, int width) {
  std::string folder = ExtractVSSFolder(path);
  const std::string name = ExtractVSSName(path);
  std::string text(path);
  while (!folder.empty() && canvas.TextWidth(text) > width) {
    // "/.../" needs its own case: the plain step would turn it into "/" and show "/file.pas", as
    // if the file lay in the root. This way ".../file.pas" comes next, and the step after that
    // empties the folder and ends the loop.
    folder = folder == "/.../" ? std::string(kEllipsis) : ShortenVSSPathStep(folder);
    text = folder + name;
  }
  return text;
}

}  // namespace qrv
