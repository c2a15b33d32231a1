// A small add-in for the IDE's tests (not a product library): its client and notifiers write every
// call they get, one line each, to the host file named by QRV_TEST_ADDIN_LOG. QRV_TEST_ADDIN_MENU
// sets the menu name ("&TestVCS" when unset); QRV_TEST_ADDIN_FAIL makes QRVENTRY return nothing.
// At the start it also notes what an add-in looks at then: the IDE's splash form (a form of the
// application without component name) and whether Shift is held.

#include <cstdlib>
#include <fstream>
#include <string>

#include "ota/VcsIntf.h"
#include "vcl/Forms.h"
#include "vcl/Windows.h"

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

// Put on each editor window the add-in sees open, as an editor hook is: its code must still be
// loaded when the window goes.
class TTestEditorComp : public vcl::TComponent {
 public:
  explicit TTestEditorComp(vcl::TComponent* owner) : vcl::TComponent(owner) {
    SetName("TestAddinComp");
  }
  ~TTestEditorComp() override { Log("EditorComp freed"); }
};

void AttachToEditorWindows() {
  for (int i = 0; i < vcl::Screen()->FormCount(); ++i) {
    vcl::TCustomForm* form = vcl::Screen()->Forms(i);
    if (form->ClassName() == "TEditWindow" && !form->FindComponent("TestAddinComp"))
      new TTestEditorComp(form);
  }
}

// Follows one module as an add-in follows a unit with a form; frees itself with its module.
class TTestModuleNotifier : public ota::TIModuleNotifier {
 public:
  TTestModuleNotifier(ota::TIModuleInterface* module, std::string fileName)
      : module_(module), fileName_(std::move(fileName)) {
    module_->AddNotifier(this);
  }
  void Notify(ota::TNotifyCode code) override {
    Log("Notify " + std::to_string(code) + " " + fileName_);
    if (code == ota::ncModuleDeleted) {
      module_->RemoveNotifier(this);
      module_->Release();
      Release();
    }
  }
  void ComponentRenamed(vcl::TComponent*, const std::string&, const std::string&) override {}

 private:
  ota::TIModuleInterface* module_;  // one reference, held until the module goes
  std::string fileName_;
};

class TTestNotifier : public ota::TIAddInNotifier {
 public:
  explicit TTestNotifier(ota::TIToolServices* services) : services_(services) {}
  void FileNotification(ota::TFileNotification code, const std::string& fileName,
                        bool& cancel) override {
    Log("FileNotification " + std::to_string(code) + " " + fileName);
    cancel = false;
    if (code != ota::fnFileOpened) return;
    AttachToEditorWindows();
    ota::TIModuleInterface* module = services_->GetModuleInterface(fileName);
    if (!module) return;
    ota::TIRef<ota::TIFormInterface> form(module->GetFormInterface());
    if (!form) {
      module->Release();
      return;
    }
    new TTestModuleNotifier(module, fileName);
  }
  void EventNotification(ota::TEventNotification code, bool&) override {
    Log("EventNotification " + std::to_string(code));
  }

 private:
  ota::TIToolServices* services_;
};

class TTestClient : public ota::TIVCSClient {
 public:
  explicit TTestClient(ota::TIToolServices* services) : services_(services), notifier_(services) {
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
  std::string splash = "none";
  vcl::TApplication* app = vcl::Application();
  for (int i = 0; i < app->ComponentCount(); ++i)
    if (auto* form = dynamic_cast<vcl::TCustomForm*>(app->Components(i));
        form && form->Name().empty()) {
      splash = form->ClassName() + (form->Visible() ? " visible" : " hidden");
      break;
    }
  Log("Splash " + splash);
  Log(std::string("Shift ") + (vcl::GetKeyState(vcl::VK_SHIFT) < 0 ? "down" : "up"));
  Log(std::string("Parent ") + (toolServices->GetParentHandle() ? "window" : "none"));
  if (std::getenv("QRV_TEST_ADDIN_FAIL")) return nullptr;
  return new TTestClient(toolServices);
}
