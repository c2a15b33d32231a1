// A small add-in for the IDE's tests (not a product library): its client and notifier write every
// call they get, one line each, to the host file named by QRV_TEST_ADDIN_LOG. QRV_TEST_ADDIN_MENU
// sets the menu name ("&TestVCS" when unset); QRV_TEST_ADDIN_FAIL makes QRVENTRY return nothing.

#include <cstdlib>
#include <fstream>
#include <string>

#include "ota/VcsIntf.h"

namespace {

void Log(const std::string& line) {
  const char* path = std::getenv("QRV_TEST_ADDIN_LOG");
  if (!path || !*path) return;
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << line << "\n";
}

std::string EnvOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value ? value : fallback;
}

class TTestNotifier : public ota::TIAddInNotifier {
 public:
  void FileNotification(ota::TFileNotification code, const std::string& fileName,
                        bool& cancel) override {
    Log("FileNotification " + std::to_string(code) + " " + fileName);
    cancel = false;
  }
  void EventNotification(ota::TEventNotification code, bool&) override {
    Log("EventNotification " + std::to_string(code));
  }
};

class TTestClient : public ota::TIVCSClient {
 public:
  explicit TTestClient(ota::TIToolServices* services) : services_(services) {
    services_->AddNotifier(&notifier_);
  }
  ~TTestClient() override {
    services_->RemoveNotifier(&notifier_);
    Log("Released");
  }
  std::string GetIDString() override { return "Quorvane.TestAddin"; }
  void ExecuteVerb(int index) override { Log("ExecuteVerb " + std::to_string(index)); }
  std::string GetMenuName() override {
    Log("GetMenuName");
    return EnvOr("QRV_TEST_ADDIN_MENU", "&TestVCS");
  }
  std::string GetVerb(int index) override { return "Verb &" + std::to_string(index + 1); }
  int GetVerbCount() override {
    Log("GetVerbCount");
    return 2;
  }
  uint16_t GetVerbState(int index) override {
    return index == 0 ? ota::vsEnabled : ota::vsEnabled | ota::vsChecked;
  }
  void ProjectChange() override { Log("ProjectChange " + services_->GetProjectName()); }

 private:
  ota::TIToolServices* services_;
  TTestNotifier notifier_;
};

}  // namespace

extern "C" QRV_EXPORT ota::TIVCSClient* QRVENTRY(ota::TIToolServices* toolServices) {
  Log("QRVENTRY " + toolServices->GetBaseRegistryKey());
  if (std::getenv("QRV_TEST_ADDIN_FAIL")) return nullptr;
  return new TTestClient(toolServices);
}
