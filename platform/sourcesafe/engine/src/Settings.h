#pragma once
// srcsafe.ini: "Key = Value" lines (keys without regard to case; ";" starts a comment).

#include <filesystem>
#include <string>
#include <string_view>

#include "sourcesafe/Engine.h"

namespace sourcesafe {

// The settings a text gives; unknown keys, and values that are not allowed, leave the defaults.
TDatabaseSettings ParseSettings(std::string_view text);
// The text WriteSettings writes; ParseSettings reads it back to the same settings.
std::string SettingsText(const TDatabaseSettings& settings);

// Reads the settings; raises kDatabaseNotFound when the file cannot be read.
TDatabaseSettings ReadSettings(const std::filesystem::path& iniFile);
void WriteSettings(const std::filesystem::path& iniFile, const TDatabaseSettings& settings);

}  // namespace sourcesafe
