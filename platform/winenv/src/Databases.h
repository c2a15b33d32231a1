#pragma once
// SourceSafe databases of an environment: made and opened through the engine with Windows paths,
// and entered in SourceSafe's registry values.

#include <memory>
#include <string>

#include "sourcesafe/Engine.h"
#include "winenv/Layout.h"

namespace winenv {

// Makes a database in a Windows folder (which must not hold one yet) with the Admin password.
void CreateDatabase(const std::string& folder, const std::string& adminPassword,
                    const TLayoutOptions& options);

// Logs a user in to the database of a Windows folder; check-outs record the machine name given.
std::unique_ptr<sourcesafe::TDatabase> OpenDatabase(const std::string& folder,
                                                    const std::string& user,
                                                    const std::string& password,
                                                    const std::string& machine);

// Adds the database to SourceSafe's list ("\Databases": name = folder).
void ListDatabase(const std::string& name, const std::string& folder);
// Makes it SourceSafe's current database: "Current Database" and "API Current Database".
void SetCurrentDatabase(const std::string& folder);

}  // namespace winenv
