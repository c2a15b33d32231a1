#include "IdeFixture.h"

namespace hostide::testing {

TIdeFixture::TIdeFixture() {
  env.WriteSampleProject();
  ide = std::make_unique<TIde>(*FindHostVariant("D3"));
  notifier = new TRecordingNotifier;
  Services()->AddNotifier(notifier);
}

TIdeFixture::~TIdeFixture() {
  ide.reset();  // the notifier hears the IDE close
  notifier->Release();
}

}  // namespace hostide::testing
