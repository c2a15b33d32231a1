/*
 * Fills a database through the engine with numbered projects and small text files, then checks out
 * a regular sample of them. The preparing function lays out Windows first and builds only when
 * neither completion marker is in the work folder, so a kept folder is reused.
 */
#include "support/ItemDatabase.h"

#include <cstdio>
#include <fstream>

namespace qrv::bench {

namespace fs = std::filesystem;

std::string ItemName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "f%05d.pas", i);
  return name;
}

std::string MakeItemDatabase(const fs::path& root,
                             const std::function<void(sourcesafe::TDatabase&)>& more) {
  sourcesafe::TDatabase::Create(root / "db");
  auto engine = sourcesafe::TDatabase::Open(root / "db", "Admin", "");
  fs::path source = root / "source";
  fs::create_directories(source);
  for (int p = 0; p < kItemProjects; ++p) {
    auto project = engine->NewProject(engine->Root().id, "P" + std::to_string(p), "");
    for (int f = 0; f < kItemFilesPerProject; ++f) {
      fs::path file = source / ItemName(f);
      // Projects share these source names, so each pass replaces the previous project's files.
      fs::remove(file);  // a new file each time: cheaper than truncating one
      std::ofstream(file) << "unit " << p << " " << f << "\n";
      engine->AddFile(project.id, file.string(), {});
    }
    // Steps of 50 over 1,000 files give f00000, f00050 .. f00950: 20 checkouts per project, 2,000
    // in all.
    for (int f = 0; f < kItemFilesPerProject; f += 50) {
      auto item = engine->Lookup("$/P" + std::to_string(p) + "/" + ItemName(f));
      sourcesafe::TCheckoutOptions options;
      options.getLocalCopy = false;
      engine->Checkout(item.id, (root / "co" / ItemName(f)).string(), options);
    }
  }
  // Runs last, with the engine still open, so it can build on the finished items.
  if (more) more(*engine);
  return "database of " + std::to_string(kItemProjects * kItemFilesPerProject) + " items";
}

void PrepareItemDatabase(const TBenchRun& run) {
  run.LayOutWindows();
  if (!fs::exists(run.Root() / "complete"))
    run.MakeOnce("items-complete", [&run] { return MakeItemDatabase(run.Root()); });
}

}  // namespace qrv::bench
