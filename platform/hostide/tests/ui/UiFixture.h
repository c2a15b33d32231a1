#pragma once
// The IDE with its windows over the sample project, offscreen, in a fresh environment.

#include <gtest/gtest.h>

#include <memory>

#include "../common/TempEnvironment.h"
#include "IdeWindows.h"
#include "vcl/Forms.h"

namespace hostide::testing {

class TUiFixture : public ::testing::Test {
 protected:
  static constexpr const char* kProject = "C:\\Work\\App\\App.dpr";
  static constexpr const char* kMain = "C:\\Work\\App\\Main.pas";
  static constexpr const char* kTools = "C:\\Work\\Lib\\Tools.pas";

  TUiFixture() { env.WriteSampleProject(); }
  ~TUiFixture() override {
    if (windows) windows->Shutdown();
    windows.reset();
    vcl::FreeReleasedForms();
  }
  // Starts the IDE of a host (with whatever the test registered before).
  void StartIde(const char* host = "D3") {
    windows = std::make_unique<TIdeWindows>(*FindHostVariant(host));
    windows->Start();
  }
  TIde& Ide() { return windows->Ide(); }
  ota::TIToolServices* Services() { return Ide().ToolServices(); }

  TTempEnvironment env;
  std::unique_ptr<TIdeWindows> windows;
};

// The component of an owner with that class name (without regard to case), or nullptr.
vcl::TComponent* FindByClass(vcl::TComponent* owner, const std::string& className);

// Sends a key to a window as the window system does: the control's own look (CN_KEYDOWN), then,
// unless that took it, the key and its character.
void SendKey(vcl::HWND target, vcl::WORD key, char32_t ch, vcl::TShiftState shift = {});

}  // namespace hostide::testing
