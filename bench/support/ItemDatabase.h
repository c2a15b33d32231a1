// The database of 100,000 items that bench_items, bench_edithook and bench_ssapi measure on:
// projects $/P0..$/P99 of 1,000 files f00000.pas.., every 50th file of each checked out by Admin.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "sourcesafe/Engine.h"
#include "support/TBenchRun.h"

namespace qrv::bench {

constexpr int kItemProjects = 100;
constexpr int kItemFilesPerProject = 1000;

// f00042.pas: the name of file i of each project.
std::string ItemName(int i);

// Makes root/db (through the engine: faster than automation, same data) and lets more add what
// one benchmark needs besides; returns what was made, for TBenchRun::MakeOnce.
std::string MakeItemDatabase(const std::filesystem::path& root,
                             const std::function<void(sourcesafe::TDatabase&)>& more = {});

// Lays out Windows in run's folder and makes the database there once, as "items-complete"; the
// one bench_ssapi makes ("complete", with its Get sets besides) serves as it is.
void PrepareItemDatabase(const TBenchRun& run);

}  // namespace qrv::bench
