#pragma once
// The demo: a SourceSafe database with three users and the sample projects, a history with
// versions by different users, a label, a shared unit and a file checked out by a colleague, and
// the demo user's working folder with the sample project fetched into it. Runs in the environment
// the process points at, through the engine (as SS.EXE and the automation server do).

#include <vector>

#include "winenv/Layout.h"

namespace winenv {

// Builds the demo database in kDemoDatabaseFolder for the demo user; the accounts it made (Admin
// and the three users) come back with their passwords.
std::vector<TAccount> BuildDemoDatabase(const std::string& demoUser, const TLayoutOptions& options);

// The two colleagues of the demo user: fixed names, other than the demo user's own.
std::vector<std::string> DemoColleagues(const std::string& demoUser);

}  // namespace winenv
