#pragma once
// A small Delphi project on drive C: and an IDE over it, with notifiers that record what the IDE
// tells an add-in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../common/TempEnvironment.h"
#include "hostide/Ide.h"
#include "ota/ToolIntf.h"

namespace hostide::testing {

// Records "<code> <file name>" for every file notification.
class TRecordingNotifier : public ota::TIAddInNotifier {
 public:
  std::vector<std::string> events;
  ota::TFileNotification cancelCode = static_cast<ota::TFileNotification>(-1);
  void FileNotification(ota::TFileNotification code, const std::string& fileName,
                        bool& cancel) override {
    events.push_back(std::to_string(code) + " " + fileName);
    if (code == cancelCode) cancel = true;
  }
  void EventNotification(ota::TEventNotification, bool&) override {}
};

// Attached to a module as an add-in does: on "module deleted" it removes itself from the module,
// releases its module interface and is freed.
class TRecordingModuleNotifier : public ota::TIModuleNotifier {
 public:
  TRecordingModuleNotifier(ota::TIModuleInterface* module, std::vector<std::string>* log,
                           std::string tag)
      : module_(module), log_(log), tag_(std::move(tag)) {
    module_->AddRef();
    module_->AddNotifier(this);
  }
  void Notify(ota::TNotifyCode code) override {
    log_->push_back(tag_ + " " + std::to_string(code));
    if (code == ota::ncModuleDeleted) {
      module_->RemoveNotifier(this);
      module_->Release();
      Release();
    }
  }
  void ComponentRenamed(vcl::TComponent*, const std::string&, const std::string&) override {}

 private:
  ota::TIModuleInterface* module_;
  std::vector<std::string>* log_;
  std::string tag_;
};

class TIdeFixture : public ::testing::Test {
 protected:
  static constexpr const char* kProject = "C:\\Work\\App\\App.dpr";
  static constexpr const char* kMain = "C:\\Work\\App\\Main.pas";
  static constexpr const char* kMainForm = "C:\\Work\\App\\Main.dfm";
  static constexpr const char* kChild = "C:\\Work\\App\\Child.pas";
  static constexpr const char* kChildForm = "C:\\Work\\App\\Child.dfm";
  static constexpr const char* kTools = "C:\\Work\\Lib\\Tools.pas";
  static constexpr const char* kExtra = "C:\\Work\\App\\Extra.pas";

  TIdeFixture();
  ~TIdeFixture() override;

  ota::TIToolServices* Services() { return ide->ToolServices(); }

  TTempEnvironment env;
  std::unique_ptr<TIde> ide;
  TRecordingNotifier* notifier;  // registered with the IDE; released by the fixture
};

}  // namespace hostide::testing
