// A client process for the multi-process tests; it uses SourceSafe only through activation and the
// automation interface, as the add-in does.
//
//   ssapi_worker cycles <srcsafe.ini> <index> <count> <result file>
//     logs in as "w<index>", checks $/Stress/w<index>.txt out and in <count> times with the
//     content "worker <index> cycle <k>", and after each cycle tries an exclusive check-out of
//     $/Stress/shared.txt, checking in "worker <index> shared <n>" when it gets it. Writes the
//     number of shared check-ins to the result file.
//   ssapi_worker killable <srcsafe.ini> <index>
//     logs in as Admin and checks $/Kill/k<index>.txt out and in until it is killed, each time
//     with KillContent(index, n). Signals its first idle moment once the loop runs.
//   ssapi_worker change <srcsafe.ini> <user> <spec> <action> [<local>]
//     makes one change to the file <spec> as <user> and exits: checkout (to <local>, without a
//     local copy), undocheckout, delete, recover or destroy.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ssapi/Activation.h"
#include "win/Drives.h"
#include "win/Process.h"

namespace {

using namespace ssapi;

constexpr HRESULT kCheckedOutByOther = 0x8004D109u;

// Writes a local file the way an editor that saves safely does: a temporary file, then a rename.
void SaveLocal(const std::string& windowsPath, const std::string& content) {
  std::filesystem::path host = win::ToHostPath(windowsPath);
  std::filesystem::path temp = host;
  temp += ".saving";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << content;
  }
  std::filesystem::rename(temp, host);
}

std::string KillContent(int index, int n) {
  std::string line = "worker " + std::to_string(index) + " iteration " + std::to_string(n) + "\n";
  std::string content;
  while (content.size() < 8192) content += line;
  return content;
}

int Cycles(const std::string& ini, int index, int count, const std::string& resultFile) {
  auto database = CreateVSSDatabase();
  database->Open(ini, "w" + std::to_string(index), "");
  auto own = database->VSSItem("$/Stress/w" + std::to_string(index) + ".txt", false);
  auto shared = database->VSSItem("$/Stress/shared.txt", false);
  std::string ownLocal = own->LocalSpec();
  std::string sharedLocal = shared->LocalSpec();
  int sharedCheckins = 0;
  for (int k = 0; k < count; ++k) {
    own->Checkout("", ownLocal, 0);
    SaveLocal(ownLocal, "worker " + std::to_string(index) + " cycle " + std::to_string(k) + "\n");
    own->Checkin("", ownLocal, 0);
    try {
      shared->Checkout("", sharedLocal, VSSFLAG_CHKEXCLUSIVEYES | VSSFLAG_REPREPLACE);
    } catch (const EOleException& e) {
      if (e.ErrorCode() == kCheckedOutByOther) continue;
      throw;
    }
    SaveLocal(sharedLocal, "worker " + std::to_string(index) + " shared " +
                               std::to_string(sharedCheckins) + "\n");
    shared->Checkin("", sharedLocal, 0);
    ++sharedCheckins;
  }
  std::ofstream(win::ToHostPath(resultFile)) << sharedCheckins;
  return 0;
}

int Killable(const std::string& ini, int index) {
  auto database = CreateVSSDatabase();
  database->Open(ini, "Admin", "");
  auto file = database->VSSItem("$/Kill/k" + std::to_string(index) + ".txt", false);
  std::string local = file->LocalSpec();
  for (int n = 1;; ++n) {
    if (file->IsCheckedOut() != VSSFILE_CHECKEDOUT_ME)
      file->Checkout("", local, VSSFLAG_REPREPLACE);
    SaveLocal(local, KillContent(index, n));
    file->Checkin("", local, 0);
    if (n == 1) win::SignalInputIdle();
  }
}

int Change(const std::string& ini, const std::string& user, const std::string& spec,
           const std::string& action, const std::string& local) {
  auto database = CreateVSSDatabase();
  database->Open(ini, user, "");
  auto file = database->VSSItem(spec, action == "recover");
  if (action == "checkout")
    file->Checkout("", local, VSSFLAG_GETNO);
  else if (action == "undocheckout")
    file->UndoCheckout(local, VSSFLAG_DELNO);
  else if (action == "delete" || action == "recover")
    file->SetDeleted(action == "delete");
  else if (action == "destroy")
    file->Destroy();
  else
    return 64;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "cycles" && argc == 6)
      return Cycles(argv[2], std::stoi(argv[3]), std::stoi(argv[4]), argv[5]);
    if (mode == "killable" && argc == 4) return Killable(argv[2], std::stoi(argv[3]));
    if (mode == "change" && (argc == 6 || argc == 7))
      return Change(argv[2], argv[3], argv[4], argv[5], argc == 7 ? argv[6] : "");
    std::fprintf(stderr, "usage: ssapi_worker cycles|killable|change ...\n");
    return 64;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ssapi_worker: %s\n", e.what());
    return 2;
  }
}
