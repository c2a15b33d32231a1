#pragma once
// srcsafe.ini: "Key = Value" lines (keys without regard to case; ";" starts a comment).

#include <filesystem>

#include "sourcesafe/Engine.h"

namespace sourcesafe {

// Reads the settings; raises kDatabaseNotFound when the file cannot be read.
TDatabaseSettings ReadSettings(const std::filesystem::path& iniFile);
void WriteSettings(const std::filesystem::path& iniFile, const TDatabaseSettings& settings);

}  // namespace sourcesafe
