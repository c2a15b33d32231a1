#pragma once
// SourceSafe paths as the add-in keeps them: SourceSafe writes "$/Proj/sub/file.ext"; the add-in
// stores and passes the path without the "$", so it begins with "/" and "/" alone is the root
// project. Every function here takes either form; "/" separates, and where a function looks for
// the last separator "$" counts as one too. Paths are UTF-8: no byte of a multi-byte character can
// be taken for a "/". None of these functions fails; empty input gives empty results.

#include <string>
#include <string_view>

namespace vcl {
class TCanvas;
}

namespace qrv {

// The path without a leading "$".
std::string StripDollar(std::string_view path);
// The path with "/" appended, unless it is empty or ends with "/" already.
std::string AddTrailingSlash(std::string_view path);
// Up to and including the last "/" or "$"; empty when there is none: "/a/b.pas" gives "/a/".
std::string ExtractVSSFolder(std::string_view path);
// Everything before the last "/" or "$": "/a" gives "".
std::string ExtractVSSParent(std::string_view path);
// Everything after the last "/" or "$": "$" gives "".
std::string ExtractVSSName(std::string_view path);
// The folder with a trailing "/", without the "$" when the path had one: "$//" gives "//".
std::string VSSFolderOf(std::string_view path);
// A local-style text as a SourceSafe path: backslashes become "/", then StripDollar.
std::string LocalToVSSPath(std::string_view text);
// Removes every segment followed by a ".." segment: "/a/b/../c" gives "/a/c", "/a/b/../../c" gives
// "/c". A path that begins with "/.." (it climbs above the root) stays as it is.
std::string CollapseParentRefs(std::string_view path);
// The path of `to` relative to the folder of `from`, segments compared without regard to case:
// from "/Proj/a/" to "/Proj/b/x.pas" gives "../b/x.pas".
std::string RelativeVSSPath(std::string_view from, std::string_view to);
// One shortening step of a folder for display: its first remaining segment becomes ".../"
// ("/Proj/sub/" gives "/.../sub/", "/.../sub/" gives "/.../"); "/" gives "".
std::string ShortenVSSPathStep(std::string_view folder);
// The path as display text that fits the width on the canvas, shortened folder segment by folder
// segment from the front: /.../sub/deep/file.pas, /.../deep/file.pas, ... .../file.pas and at
// last file.pas. The name is never shortened, so the result may still be wider.
std::string ShortenVSSPathToWidth(std::string_view path, vcl::TCanvas& canvas, int width);

}  // namespace qrv
