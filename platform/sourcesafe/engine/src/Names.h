#pragma once
// Item names: what Windows accepts as a file or folder name, and the one case rule by which names
// compare (the runtime library's, which the drive mapping uses too).

#include <string>
#include <string_view>

namespace sourcesafe {

// The key two names compare by: equal keys, same name. The runtime library's lower case, so
// "Äb" and "äb" are one name here as they are one file on the drive.
std::string FoldName(std::string_view name);

// Raises kInvalidName when the path ("$/a/b") is longer than kMaxPathLength.
void CheckSpecLength(const std::string& spec);

}  // namespace sourcesafe
